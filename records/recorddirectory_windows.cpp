// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// Where the record lives on Windows.

#include "recorddirectory.h"

#include <QDir>
#include <string>

// windows.h first: the other Windows headers build on it.
#include <windows.h>

#include <shlobj.h>

namespace metrolle {

namespace {

QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

QString windowsDirectory()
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

// A program without a manifest that writes in the Windows directory writes, since
// Vista, into the user's VirtualStore, which mirrors the path without its drive;
// what is there is what the user last saw, so it comes before the directory's own.
QStringList legacyDirectories()
{
    const QString windows = windowsDirectory();
    if (windows.isEmpty())
        return {};
    QStringList directories;
    const QString localAppData = knownFolder(FOLDERID_LocalAppData);
    if (!localAppData.isEmpty() && windows.size() > 2 && windows.at(1) == u':')
        directories.append(withSeparator(localAppData) + QStringLiteral("VirtualStore") +
                           withSeparator(windows.mid(2)));
    directories.append(withSeparator(windows));
    return directories;
}

} // namespace

QString platformRecordDirectory()
{
    QStringList candidates;
    for (REFKNOWNFOLDERID id : {FOLDERID_ProgramData, FOLDERID_RoamingAppData}) {
        const QString folder = knownFolder(id);
        if (!folder.isEmpty())
            candidates.append(withSeparator(folder) + QStringLiteral("Metrolle"));
    }
    return chooseRecordDirectory(candidates, legacyDirectories());
}

} // namespace metrolle
