// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "devicepixels.h"

#include <QFont>
#include <QRawFont>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace metrolle {

int largestCachedGlyph()
{
    static const int largest = [] {
        const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return set != 0 ? set : 64;
    }();
    return largest;
}

bool drawsTextAsPaths(const QFont &font, qreal pixelRatio)
{
    // The pixel size of the font engine Qt draws with, as precise as it is;
    // the painter's determinant is the square of the ratio. Qt caches glyphs
    // up to the limit itself, and squares the limit (a negative one too).
    const qreal pixelSize = QRawFont::fromFont(font).pixelSize();
    const qreal largest = largestCachedGlyph();
    return pixelSize * pixelSize * (pixelRatio * pixelRatio) > largest * largest;
}

int wholeLogicalPixel(int pixels, qreal ratio)
{
    while (pixels > 0 && std::abs(pixels / ratio - std::round(pixels / ratio)) > 1e-9)
        --pixels;
    return pixels;
}

namespace {

// The bounds of the pixels of the image unlike the reference: the base's
// pixels where it lies (at `at`), `elsewhere` around it. A row that is its
// reference whole (most are) is passed over by memcmp; in the others the
// differences (xor) of the rows and the columns are or-ed together, which
// the compiler does many at a time. The top left corner is moved up and left
// where needed for it to lie on a whole logical coordinate too.
QRect boundsUnlike(const QImage &image, const QImage &base, QPoint at, quint32 elsewhere)
{
    if (image.isNull())
        return {};
    const int width = image.width();
    const QRect baseRect = base.isNull() ? QRect() : QRect(at, base.size()) & image.rect();
    const std::vector<quint32> plain(std::size_t(width), elsewhere);
    // A stretch of a row and its reference, whose pixel x is reference[x - shift].
    struct Stretch
    {
        int from;
        int to;
        const quint32 *reference;
        int shift;
    };
    std::vector<quint32> columns(std::size_t(width), 0);
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        const bool acrossBase = y >= baseRect.top() && y <= baseRect.bottom();
        const int baseFrom = acrossBase ? baseRect.left() : 0;
        const int baseTo = acrossBase ? baseRect.right() + 1 : 0;
        const auto *baseLine =
            acrossBase ? reinterpret_cast<const quint32 *>(base.constScanLine(y - at.y()))
                       : nullptr;
        const Stretch stretches[] = {{0, baseFrom, plain.data(), 0},
                                     {baseFrom, baseTo, baseLine, at.x()},
                                     {baseTo, width, plain.data(), 0}};
        const bool unchanged =
            std::all_of(std::begin(stretches), std::end(stretches), [line](const Stretch &stretch) {
                const int count = stretch.to - stretch.from;
                return count <= 0 || std::memcmp(line + stretch.from,
                                                 stretch.reference + stretch.from - stretch.shift,
                                                 std::size_t(count) * 4) == 0;
            });
        if (unchanged)
            continue;
        quint32 any = 0;
        for (const Stretch &stretch : stretches) {
            for (int x = stretch.from; x < stretch.to; ++x) {
                const quint32 change = line[x] ^ stretch.reference[x - stretch.shift];
                any |= change;
                columns[std::size_t(x)] |= change;
            }
        }
        if (any) {
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (bottom < 0)
        return {};
    int left = 0;
    int right = width - 1;
    while (!columns[std::size_t(left)])
        ++left;
    while (!columns[std::size_t(right)])
        --right;
    left = wholeLogicalPixel(left, image.devicePixelRatio());
    top = wholeLogicalPixel(top, image.devicePixelRatio());
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

QRect visibleBounds(const QImage &image)
{
    if (image.isNull())
        return {};
    // A premultiplied pixel is transparent when it is all zero. Shown in all
    // four corners (an opaque look): all of it.
    const auto shows = [&image](int x, int y) {
        return reinterpret_cast<const quint32 *>(image.constScanLine(y))[x] != 0;
    };
    const int right = image.width() - 1;
    const int last = image.height() - 1;
    if (shows(0, 0) && shows(right, 0) && shows(0, last) && shows(right, last))
        return image.rect();
    return boundsUnlike(image, QImage(), QPoint(), 0);
}

QRect boundsUnlike(const QImage &image, QRgb colour)
{
    return boundsUnlike(image, QImage(), QPoint(), colour);
}

QRect boundsUnlike(const QImage &image, const QImage &base, QPoint at)
{
    return boundsUnlike(image, base, at, 0);
}

bool isOpaqueWithin(const QImage &image, const QRect &rect)
{
    const QRect within = rect & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        quint32 alpha = 0xff;
        for (int x = within.left(); x <= within.right(); ++x)
            alpha &= qAlpha(line[x]);
        if (alpha != 0xff)
            return false;
    }
    return true;
}

} // namespace metrolle
