// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

class QFont;

namespace metrolle {

// Qt's largest glyph kept in its glyph cache, in device pixels: the
// environment's QT_MAX_CACHED_GLYPH_SIZE where that is a number other than 0,
// else 64; read once, as Qt reads it.
int largestCachedGlyph();

// Whether Qt fills text in this font as paths, keeping none of its glyphs:
// the rule of QPaintEngineEx::shouldDrawCachedGlyphs (Qt 6.4 to 6.8), for a
// painter that only scales by the pixel ratio and a font with no colour
// glyphs.
bool drawsTextAsPaths(const QFont &font, qreal pixelRatio);

// The nearest device pixel at or before the given one that lies on a whole
// logical pixel too (at a ratio of 1.25, one in five).
int wholeLogicalPixel(int pixels, qreal ratio);

// The bounds of what a premultiplied picture shows (its pixels not
// transparent), in device pixels, the top left corner on a whole logical
// pixel; empty if it is all transparent.
QRect visibleBounds(const QImage &image);

// The same for the pixels of a premultiplied picture unlike the colour, or
// unlike the base picture laid at `at` (in device pixels; transparent around
// it): what a look adds to its background or to its frame.
QRect boundsUnlike(const QImage &image, QRgb colour);
QRect boundsUnlike(const QImage &image, const QImage &base, QPoint at);

// Whether every pixel of the picture within the rectangle is opaque.
bool isOpaqueWithin(const QImage &image, const QRect &rect);

} // namespace metrolle
