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
    return picture(name, QSize(size, size), qGuiApp->devicePixelRatio());
}

QPixmap picture(const char *name, QSize size, qreal pixelRatio)
{
    // The icon is asked for device pixels once, at ratio 1, so that the ratio
    // is applied here alone. A stored picture smaller than asked, or of
    // another shape, is scaled to fill the size: whole, if softer.
    const QSize pixels = (QSizeF(size) * pixelRatio).toSize();
    QPixmap pixmap = icon(name).pixmap(pixels, 1.0);
    if (pixmap.size() != pixels)
        pixmap = pixmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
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
