// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recordfiles.h"

#include "recordformat.h"
#include "recordmessages.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace metrolle {

namespace {

// A temporary is named after its file with six letters, upper and lower case
// mixed: what a killed save leaves is told from anything else by that.
const QRegularExpression &temporarySuffixRule()
{
    static const QRegularExpression suffix(QRegularExpression::anchoredPattern(
        QStringLiteral("(?=[A-Za-z]*[a-z])(?=[A-Za-z]*[A-Z])[A-Za-z]{6}")));
    return suffix;
}

QString temporarySuffix()
{
    QString suffix;
    do {
        suffix.clear();
        for (int i = 0; i < 6; ++i) {
            const auto letter = static_cast<char>(QRandomGenerator::global()->bounded(52));
            suffix += QLatin1Char(letter < 26 ? char('A' + letter) : char('a' + letter - 26));
        }
    } while (!temporarySuffixRule().match(suffix).hasMatch());
    return suffix;
}

QString temporaryBeside(const QString &path)
{
    return path + u'.' + temporarySuffix();
}

} // namespace

QString reasonFor(SystemError error)
{
    for (const ErrorCause &cause : knownErrorCauses()) {
        if (error == cause.code)
            return cause.reason();
    }
    const QString wording = error != 0 ? qt_error_string(error) : QString();
    return wording.isEmpty() ? RecordMessages::unknownCause() : wording;
}

bool isTemporaryBeside(const QString &name, QLatin1StringView fileName)
{
    return name.size() > fileName.size() && name.startsWith(fileName) &&
           name.at(fileName.size()) == u'.' &&
           temporarySuffixRule().match(name.mid(fileName.size() + 1)).hasMatch();
}

QString ReadOutcome::message(const QString &path) const
{
    return failure == ReadFailure::CannotOpen ? RecordMessages::cannotOpen(path, reason)
                                              : RecordMessages::cannotRead(path, reason);
}

QString FolderFiles::reasonAt(const QString &path, SystemError error) const
{
    EntryStatus status;
    SystemError unused = 0;
    if (files_.status(path, false, status, unused)) {
        if (status.kind == EntryKind::Directory)
            return RecordMessages::isDirectory();
        if (status.kind == EntryKind::Link)
            return RecordMessages::linkInPlace();
        if (status.kind == EntryKind::Other)
            return RecordMessages::notRegularFile();
    }
    return reasonFor(error);
}

ReadOutcome FolderFiles::readBounded(const QString &path) const
{
    ReadOutcome outcome;
    SystemError error = 0;
    EntryStatus target;
    auto failed = [&outcome](ReadFailure failure, const QString &reason) {
        outcome.failure = failure;
        outcome.reason = reason;
        return outcome;
    };
    if (!files_.status(path, true, target, error))
        return failed(ReadFailure::CannotRead, reasonFor(error));
    if (target.kind == EntryKind::Missing) {
        EntryStatus own;
        if (files_.status(path, false, own, error) && own.kind == EntryKind::Link)
            return failed(ReadFailure::NotARecord, RecordMessages::brokenLink());
    }
    if (target.kind == EntryKind::Directory)
        return failed(ReadFailure::NotARecord, RecordMessages::isDirectory());
    if (target.kind == EntryKind::Other)
        return failed(ReadFailure::NotARecord, RecordMessages::notRegularFile());
    if (target.size > maxRecordBytes)
        return failed(ReadFailure::NotARecord, RecordMessages::tooLarge(maxRecordBytes));
    FileHandle file;
    if (!files_.openToRead(path, file, error))
        return failed(ReadFailure::CannotOpen, reasonFor(error));
    EntryStatus opened;
    QByteArray bytes;
    const bool looked = files_.statusOf(file, opened, error);
    const bool regular = looked && opened.kind == EntryKind::Regular;
    const bool read = regular && files_.read(file, maxRecordBytes + 1, bytes, error);
    // Nothing was written: a failure to close loses nothing.
    SystemError unused = 0;
    files_.close(file, unused);
    if (looked && !regular)
        return failed(ReadFailure::NotARecord, RecordMessages::notRegularFile());
    if (!read)
        return failed(ReadFailure::CannotRead, reasonFor(error));
    if (bytes.size() > maxRecordBytes)
        return failed(ReadFailure::NotARecord, RecordMessages::tooLarge(maxRecordBytes));
    outcome.bytes = std::move(bytes);
    return outcome;
}

// The temporary is created anew, never through a link, and a school's
// permissions on the old file (a new one gets the system's) are kept.
bool FolderFiles::writeReplacing(const QString &path, const QByteArray &bytes,
                                 const QString &modeFrom, QString &reason) const
{
    SystemError error = 0;
    FileHandle file;
    QString temporary;
    bool created = false;
    for (int attempt = 0; attempt < 100 && !created; ++attempt) {
        temporary = temporaryBeside(path);
        created = files_.createNew(temporary, file, error);
        EntryStatus taken;
        SystemError unused = 0;
        if (!created &&
            !(files_.status(temporary, false, taken, unused) && taken.kind != EntryKind::Missing))
            break;
    }
    if (!created) {
        reason = reasonAt(temporary, error);
        return false;
    }
    bool open = true;
    auto fail = [&](const QString &why) {
        reason = why;
        SystemError unused = 0;
        if (open)
            files_.close(file, unused);
        files_.remove(temporary, unused);
        return false;
    };
    EntryStatus old;
    if (!files_.status(modeFrom, false, old, error))
        return fail(reasonFor(error));
    if (old.kind == EntryKind::Regular && !files_.setMode(file, old.mode, error))
        return fail(reasonFor(error));
    if (!files_.write(file, bytes, error) || !files_.sync(file, error))
        return fail(reasonFor(error));
    EntryStatus written;
    if (!files_.statusOf(file, written, error))
        return fail(reasonFor(error));
    if (written.size != bytes.size())
        return fail(RecordMessages::incompleteWrite());
    open = false;
    if (!files_.close(file, error))
        return fail(reasonFor(error));
    EntryStatus target;
    if (!files_.status(path, false, target, error))
        return fail(reasonFor(error));
    if (target.kind == EntryKind::Directory)
        return fail(RecordMessages::isDirectory());
    if (!files_.rename(temporary, path, error))
        return fail(reasonAt(path, error));
    return true;
}

bool FolderFiles::remove(const QString &path, QString &error) const
{
    SystemError code = 0;
    if (files_.remove(path, code))
        return true;
    error = RecordMessages::cannotRemove(path, reasonAt(path, code));
    return false;
}

bool FolderFiles::rename(const QString &from, const QString &to, QString &error) const
{
    SystemError code = 0;
    if (files_.rename(from, to, code))
        return true;
    error = RecordMessages::cannotSave(to, reasonAt(to, code));
    return false;
}

// Without it a power cut may keep a later rename or removal and lose an
// earlier one.
bool FolderFiles::syncDirectory(const QString &messagePath, QString &error) const
{
    SystemError code = 0;
    if (files_.syncDirectory(directory_, code))
        return true;
    error = RecordMessages::cannotSave(messagePath, reasonFor(code));
    return false;
}

QString FolderFiles::writeProblem(const char *besideName) const
{
    const QString probe = temporaryBeside(path(besideName));
    FileHandle file;
    SystemError error = 0;
    if (!files_.createNew(probe, file, error))
        return reasonAt(probe, error);
    SystemError unused = 0;
    const bool written = files_.write(file, "0", error);
    const bool closed = files_.close(file, written ? error : unused);
    if (!files_.remove(probe, closed && written ? error : unused) || !written || !closed)
        return reasonFor(error);
    return {};
}

std::optional<QByteArray> readRecordFile(const QString &path, QString &error)
{
    const SystemFileOperations files;
    ReadOutcome read = FolderFiles(files, {}).readBounded(path);
    if (!read.bytes)
        error = read.message(path);
    return std::move(read.bytes);
}

bool writeRecordFile(const QString &path, const QByteArray &bytes, QString &error)
{
    const SystemFileOperations files;
    QString reason;
    if (FolderFiles(files, {}).writeReplacing(path, bytes, path, reason))
        return true;
    error = RecordMessages::cannotSave(path, reason);
    return false;
}

} // namespace metrolle
