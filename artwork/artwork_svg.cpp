// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The artwork as SVG pictures. Qt's SVG icon engine renders each size and
// device pixel ratio when it is asked for, so nothing is scaled up from a
// small bitmap.

#include "artwork.h"
#include "artworkstorage.h"

#include <QFont>

namespace metrolle::artwork {

void storage::addPicture(QIcon &icon, const char *name, QIcon::Mode mode)
{
    icon.addFile(QStringLiteral(":/metrolle/%1.svg").arg(QLatin1StringView(name)), QSize(), mode);
}

// fontconfig has no metric twin for these two.
void substituteFonts()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans"));
}

} // namespace metrolle::artwork
