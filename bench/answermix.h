// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

// How the benchmarks answer: of every four answers three are right and one
// wrong. A pupil at the level a drill is set for gets most of them, and a
// quarter of them wrong keeps the drill worth doing. The window benchmark
// reports the mix, and the harness (run.py) weighs its paints by it.

#include <QString>

namespace metrolle::bench {

inline constexpr int answersPerRound = 4;
inline constexpr int wrongPerRound = 1;

// Whether the answer of the given turn (from 0) is right: each round opens
// with its wrong ones.
constexpr bool answersRight(int turn)
{
    return turn % answersPerRound >= wrongPerRound;
}

// What is typed on the given turn for a question whose answer is expected.
inline QString answerOn(int turn, const QString &expected)
{
    if (answersRight(turn))
        return expected;
    return expected == u"9" ? QStringLiteral("8") : QStringLiteral("9");
}

} // namespace metrolle::bench
