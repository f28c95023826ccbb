// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "cues.h"

#include <optional>
#include <span>
#include <vector>

namespace metrolle {

// Contrast as the Web Content Accessibility Guidelines (2.x) measure it:
// from 1 (the same luminance) to 21 (black on white).
double relativeLuminance(Rgb colour);
double contrastRatio(Rgb a, Rgb b);

// The floor for large text: every caption the pupil reads is large.
inline constexpr double legibleContrast = 3.0;

// The outline a text of the given colour needs to stay legible over every one
// of the colours behind it: none while the text alone reaches the floor, else
// black or white, whichever stands further from the text itself (never less
// than 4.58:1), so that the text reads against its outline whatever lies behind.
std::optional<Rgb> haloFor(Rgb text, std::span<const Rgb> behind);

// The colours of a picture between rows top and bottom (inclusive) of a
// surface of the given height.
std::vector<Rgb> coloursBehind(const BackgroundPicture &picture, int top, int bottom, int height);

} // namespace metrolle
