// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "layout.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <string_view>

namespace metrolle::layout {

namespace {

using enum Kind;

constexpr std::optional<Rgb> none;
constexpr const char *sans = "MS Sans Serif";

// clang-format off
constexpr std::array table{
//          name                       kind              left   top   width  height  text                                                       font               points  flags                                  back                fore              tooltip                                                                                          max
    Control{name::quantityBox,         TextBox,          120,   0,    2295,  1095,   "Text6",                                                   "Arial",           48,     0,                                     Rgb{192, 255, 192}, none,             nullptr,                                                                                         0},
    Control{name::sourceUnitBox,       TextBox,          2400,  0,    1575,  1095,   "Text3",                                                   "Arial",           36,     0,                                     Rgb{192, 255, 192}, Rgb{255, 0, 0},   nullptr,                                                                                         0},
    Control{name::equalsSign,          Label,            3960,  0,    615,   1095,   "=",                                                       "Arial",           48,     Centred | Opaque | Bold,               Rgb{128, 255, 255}, none,             nullptr,                                                                                         0},
    Control{name::answerBox,           TextBox,          4560,  0,    4335,  1080,   "",                                                        "Arial",           36,     Bold,                                  Rgb{192, 255, 255}, none,             QT_TRANSLATE_NOOP("metrolle::Layout", "Inserisci il risultato e  premi il tasto  Invio"),        10},
    Control{name::targetUnitBox,       MultiLineTextBox, 8880,  0,    1575,  1095,   "",                                                        "Arial",           36,     0,                                     Rgb{192, 255, 255}, Rgb{0, 192, 0},   nullptr,                                                                                         0},
    Control{name::hiddenBox,           TextBox,          3000,  3000, 735,   285,    "Text2",                                                   nullptr,           0,      Hidden,                                none,               none,             nullptr,                                                                                         0},
    Control{name::ladderBoxes[0],      TextBox,          10680, 120,  975,   735,    "km",                                                      sans,              13.5,   Frameless | Centred,                   none,               none,             QT_TRANSLATE_NOOP("metrolle::Layout", "Chilometro=1000 metri"),                                  0},
    Control{name::ladderBoxes[1],      TextBox,          10680, 960,  975,   495,    "hm",                                                      sans,              18,     Frameless | Centred,                   none,               none,             QT_TRANSLATE_NOOP("metrolle::Layout", "Ettometro=100 metri"),                                    0},
    Control{name::ladderBoxes[2],      TextBox,          10680, 1920, 975,   495,    "dam",                                                     sans,              18,     Frameless | Centred,                   none,               none,             QT_TRANSLATE_NOOP("metrolle::Layout", "Decametro=10 metri"),                                     0},
    Control{name::ladderBoxes[3],      TextBox,          10680, 2760, 975,   495,    "m",                                                       sans,              18,     Frameless | Centred,                   none,               none,             QT_TRANSLATE_NOOP("metrolle::Layout", "Metro"),                                                  0},
    Control{name::ladderBoxes[4],      TextBox,          10680, 3720, 975,   495,    "dm",                                                      sans,              18,     Frameless | Centred,                   none,               none,             QT_TRANSLATE_NOOP("metrolle::Layout", "Decimetro= 0,1 metri"),                                   0},
    Control{name::ladderBoxes[5],      TextBox,          10680, 4560, 975,   495,    "cm",                                                      sans,              18,     Frameless | Centred,                   none,               none,             QT_TRANSLATE_NOOP("metrolle::Layout", "Centimetro=0,01 metri"),                                  0},
    Control{name::ladderBoxes[6],      TextBox,          10680, 5520, 975,   495,    "mm",                                                      sans,              18,     Frameless | Centred,                   none,               none,             QT_TRANSLATE_NOOP("metrolle::Layout", "Millimetro=0,001 metri"),                                 0},
    Control{name::ladderBackdrop,      Shape,            10560, 0,    1215,  7335,   nullptr,                                                   nullptr,           0,      Opaque,                                none,               none,             nullptr,                                                                                         0},
    Control{name::nextButton,          Button,           4200,  5280, 1815,  1095,   QT_TRANSLATE_NOOP("metrolle::Layout", "&Nuovo calcolo"),   sans,              8.25,   Bold | Disabled | HandPointer,         Rgb{0, 192, 192},   none,             QT_TRANSLATE_NOOP("metrolle::Layout", "Go"),                                                     0},
    Control{name::exitButton,          Button,           7680,  5280, 2055,  1095,   QT_TRANSLATE_NOOP("metrolle::Layout", "E&xit"),            sans,              8.25,   Bold,                                  Rgb{192, 0, 192},   none,             QT_TRANSLATE_NOOP("metrolle::Layout", "Ti prego resta ancora, forse riuscirai a farmi uscire "), 0},
    Control{name::expectedAnswerLabel, Label,            1680,  2760, 975,   495,    "Label2",                                                  nullptr,           0,      Hidden | Unannounced,                  none,               none,             nullptr,                                                                                         0},
    Control{name::verdictLabel,        Label,            1680,  2040, 6615,  615,    "",                                                        sans,              24,     Centred | Bold | Italic | HandPointer, none,               Rgb{255, 0, 0},   nullptr,                                                                                         0},
    Control{"Label5",                  Label,            2160,  1680, 6615,  615,    "",                                                        sans,              24,     Centred | Bold | Italic | HandPointer, none,               Rgb{255, 0, 0},   nullptr,                                                                                         0},
    Control{"Label11",                 Label,            0,     1800, 1575,  375,    QT_TRANSLATE_NOOP("metrolle::Layout", "Tempo restante"),   sans,              9.75,   0,                                     none,               Rgb{255, 255, 0}, nullptr,                                                                                         0},
    Control{name::clockLabel,          Label,            0,     2280, 1575,  495,    "00.00.00",                                                "Arial Black",     12,     Bordered | Bold,                       none,               Rgb{255, 255, 0}, nullptr,                                                                                         0},
    Control{name::clockPicture,        Picture,          1560,  1920, 480,   480,    nullptr,                                                   nullptr,           0,      0,                                     none,               none,             QT_TRANSLATE_NOOP("metrolle::Layout", "Clicca sotto di me per impostare il Timer"),              0},
    Control{"Label6",                  Label,            240,   3360, 2565,  495,    QT_TRANSLATE_NOOP("metrolle::Layout", "Risposte esatte"),  sans,              18,     Bordered | Centred | AutoSize,         none,               Rgb{0, 192, 0},   nullptr,                                                                                         0},
    Control{"Label1",                  Label,            3840,  3360, 2520,  495,    QT_TRANSLATE_NOOP("metrolle::Layout", "Risposte errate"),  sans,              18,     Bordered | AutoSize,                   none,               Rgb{255, 0, 0},   nullptr,                                                                                         0},
    Control{"Label3",                  Label,            7440,  3360, 2340,  495,    QT_TRANSLATE_NOOP("metrolle::Layout", "Risposte totali"),  sans,              18,     Bordered | AutoSize,                   none,               Rgb{0, 0, 255},   nullptr,                                                                                         0},
    Control{name::rightCountLabel,     Label,            1080,  4080, 555,   885,    "0",                                                       "Times New Roman", 36,     Bordered | Centred | AutoSize | Bold,  none,               none,             QT_TRANSLATE_NOOP("metrolle::Layout", "Questo è il tuo punteggio. Forza con il  record"),        0},
    Control{name::wrongCountLabel,     Label,            4830,  4080, 540,   885,    "0",                                                       "Times New Roman", 36,     Bordered | Centred | AutoSize | Bold,  none,               Rgb{255, 0, 0},   nullptr,                                                                                         0},
    Control{name::totalCountLabel,     Label,            8310,  4080, 555,   885,    "0",                                                       "Times New Roman", 36,     Bordered | Centred | AutoSize | Bold,  none,               Rgb{0, 0, 255},   nullptr,                                                                                         0},
    Control{"Label14",                 Label,            0,     5520, 1425,  420,    QT_TRANSLATE_NOOP("metrolle::Layout", "Sfidante"),         sans,              13.5,   Bordered | Centred | AutoSize,         none,               Rgb{0, 128, 0},   nullptr,                                                                                         0},
    Control{name::playerLabel,         Label,            120,   6480, 165,   420,    "",                                                        sans,              13.5,   Bordered | AutoSize | Bold,            none,               Rgb{0, 128, 0},   nullptr,                                                                                         0},
    Control{"Label12",                 Label,            120,   7560, 2295,  375,    QT_TRANSLATE_NOOP("metrolle::Layout", "Il record  è di "), sans,              18,     0,                                     none,               Rgb{192, 0, 192}, nullptr,                                                                                         0},
    Control{name::recordHolderLabel,   Label,            2520,  7560, 990,   435,    QT_TRANSLATE_NOOP("metrolle::Layout", "nome"),             sans,              18,     AutoSize | Bold,                       none,               Rgb{0, 0, 255},   nullptr,                                                                                         0},
    Control{name::recordPointsCaption,  Label,            6000,  7560, 1455,  435,    QT_TRANSLATE_NOOP("metrolle::Layout", "con punti"),        sans,              18,     AutoSize,                              none,               Rgb{192, 0, 192}, nullptr,                                                                                         0},
    Control{name::recordScoreLabel,    Label,            7680,  7440, 270,   555,    "0",                                                       sans,              24,     AutoSize,                              none,               Rgb{192, 0, 192}, nullptr,                                                                                         0},
};

constexpr std::array tabs{
    name::exitButton, name::nextButton, name::answerBox,
    name::ladderBoxes[0], name::ladderBoxes[1], name::ladderBoxes[2], name::ladderBoxes[3],
    name::ladderBoxes[4], name::ladderBoxes[5], name::ladderBoxes[6],
    name::sourceUnitBox, name::targetUnitBox, name::quantityBox,
};

constexpr std::array<AccessibleName, 5> names{{
    {name::quantityBox, QT_TRANSLATE_NOOP("metrolle::Layout", "Quantità")},
    {name::sourceUnitBox, QT_TRANSLATE_NOOP("metrolle::Layout", "Unità di partenza")},
    {name::answerBox, QT_TRANSLATE_NOOP("metrolle::Layout", "Risposta")},
    {name::targetUnitBox, QT_TRANSLATE_NOOP("metrolle::Layout", "Unità di arrivo")},
    {name::clockPicture, QT_TRANSLATE_NOOP("metrolle::Layout", "Cronometro")},
}};

constexpr std::array<AccessibleName, 7> values{{
    {name::verdictLabel, QT_TRANSLATE_NOOP("metrolle::Layout", "Esito")},
    {name::clockLabel, QT_TRANSLATE_NOOP("metrolle::Layout", "Orologio")},
    {name::rightCountLabel, QT_TRANSLATE_NOOP("metrolle::Layout", "Punteggio")},
    {name::wrongCountLabel, QT_TRANSLATE_NOOP("metrolle::Layout", "Errori")},
    {name::totalCountLabel, QT_TRANSLATE_NOOP("metrolle::Layout", "Totale")},
    {name::recordHolderLabel, QT_TRANSLATE_NOOP("metrolle::Layout", "Detentore del record")},
    {name::recordScoreLabel, QT_TRANSLATE_NOOP("metrolle::Layout", "Punti del record")},
}};
// clang-format on

const char *nameIn(std::span<const AccessibleName> table, const char *control)
{
    const auto found = std::find_if(table.begin(), table.end(), [&](const AccessibleName &entry) {
        return std::string_view(entry.control) == control;
    });
    return found == table.end() ? nullptr : found->name;
}

} // namespace

std::span<const Control> controls()
{
    return table;
}

std::span<const char *const> tabOrder()
{
    return tabs;
}

std::span<const AccessibleName> accessibleNames()
{
    return names;
}

std::span<const AccessibleName> valueNames()
{
    return values;
}

const char *valueNameOf(const char *control)
{
    return nameIn(values, control);
}

const char *accessibleNameOf(const char *control)
{
    return nameIn(names, control);
}

QString translated(const char *text)
{
    return text ? QCoreApplication::translate("metrolle::Layout", text) : QString();
}

} // namespace metrolle::layout
