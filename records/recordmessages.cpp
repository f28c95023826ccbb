// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recordmessages.h"

namespace metrolle {

QString RecordMessages::isDirectory()
{
    //: A reason: a folder stands where the record file should be.
    return tr("al suo posto c'è una cartella");
}

QString RecordMessages::noPermission()
{
    //: A reason: the pupil's account may not read or write there.
    return tr("manca il permesso");
}

QString RecordMessages::diskFull()
{
    //: A reason: no room is left on the disk that holds the record.
    return tr("il disco è pieno");
}

QString RecordMessages::readOnlyDisk()
{
    //: A reason: the disk or stick that holds the record is write-protected.
    return tr("il disco si può solo leggere");
}

QString RecordMessages::inUseByAnotherProgram()
{
    //: A reason: another program keeps the file open and locked.
    return tr("lo sta usando un altro programma");
}

QString RecordMessages::notRegularFile()
{
    //: A reason: a device, a pipe or the like stands where the record file should be.
    return tr("non è un normale file di testo");
}

QString RecordMessages::brokenLink()
{
    //: A reason: the record file is a link whose target does not exist.
    return tr("è un collegamento a un file che non c'è");
}

QString RecordMessages::linkInPlace()
{
    //: A reason: a link to another file stands where the game keeps a file of its own.
    return tr("al suo posto c'è un collegamento");
}

QString RecordMessages::pathTooLong()
{
    //: A reason: the folder's path and the file's name are longer than the system allows.
    return tr("il percorso del file è troppo lungo");
}

QString RecordMessages::tooLarge(qsizetype maxBytes)
{
    //: A reason: %1 is the most a record file holds, in bytes.
    return tr("è più grande di %1 byte, troppo per un record").arg(maxBytes);
}

QString RecordMessages::incompleteWrite()
{
    //: A reason: the file written holds fewer bytes than were sent to it.
    return tr("il file scritto non è completo");
}

QString RecordMessages::unknownCause()
{
    return tr("causa sconosciuta");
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

QString RecordMessages::cannotSaveIn(const QString &directory, const QString &reason)
{
    return tr("Non riesco a salvare il record nella cartella %1: %2.").arg(directory, reason);
}

QString RecordMessages::cannotRemove(const QString &path, const QString &reason)
{
    //: The file is a side file of a save, written beside the record file.
    return tr("Non riesco a togliere il file %1: %2.").arg(path, reason);
}

QString RecordMessages::directoryBusy(const QString &directory)
{
    //: Another copy of the game holds the folder's lock for longer than a save takes.
    return tr("Non riesco a salvare il record: un'altra copia del gioco sta usando la cartella %1.")
        .arg(directory);
}

QString RecordMessages::cannotLock(const QString &path, const QString &reason)
{
    //: The lock file keeps two copies of the game from saving the record at once.
    return tr("Non riesco a salvare il record: non posso usare il file di blocco %1: %2.")
        .arg(path, reason);
}

} // namespace metrolle
