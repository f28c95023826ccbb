// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QPoint>
#include <QPointingDevice>
#include <QTest>
#include <QWidget>
#include <cstdint>

namespace metrolle::testing {

// How the pupil of a test reaches the screen.
enum class Pointer : std::uint8_t { Touch, Mouse };

// A press and release at a point of the widget: a mouse click, or one finger
// on the test's own touch screen.
inline void tapAt(QWidget *target, QPoint point, Pointer pointer, QPointingDevice *touchScreen)
{
    if (pointer == Pointer::Mouse) {
        QTest::mouseClick(target, Qt::LeftButton, {}, point);
        return;
    }
    QTest::touchEvent(target->window(), touchScreen).press(0, point, target);
    QTest::touchEvent(target->window(), touchScreen).release(0, point, target);
}

} // namespace metrolle::testing
