// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QImage;
class QPainter;
class QTextLayout;

namespace metrolle {

// The outline drawn around text where its colour alone would not stand out
// from what lies behind it (haloFor() decides where).
struct Halo
{
    std::optional<QColor> colour; // none: no outline
    int width = 1;                // how far it reaches beyond the glyphs, in logical pixels

    // How many rings of one device pixel it takes; 0 without an outline.
    int rings(qreal pixelRatio) const;
    // What it adds to a control's look (CachedLook): 0 without an outline.
    qint64 lookDetail() const;
    bool operator==(const Halo &) const = default;
};

// Lays a picture of text in the outline's colour down around where the text
// itself goes, at every offset of every ring, each one device pixel further
// out; `at` and the painter in device pixels.
void drawRings(QPainter &painter, const QImage &ring, QPoint at, int rings);

// The outline of text laid out in a control of the given size: `layout`
// drawn at `position` in the outline's colour, at every ring. A picture in
// device pixels with the control's pixel ratio, to lay down under the text.
QImage outlineOf(const QTextLayout &layout, QPointF position, const QRect &clip, QSize size,
                 qreal pixelRatio, const Halo &halo);

} // namespace metrolle
