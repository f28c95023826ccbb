// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "fileoperations.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace metrolle {

// Why a file gave no record.
enum class ReadFailure : std::uint8_t {
    None,
    NotARecord, // a folder, a pipe, a link to nothing, too large: read as no record
    CannotOpen, // the system would not open it: it may hold a record all the same
    CannotRead, // the system failed otherwise: the same
};

// A file read, or why not.
struct ReadOutcome
{
    std::optional<QByteArray> bytes;
    ReadFailure failure = ReadFailure::None;
    QString reason; // the cause, for the pupil

    // The system failed: the file may be a record all the same.
    bool uncertain() const
    {
        return failure == ReadFailure::CannotOpen || failure == ReadFailure::CannotRead;
    }
    // The message that names the file and the cause.
    QString message(const QString &path) const;
};

// The files of one folder through the file calls, each step a primitive a
// save is made of: a bounded read, a write beside the file renamed into place,
// a move, a removal and the folder's sync. Those that may fail say whether
// they succeeded, and on failure put the reason or the message for the pupil
// in their last argument.
class FolderFiles
{
public:
    FolderFiles(const FileOperations &files, QString directory) :
        files_(files), directory_(std::move(directory))
    {}

    QString path(const char *name) const { return directory_ + QLatin1StringView(name); }
    const QString &directory() const { return directory_; }
    const FileOperations &files() const { return files_; }

    // The reason for a failure at the path: what stands there where that
    // explains it, else the system's error.
    QString reasonAt(const QString &path, SystemError error) const;

    // Only a regular file of at most maxRecordBytes, a link followed, looked at
    // before it is opened so that a pipe or a device never blocks, and again
    // once it is open; closed again before anything replaces it.
    ReadOutcome readBounded(const QString &path) const;

    // Replaces the file whole with a regular file in the same folder, written
    // beside it under a name of its own and renamed into place once every byte
    // is on disk: a crash leaves the old bytes or the new ones. A link standing
    // there is replaced itself, never written through. The new file keeps the
    // permissions of the file at modeFrom, when that is a regular file.
    bool writeReplacing(const QString &path, const QByteArray &bytes, const QString &modeFrom,
                        QString &reason) const;

    // A file or a link goes; the message names the file.
    bool remove(const QString &path, QString &error) const;
    // The file takes the target's place; the message names the target.
    bool rename(const QString &from, const QString &to, QString &error) const;
    // Makes the folder's renames and removals durable in the order they were
    // made; the message names the file whose change it was to keep.
    bool syncDirectory(const QString &messagePath, QString &error) const;

    // Why nothing can be written in the folder; empty when a file can be. The
    // probe is named as a temporary beside the file named, so that one a crash
    // leaves is a leftover like any other.
    QString writeProblem(const char *besideName) const;

private:
    const FileOperations &files_;
    QString directory_;
};

// The system's words for a failure: its cause where the pupil can act on it.
QString reasonFor(SystemError error);

// Whether the name is that of a temporary file that writeReplacing() writes
// beside the file named.
bool isTemporaryBeside(const QString &name, QLatin1StringView fileName);

// The whole content of a file on the system's files, by readBounded(). On
// failure nothing, and an Italian message naming the file.
std::optional<QByteArray> readRecordFile(const QString &path, QString &error);

// The file replaced on the system's files, by writeReplacing(): true means
// that the new bytes are on disk. On failure an Italian message naming the file.
bool writeRecordFile(const QString &path, const QByteArray &bytes, QString &error);

} // namespace metrolle
