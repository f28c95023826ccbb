// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "devicepixels.h"

#include <QFont>
#include <QRawFont>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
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

// The top left corner is moved up and left where needed for it to lie on a
// whole logical coordinate too.
QRect visibleBounds(const QImage &image)
{
    const int width = image.width();
    if (image.isNull())
        return {};
    // A premultiplied pixel is transparent when it is all zero. Shown in all
    // four corners (an opaque look): all of it.
    const auto shows = [&image](int x, int y) {
        return reinterpret_cast<const quint32 *>(image.constScanLine(y))[x] != 0;
    };
    const int last = image.height() - 1;
    if (shows(0, 0) && shows(width - 1, 0) && shows(0, last) && shows(width - 1, last))
        return image.rect();
    // The rows and the columns are or-ed together, which the compiler does
    // many at a time.
    std::vector<quint32> columns(std::size_t(std::max(0, width)), 0);
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        quint32 any = 0;
        for (int x = 0; x < width; ++x) {
            any |= line[x];
            columns[std::size_t(x)] |= line[x];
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

} // namespace metrolle
