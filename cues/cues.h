// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <array>
#include <cstdint>

namespace metrolle {

struct Question;

// A colour as 8-bit red, green and blue.
struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb &) const = default;
};

// ---- The unit ladder: box 0 is km at the top, box 6 mm at the bottom.

enum class LadderLook : std::uint8_t {
    Neutral, // black, 18 points
    Source,  // red, 24 points, bold: the unit the quantity is given in
    Target,  // green, 24 points, underlined: the unit the answer is asked in
};

inline constexpr int ladderBoxCount = 7;
using LadderLooks = std::array<LadderLook, ladderBoxCount>;

// All boxes neutral but the question's source and target units.
LadderLooks ladderLooksFor(const Question &question);
Rgb textColourOf(LadderLook look);
double pointSizeOf(LadderLook look);
// The marks' type tells them apart where their colours look alike, as they do
// to a red-green colour-blind pupil: the given unit stands out heavier, the
// asked one sits on a line, like the blank an answer is written on.
bool isBold(LadderLook look);
bool isUnderlined(LadderLook look);

// ---- The background behind the controls: a plain colour, or 256 horizontal
// bands whose blue rises from 0 at the top to 255 at the bottom.

inline constexpr int bandCount = 256;

struct BackgroundPicture
{
    bool banded = false;
    Rgb plain;         // when not banded
    int tintRed = 0;   // when banded: red is 20 x tintRed
    int tintGreen = 0; // when banded: green is 20 x tintGreen

    static BackgroundPicture bands(int tintRed, int tintGreen);
    static BackgroundPicture plainColour(Rgb colour);
    bool operator==(const BackgroundPicture &) const = default;
};

Rgb bandColour(int band, int tintRed, int tintGreen);

// Rows [bandTop(i, h), bandTop(i + 1, h)) of a surface h pixels high belong
// to band i: the bands tile the height exactly, whatever it is.
int bandTop(int band, int height);
// The band that covers row y.
int bandAt(int y, int height);

} // namespace metrolle
