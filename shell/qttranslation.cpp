// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "qttranslation.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace metrolle {

bool loadQtItalian(QTranslator &translator)
{
    return translator.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace metrolle
