// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "countdown.h"

namespace metrolle {

namespace {

constexpr int gameSeconds = 900;

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

} // namespace

void Countdown::StartCountdown()
{
    running_ = true;
    clockHours_ = 0;
    clockMinutes_ = 15;
    clockSeconds_ = 0.0f;
    remainingSeconds_ = gameSeconds;
}

void Countdown::resetRemainingFromDisplay()
{
    remainingSeconds_ = static_cast<qint16>(clockSeconds_ + gameSeconds);
}

Countdown::Tick Countdown::tick()
{
    if (!running_)
        return Tick::Idle;
    // The end is read off the display: the tick after the one that shows zero.
    if (text() == QStringLiteral("00:00:00")) {
        running_ = false;
        return Tick::Ended;
    }
    if (clockSeconds_ == 0.0f) {
        if (clockMinutes_ > 0) {
            clockSeconds_ = 60.0f;
            --clockMinutes_;
        } else if (clockHours_ > 0) {
            clockMinutes_ = 59;
            --clockHours_;
            clockSeconds_ = 60.0f;
        }
    }
    clockSeconds_ -= 1.0f;
    --remainingSeconds_;
    return Tick::Counted;
}

QString Countdown::text() const
{
    return twoDigits(clockHours_) + u':' + twoDigits(clockMinutes_) + u':' +
           twoDigits(static_cast<int>(clockSeconds_));
}

} // namespace metrolle
