// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QtGlobal>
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

// The ink of a control's text: how far each pixel lies from the control drawn
// without text, all channels added, and where it lies.
struct Ink
{
    QRect bounds;
    qint64 amount = 0;
};

inline Ink inkOf(const QImage &drawn, const QImage &empty)
{
    const QImage a = drawn.convertToFormat(QImage::Format_RGB32);
    const QImage b = empty.convertToFormat(QImage::Format_RGB32);
    Ink ink;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int darkness = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                 std::abs(qBlue(p) - qBlue(q));
            ink.amount += darkness;
            // The faintest edges are left to rounding.
            if (darkness > 3 * 8)
                ink.bounds |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// Where two inks differ by more than a pixel at an edge or a hundredth of
// their amount; empty where they do not.
inline QString inkDifference(const Ink &ours, const Ink &qts)
{
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    const QRect a = ours.bounds;
    const QRect b = qts.bounds;
    if (b.isEmpty() || !near(a.left(), b.left()) || !near(a.right(), b.right()) ||
        !near(a.top(), b.top()) || !near(a.bottom(), b.bottom()))
        return QStringLiteral("(%1,%2 %3x%4) against (%5,%6 %7x%8)")
            .arg(a.x())
            .arg(a.y())
            .arg(a.width())
            .arg(a.height())
            .arg(b.x())
            .arg(b.y())
            .arg(b.width())
            .arg(b.height());
    const double share = double(ours.amount) / double(qts.amount);
    if (std::abs(share - 1) > 0.01)
        return QStringLiteral("ink %1 of Qt's").arg(share);
    return {};
}

// The device pixel ratio a scaled run of a test program is set to: the
// system's own (METROLLE_SCREEN_RATIO, beside Windows' dots per inch), else
// Qt's scale factor; 1 when neither is set.
inline qreal runRatio()
{
    const QString ratio =
        qEnvironmentVariable("METROLLE_SCREEN_RATIO", qEnvironmentVariable("QT_SCALE_FACTOR"));
    return ratio.isEmpty() ? 1.0 : ratio.toDouble();
}

} // namespace metrolle::testing
