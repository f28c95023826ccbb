// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "surface.h"

#include <QPaintEvent>
#include <QPainter>

namespace metrolle {

Surface::Surface(QWidget *parent) : QWidget(parent)
{
    // Starts with the palette's window colour, so a paint before any colour or bands are set has
    // something to draw.
    const QColor window = palette().color(QPalette::Window);
    picture_ = BackgroundPicture::plainColour({window.red(), window.green(), window.blue()});
    // Qt no longer erases the background first, so paintEvent() has to fill every exposed pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::setBackgroundColour(Rgb colour)
{
    picture_ = BackgroundPicture::plainColour(colour);
    update();
}

void Surface::paintBands(int tintRed, int tintGreen)
{
    picture_ = BackgroundPicture::bands(tintRed, tintGreen);
    update();
}

void Surface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (!picture_.banded) {
        painter.fillRect(exposed, toQColor(picture_.plain));
        return;
    }
    // Only the bands the exposed rectangle reaches.
    const int h = height();
    // QRect::bottom() is the last row inside the rectangle, so the loop includes this band.
    const int last = bandAt(exposed.bottom(), h);
    for (int band = bandAt(exposed.top(), h); band <= last; ++band) {
        const int top = bandTop(band, h);
        // Ending a band where the next begins leaves no gap or overlap between them, however the
        // tops are rounded. A band can come out empty and is then skipped.
        const int bottom = bandTop(band + 1, h);
        if (bottom > top)
            painter.fillRect(QRect(exposed.left(), top, exposed.width(), bottom - top),
                             toQColor(bandColour(band, picture_.tintRed, picture_.tintGreen)));
    }
}

} // namespace metrolle
