// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The record store's file calls on Windows.

#include "fileoperations.h"
#include "recordmessages.h"

#include <QDir>

#include <windows.h>

namespace metrolle {

namespace {

std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

HANDLE handleOf(FileHandle file)
{
    return reinterpret_cast<HANDLE>(file.value);
}

FileHandle fileHandle(HANDLE handle)
{
    return {reinterpret_cast<qintptr>(handle)};
}

bool failed(SystemError &error)
{
    error = static_cast<SystemError>(GetLastError());
    return false;
}

bool isMissing(DWORD code)
{
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

EntryStatus statusFrom(DWORD attributes, DWORD sizeHigh, DWORD sizeLow)
{
    EntryStatus status;
    status.size = static_cast<qint64>((static_cast<quint64>(sizeHigh) << 32) | sizeLow);
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        status.kind = EntryKind::Link;
    else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        status.kind = EntryKind::Directory;
    else if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0)
        status.kind = EntryKind::Other;
    else
        status.kind = EntryKind::Regular;
    return status;
}

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A regular file on a disk: a link's own handle, a folder, a pipe or a device
// is none. Sets error when it is not.
bool isRegularFile(HANDLE handle, SystemError &error)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
        error = 0;
        return false;
    }
    const EntryStatus status =
        statusFrom(info.dwFileAttributes, info.nFileSizeHigh, info.nFileSizeLow);
    if (status.kind == EntryKind::Regular)
        return true;
    error = status.kind == EntryKind::Directory ? ERROR_DIRECTORY : 0;
    return false;
}

HANDLE openLockFile(const std::wstring &name, DWORD access, DWORD disposition, SystemError &error)
{
    // The link itself, never what it points to; nobody deletes it while it is open.
    const HANDLE handle =
        CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failed(error);
        return handle;
    }
    if (!isRegularFile(handle, error)) {
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

} // namespace

bool SystemFileOperations::status(const QString &path, bool followLink, EntryStatus &status,
                                  SystemError &error) const
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(native(path).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD code = GetLastError();
        if (!isMissing(code)) {
            error = static_cast<SystemError>(code);
            return false;
        }
        status = {};
        return true;
    }
    status = statusFrom(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow);
    if (!followLink || status.kind != EntryKind::Link)
        return true;
    const HANDLE handle = CreateFileW(native(path).c_str(), 0, shareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (!isMissing(code)) {
            error = static_cast<SystemError>(code);
            return false;
        }
        status = {};
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool known = GetFileInformationByHandle(handle, &info);
    const SystemError code = static_cast<SystemError>(GetLastError());
    CloseHandle(handle);
    if (!known) {
        error = code;
        return false;
    }
    status = statusFrom(info.dwFileAttributes, info.nFileSizeHigh, info.nFileSizeLow);
    return true;
}

bool SystemFileOperations::openToRead(const QString &path, FileHandle &file,
                                      SystemError &error) const
{
    const HANDLE handle = CreateFileW(native(path).c_str(), GENERIC_READ, shareAll, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failed(error);
    file = fileHandle(handle);
    return true;
}

bool SystemFileOperations::createNew(const QString &path, FileHandle &file,
                                     SystemError &error) const
{
    const HANDLE handle =
        CreateFileW(native(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failed(error);
    file = fileHandle(handle);
    return true;
}

bool SystemFileOperations::statusOf(FileHandle file, EntryStatus &status, SystemError &error) const
{
    if (GetFileType(handleOf(file)) != FILE_TYPE_DISK) {
        status = {EntryKind::Other, 0, 0};
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(handleOf(file), &info))
        return failed(error);
    status = statusFrom(info.dwFileAttributes, info.nFileSizeHigh, info.nFileSizeLow);
    return true;
}

bool SystemFileOperations::read(FileHandle file, qsizetype maxBytes, QByteArray &bytes,
                                SystemError &error) const
{
    bytes.resize(maxBytes);
    qsizetype filled = 0;
    while (filled < maxBytes) {
        DWORD got = 0;
        if (!ReadFile(handleOf(file), bytes.data() + filled, static_cast<DWORD>(maxBytes - filled),
                      &got, nullptr)) {
            bytes.clear();
            return failed(error);
        }
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return true;
}

bool SystemFileOperations::write(FileHandle file, const QByteArray &bytes, SystemError &error) const
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        DWORD put = 0;
        if (!WriteFile(handleOf(file), bytes.constData() + written,
                       static_cast<DWORD>(bytes.size() - written), &put, nullptr))
            return failed(error);
        if (put == 0) {
            error = ERROR_DISK_FULL;
            return false;
        }
        written += put;
    }
    return true;
}

bool SystemFileOperations::setMode(FileHandle, unsigned, SystemError &) const
{
    // A new file takes the folder's access list, as the old one did.
    return true;
}

bool SystemFileOperations::sync(FileHandle file, SystemError &error) const
{
    return FlushFileBuffers(handleOf(file)) || failed(error);
}

bool SystemFileOperations::close(FileHandle file, SystemError &error) const
{
    return CloseHandle(handleOf(file)) || failed(error);
}

bool SystemFileOperations::rename(const QString &from, const QString &to, SystemError &error) const
{
    return MoveFileExW(native(from).c_str(), native(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           failed(error);
}

bool SystemFileOperations::remove(const QString &path, SystemError &error) const
{
    if (DeleteFileW(native(path).c_str()))
        return true;
    const DWORD code = GetLastError();
    if (isMissing(code))
        return true;
    error = static_cast<SystemError>(code);
    return false;
}

bool SystemFileOperations::syncDirectory(const QString &, SystemError &) const
{
    // MoveFileEx with MOVEFILE_WRITE_THROUGH returns once the rename is on disk.
    return true;
}

bool SystemFileOperations::list(const QString &directory, QStringList &names,
                                SystemError &error) const
{
    WIN32_FIND_DATAW found = {};
    const HANDLE search =
        FindFirstFileW(native(QDir(directory).filePath(QStringLiteral("*"))).c_str(), &found);
    names.clear();
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND)
            return true;
        error = static_cast<SystemError>(code);
        return false;
    }
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name != u"." && name != u"..")
            names.append(name);
    } while (FindNextFileW(search, &found));
    const DWORD code = GetLastError();
    FindClose(search);
    if (code != ERROR_NO_MORE_FILES) {
        error = static_cast<SystemError>(code);
        return false;
    }
    return true;
}

LockOutcome SystemFileOperations::lock(const QString &path, FileHandle &lock,
                                       SystemError &error) const
{
    const std::wstring name = native(path);
    HANDLE handle = openLockFile(name, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, error);
    // Another pupil's lock file in ProgramData, which every account shares:
    // reading is enough to lock it.
    if (handle == INVALID_HANDLE_VALUE && error == ERROR_ACCESS_DENIED) {
        handle = openLockFile(name, GENERIC_READ, OPEN_EXISTING, error);
        if (handle == INVALID_HANDLE_VALUE && isMissing(static_cast<DWORD>(error)))
            error = ERROR_ACCESS_DENIED; // the folder let no file be created
    }
    if (handle == INVALID_HANDLE_VALUE)
        return LockOutcome::Failed;
    OVERLAPPED whole = {};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        const DWORD code = GetLastError();
        CloseHandle(handle);
        error = static_cast<SystemError>(code);
        return code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? LockOutcome::Busy
                                                                        : LockOutcome::Failed;
    }
    lock = fileHandle(handle);
    return LockOutcome::Taken;
}

namespace {

const ErrorCause knownCauses[] = {
    {ERROR_ACCESS_DENIED, &RecordMessages::noPermission},
    {ERROR_DISK_FULL, &RecordMessages::diskFull},
    {ERROR_HANDLE_DISK_FULL, &RecordMessages::diskFull},
    {ERROR_WRITE_PROTECT, &RecordMessages::readOnlyDisk},
    {ERROR_SHARING_VIOLATION, &RecordMessages::inUseByAnotherProgram},
    {ERROR_LOCK_VIOLATION, &RecordMessages::inUseByAnotherProgram},
    {ERROR_DIRECTORY, &RecordMessages::isDirectory},
    {ERROR_FILENAME_EXCED_RANGE, &RecordMessages::pathTooLong},
    {ERROR_CANT_ACCESS_FILE, &RecordMessages::linkInPlace},
};

} // namespace

std::span<const ErrorCause> knownErrorCauses()
{
    return knownCauses;
}

SystemError ioError()
{
    return ERROR_IO_DEVICE;
}

} // namespace metrolle
