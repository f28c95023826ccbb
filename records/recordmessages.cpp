// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recordmessages.h"

namespace metrolle {

QString RecordMessages::isDirectory()
{
    //: A reason: a folder stands where the record file should be.
    return tr("al suo posto c'è una cartella");
}

QString RecordMessages::permissionDenied(const QString &systemError)
{
    return tr("permesso negato (%1)").arg(systemError);
}

QString RecordMessages::readError(const QString &systemError)
{
    return tr("errore di lettura (%1)").arg(systemError);
}

QString RecordMessages::writeError(const QString &systemError)
{
    return tr("errore di scrittura, forse il disco è pieno (%1)").arg(systemError);
}

QString RecordMessages::doesNotOpen(const QString &systemError)
{
    return tr("il file non si apre (%1)").arg(systemError);
}

QString RecordMessages::noDirectory()
{
    return tr("Non trovo la cartella in cui tenere il record.");
}

QString RecordMessages::cannotCreate(const QString &path, const QString &reason)
{
    return tr("Non riesco a creare il file del record %1: %2.").arg(path, reason);
}

QString RecordMessages::cannotOpen(const QString &path, const QString &reason)
{
    return tr("Non riesco ad aprire il file del record %1: %2.").arg(path, reason);
}

QString RecordMessages::cannotRead(const QString &path, const QString &reason)
{
    return tr("Non riesco a leggere il file del record %1: %2.").arg(path, reason);
}

QString RecordMessages::cannotSave(const QString &path, const QString &reason)
{
    return tr("Non riesco a salvare il record nel file %1: %2.").arg(path, reason);
}

QString RecordMessages::cannotRemove(const QString &path, const QString &reason)
{
    //: The file is a side file of a save, written beside the record file.
    return tr("Non riesco a togliere il file %1: %2.").arg(path, reason);
}

QString RecordMessages::directoryBusy(const QString &directory)
{
    //: Another copy of the game holds the folder's lock, or the folder is read-only.
    return tr("Non riesco a salvare il record: la cartella %1 è occupata o non si può scrivere.")
        .arg(directory);
}

} // namespace metrolle
