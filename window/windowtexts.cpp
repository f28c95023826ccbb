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

QString WindowTexts::unitInWords(const Unit &unit, int count)
{
    const bool one = count == 1;
    switch (unit.index) {
    case 1:
        return one ? tr("millimetro") : tr("millimetri");
    case 2:
        return one ? tr("centimetro") : tr("centimetri");
    case 3:
        return one ? tr("decimetro") : tr("decimetri");
    case 4:
        return one ? tr("metro") : tr("metri");
    case 5:
        return one ? tr("decametro") : tr("decametri");
    case 6:
        return one ? tr("ettometro") : tr("ettometri");
    case 7:
        return one ? tr("chilometro") : tr("chilometri");
    default:
        break;
    }
    return QString::fromLatin1(unit.symbol);
}

QString WindowTexts::questionDescription(const Unit &target, int quantity, const Unit &source)
{
    //: %1 the unit asked for, %2 the quantity, %3 its unit: "Quanti metri sono 5 chilometri?"
    return tr("Quanti %1 sono %2 %3?")
        .arg(unitInWords(target, 0))
        .arg(quantity)
        .arg(unitInWords(source, quantity));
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

QString WindowTexts::ladderBoxName(const Unit &unit, LadderLook look)
{
    QString unitName = unitInWords(unit, 0);
    if (!unitName.isEmpty())
        unitName[0] = unitName[0].toUpper();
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
