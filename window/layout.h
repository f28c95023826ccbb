// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "cues.h"
#include "scale.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace metrolle::layout {

// Positions and sizes are in twips (1/1440 inch), drawn at the LayoutScale of
// the surface; font sizes in points at the design scale.

// The window's size when it is not maximized.
inline constexpr int windowWidth = designWidthTwips;
inline constexpr int windowHeight = designHeightTwips;

// The answer pad, beside the layout where the on-screen keys show: the side
// of its keys and its margin on either side, in design pixels.
inline constexpr int padKeySide = 44;
inline constexpr int padMargin = 8;

enum class Kind : std::uint8_t { TextBox, MultiLineTextBox, Label, Button, Picture, Shape };

enum Flag : std::uint16_t {
    Hidden = 1u << 0,       // not shown: holds a value only the game reads
    Centred = 1u << 1,      // text centred (labels, text boxes)
    Opaque = 1u << 2,       // fills its background; otherwise the bands show through
    Bordered = 1u << 3,     // a sunken one-pixel frame
    AutoSize = 1u << 4,     // a label that grows and shrinks with its text
    Frameless = 1u << 5,    // a text box without a frame, its text given the whole width
    Bold = 1u << 6,         // the font's weight
    Italic = 1u << 7,       // the font's slant
    Disabled = 1u << 8,     // starts disabled
    HandPointer = 1u << 9,  // the system's hand pointer instead of the game's
    Unannounced = 1u << 10, // holds what the pupil must not hear: kept off the accessibility tree
};

// The object names of the controls the window drives. The other controls are
// named in the table only; tests and screen readers find every control by its name.
namespace name {
inline constexpr const char *quantityBox = "Text6";
inline constexpr const char *sourceUnitBox = "Text3";
inline constexpr const char *equalsSign = "Label4"; // overlaps the source unit's right edge
inline constexpr const char *answerBox = "txtAnswer";
inline constexpr const char *targetUnitBox = "Text4";
inline constexpr const char *hiddenBox = "Text2";
// From km (box 0) down to mm (box 6).
inline constexpr std::array<const char *, ladderBoxCount> ladderBoxes{
    "Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)", "Text1(4)", "Text1(5)", "Text1(6)"};
inline constexpr const char *ladderBackdrop = "Shape1(0)";
inline constexpr const char *nextButton = "cmdNext";
inline constexpr const char *exitButton = "cmdExit";
inline constexpr const char *expectedAnswerLabel = "Label2";
inline constexpr const char *verdictLabel = "lblMessage";
inline constexpr const char *clockLabel = "lblconto";
inline constexpr const char *clockPicture = "Image1";
inline constexpr const char *rightCountLabel = "lblScore";
inline constexpr const char *wrongCountLabel = "lblScore1";
inline constexpr const char *totalCountLabel = "lblScore2";
inline constexpr const char *playerLabel = "lblnome1";
inline constexpr const char *recordHolderLabel = "lblnome";
inline constexpr const char *recordPointsCaption = "Label13"; // "con punti"
inline constexpr const char *recordScoreLabel = "lblpunti";
// The menu entries and the clock's timer.
inline constexpr const char *institutionEntry = "INFOMAZIONI";
inline constexpr const char *creditsEntry = "Ciao";
inline constexpr const char *restartEntry = "Next";
inline constexpr const char *clockTimer = "Timer1";
// The answer pad, where the on-screen keys show.
inline constexpr const char *answerPad = "answerPad";
} // namespace name

struct Control
{
    const char *name;
    Kind kind;
    int left, top, width, height;
    const char *text;       // the catalogue's source text: shown through translated()
    const char *fontFamily; // nullptr: the application's font
    double pointSize;
    unsigned flags;
    std::optional<Rgb> back; // none: the style's own
    std::optional<Rgb> fore;
    const char *toolTip; // through translated() too
    int maxLength;       // text boxes; 0 for no limit
};

// In creation order, which is also the stacking order (later above earlier).
std::span<const Control> controls();

// Tab order, from the first control Tab reaches.
std::span<const char *const> tabOrder();

// Names a screen reader says for controls that show no label of their own;
// labels and buttons are named by their text, the ladder's boxes by their
// units (WindowTexts::ladderBoxName).
struct AccessibleName
{
    const char *control;
    const char *name;
};
std::span<const AccessibleName> accessibleNames();
// The accessible name of a control, or nullptr.
const char *accessibleNameOf(const char *control);

// What the labels that show a value are, said before the value: "Punteggio:
// 3". Each differs from every caption, so a client can find the label by it.
std::span<const AccessibleName> valueNames();
// The value name of a control, or nullptr.
const char *valueNameOf(const char *control);

// A text of the tables as the game shows it: through the translation catalogue,
// where the table's Italian is the source text. Empty for nullptr.
QString translated(const char *text);

} // namespace metrolle::layout
