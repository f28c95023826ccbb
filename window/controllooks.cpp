// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "controllooks.h"

#include "colour.h"
#include "layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace metrolle {

namespace {

constexpr const char *autoSizeProperty = "metrolleAutoSize";

} // namespace

void applyLooks(QWidget *widget, const layout::Control &entry)
{
    widget->setObjectName(QString::fromLatin1(entry.name));

    QFont font = widget->font();
    if (entry.fontFamily)
        font.setFamily(QString::fromLatin1(entry.fontFamily));
    font.setBold(entry.flags & layout::Bold);
    font.setItalic(entry.flags & layout::Italic);
    widget->setFont(font);

    QPalette palette = widget->palette();
    const bool isTextBox =
        qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget);
    if (entry.back) {
        palette.setColor(isTextBox ? QPalette::Base : QPalette::Window, toQColor(*entry.back));
        palette.setColor(QPalette::Button, toQColor(*entry.back));
    }
    if (entry.fore) {
        palette.setColor(QPalette::Text, toQColor(*entry.fore));
        palette.setColor(QPalette::WindowText, toQColor(*entry.fore));
    }
    widget->setPalette(palette);

    if (entry.toolTip)
        widget->setToolTip(layout::translated(entry.toolTip));
    if (entry.flags & layout::HandPointer)
        widget->setCursor(Qt::PointingHandCursor);
    if (entry.flags & layout::Disabled)
        widget->setEnabled(false);
    if (entry.flags & layout::AutoSize)
        widget->setProperty(autoSizeProperty, true);
    widget->setVisible(!(entry.flags & layout::Hidden));
}

void placeAtScale(QWidget *widget, const layout::Control &entry, double designPoints,
                  const LayoutScale &scale)
{
    QFont font = widget->font();
    font.setPointSizeF(scale.points(designPoints));
    widget->setFont(font);
    widget->setGeometry(scale.place(entry.left, entry.top, entry.width, entry.height));
}

bool sizesToText(const QWidget *widget)
{
    return widget->property(autoSizeProperty).toBool();
}

void showCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    if (sizesToText(label))
        label->adjustSize();
}

void showLadderLook(QLineEdit *box, LadderLook look, double points)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, toQColor(textColourOf(look)));
    box->setPalette(palette);
    QFont font = box->font();
    font.setPointSizeF(points);
    font.setBold(isBold(look));
    font.setUnderline(isUnderlined(look));
    box->setFont(font);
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
