// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QCoreApplication>
#include <QString>

namespace metrolle {

// What the record store tells the pupil when a record file fails. A message
// names the file and gives one of the reasons below; systemError is Qt's own
// wording of the failure.
class RecordMessages
{
    Q_DECLARE_TR_FUNCTIONS(metrolle::RecordMessages)

public:
    static QString isDirectory();
    static QString permissionDenied(const QString &systemError);
    static QString readError(const QString &systemError);
    static QString writeError(const QString &systemError);
    static QString doesNotOpen(const QString &systemError);

    static QString noDirectory();
    static QString cannotCreate(const QString &path, const QString &reason);
    static QString cannotOpen(const QString &path, const QString &reason);
    static QString cannotRead(const QString &path, const QString &reason);
    static QString cannotSave(const QString &path, const QString &reason);
    static QString cannotRemove(const QString &path, const QString &reason);
    static QString directoryBusy(const QString &directory);
};

} // namespace metrolle
