// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QString>
#include <cstdint>

namespace metrolle {

// The game clock: whole seconds left, advanced once a second by the window's timer.
class Countdown
{
public:
    // A game lasts fifteen minutes.
    static constexpr int gameSeconds = 900;

    enum class Tick : std::uint8_t {
        Idle,    // switched off: nothing happens
        Counted, // one second less on the display
        Ended,   // the display had reached zero: the clock is now off and the game ends
    };

    // A shorter or longer clock is for the tests; the game uses its own length.
    explicit Countdown(int lengthSeconds = gameSeconds) : lengthSeconds_(lengthSeconds) {}

    // Switches the clock on with the whole length left (00:15:00 for a game).
    void start();
    // One second less; the tick after the one that reaches zero ends the count.
    Tick tick();

    // "HH:MM:SS", each part at least two digits.
    QString text() const;
    bool isRunning() const { return running_; }
    int remainingSeconds() const { return remainingSeconds_; }

private:
    int lengthSeconds_;
    bool running_ = false;
    int remainingSeconds_ = 0;
};

} // namespace metrolle
