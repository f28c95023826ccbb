// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QString>
#include <QStringList>

namespace metrolle {

// The directory of the record files, with a trailing separator; empty when
// there is none. On Windows %ProgramData%\Metrolle, which all users of the
// computer share (the installer lets them write it), or the user's own
// %APPDATA%\Metrolle where that cannot be written. A record in the Windows
// directory, or in the user's VirtualStore copy of it, is carried over once.
// Elsewhere the per-user application data directory.
QString recordDirectoryPath();

// The same for this kind of system, without the trailing separator.
QString platformRecordDirectory();

// The directory with a trailing separator; empty stays empty.
QString withSeparator(QString directory);

// The first of the candidate directories that can be created and written,
// with a trailing separator; empty when none can. When it holds no record, the
// record files of the first legacy directory that holds one are copied in
// once, byte for byte; the legacy directories are only read.
QString chooseRecordDirectory(const QStringList &candidates, const QStringList &legacyDirs);

// Where the record lives, behind an interface so that tests use a directory of their own.
class RecordDirectory
{
public:
    RecordDirectory() = default;
    virtual ~RecordDirectory() = default;
    // An interface: held by reference, never copied.
    Q_DISABLE_COPY_MOVE(RecordDirectory)
    virtual QString path() const = 0;
};

class SystemRecordDirectory final : public RecordDirectory
{
public:
    QString path() const override { return recordDirectoryPath(); }
};

} // namespace metrolle
