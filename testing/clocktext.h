// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "countdown.h"

#include <QString>

namespace metrolle::testing {

// What a game's clock shows once the given seconds of the game have gone, so
// that a test of what shows the clock takes the game's length from the clock.
inline QString gameClockAfter(int seconds)
{
    Countdown clock;
    clock.start();
    for (int i = 0; i < seconds; ++i)
        clock.tick();
    return clock.text();
}

} // namespace metrolle::testing
