// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "cues.h"
#include "scale.h"

#include <optional>
#include <span>

namespace metrolle::layout {

// Positions and sizes are in twips (1/1440 inch), drawn at the LayoutScale of
// the surface; font sizes in points at the design scale.

// The window's size when it is not maximized.
inline constexpr int windowWidth = designWidthTwips;
inline constexpr int windowHeight = designHeightTwips;

enum class Kind { TextBox, MultiLineTextBox, Label, Button, Picture, Shape };

enum Flag : unsigned {
    Hidden = 1u << 0,
    Centred = 1u << 1,
    Opaque = 1u << 2,
    Bordered = 1u << 3,
    AutoSize = 1u << 4,
    Frameless = 1u << 5,
    Bold = 1u << 6,
    Italic = 1u << 7,
    Disabled = 1u << 8,
    HandPointer = 1u << 9,
    Unannounced = 1u << 10, // holds what the pupil must not hear: kept off the accessibility tree
};

struct Control
{
    const char *name;
    Kind kind;
    int left, top, width, height;
    const char *text;
    const char *fontFamily; // nullptr: the application's font
    double pointSize;
    unsigned flags;
    std::optional<Rgb> back; // none: the style's own
    std::optional<Rgb> fore;
    const char *toolTip;
    int maxLength; // text boxes; 0 for no limit
};

// In creation order, which is also the stacking order (later above earlier).
std::span<const Control> controls();

// Tab order, from the first control Tab reaches.
std::span<const char *const> tabOrder();

// Names a screen reader says for controls that show no label of their own;
// labels and buttons are named by their text.
struct AccessibleName
{
    const char *control;
    const char *name;
};
std::span<const AccessibleName> accessibleNames();

// What the labels that show a value are, said before the value: "Punteggio:
// 3". Each differs from every caption, so a client can find the label by it.
std::span<const AccessibleName> valueNames();
// The value name of a control, or nullptr.
const char *valueNameOf(const char *control);

} // namespace metrolle::layout
