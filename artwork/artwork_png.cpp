// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The artwork where there is no Qt Svg (the Windows build): PNGs rendered
// from the SVG pictures at build time, each at several sizes.

#include "artwork.h"
#include "artworkstorage.h"

#include <QFile>
#include <QFont>

namespace metrolle::artwork {

// Every size of the picture goes into the icon, whatever the scale of the
// screen at this moment: QIcon then scales the nearest larger one down.
void storage::addPicture(QIcon &icon, const char *name, QIcon::Mode mode)
{
    for (int size : {32, 64, 96, 128, 192, 256}) {
        const QString file =
            QStringLiteral(":/metrolle/%1-%2.png").arg(QLatin1StringView(name)).arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size), mode);
    }
}

// Windows has the fonts the layout names, but "MS Sans Serif" is a bitmap font
// that does not scale: its TrueType successor takes its place.
void substituteFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                              QStringLiteral("Microsoft Sans Serif"));
}

} // namespace metrolle::artwork
