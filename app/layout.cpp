// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "layout.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace metrolle::layout {

namespace {

using enum Kind;

// An empty optional lets a row leave a colour to the widget style. Rgb{0, 0, 0} would not do: that
// is a real black. Label4, for instance, sets its background to 128, 255, 255 and leaves its
// foreground empty.
constexpr std::optional<Rgb> none;
// The spelling has to stay equal to the key that substituteFonts() registers, or these controls
// miss the replacement font. Rows with nullptr are another case: they name no family at all.
constexpr const char *sans = "MS Sans Serif";

// clang-format off
constexpr std::array table{
//          name          kind              left   top   width  height  text                font               points  flags                                  back                fore              tooltip                                                   max
    Control{"Text6",      TextBox,          120,   0,    2295,  1095,   "Text6",            "Arial",           48,     0,                                     Rgb{192, 255, 192}, none,             nullptr,                                                  0},
    Control{"Text3",      TextBox,          2400,  0,    1575,  1095,   "Text3",            "Arial",           36,     0,                                     Rgb{192, 255, 192}, Rgb{255, 0, 0},   nullptr,                                                  0},
    Control{"Label4",     Label,            3960,  0,    615,   1095,   "=",                "Arial",           48,     Centred | Opaque | Bold,               Rgb{128, 255, 255}, none,             nullptr,                                                  0},
    Control{"txtAnswer",  TextBox,          4560,  0,    4335,  1080,   "",                 "Arial",           36,     Bold,                                  Rgb{192, 255, 255}, none,             "Inserisci il risultato e  premi il tasto  Invio",        10},
    Control{"Text4",      MultiLineTextBox, 8880,  0,    1575,  1095,   "",                 "Arial",           36,     0,                                     Rgb{192, 255, 255}, Rgb{0, 192, 0},   nullptr,                                                  0},
    Control{"Text2",      TextBox,          3000,  3000, 735,   285,    "Text2",            nullptr,           0,      Hidden,                                none,               none,             nullptr,                                                  0},
    Control{"Text1(0)",   TextBox,          10680, 120,  975,   735,    "Km",               sans,              13.5,   Frameless | Centred,                   none,               none,             "Chilometr0=1000 metri",                                  0},
    Control{"Text1(1)",   TextBox,          10680, 960,  975,   495,    "hm",               sans,              18,     Frameless | Centred,                   none,               none,             "Ettometro=100 metri",                                    0},
    Control{"Text1(2)",   TextBox,          10680, 1920, 975,   495,    "dam",              sans,              18,     Frameless | Centred,                   none,               none,             "Decametro=10 metri",                                     0},
    Control{"Text1(3)",   TextBox,          10680, 2760, 975,   495,    "m",                sans,              18,     Frameless | Centred,                   none,               none,             "Metro",                                                  0},
    Control{"Text1(4)",   TextBox,          10680, 3720, 975,   495,    "dm",               sans,              18,     Frameless | Centred,                   none,               none,             "Decimetro= 0,1 metri",                                   0},
    Control{"Text1(5)",   TextBox,          10680, 4560, 975,   495,    "cm",               sans,              18,     Frameless | Centred,                   none,               none,             "Centimetro=0,01 metri",                                  0},
    Control{"Text1(6)",   TextBox,          10680, 5520, 975,   495,    "mm",               sans,              18,     Frameless | Centred,                   none,               none,             "Millimetro=0,001 metri",                                 0},
    Control{"Shape1(0)",  Shape,            10560, 0,    1215,  7335,   nullptr,            nullptr,           0,      Opaque,                                none,               none,             nullptr,                                                  0},
    Control{"cmdNext",    Button,           4200,  5280, 1815,  1095,   "&Nuovo calcolo",   sans,              8.25,   Bold | Disabled | HandPointer,         Rgb{0, 192, 192},   none,             "Go",                                                     0},
    Control{"cmdExit",    Button,           7680,  5280, 2055,  1095,   "E&xit",            sans,              8.25,   Bold,                                  Rgb{192, 0, 192},   none,             "Ti prego resta ancora, forse riuscirai a farmi uscire ", 0},
    Control{"Command1",   Button,           4680,  5640, 855,   615,    "Command1",         nullptr,           0,      0,                                     none,               none,             nullptr,                                                  0},
    Control{"Label2",     Label,            1680,  2760, 975,   495,    "Label2",           nullptr,           0,      Hidden | Unannounced,                  none,               none,             nullptr,                                                  0},
    Control{"lblMessage", Label,            1680,  2040, 6615,  615,    "",                 sans,              24,     Centred | Bold | Italic | HandPointer, none,               Rgb{255, 0, 0},   nullptr,                                                  0},
    Control{"Label5",     Label,            2160,  1680, 6615,  615,    "",                 sans,              24,     Centred | Bold | Italic | HandPointer, none,               Rgb{255, 0, 0},   nullptr,                                                  0},
    Control{"Label11",    Label,            0,     1800, 1575,  375,    "Tempo restante",   sans,              9.75,   0,                                     none,               Rgb{255, 255, 0}, nullptr,                                                  0},
    Control{"lblconto",   Label,            0,     2280, 1575,  495,    "00.00.00",         "Arial Black",     12,     Bordered | Bold,                       none,               Rgb{255, 255, 0}, nullptr,                                                  0},
    Control{"Image1",     Picture,          1560,  1920, 480,   480,    nullptr,            nullptr,           0,      0,                                     none,               none,             "Clicca sotto di me per impostare il Timer",              0},
    Control{"Label6",     Label,            240,   3360, 2565,  495,    "Risposte esatte",  sans,              18,     Bordered | Centred | AutoSize,         none,               Rgb{0, 192, 0},   nullptr,                                                  0},
    Control{"Label1",     Label,            3840,  3360, 2520,  495,    "Risposte errate",  sans,              18,     Bordered | AutoSize,                   none,               Rgb{255, 0, 0},   nullptr,                                                  0},
    Control{"Label3",     Label,            7440,  3360, 2340,  495,    "Risposte totali",  sans,              18,     Bordered | AutoSize,                   none,               Rgb{0, 0, 255},   nullptr,                                                  0},
    Control{"lblScore",   Label,            1080,  4080, 555,   885,    "0",                "Times New Roman", 36,     Bordered | Centred | AutoSize | Bold,  none,               none,             "Questo è il tuo punteggio. Forza con il  record",        0},
    Control{"lblScore1",  Label,            4830,  4080, 540,   885,    "0",                "Times New Roman", 36,     Bordered | Centred | AutoSize | Bold,  none,               Rgb{255, 0, 0},   nullptr,                                                  0},
    Control{"lblScore2",  Label,            8310,  4080, 555,   885,    "0",                "Times New Roman", 36,     Bordered | Centred | AutoSize | Bold,  none,               Rgb{0, 0, 255},   nullptr,                                                  0},
    Control{"Label14",    Label,            0,     5520, 1425,  420,    "Sfidante",         sans,              13.5,   Bordered | Centred | AutoSize,         none,               Rgb{0, 128, 0},   nullptr,                                                  0},
    Control{"lblnome1",   Label,            120,   6480, 165,   420,    "",                 sans,              13.5,   Bordered | AutoSize | Bold,            none,               Rgb{0, 128, 0},   nullptr,                                                  0},
    Control{"Label12",    Label,            120,   7560, 2295,  375,    "Il record  è di ", sans,              18,     0,                                     none,               Rgb{192, 0, 192}, nullptr,                                                  0},
    Control{"lblnome",    Label,            2520,  7560, 990,   435,    "nome",             sans,              18,     AutoSize | Bold,                       none,               Rgb{0, 0, 255},   nullptr,                                                  0},
    Control{"Label13",    Label,            6000,  7560, 1455,  435,    "con punti",        sans,              18,     AutoSize,                              none,               Rgb{192, 0, 192}, nullptr,                                                  0},
    Control{"lblpunti",   Label,            7680,  7440, 270,   555,    "0",                sans,              24,     AutoSize,                              none,               Rgb{192, 0, 192}, nullptr,                                                  0},
};

// Each name has to match one in the table character for character, since the string is all that
// ties the two lists together. The buttons are here and every text box but the hidden Text2;
// labels, the picture and the shape are left out. The count is written out, 4 + 7 + 3 = 14: one
// entry too many does not compile, but one too few does and leaves a null pointer at the end.
constexpr std::array<const char *, 14> tabs{
    "cmdExit", "cmdNext", "txtAnswer", "Command1",
    "Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)", "Text1(4)", "Text1(5)", "Text1(6)",
    "Text3", "Text4", "Text6",
};

// The text of these controls does not say what they hold: Text1(0) shows "Km" and is announced as
// "Chilometri". They are text boxes, except for the picture Image1. Raise the 12 with each added
// row, because a count set too high ends the array in entries of two null pointers.
constexpr std::array<AccessibleName, 12> names{{
    {"Text6", "Quantità"},
    {"Text3", "Unità di partenza"},
    {"txtAnswer", "Risposta"},
    {"Text4", "Unità di arrivo"},
    {"Text1(0)", "Chilometri"},
    {"Text1(1)", "Ettometri"},
    {"Text1(2)", "Decametri"},
    {"Text1(3)", "Metri"},
    {"Text1(4)", "Decimetri"},
    {"Text1(5)", "Centimetri"},
    {"Text1(6)", "Millimetri"},
    {"Image1", "Cronometro"},
}};

// The keys are all labels, and none of them is also in names, so a control is named by one list at
// most. The caption "Risposte esatte" stays out, while lblScore below it, which starts as "0", is
// in. Here the count must be exact: valueNameOf() makes a string view of each key it visits, which
// a null key does not allow. Keys must be unique too, as the search stops at the first match.
constexpr std::array<AccessibleName, 7> values{{
    {"lblMessage", "Esito"},
    {"lblconto", "Orologio"},
    {"lblScore", "Punteggio"},
    {"lblScore1", "Errori"},
    {"lblScore2", "Totale"},
    {"lblnome", "Detentore del record"},
    {"lblpunti", "Punti del record"},
}};
// clang-format on

} // namespace

// Row order is part of the data. Neighbours in the top row overlap by 15 twips, one pixel at 96
// dpi: Text6 ends at 120 + 2295 = 2415 and Text3 starts at 2400, so the later Text3 covers the
// seam. Sorting the rows by name or kind would change which edge lies on top.
std::span<const Control> controls()
{
    // The span only points at the table, which is a namespace-scope constant and lives as long as
    // the program. A local array here would leave callers with a dangling view.
    return table;
}

// The names come bare, so a caller has to find the control for each. cmdExit comes before cmdNext,
// the reverse of their order in the table. cmdNext carries Disabled there, and Qt's Tab key passes
// over a widget while it is disabled.
std::span<const char *const> tabOrder()
{
    return tabs;
}

std::span<const AccessibleName> accessibleNames()
{
    return names;
}

// The pair type is that of accessibleNames(), but the second string has another role: it
// introduces a value instead of being the whole name. The two lists therefore have to stay apart.
std::span<const AccessibleName> valueNames()
{
    return values;
}

// Walks the entries in order until a key equals the argument. For "lblScore1" it passes
// lblMessage, lblconto and lblScore, then returns "Errori"; "Label14" matches nothing and gives
// nullptr. The argument must not be null, because the comparison reads it as a C string.
const char *valueNameOf(const char *control)
{
    // The string_view makes == compare characters. Two plain pointers would compare by address and
    // miss an equal name stored elsewhere. The whole string has to match, so "lblScore" does not
    // answer for "lblScore2".
    const auto found = std::find_if(values.begin(), values.end(), [&](const AccessibleName &entry) {
        return std::string_view(entry.control) == control;
    });
    // The end test comes first, since end() must not be dereferenced. The result is a string
    // literal: the caller may keep the pointer and must not free it.
    return found == values.end() ? nullptr : found->name;
}

} // namespace metrolle::layout
