// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// Where the record lives on Linux and other Unix systems.

#include "recorddirectory.h"

#include <QDir>

namespace metrolle {

// The XDG base directories: $XDG_DATA_HOME, or ~/.local/share where it is not
// set; a relative path in either is no base, and ignored.
QString platformRecordDirectory()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(base)) {
        const QString home = qEnvironmentVariable("HOME");
        if (!QDir::isAbsolutePath(home))
            return {};
        base = home + QStringLiteral("/.local/share");
    }
    QString directory = QDir::cleanPath(base) + QStringLiteral("/metrolle");
    if (!QDir().mkpath(directory))
        return {};
    return directory;
}

} // namespace metrolle
