// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "touchwatch.h"

#include <QCoreApplication>
#include <QInputDevice>
#include <QMouseEvent>
#include <algorithm>

namespace metrolle {

TouchWatch::TouchWatch(bool forced, QObject *parent) : QObject(parent)
{
    const auto devices = QInputDevice::devices();
    inUse_ = forced || std::any_of(devices.begin(), devices.end(),
                                   [](const QInputDevice *device) { return isTouchOrPen(device); });
    // Until then every event of the program passes by: the first touch or pen
    // may come before any window, in a dialog.
    if (!inUse_) {
        QCoreApplication::instance()->installEventFilter(this);
        watching_ = true;
    }
}

TouchWatch::~TouchWatch()
{
    stopWatching();
}

void TouchWatch::stopWatching()
{
    if (watching_)
        QCoreApplication::instance()->removeEventFilter(this);
    watching_ = false;
}

bool TouchWatch::isTouchOrPen(const QInputDevice *device)
{
    switch (device->type()) {
    case QInputDevice::DeviceType::TouchScreen:
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
        return true;
    default:
        return false;
    }
}

bool TouchWatch::isTouchOrPen(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    case QEvent::MouseButtonPress: {
        // What a touch or pen does where no control takes it as such.
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        return mouse->source() != Qt::MouseEventNotSynthesized ||
               (mouse->device() && isTouchOrPen(mouse->device()));
    }
    default:
        return false;
    }
}

bool TouchWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (!inUse_ && isTouchOrPen(event)) {
        inUse_ = true;
        stopWatching();
        emit cameIntoUse();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace metrolle
