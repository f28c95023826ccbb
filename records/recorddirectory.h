// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QString>
#include <QStringList>

namespace metrolle {

// The directory of the record files, with a trailing separator; empty when
// there is none. On Windows %ProgramData%\Metrolle, which all users of the
// computer share (the installer lets them write it), or the user's own
// %APPDATA%\Metrolle where that cannot be written: since Vista a program may
// not write in the Windows directory, where earlier versions kept the record.
// Elsewhere the per-user application data directory.
QString recordDirectoryPath();

// The first of the candidate directories that can be created and written,
// with a trailing separator; empty when none can. When it holds no record and
// legacyDir does, the record files are copied in once, byte for byte, so the
// record of an earlier installation carries over; legacyDir is only read.
QString chooseRecordDirectory(const QStringList &candidates, const QString &legacyDir);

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
