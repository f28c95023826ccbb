// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recorddirectory.h"
#include "recordfiles.h"
#include "recordstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace metrolle {

QString withSeparator(QString directory)
{
    if (!directory.isEmpty() && !directory.endsWith(u'/'))
        directory += u'/';
    return directory;
}

namespace {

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
    return withSeparator(platformRecordDirectory());
}

} // namespace metrolle
