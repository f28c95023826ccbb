// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <span>

namespace metrolle {

// A failure as the system numbers it: errno, or GetLastError() on Windows.
using SystemError = int;

enum class EntryKind : std::uint8_t {
    Missing,
    Regular,
    Directory,
    Link, // a symbolic link, or on Windows any reparse point
    Other // a pipe, a device, a socket
};

struct EntryStatus
{
    EntryKind kind = EntryKind::Missing;
    qint64 size = 0;
    unsigned mode = 0; // the permission bits, where the system has them
};

// An open file, or the folder's lock: the system's descriptor or handle.
struct FileHandle
{
    qintptr value = -1;
};

enum class LockOutcome : std::uint8_t {
    Taken,
    Busy,  // another process holds it: it will let go, at the latest when it ends
    Failed // no lock can be taken there: the file cannot be opened, or is no regular file
};

// Every call the record store makes on files, one call a function, so that a
// test can fail any one of them or end the process around it. Each returns
// whether it succeeded and on failure sets error.
class FileOperations
{
public:
    FileOperations() = default;
    virtual ~FileOperations() = default;
    // An interface: held by reference, never copied.
    Q_DISABLE_COPY_MOVE(FileOperations)

    // What stands at the path: a link itself, or with followLink what it
    // points to. Nothing there is Missing, not a failure.
    virtual bool status(const QString &path, bool followLink, EntryStatus &status,
                        SystemError &error) const = 0;
    // Opens an existing file to read, following a link, without ever waiting
    // on a pipe or a device.
    virtual bool openToRead(const QString &path, FileHandle &file, SystemError &error) const = 0;
    // Creates a file to write where nothing stands; never through a link.
    virtual bool createNew(const QString &path, FileHandle &file, SystemError &error) const = 0;
    virtual bool statusOf(FileHandle file, EntryStatus &status, SystemError &error) const = 0;
    // At most maxBytes from the start of the file.
    virtual bool read(FileHandle file, qsizetype maxBytes, QByteArray &bytes,
                      SystemError &error) const = 0;
    // Every byte, or a failure.
    virtual bool write(FileHandle file, const QByteArray &bytes, SystemError &error) const = 0;
    // Where the system has permission bits; elsewhere it does nothing.
    virtual bool setMode(FileHandle file, unsigned mode, SystemError &error) const = 0;
    // Until the bytes are on the disk.
    virtual bool sync(FileHandle file, SystemError &error) const = 0;
    // Closes the file, or lets go of the lock.
    virtual bool close(FileHandle file, SystemError &error) const = 0;
    // Puts the file in the place of whatever file or link stands at the target, in one step.
    virtual bool rename(const QString &from, const QString &to, SystemError &error) const = 0;
    // Removes a file or a link, never a folder; where nothing stands, there is
    // nothing to do.
    virtual bool remove(const QString &path, SystemError &error) const = 0;
    // Makes the folder's renames durable in the order they were made; where
    // the system has no such call, the file system's own order stands.
    virtual bool syncDirectory(const QString &directory, SystemError &error) const = 0;
    // The names in the folder, "." and ".." left out.
    virtual bool list(const QString &directory, QStringList &names, SystemError &error) const = 0;
    // An advisory lock on a small regular file, created where it is missing,
    // that the system drops when its holder ends: a lock never outlives its
    // copy of the game. Never follows a link, never blocks, never reads the file.
    virtual LockOutcome lock(const QString &path, FileHandle &lock, SystemError &error) const = 0;
};

// The system's own files.
class SystemFileOperations final : public FileOperations
{
public:
    SystemFileOperations() = default;

    bool status(const QString &path, bool followLink, EntryStatus &status,
                SystemError &error) const override;
    bool openToRead(const QString &path, FileHandle &file, SystemError &error) const override;
    bool createNew(const QString &path, FileHandle &file, SystemError &error) const override;
    bool statusOf(FileHandle file, EntryStatus &status, SystemError &error) const override;
    bool read(FileHandle file, qsizetype maxBytes, QByteArray &bytes,
              SystemError &error) const override;
    bool write(FileHandle file, const QByteArray &bytes, SystemError &error) const override;
    bool setMode(FileHandle file, unsigned mode, SystemError &error) const override;
    bool sync(FileHandle file, SystemError &error) const override;
    bool close(FileHandle file, SystemError &error) const override;
    bool rename(const QString &from, const QString &to, SystemError &error) const override;
    bool remove(const QString &path, SystemError &error) const override;
    bool syncDirectory(const QString &directory, SystemError &error) const override;
    bool list(const QString &directory, QStringList &names, SystemError &error) const override;
    LockOutcome lock(const QString &path, FileHandle &lock, SystemError &error) const override;
};

// A system error that a message names by a cause the pupil can act on.
struct ErrorCause
{
    SystemError code;
    QString (*reason)();
};

// This system's errors with such a cause; the others a message gives in the
// system's own wording.
std::span<const ErrorCause> knownErrorCauses();

// A failure that stands for any I/O error the system may give, as tests inject it.
SystemError ioError();

} // namespace metrolle
