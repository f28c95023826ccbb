// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRawFont>
#include <QRect>

class QColor;
class QGlyphRun;

namespace metrolle {

// The coverage of large glyphs, each drawn once and shared by the captions and
// text boxes of a window: Qt keeps no glyph this large in its own cache and
// fills it as paths on every paint.
class GlyphStore
{
public:
    struct Coverage
    {
        QImage image;  // its coverage alone (Format_Alpha8)
        QPoint origin; // of the glyph in the image
    };
    const Coverage &coverageOf(const QRawFont &font, quint32 glyph, qreal pixelRatio);

    // The glyphs of a line laid out from the origin (in logical pixels), each
    // on a whole device pixel, as coverage alone: over the bounds they cover
    // within the room (in device pixels); null where they cover none of it.
    struct LineCoverage
    {
        QImage image;
        QPoint at; // of the image, in device pixels, on a whole logical pixel
    };
    LineCoverage coverageOf(const QList<QGlyphRun> &runs, QPointF origin, qreal pixelRatio,
                            const QRect &room);
    // How many glyphs it keeps.
    qsizetype keptGlyphs() const { return kept_.size(); }

    struct Key
    {
        QRawFont font;
        quint32 glyph = 0;
        qreal pixelRatio = 1;
        bool operator==(const Key &) const = default;
    };

private:
    QHash<Key, Coverage> kept_;
};
size_t qHash(const GlyphStore::Key &key, size_t seed = 0) noexcept;

// Coverage (an Alpha8 picture, or the alpha of a premultiplied one) in the
// given colour, premultiplied, as text drawn in that colour would be.
QImage recoloured(const QImage &coverage, const QColor &colour);

} // namespace metrolle
