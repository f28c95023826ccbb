// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "cues.h"
#include "unit.h"

#include <QCoreApplication>
#include <QString>

namespace metrolle {

// The texts the window and the program show of their own; the controls' texts
// are in the layout table. Italian is the source text of the catalogue.
class WindowTexts
{
    Q_DECLARE_TR_FUNCTIONS(metrolle::WindowTexts)

public:
    // The window's caption while it is not minimized.
    static QString windowCaption();
    // The title of dialogs that name none.
    static QString applicationTitle();
    static QString restartEntry();
    // The first two menu entries where the school has not set its own.
    static QString institutionEntry();
    static QString creditsEntry();
    // A unit in words, as a screen reader should say it rather than spell
    // the symbol out: "chilometro" for a count of 1, else "chilometri".
    static QString unitInWords(const Unit &unit, int count);
    // What a screen reader says with the focus in the answer box: the
    // question, its units in words ("Quanti metri sono 5 chilometri?").
    static QString questionDescription(const Unit &target, int quantity, const Unit &source);
    // ... and on the Next button, right after a verdict.
    static QString verdictDescription(const QString &verdict, const QString &right,
                                      const QString &wrong, const QString &total);
    // A value label as a screen reader names it: "Punteggio: 3".
    static QString namedValue(const QString &valueName, const QString &value);
    // A ladder box as a screen reader names it: its unit, and what a mark
    // makes of it: "Chilometri, unità di partenza".
    static QString ladderBoxName(const Unit &unit, LadderLook look);
};

} // namespace metrolle
