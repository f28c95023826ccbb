// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "drilltexts.h"

namespace metrolle {

QString DrillTexts::askName()
{
    return tr("Come ti chiami?");
}

QString DrillTexts::greeting(const QString &name)
{
    //: Shown after the name is typed; %1 is the player's name.
    return tr(" %1 vediamo se sei un vero campione  ").arg(name);
}

QString DrillTexts::enterNumber()
{
    //: Announces the next dialog, which asks for the largest quantity of a question.
    return tr(" Inserisci il numero");
}

QString DrillTexts::askQuantityLimit()
{
    //: The largest quantity a question may ask to convert, 1 to 20.
    return tr("Metrolle fino al numero? ");
}

QString DrillTexts::rightAnswer()
{
    return tr("Esatto, è incredibile!!!");
}

QString DrillTexts::wrongAnswer(const QString &expectedText)
{
    //: %1 is the right answer.
    return tr("Sbagliato!! %1").arg(expectedText);
}

QString DrillTexts::restartQuestion()
{
    return tr("INIZIAMO UNA NUOVA GARA  ?");
}

QString DrillTexts::restartTitle()
{
    return tr("INIZIARE NUOVA GARA");
}

QString DrillTexts::farewell(int remainingSeconds)
{
    //: When the clock has run out; %1 is the seconds left on it, always 0.
    return tr("Ciao a presto. Ore %1").arg(remainingSeconds);
}

QString DrillTexts::farewellTitle(const QString &date)
{
    //: The farewell's title; %1 is today's date and time.
    return tr("Data %1").arg(date);
}

QString DrillTexts::recordSaved()
{
    return tr("Ok ho registrato il tuo record, C A M P I O N E\"");
}

} // namespace metrolle
