// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QRect>
#include <QSize>

namespace metrolle {

// The layout is drawn in twips (1/1440 inch), 15 to a logical pixel, for a
// drawing surface of 11880 x 8310 twips: 792 x 554 pixels, a screen of 800 x 600.
inline constexpr int twipsPerPixel = 15;
inline constexpr int designWidthTwips = 11880;
inline constexpr int designHeightTwips = 8310;

// How much larger than designed the layout is drawn, so that it fills the
// surface as it filled the design one: the whole layout stays in sight and
// keeps its proportions, anchored at the top left.
class LayoutScale
{
public:
    constexpr LayoutScale() = default;
    explicit constexpr LayoutScale(double factor) : factor_(factor) {}
    // min(width / 792, height / 554); the design scale while there is no surface yet.
    static LayoutScale forSurface(QSize surface);
    // The same with a column of the given width in twips kept free beside the
    // layout, at the layout's scale: the layout shrinks only where the surface
    // has no such room to spare.
    static LayoutScale forSurface(QSize surface, int besideTwips);

    constexpr double factor() const { return factor_; }
    // Logical pixels of a rectangle given in twips. Its edges are rounded, not
    // its size, so controls that touch in the design still touch.
    QRect place(int left, int top, int width, int height) const;
    double points(double designPoints) const { return designPoints * factor_; }
    int pixels(int designPixels) const;
    bool operator==(const LayoutScale &) const = default;

private:
    double factor_ = 1.0;
};

} // namespace metrolle
