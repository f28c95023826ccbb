// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "outline.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

namespace metrolle {

int Halo::rings(qreal pixelRatio) const
{
    return colour ? qRound(width * pixelRatio) : 0;
}

qint64 Halo::lookDetail() const
{
    if (!colour)
        return 0;
    return qint64(1) << 48 | qint64(width & 0x7fff) << 32 | colour->rgba();
}

void drawRings(QPainter &painter, const QImage &ring, QPoint at, int rings)
{
    for (int step = 1; step <= rings; ++step) {
        for (int dx : {-step, 0, step}) {
            for (int dy : {-step, 0, step}) {
                if (dx || dy)
                    painter.drawImage(at + QPoint(dx, dy), ring);
            }
        }
    }
}

QImage outlineOf(const QTextLayout &layout, QPointF position, const QRect &clip, QSize size,
                 qreal pixelRatio, const Halo &halo)
{
    if (!halo.colour)
        return {}; // a halo without a colour draws nothing
    const QSize pixels = (QSizeF(size) * pixelRatio).toSize();
    QImage text(pixels, QImage::Format_ARGB32_Premultiplied);
    text.fill(Qt::transparent);
    text.setDevicePixelRatio(pixelRatio);
    {
        QPainter painter(&text);
        painter.setPen(*halo.colour);
        layout.draw(&painter, position);
    }
    text.setDevicePixelRatio(1);
    QImage outline(pixels, QImage::Format_ARGB32_Premultiplied);
    outline.fill(Qt::transparent);
    {
        QPainter painter(&outline);
        const QRectF device(QPointF(clip.topLeft()) * pixelRatio, QSizeF(clip.size()) * pixelRatio);
        painter.setClipRect(device.toAlignedRect());
        drawRings(painter, text, {}, halo.rings(pixelRatio));
    }
    outline.setDevicePixelRatio(pixelRatio);
    return outline;
}

} // namespace metrolle
