#include "surface.h"

#include <QPaintEvent>
#include <QPainter>

namespace metrolle {

Surface::Surface(QWidget *parent)
    : QWidget(parent), backgroundColour_(palette().color(QPalette::Window))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::setBackgroundColour(const QColor &colour)
{
    backgroundColour_ = colour;
    update();
}

void Surface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), backgroundColour_);
}

} // namespace metrolle
