// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "countdown.h"

namespace metrolle {

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

} // namespace

void Countdown::start()
{
    running_ = true;
    remainingSeconds_ = lengthSeconds_;
}

Countdown::Tick Countdown::tick()
{
    if (!running_)
        return Tick::Idle;
    // The display shows zero for one whole second before the game ends.
    if (remainingSeconds_ == 0) {
        running_ = false;
        return Tick::Ended;
    }
    --remainingSeconds_;
    return Tick::Counted;
}

QString Countdown::text() const
{
    const int hours = remainingSeconds_ / 3600;
    const int minutes = remainingSeconds_ / 60 % 60;
    const int seconds = remainingSeconds_ % 60;
    return twoDigits(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(seconds);
}

} // namespace metrolle
