// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QCoreApplication>
#include <QString>

namespace metrolle {

// What the record store tells the pupil when a record file fails. A message
// names the file or the folder and gives one reason: one of the causes below
// where the store knows it, otherwise the system's own wording of the failure.
class RecordMessages
{
    Q_DECLARE_TR_FUNCTIONS(metrolle::RecordMessages)

public:
    static QString isDirectory();
    static QString noPermission();
    static QString diskFull();
    static QString readOnlyDisk();
    static QString inUseByAnotherProgram();
    static QString notRegularFile();
    static QString brokenLink();
    static QString linkInPlace();
    static QString pathTooLong();
    static QString tooLarge(qsizetype maxBytes);
    static QString incompleteWrite();
    static QString unknownCause();

    static QString noDirectory();
    static QString cannotCreate(const QString &path, const QString &reason);
    static QString cannotOpen(const QString &path, const QString &reason);
    static QString cannotRead(const QString &path, const QString &reason);
    static QString cannotSave(const QString &path, const QString &reason);
    static QString cannotSaveIn(const QString &directory, const QString &reason);
    static QString cannotRemove(const QString &path, const QString &reason);
    static QString directoryBusy(const QString &directory);
    static QString cannotLock(const QString &path, const QString &reason);
};

} // namespace metrolle
