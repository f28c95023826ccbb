// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QImage>
#include <QString>
#include <cstdlib>

namespace metrolle::testing {

// Where two pictures differ by more than one step of 255 in a channel; empty
// if nowhere. A look composited over the bands rounds its anti-aliased edges
// once more than one drawn straight onto them: a step either way.
inline QString pixelDifferences(const QImage &kept, const QImage &live)
{
    if (kept.size() != live.size())
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(kept.width())
            .arg(kept.height())
            .arg(live.width())
            .arg(live.height());
    const QImage a = kept.convertToFormat(QImage::Format_RGB32);
    const QImage b = live.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
                std::abs(qBlue(p) - qBlue(q)) > 1)
                return QStringLiteral("at %1,%2: %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(p, 8, 16)
                    .arg(q, 8, 16);
        }
    }
    return {};
}

} // namespace metrolle::testing
