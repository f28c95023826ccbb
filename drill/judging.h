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

// A plain character-by-character comparison: no trimming, no number parsing,
// so the player types the number exactly as the game writes it.
Verdict judgeAnswer(const QString &typed, const QString &expectedText);

} // namespace metrolle
