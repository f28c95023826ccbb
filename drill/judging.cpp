// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "judging.h"

namespace metrolle {

Verdict judgeAnswer(const QString &typed, const QString &expectedText)
{
    if (typed == expectedText)
        return {true, QStringLiteral("Esatto, è incredibile!!!")};
    return {false, QStringLiteral("Sbagliato!! ") + expectedText};
}

} // namespace metrolle
