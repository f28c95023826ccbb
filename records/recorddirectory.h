// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QString>

namespace metrolle {

// The directory of the record files, with a trailing separator. On Windows the
// Windows directory; elsewhere the per-user application data directory, created
// when missing. Empty when there is none.
QString GetSystemDir();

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
    QString path() const override { return GetSystemDir(); }
};

} // namespace metrolle
