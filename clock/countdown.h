// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QString>

namespace metrolle {

// The fifteen-minute game clock, advanced once a second by the window's timer.
class Countdown
{
public:
    enum class Tick {
        Idle,    // switched off: nothing happens
        Counted, // one second less on the display
        Ended,   // the display had reached zero: the clock is now off and the game ends
    };

    // Switches the clock on at 00:15:00 with 900 seconds left.
    void StartCountdown();
    // Counts the seconds left again from the display (900 right after the start).
    void resetRemainingFromDisplay();
    Tick tick();

    // "HH:MM:SS", each part at least two digits.
    QString text() const;
    bool isRunning() const { return running_; }

    qint16 remainingSeconds() const { return remainingSeconds_; }

private:
    bool running_ = false;
    qint16 clockHours_ = 0;
    qint16 clockMinutes_ = 0;
    float clockSeconds_ = 0.0f; // whole numbers only
    qint16 remainingSeconds_ = 0;
};

} // namespace metrolle
