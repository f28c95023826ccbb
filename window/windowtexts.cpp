// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "windowtexts.h"

namespace metrolle {

QString WindowTexts::windowCaption()
{
    return tr("Giocare con le metrolle");
}

QString WindowTexts::applicationTitle()
{
    return tr("Metrolle");
}

QString WindowTexts::restartEntry()
{
    return tr("Nuovo gioco");
}

QString WindowTexts::institutionEntry()
{
    return tr("Scuola primaria");
}

QString WindowTexts::creditsEntry()
{
    return tr("Realizzato dalle maestre e dai maestri");
}

QString WindowTexts::questionDescription(const QString &targetUnit, int quantity,
                                         const QString &sourceUnit)
{
    //: %1 the unit asked for, %2 the quantity, %3 its unit: "Quanti m sono 5 km?"
    return tr("Quanti %1 sono %2 %3?").arg(targetUnit).arg(quantity).arg(sourceUnit);
}

QString WindowTexts::verdictDescription(const QString &verdict, const QString &right,
                                        const QString &wrong, const QString &total)
{
    return tr("%1. Risposte esatte %2, errate %3, totali %4.").arg(verdict, right, wrong, total);
}

QString WindowTexts::namedValue(const QString &valueName, const QString &value)
{
    return tr("%1: %2").arg(valueName, value);
}

QString WindowTexts::ladderBoxName(const QString &unitName, LadderLook look)
{
    switch (look) {
    case LadderLook::Source:
        //: %1 the unit's name: "Chilometri"
        return tr("%1, unità di partenza").arg(unitName);
    case LadderLook::Target:
        //: %1 the unit's name: "Metri"
        return tr("%1, unità di arrivo").arg(unitName);
    case LadderLook::Neutral:
        break;
    }
    return unitName;
}

} // namespace metrolle
