// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "judging.h"

#include "drilltexts.h"

namespace metrolle {

Verdict judgeAnswer(const QString &typed, const QString &expectedText)
{
    if (typed.trimmed() == expectedText)
        return {true, DrillTexts::rightAnswer()};
    return {false, DrillTexts::wrongAnswer(expectedText)};
}

} // namespace metrolle
