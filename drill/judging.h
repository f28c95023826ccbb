// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QString>

namespace metrolle {

struct Verdict
{
    bool right = false;
    QString message; // the verdict line under the question
};

// A plain character-by-character comparison with no number parsing, so the
// player types the number exactly as the game writes it ("0,50" and "0.5"
// are wrong where "0,5" is expected). Only blanks at either end, which the
// answer box does not show, are dropped first: the verdict would otherwise
// show a wrong answer that looks just like the typed one.
Verdict judgeAnswer(const QString &typed, const QString &expectedText);

} // namespace metrolle
