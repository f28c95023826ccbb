// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "artwork.h"

#include <QFont>
#include <QGuiApplication>

namespace metrolle::artwork {

namespace {

// The one place that knows how the artwork is stored. Qt's SVG icon engine
// renders each size and device pixel ratio when it is asked for, so nothing is
// scaled up from a small bitmap.
void addPicture(QIcon &icon, const char *name, QIcon::Mode mode)
{
    icon.addFile(QStringLiteral(":/metrolle/%1.svg").arg(QLatin1StringView(name)), QSize(), mode);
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

void substituteFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans"));
}

} // namespace metrolle::artwork
