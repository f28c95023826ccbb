// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QCoreApplication>
#include <QString>

namespace metrolle {

// Every text the game and the judging show, in the order a game shows them.
class DrillTexts
{
    Q_DECLARE_TR_FUNCTIONS(metrolle::DrillTexts)

public:
    static QString askName();
    static QString greeting(const QString &name);
    static QString enterNumber();
    static QString askQuantityLimit();
    static QString rightAnswer();
    static QString wrongAnswer(const QString &expectedText);
    static QString restartQuestion();
    static QString restartTitle();
    static QString farewell(int remainingSeconds);
    static QString farewellTitle(const QString &date);
    static QString recordSaved();
};

} // namespace metrolle
