// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The artwork where there is no Qt Svg (the Windows build): PNGs rendered
// from the SVG pictures at build time, each at several sizes.

#include "artwork.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>

namespace metrolle::artwork {

namespace {

// Every size of the picture goes into the icon, whatever the scale of the
// screen at this moment: QIcon then scales the nearest larger one down.
void addPicture(QIcon &icon, const char *name, QIcon::Mode mode)
{
    for (int size : {32, 64, 96, 128, 256}) {
        const QString file =
            QStringLiteral(":/metrolle/%1-%2.png").arg(QLatin1StringView(name)).arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size), mode);
    }
}

} // namespace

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

// Windows has the fonts the layout names, but "MS Sans Serif" is a bitmap font
// that does not scale: its TrueType successor takes its place.
void substituteFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                              QStringLiteral("Microsoft Sans Serif"));
}

} // namespace metrolle::artwork
