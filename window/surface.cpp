// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "surface.h"

#include "colour.h"

#include <QPaintEvent>
#include <QPainter>

namespace metrolle {

void paintBands(QPainter &painter, const QRect &exposed, int height, int tintRed, int tintGreen)
{
    const int last = bandAt(exposed.bottom(), height);
    for (int band = bandAt(exposed.top(), height); band <= last; ++band) {
        const int top = bandTop(band, height);
        const int bottom = bandTop(band + 1, height);
        if (bottom > top)
            painter.fillRect(QRect(exposed.left(), top, exposed.width(), bottom - top),
                             toQColor(bandColour(band, tintRed, tintGreen)));
    }
}

Surface::Surface(QWidget *parent) : QWidget(parent)
{
    picture_ = BackgroundPicture::plainColour(toRgb(palette().color(QPalette::Window)));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::setBackgroundColour(Rgb colour)
{
    picture_ = BackgroundPicture::plainColour(colour);
    update();
    emit pictureChanged();
}

void Surface::paintBands(int tintRed, int tintGreen)
{
    picture_ = BackgroundPicture::bands(tintRed, tintGreen);
    update();
    emit pictureChanged();
}

void Surface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (!picture_.banded) {
        painter.fillRect(exposed, toQColor(picture_.plain));
        return;
    }
    metrolle::paintBands(painter, exposed, height(), picture_.tintRed, picture_.tintGreen);
}

} // namespace metrolle
