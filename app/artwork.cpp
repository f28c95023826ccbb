// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "artwork.h"

#include <QFont>
#include <QPainter>
#include <QSvgRenderer>

namespace metrolle::artwork {

QPixmap picture(const char *name, int size)
{
    QSvgRenderer renderer(QStringLiteral(":/metrolle/%1.svg").arg(QLatin1StringView(name)));
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QIcon windowIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addPixmap(picture("metrolle", size));
    return icon;
}

QCursor gamePointer()
{
    return QCursor(picture("pointer"), 2, 2);
}

QIcon nextButtonIcon()
{
    QIcon icon(picture("next"));
    icon.addPixmap(picture("next-disabled"), QIcon::Disabled);
    return icon;
}

QIcon nextButtonPressedIcon()
{
    return QIcon(picture("next-pressed"));
}

QIcon exitButtonIcon()
{
    return QIcon(picture("exit"));
}

void substituteFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans"));
}

} // namespace metrolle::artwork
