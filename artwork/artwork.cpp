// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "artwork.h"
#include "artworkstorage.h"

#include <QGuiApplication>

namespace metrolle::artwork {

using storage::addPicture;

QIcon icon(const char *name)
{
    QIcon icon;
    addPicture(icon, name, QIcon::Normal);
    return icon;
}

QPixmap picture(const char *name, int size)
{
    return icon(name).pixmap(QSize(size, size), qGuiApp->devicePixelRatio());
}

QIcon windowIcon()
{
    return icon("metrolle");
}

QCursor gamePointer()
{
    // The hot spot is in device-independent pixels, like the pixmap's size.
    return QCursor(picture("pointer"), 2, 2);
}

QIcon nextButtonIcon()
{
    QIcon next = icon("next");
    addPicture(next, "next-disabled", QIcon::Disabled);
    return next;
}

QIcon nextButtonPressedIcon()
{
    return icon("next-pressed");
}

QIcon exitButtonIcon()
{
    return icon("exit");
}

} // namespace metrolle::artwork
