// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The record store's file calls on Linux and other Unix systems.

#include "fileoperations.h"
#include "recordmessages.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace metrolle {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

int descriptor(FileHandle file)
{
    return static_cast<int>(file.value);
}

EntryStatus statusFrom(const struct stat &info)
{
    EntryStatus status;
    status.size = info.st_size;
    status.mode = info.st_mode & 07777;
    if (S_ISREG(info.st_mode))
        status.kind = EntryKind::Regular;
    else if (S_ISDIR(info.st_mode))
        status.kind = EntryKind::Directory;
    else if (S_ISLNK(info.st_mode))
        status.kind = EntryKind::Link;
    else
        status.kind = EntryKind::Other;
    return status;
}

bool failed(SystemError &error)
{
    error = errno;
    return false;
}

// Opens without following a link and without waiting on a pipe; a regular file
// only, else no lock is taken there.
int openLockFile(const QByteArray &name, int access, int create, SystemError &error)
{
    const int fd =
        ::open(name.constData(), access | create | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : 0;
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool SystemFileOperations::status(const QString &path, bool followLink, EntryStatus &status,
                                  SystemError &error) const
{
    struct stat info = {};
    const QByteArray name = native(path);
    if ((followLink ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0) {
        // A path below a regular file is missing too.
        if (errno != ENOENT && errno != ENOTDIR)
            return failed(error);
        status = {};
        return true;
    }
    status = statusFrom(info);
    return true;
}

bool SystemFileOperations::openToRead(const QString &path, FileHandle &file,
                                      SystemError &error) const
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(error);
    file.value = fd;
    return true;
}

bool SystemFileOperations::createNew(const QString &path, FileHandle &file,
                                     SystemError &error) const
{
    const int fd = ::open(native(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(error);
    file.value = fd;
    return true;
}

bool SystemFileOperations::statusOf(FileHandle file, EntryStatus &status, SystemError &error) const
{
    struct stat info = {};
    if (::fstat(descriptor(file), &info) != 0)
        return failed(error);
    status = statusFrom(info);
    return true;
}

bool SystemFileOperations::read(FileHandle file, qsizetype maxBytes, QByteArray &bytes,
                                SystemError &error) const
{
    bytes.resize(maxBytes);
    qsizetype filled = 0;
    while (filled < maxBytes) {
        const ssize_t n =
            ::read(descriptor(file), bytes.data() + filled, static_cast<size_t>(maxBytes - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bytes.clear();
            return failed(error);
        }
        if (n == 0)
            break;
        filled += n;
    }
    bytes.truncate(filled);
    return true;
}

bool SystemFileOperations::write(FileHandle file, const QByteArray &bytes, SystemError &error) const
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(descriptor(file), bytes.constData() + written,
                                  static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(error);
        if (n == 0) {
            error = ENOSPC;
            return false;
        }
        written += n;
    }
    return true;
}

bool SystemFileOperations::setMode(FileHandle file, unsigned mode, SystemError &error) const
{
    return ::fchmod(descriptor(file), static_cast<mode_t>(mode)) == 0 || failed(error);
}

bool SystemFileOperations::sync(FileHandle file, SystemError &error) const
{
    return ::fsync(descriptor(file)) == 0 || failed(error);
}

bool SystemFileOperations::close(FileHandle file, SystemError &error) const
{
    // Linux closes the descriptor even when close() fails: it is never closed twice.
    return ::close(descriptor(file)) == 0 || failed(error);
}

bool SystemFileOperations::rename(const QString &from, const QString &to, SystemError &error) const
{
    return ::rename(native(from).constData(), native(to).constData()) == 0 || failed(error);
}

bool SystemFileOperations::remove(const QString &path, SystemError &error) const
{
    return ::unlink(native(path).constData()) == 0 || errno == ENOENT || failed(error);
}

bool SystemFileOperations::syncDirectory(const QString &directory, SystemError &error) const
{
    const int fd = ::open(native(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failed(error);
    const bool synced = ::fsync(fd) == 0;
    const SystemError code = errno;
    ::close(fd);
    if (!synced)
        error = code;
    return synced;
}

bool SystemFileOperations::list(const QString &directory, QStringList &names,
                                SystemError &error) const
{
    DIR *dir = ::opendir(native(directory).constData());
    if (dir == nullptr)
        return failed(error);
    names.clear();
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(QFile::decodeName(name));
    }
    const SystemError code = errno;
    ::closedir(dir);
    if (code != 0)
        error = code;
    return code == 0;
}

LockOutcome SystemFileOperations::lock(const QString &path, FileHandle &lock,
                                       SystemError &error) const
{
    const QByteArray name = native(path);
    int fd = openLockFile(name, O_RDWR, O_CREAT, error);
    // Another pupil's lock file in a folder the class shares: reading is enough
    // to lock it.
    if (fd < 0 && error == EACCES) {
        fd = openLockFile(name, O_RDONLY, 0, error);
        if (fd < 0 && error == ENOENT)
            error = EACCES; // the folder let no file be created
    }
    if (fd < 0)
        return LockOutcome::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? LockOutcome::Busy : LockOutcome::Failed;
    }
    lock.value = fd;
    return LockOutcome::Taken;
}

namespace {

const ErrorCause knownCauses[] = {
    {EACCES, &RecordMessages::noPermission},  {EPERM, &RecordMessages::noPermission},
    {ENOSPC, &RecordMessages::diskFull},      {EDQUOT, &RecordMessages::diskFull},
    {EROFS, &RecordMessages::readOnlyDisk},   {EISDIR, &RecordMessages::isDirectory},
    {ELOOP, &RecordMessages::linkInPlace},    {ENAMETOOLONG, &RecordMessages::pathTooLong},
    {ENXIO, &RecordMessages::notRegularFile},
};

} // namespace

std::span<const ErrorCause> knownErrorCauses()
{
    return knownCauses;
}

SystemError ioError()
{
    return EIO;
}

} // namespace metrolle
