// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "controllooks.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <algorithm>

namespace metrolle {

void useGameStyle()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

QFont fontAtScale(QFont base, QSize window)
{
    const double factor = std::max(1.0, LayoutScale::forSurface(window).factor());
    if (base.pointSizeF() > 0)
        base.setPointSizeF(base.pointSizeF() * factor);
    else
        base.setPixelSize(qRound(base.pixelSize() * factor));
    return base;
}

QRect paintInDevicePixels(QPainter &painter, QSizeF size)
{
    const QTransform toDevice = painter.deviceTransform();
    // The pixels Qt gives the widget: its corners in device pixels, rounded.
    const QPointF topLeft = toDevice.map(QPointF(0, 0));
    const QPointF bottomRight = toDevice.map(QPointF(size.width(), size.height()));
    painter.setWorldTransform(toDevice.inverted(), true);
    return {QPoint(qRound(topLeft.x()), qRound(topLeft.y())),
            QPoint(qRound(bottomRight.x()) - 1, qRound(bottomRight.y()) - 1)};
}

void drawEdges(QPainter &painter, const QRect &pixels, int line, const QColor &upper,
               const QColor &lower)
{
    painter.fillRect(QRect(pixels.left(), pixels.top(), pixels.width() - line, line), upper);
    painter.fillRect(QRect(pixels.left(), pixels.top(), line, pixels.height() - line), upper);
    painter.fillRect(QRect(pixels.left(), pixels.bottom() - line + 1, pixels.width(), line), lower);
    painter.fillRect(QRect(pixels.right() - line + 1, pixels.top(), line, pixels.height()), lower);
}

void paintFitted(QPainter &painter, QSizeF size, const std::function<void()> &paint)
{
    const QTransform toDevice = painter.deviceTransform();
    painter.save();
    const QRect covered = paintInDevicePixels(painter, size);
    QTransform fitted;
    fitted.translate(covered.left(), covered.top());
    fitted.scale(covered.width() / size.width(), covered.height() / size.height());
    painter.setWorldTransform(fitted * toDevice.inverted());
    paint();
    painter.restore();
}

void drawWholeFrame(QPainter &painter, const QWidget &widget, const QStyleOptionFrame &option)
{
    const QTransform toDevice = painter.deviceTransform();
    const QSizeF size = widget.size();
    if (toDevice.isRotating() || size.isEmpty()) {
        widget.style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, &widget);
        return;
    }
    if (option.frameShape != QFrame::Panel) {
        paintFitted(painter, size, [&] {
            widget.style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, &widget);
        });
        return;
    }
    // Qt draws a panel in device pixels of its own reckoning, which can lie
    // a pixel past the widget's: it is drawn here on the widget's.
    painter.save();
    const QRect covered = paintInDevicePixels(painter, size);
    const int line = std::max(1, qRound(option.lineWidth * toDevice.m11()));
    const bool sunken = option.state & QStyle::State_Sunken;
    const QColor dark = option.palette.color(QPalette::Dark);
    const QColor light = option.palette.color(QPalette::Light);
    drawEdges(painter, covered, line, sunken ? dark : light, sunken ? light : dark);
    painter.restore();
}

} // namespace metrolle
