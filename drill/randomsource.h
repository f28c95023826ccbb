// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QtGlobal>

namespace metrolle {

class TimeOfDay;

class RandomSource
{
public:
    RandomSource() = default;
    virtual ~RandomSource() = default;
    // An interface: held by reference, never copied.
    Q_DISABLE_COPY_MOVE(RandomSource)
    // Uniform in [0, 1) with single-precision resolution.
    virtual float next() = 0;
    virtual void reseedFromTimeOfDay() = 0;
};

// splitmix64. A reseed mixes the time of day into the current state instead
// of replacing it, so two reseeds within one clock tick still give fresh draws.
class TimeMixedRandomSource final : public RandomSource
{
public:
    TimeMixedRandomSource(const TimeOfDay &timeOfDay, quint64 initialState);

    float next() override;
    void reseedFromTimeOfDay() override;

private:
    quint64 nextBits();

    const TimeOfDay &timeOfDay_;
    quint64 state_;
};

} // namespace metrolle
