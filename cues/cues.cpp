// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "cues.h"

#include "question.h"
#include "unit.h"

#include <algorithm>

namespace metrolle {

LadderLooks ladderLooksFor(const Question &question)
{
    LadderLooks looks;
    looks.fill(LadderLook::Neutral);
    looks.at(static_cast<std::size_t>(unitAt(question.sourceUnit).ladderBox())) =
        LadderLook::Source;
    looks.at(static_cast<std::size_t>(unitAt(question.targetUnit).ladderBox())) =
        LadderLook::Target;
    return looks;
}

Rgb textColourOf(LadderLook look)
{
    switch (look) {
    case LadderLook::Source:
        return {255, 0, 0};
    case LadderLook::Target:
        return {0, 255, 0};
    case LadderLook::Neutral:
        break;
    }
    return {0, 0, 0};
}

double pointSizeOf(LadderLook look)
{
    return look == LadderLook::Source || look == LadderLook::Target ? 24.0 : 18.0;
}

bool isBold(LadderLook look)
{
    return look == LadderLook::Source;
}

bool isUnderlined(LadderLook look)
{
    return look == LadderLook::Target;
}

BackgroundPicture BackgroundPicture::bands(int tintRed, int tintGreen)
{
    BackgroundPicture picture;
    picture.banded = true;
    picture.tintRed = tintRed;
    picture.tintGreen = tintGreen;
    return picture;
}

BackgroundPicture BackgroundPicture::plainColour(Rgb colour)
{
    BackgroundPicture picture;
    picture.plain = colour;
    return picture;
}

Rgb bandColour(int band, int tintRed, int tintGreen)
{
    return {20 * tintRed, 20 * tintGreen, band};
}

int bandTop(int band, int height)
{
    // The surface is 512 units high, two to a band: band i starts at 2i/512 of it.
    return static_cast<int>(static_cast<long long>(band) * height / bandCount);
}

int bandAt(int y, int height)
{
    if (height <= 0)
        return 0;
    // The largest band whose top is at or above y.
    const long long band = (static_cast<long long>(y + 1) * bandCount - 1) / height;
    return static_cast<int>(std::clamp<long long>(band, 0, bandCount - 1));
}

} // namespace metrolle
