// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <array>
#include <cstddef>

namespace metrolle {

// One of the seven length units; unit i is 10^(i - 4) metres.
struct Unit
{
    int index;          // 1 = mm ... 7 = km
    const char *symbol; // as the question fields write it

    // The ladder lists the units from km (box 0) down to mm (box 6).
    constexpr int ladderBox() const { return 7 - index; }
};

inline constexpr int unitCount = 7;

inline constexpr std::array<Unit, unitCount> units{{
    {1, "mm"},
    {2, "cm"},
    {3, "dm"},
    {4, "m"},
    {5, "dam"},
    {6, "hm"},
    {7, "km"},
}};

constexpr const Unit &unitAt(int index)
{
    return units.at(static_cast<std::size_t>(index - 1));
}

// The unit of ladder box 0 (km) to 6 (mm).
constexpr const Unit &unitOfLadderBox(std::size_t box)
{
    return unitAt(unitCount - static_cast<int>(box));
}

} // namespace metrolle
