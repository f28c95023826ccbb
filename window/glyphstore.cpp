// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "glyphstore.h"

#include "devicepixels.h"

#include <QColor>
#include <QGlyphRun>
#include <QPainter>
#include <array>
#include <vector>

namespace metrolle {

namespace {

// The colour, premultiplied, at the given coverage of a pixel, rounded as Qt
// blends a glyph's coverage.
QRgb coveredBy(QRgb colour, int coverage)
{
    const auto scaled = [coverage](quint32 pair) {
        pair *= quint32(coverage);
        return ((pair + ((pair >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    };
    return scaled(colour & 0xff00ff) | scaled((colour >> 8) & 0xff00ff) << 8;
}

// A coverage at another coverage, rounded alike.
uchar coverageCoveredBy(uchar value, int coverage)
{
    return uchar(qBlue(coveredBy(QRgb(value), coverage)));
}

} // namespace

size_t qHash(const GlyphStore::Key &key, size_t seed) noexcept
{
    return qHashMulti(seed, key.font, key.glyph, key.pixelRatio);
}

const GlyphStore::Coverage &GlyphStore::coverageOf(const QRawFont &font, quint32 glyph,
                                                   qreal pixelRatio)
{
    const Key key{font, glyph, pixelRatio};
    auto found = kept_.find(key);
    if (found != kept_.end())
        return *found;
    // The digits and letters of a few fonts and sizes.
    if (kept_.size() >= 512)
        kept_.clear();
    // Room for what an italic or bold font makes of the glyph beyond its box.
    const qreal slack = font.pixelSize() * pixelRatio / 4 + 2;
    const QRectF box = font.boundingRect(glyph);
    const QRect room = QRectF(box.topLeft() * pixelRatio, box.size() * pixelRatio)
                           .adjusted(-slack, -slack, slack, slack)
                           .toAlignedRect();
    Coverage coverage{QImage(room.size(), QImage::Format_ARGB32_Premultiplied), -room.topLeft()};
    coverage.image.fill(Qt::transparent);
    QPainter painter(&coverage.image);
    painter.setPen(Qt::white);
    painter.translate(coverage.origin);
    painter.scale(pixelRatio, pixelRatio);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF()});
    painter.drawGlyphRun(QPointF(), run);
    painter.end();
    // Only what the glyph covers: the room around it would be blended, to no
    // effect, every time the glyph is laid down.
    const QRect covered = visibleBounds(coverage.image);
    if (covered.isEmpty()) {
        coverage.image = QImage();
    } else {
        if (covered != coverage.image.rect())
            coverage.image = coverage.image.copy(covered);
        // Kept as coverage alone, a quarter of the bytes: the store lives as
        // long as the window and holds every large glyph it has shown.
        coverage.image.convertTo(QImage::Format_Alpha8);
        coverage.origin -= covered.topLeft();
    }
    return *kept_.insert(key, coverage);
}

GlyphStore::LineCoverage GlyphStore::coverageOf(const QList<QGlyphRun> &runs, QPointF origin,
                                                qreal pixelRatio, const QRect &room)
{
    // Where each glyph goes first, so that the picture is only as large as
    // what they cover.
    struct Laid
    {
        QImage image;
        QPoint at;
    };
    std::vector<Laid> laid;
    QRect bounds;
    for (const QGlyphRun &run : runs) {
        const QRawFont rawFont = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const Coverage &glyph = coverageOf(rawFont, indexes.at(i), pixelRatio);
            if (glyph.image.isNull())
                continue;
            const QPointF at = (origin + positions.at(i)) * pixelRatio;
            laid.push_back({glyph.image, QPoint(qRound(at.x()), qRound(at.y())) - glyph.origin});
            bounds |= QRect(laid.back().at, glyph.image.size());
        }
    }
    bounds &= room;
    if (bounds.isEmpty())
        return {};
    bounds.setTopLeft({wholeLogicalPixel(bounds.left(), pixelRatio),
                       wholeLogicalPixel(bounds.top(), pixelRatio)});
    LineCoverage line{QImage(bounds.size(), QImage::Format_Alpha8), bounds.topLeft()};
    line.image.fill(0);
    // Laid down by hand: QPainter blends into coverage alone by its slow,
    // general path, which made each paint of a large text box a fifth slower.
    for (const Laid &glyph : laid) {
        const QRect area = QRect(glyph.at, glyph.image.size()) & bounds & room;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const uchar *from =
                glyph.image.constScanLine(y - glyph.at.y()) + (area.left() - glyph.at.x());
            uchar *to = line.image.scanLine(y - line.at.y()) + (area.left() - line.at.x());
            for (int x = 0; x < area.width(); ++x)
                to[x] = uchar(from[x] + coverageCoveredBy(to[x], 255 - from[x]));
        }
    }
    return line;
}

// Looked up by coverage, for the coverage of a large caption is millions of pixels.
QImage recoloured(const QImage &coverage, const QColor &colour)
{
    QImage image(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb premultiplied = qPremultiply(colour.rgba());
    std::array<QRgb, 256> shades{};
    for (int level = 0; level < 256; ++level)
        shades[std::size_t(level)] = coveredBy(premultiplied, level);
    const int width = coverage.width();
    const int height = coverage.height();
    const bool alphaOnly = coverage.format() == QImage::Format_Alpha8;
    for (int y = 0; y < height; ++y) {
        auto *to = reinterpret_cast<QRgb *>(image.scanLine(y));
        if (alphaOnly) {
            const uchar *from = coverage.constScanLine(y);
            for (int x = 0; x < width; ++x)
                to[x] = shades[from[x]];
        } else {
            const auto *from = reinterpret_cast<const QRgb *>(coverage.constScanLine(y));
            for (int x = 0; x < width; ++x)
                to[x] = shades[qAlpha(from[x])];
        }
    }
    return image;
}

} // namespace metrolle
