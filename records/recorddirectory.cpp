// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recorddirectory.h"

#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <string>
#include <windows.h>
#endif

namespace metrolle {

namespace {

#ifdef Q_OS_WIN
QString platformDirectory()
{
    // Asked twice: first for the length, so that no directory is ever cut short.
    const UINT length = GetWindowsDirectoryW(nullptr, 0);
    if (length == 0)
        return {};
    std::wstring buffer(length, L'\0');
    const UINT written = GetWindowsDirectoryW(buffer.data(), length);
    if (written == 0 || written >= length)
        return {};
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer.data(), written).trimmed());
}
#else
QString platformDirectory()
{
    QString directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (directory.isEmpty() || !QDir().mkpath(directory))
        return {};
    return directory;
}
#endif

} // namespace

QString GetSystemDir()
{
    QString directory = platformDirectory();
    if (!directory.isEmpty() && !directory.endsWith(u'/'))
        directory += u'/';
    return directory;
}

} // namespace metrolle
