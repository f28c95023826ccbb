// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "legibility.h"

#include <algorithm>
#include <cmath>

namespace metrolle {

namespace {

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(Rgb colour)
{
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
           0.0722 * linear(colour.blue);
}

double contrastRatio(Rgb a, Rgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::optional<Rgb> haloFor(Rgb text, std::span<const Rgb> behind)
{
    const bool legible = std::all_of(behind.begin(), behind.end(), [&](Rgb colour) {
        return contrastRatio(text, colour) >= legibleContrast;
    });
    if (legible)
        return std::nullopt;
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};
    return contrastRatio(text, black) >= contrastRatio(text, white) ? black : white;
}

std::vector<Rgb> coloursBehind(const BackgroundPicture &picture, int top, int bottom, int height)
{
    if (!picture.banded)
        return {picture.plain};
    std::vector<Rgb> colours;
    const int last = bandAt(std::max(top, bottom), height);
    for (int band = bandAt(top, height); band <= last; ++band)
        colours.push_back(bandColour(band, picture.tintRed, picture.tintGreen));
    return colours;
}

} // namespace metrolle
