// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The artwork where there is no Qt Svg: PNGs rendered from the SVG pictures
// at build time, at 1x, 2x and 3x. QIcon picks the one for the screen's scale.

#include "artwork.h"

#include <QFont>

namespace metrolle::artwork {

namespace {

QIcon named(const char *name)
{
    return QIcon(QStringLiteral(":/metrolle/%1.png").arg(QLatin1StringView(name)));
}

} // namespace

QPixmap picture(const char *name, int size)
{
    return named(name).pixmap(size);
}

QIcon windowIcon()
{
    return named("metrolle");
}

QCursor gamePointer()
{
    return QCursor(picture("pointer"), 2, 2);
}

QIcon nextButtonIcon()
{
    QIcon icon = named("next");
    icon.addFile(QStringLiteral(":/metrolle/next-disabled.png"), {}, QIcon::Disabled);
    return icon;
}

QIcon nextButtonPressedIcon()
{
    return named("next-pressed");
}

QIcon exitButtonIcon()
{
    return named("exit");
}

// Windows has the fonts the layout names, but "MS Sans Serif" is a bitmap font
// that does not scale: its TrueType successor takes its place.
void substituteFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                              QStringLiteral("Microsoft Sans Serif"));
}

} // namespace metrolle::artwork
