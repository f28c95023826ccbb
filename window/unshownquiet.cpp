// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "unshownquiet.h"

#include <QAccessible>
#include <QWidget>

namespace metrolle {

namespace {

bool announcesVisibility(QAccessible::Event type)
{
    return type == QAccessible::ObjectShow || type == QAccessible::ObjectHide ||
           type == QAccessible::ObjectDestroyed;
}

void announceWhileShown(QAccessibleEvent *event)
{
    const auto *widget = qobject_cast<const QWidget *>(event->object());
    if (widget && !widget->window()->isVisible() && !announcesVisibility(event->type()))
        return;
    // Qt hands an event to the platform's bridge only while no handler is
    // installed: step aside for this one.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(announceWhileShown);
}

} // namespace

void keepUnshownWindowsQuiet()
{
    QAccessible::installUpdateHandler(announceWhileShown);
}

} // namespace metrolle
