// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "randomsource.h"

#include "timeofday.h"

namespace metrolle {

namespace {

constexpr quint64 mix(quint64 z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

TimeMixedRandomSource::TimeMixedRandomSource(const TimeOfDay &timeOfDay, quint64 initialState) :
    timeOfDay_(timeOfDay), state_(initialState)
{}

quint64 TimeMixedRandomSource::nextBits()
{
    state_ += 0x9E3779B97F4A7C15ULL;
    return mix(state_);
}

float TimeMixedRandomSource::next()
{
    // The top 24 bits: every value is exact in a float and below 1.
    return static_cast<float>(nextBits() >> 40) * 0x1.0p-24f;
}

void TimeMixedRandomSource::reseedFromTimeOfDay()
{
    const auto msecs = static_cast<quint64>(timeOfDay_.now().time().msecsSinceStartOfDay());
    state_ = mix(state_ ^ mix(msecs + 1));
}

} // namespace metrolle
