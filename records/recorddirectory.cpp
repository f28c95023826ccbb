// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recorddirectory.h"
#include "recordstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <string>
// windows.h first: the other Windows headers build on it.
#include <windows.h>

#include <shlobj.h>
#endif

namespace metrolle {

namespace {

QString withSeparator(QString directory)
{
    if (!directory.isEmpty() && !directory.endsWith(u'/'))
        directory += u'/';
    return directory;
}

// Creating a file is the only reliable test: on Windows the permissions are
// access lists that QFileInfo::isWritable() does not read. A record file left
// by another user may be closed to this one even in a writable directory.
bool isWritable(const QString &directory)
{
    if (!QDir().mkpath(directory))
        return false;
    QTemporaryFile probe(directory + QStringLiteral("probe-XXXXXX"));
    if (!probe.open())
        return false;
    const RecordStore store(directory);
    // Only a regular file is tried: opening a pipe to write would block, and a
    // link or anything else in its place the store replaces when it saves.
    for (const QString &path : {store.scorePath(), store.holderPath()}) {
        const QFileInfo info(path);
        QFile file(path);
        if (info.isFile() && !info.isSymLink() && !file.open(QIODevice::Append))
            return false;
    }
    return true;
}

bool holdsRecord(const QString &directory)
{
    return QFileInfo(RecordStore(directory).scorePath()).size() > 0;
}

bool copyFile(const QString &from, const QString &to)
{
    if (!QFileInfo::exists(from))
        return true;
    QString unreported; // a copy that fails is tried again at the next start
    const std::optional<QByteArray> bytes = readRecordFile(from, unreported);
    if (!bytes)
        return false;
    return writeRecordFile(to, *bytes, unreported);
}

// The first legacy directory that holds a record is the one copied. The
// holder first: the score makes the directory hold a record, so a copy cut
// short is tried again at the next start.
void carryOver(const QStringList &legacyDirs, const QString &directory)
{
    if (holdsRecord(directory))
        return;
    QString source;
    for (const QString &legacyDir : legacyDirs) {
        if (!legacyDir.isEmpty() && holdsRecord(withSeparator(legacyDir))) {
            source = withSeparator(legacyDir);
            break;
        }
    }
    if (source.isEmpty())
        return;
    const RecordStore from(source);
    const RecordStore to(directory);
    if (copyFile(from.holderPath(), to.holderPath()))
        copyFile(from.scorePath(), to.scorePath());
}

#ifdef Q_OS_WIN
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

QString platformDirectory()
{
    QStringList candidates;
    for (REFKNOWNFOLDERID id : {FOLDERID_ProgramData, FOLDERID_RoamingAppData}) {
        const QString folder = knownFolder(id);
        if (!folder.isEmpty())
            candidates.append(withSeparator(folder) + QStringLiteral("Metrolle"));
    }
    return chooseRecordDirectory(candidates, legacyDirectories());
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

QString chooseRecordDirectory(const QStringList &candidates, const QStringList &legacyDirs)
{
    for (const QString &candidate : candidates) {
        QString directory = withSeparator(candidate);
        if (directory.isEmpty() || !isWritable(directory))
            continue;
        carryOver(legacyDirs, directory);
        return directory;
    }
    return {};
}

QString recordDirectoryPath()
{
    return withSeparator(platformDirectory());
}

} // namespace metrolle
