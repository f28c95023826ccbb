// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recordstore.h"

#include "recordmessages.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QThread>
#include <optional>

namespace metrolle {

namespace {

// At the end a save waits this long for another copy's save; at start-up the
// record is read as it stands instead.
constexpr int saveLockWaitMs = 5000;
constexpr int lockPollMs = 20;

constexpr const char *scoreName = "eq.txt";
constexpr const char *holderName = "neq.txt";
// A save writes the new record here first. The names do not end in ".txt", so
// neither the game nor a person looking in the folder takes them for the record.
constexpr const char *scoreSideName = "eq.txt.nuovo";
constexpr const char *holderSideName = "neq.txt.nuovo";
// A save that cannot finish puts the old name here before it withdraws the new
// pair, so that the old name comes back whatever instant the process dies at.
constexpr const char *oldHolderSideName = "neq.txt.vecchio";
constexpr const char *lockName = "record.lock";

QString reasonFor(SystemError error)
{
    for (const ErrorCause &cause : knownErrorCauses()) {
        if (error == cause.code)
            return cause.reason();
    }
    const QString wording = error != 0 ? qt_error_string(error) : QString();
    return wording.isEmpty() ? RecordMessages::unknownCause() : wording;
}

// A save's new file is named after the file with six letters, upper and lower
// case mixed: what a killed save leaves is told from anything else by that.
const QRegularExpression &leftoverName()
{
    static const QRegularExpression name(QRegularExpression::anchoredPattern(
        QStringLiteral("(?:eq\\.txt(?:\\.nuovo)?|neq\\.txt(?:\\.nuovo|\\.vecchio)?)\\."
                       "(?=[A-Za-z]*[a-z])(?=[A-Za-z]*[A-Z])[A-Za-z]{6}")));
    return name;
}

QByteArray temporarySuffix()
{
    QByteArray suffix;
    do {
        suffix.clear();
        for (int i = 0; i < 6; ++i) {
            const auto letter = static_cast<char>(QRandomGenerator::global()->bounded(52));
            suffix += letter < 26 ? char('A' + letter) : char('a' + letter - 26);
        }
    } while (
        !leftoverName().match(QLatin1StringView("eq.txt.") + QLatin1StringView(suffix)).hasMatch());
    return suffix;
}

// A file read, or why not. A file that is no record (a folder, a pipe, a link
// to nothing, too large) is told from one that could not be looked at.
struct ReadOutcome
{
    std::optional<QByteArray> bytes;
    QString reason;
    bool openFailed = false; // the file is there but would not open
    bool uncertain = false;  // the system failed: the file may be a record all the same
};

// A side file of a save as the store finds it.
enum class SideKind : std::uint8_t {
    Absent,
    Whole,   // as a save writes it
    Broken,  // no file a save writes: a failed write's, or planted
    Unknown, // it could not be looked at
};

struct SideFile
{
    SideKind kind = SideKind::Absent;
    QByteArray bytes;
    QString reason; // Unknown: why
};

// What the side files say a start is to do, and which pair is the record.
enum class Course : std::uint8_t {
    Clean,   // no save was cut short
    Forward, // the new pair is complete: it is the record, to be put in place
    Back,    // a save withdrew its pair: the old name is to be put back
    Drop,    // what a save left before its pair was complete: to go
    Unsure,  // a side file could not be looked at: nothing is done
};

struct Pending
{
    SideFile score;     // eq.txt.nuovo, written last: the pair is complete once it is whole
    SideFile holder;    // neq.txt.nuovo, gone once it has replaced neq.txt
    SideFile oldHolder; // neq.txt.vecchio
};

Course courseOf(const Pending &pending)
{
    switch (pending.score.kind) {
    case SideKind::Unknown:
        return Course::Unsure;
    case SideKind::Broken:
        return Course::Drop;
    case SideKind::Whole:
        if (pending.holder.kind == SideKind::Absent || pending.holder.kind == SideKind::Whole)
            return Course::Forward;
        return pending.holder.kind == SideKind::Broken ? Course::Drop : Course::Unsure;
    case SideKind::Absent:
        break;
    }
    if (pending.oldHolder.kind == SideKind::Whole)
        return Course::Back;
    if (pending.oldHolder.kind == SideKind::Unknown)
        return Course::Unsure;
    if (pending.holder.kind != SideKind::Absent || pending.oldHolder.kind == SideKind::Broken)
        return Course::Drop;
    return Course::Clean;
}

QByteArray lineBytes(const QString &text)
{
    return text.toLocal8Bit() + "\r\n";
}

// The name as one line of at most maxRecordBytes bytes: a longer name is cut
// between two characters as the eye sees them (a flag, an accented letter, a
// family of emoji stay whole).
QByteArray holderLineBytes(const QString &holder)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString line = holder.left(maxRecordBytes + 1);
    line.replace(lineBreak, QStringLiteral(" "));
    QByteArray bytes = lineBytes(line);
    if (bytes.size() <= maxRecordBytes)
        return bytes;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
    characters.toEnd();
    do {
        bytes = lineBytes(line.left(characters.toPreviousBoundary()));
    } while (bytes.size() > maxRecordBytes);
    return bytes;
}

// The record folder seen through the file calls. Every helper that may fail
// returns whether it succeeded, or what it read, and on failure puts the
// reason or the message for the pupil in its last argument.
class Folder
{
public:
    Folder(const FileOperations &files, QString directory, SaveSteps *steps) :
        files_(files), directory_(std::move(directory)), steps_(steps)
    {}

    QString path(const char *name) const { return directory_ + QLatin1StringView(name); }
    const QString &directory() const { return directory_; }
    const FileOperations &files() const { return files_; }

    void reach(SaveStep step) const
    {
        if (steps_)
            steps_->reached(step);
    }

    // The reason for a failure at the path: what stands there where that
    // explains it, else the system's error.
    QString reasonAt(const QString &path, SystemError error) const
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

    ReadOutcome readBounded(const QString &path) const;
    bool writeReplacing(const QString &path, const QByteArray &bytes, const QString &modeFrom,
                        QString &reason) const;
    bool remove(const QString &path, QString &error) const;
    bool rename(const QString &from, const QString &to, QString &error) const;
    bool syncDirectory(const QString &messagePath, QString &error) const;
    QString writeProblem() const;
    SideFile examine(const char *sideName, bool lineEnd) const;
    Pending pending() const
    {
        return {examine(scoreSideName, true), examine(holderSideName, true),
                examine(oldHolderSideName, false)};
    }
    bool settle(QString &error, SaveStep &done) const;
    bool prepare(const char *sideName, const QString &recordPath, const QByteArray &bytes,
                 QString &error) const;
    void dropPrepared() const;
    void undoSave(const QByteArray &oldHolder) const;
    void removeLeftovers() const;
    RecordTexts standingRecord(QStringList &errors) const;

private:
    const FileOperations &files_;
    QString directory_;
    SaveSteps *steps_;
};

// Only a regular file of at most maxRecordBytes, looked at before it is opened
// so that a pipe or a device never blocks, and again once it is open.
ReadOutcome Folder::readBounded(const QString &path) const
{
    ReadOutcome outcome;
    SystemError error = 0;
    EntryStatus target;
    auto notARecord = [&outcome](const QString &reason) {
        outcome.reason = reason;
        return outcome;
    };
    auto systemFailed = [&outcome, &error](bool openFailed) {
        outcome.reason = reasonFor(error);
        outcome.openFailed = openFailed;
        outcome.uncertain = true;
        return outcome;
    };
    if (!files_.status(path, true, target, error))
        return systemFailed(false);
    if (target.kind == EntryKind::Missing) {
        EntryStatus own;
        if (files_.status(path, false, own, error) && own.kind == EntryKind::Link)
            return notARecord(RecordMessages::brokenLink());
    }
    if (target.kind == EntryKind::Directory)
        return notARecord(RecordMessages::isDirectory());
    if (target.kind == EntryKind::Other)
        return notARecord(RecordMessages::notRegularFile());
    if (target.size > maxRecordBytes)
        return notARecord(RecordMessages::tooLarge(maxRecordBytes));
    FileHandle file;
    if (!files_.openToRead(path, file, error))
        return systemFailed(true);
    EntryStatus opened;
    QByteArray bytes;
    const bool looked = files_.statusOf(file, opened, error);
    const bool regular = looked && opened.kind == EntryKind::Regular;
    const bool read = regular && files_.read(file, maxRecordBytes + 1, bytes, error);
    // Nothing was written: a failure to close loses nothing.
    SystemError unused = 0;
    files_.close(file, unused);
    if (looked && !regular)
        return notARecord(RecordMessages::notRegularFile());
    if (!read)
        return systemFailed(false);
    if (bytes.size() > maxRecordBytes)
        return notARecord(RecordMessages::tooLarge(maxRecordBytes));
    outcome.bytes = std::move(bytes);
    return outcome;
}

// The new file is written beside the old one under a name of its own, created
// anew (never through a link), and takes its place only once every byte is on
// disk. It keeps the permissions of the file at modeFrom, when that is a
// regular file (a school may have set them); a new one gets the system's.
bool Folder::writeReplacing(const QString &path, const QByteArray &bytes, const QString &modeFrom,
                            QString &reason) const
{
    SystemError error = 0;
    FileHandle file;
    QString temporary;
    bool created = false;
    for (int attempt = 0; attempt < 100 && !created; ++attempt) {
        temporary = path + u'.' + QLatin1StringView(temporarySuffix());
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

bool Folder::remove(const QString &path, QString &error) const
{
    SystemError code = 0;
    if (files_.remove(path, code))
        return true;
    error = RecordMessages::cannotRemove(path, reasonAt(path, code));
    return false;
}

bool Folder::rename(const QString &from, const QString &to, QString &error) const
{
    SystemError code = 0;
    if (files_.rename(from, to, code))
        return true;
    error = RecordMessages::cannotSave(to, reasonAt(to, code));
    return false;
}

// Without it a power cut may keep a later rename or removal and lose an
// earlier one. The message names the file whose change it was to keep.
bool Folder::syncDirectory(const QString &messagePath, QString &error) const
{
    SystemError code = 0;
    if (files_.syncDirectory(directory_, code))
        return true;
    error = RecordMessages::cannotSave(messagePath, reasonFor(code));
    return false;
}

// Why nothing can be written in the folder; empty when a file can be. The probe
// is named as a save's temporary, so that one a crash leaves goes at the next start.
QString Folder::writeProblem() const
{
    const QString probe = path(scoreName) + u'.' + QLatin1StringView(temporarySuffix());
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

SideFile Folder::examine(const char *sideName, bool lineEnd) const
{
    const QString sidePath = path(sideName);
    SideFile side;
    EntryStatus status;
    SystemError error = 0;
    if (!files_.status(sidePath, false, status, error)) {
        side.kind = SideKind::Unknown;
        side.reason = RecordMessages::cannotRead(sidePath, reasonFor(error));
        return side;
    }
    if (status.kind == EntryKind::Missing)
        return side;
    // A save writes its side files itself: anything but a regular file was planted.
    side.kind = SideKind::Broken;
    if (status.kind != EntryKind::Regular)
        return side;
    ReadOutcome read = readBounded(sidePath);
    if (!read.bytes) {
        if (read.uncertain) {
            side.kind = SideKind::Unknown;
            side.reason = RecordMessages::cannotRead(sidePath, read.reason);
        }
        return side;
    }
    if (lineEnd && !read.bytes->endsWith("\r\n"))
        return side;
    side.kind = SideKind::Whole;
    side.bytes = *std::move(read.bytes);
    return side;
}

// Brings the folder to one pair, the one the side files say is the record.
// Each change is made durable before the next, so that whatever instant the
// process dies at, the side files still say the same. done tells how far a
// complete pair went.
bool Folder::settle(QString &error, SaveStep &done) const
{
    const Pending found = pending();
    const QString scoreSide = path(scoreSideName);
    const QString holderSide = path(holderSideName);
    const QString oldHolderSide = path(oldHolderSideName);
    auto removeDurably = [&](const SideFile &side, const QString &sidePath) {
        return side.kind == SideKind::Absent ||
               (remove(sidePath, error) && syncDirectory(sidePath, error));
    };
    switch (courseOf(found)) {
    case Course::Clean:
        return true;
    case Course::Unsure:
        for (const SideFile *side : {&found.score, &found.holder, &found.oldHolder}) {
            if (side->kind == SideKind::Unknown)
                error = side->reason;
        }
        return false;
    case Course::Drop:
        // The score's side file first: while it stands, the other may be part of its pair.
        return removeDurably(found.score, scoreSide) && removeDurably(found.holder, holderSide) &&
               removeDurably(found.oldHolder, oldHolderSide);
    case Course::Back:
        return removeDurably(found.holder, holderSide) &&
               rename(oldHolderSide, path(holderName), error) &&
               syncDirectory(path(holderName), error);
    case Course::Forward:
        break;
    }
    // While the score's side file stands, an old name beside it counts for nothing.
    if (!removeDurably(found.oldHolder, oldHolderSide))
        return false;
    if (found.holder.kind == SideKind::Whole) {
        if (!rename(holderSide, path(holderName), error) || !syncDirectory(path(holderName), error))
            return false;
        reach(done = SaveStep::HolderReplaced);
    }
    if (!rename(scoreSide, path(scoreName), error) || !syncDirectory(path(scoreName), error))
        return false;
    reach(done = SaveStep::ScoreReplaced);
    return true;
}

// Writes the side file and reads it back: only a side file that holds exactly
// the bytes meant may go on to complete the pair. A failure names the record file.
bool Folder::prepare(const char *sideName, const QString &recordPath, const QByteArray &bytes,
                     QString &error) const
{
    QString reason;
    if (!writeReplacing(path(sideName), bytes, recordPath, reason)) {
        error = RecordMessages::cannotSave(recordPath, reason);
        return false;
    }
    if (!syncDirectory(recordPath, error))
        return false;
    const ReadOutcome back = readBounded(path(sideName));
    if (back.bytes != bytes) {
        error = RecordMessages::cannotSave(
            recordPath, back.bytes ? RecordMessages::incompleteWrite() : back.reason);
        return false;
    }
    return true;
}

// What a save wrote before its pair was complete goes, the score's side file
// first and for good before the name's. Where that fails the next start sees
// what stands. Nothing here is reported: the failure that led here is.
void Folder::dropPrepared() const
{
    QString unreported;
    if (remove(path(scoreSideName), unreported) && syncDirectory(path(scoreName), unreported))
        remove(path(holderSideName), unreported);
}

// Withdraws a complete pair that could not be put in place. While the name's
// side file stands, neq.txt still holds the old name: the score's side file
// goes, and the name's after it. Once neq.txt holds the new name, the old name
// is written beside it first, then the score's side file goes, and from then
// on the old name is the one to put back. Where a step fails the side files
// still name one whole pair, which the next start finishes.
void Folder::undoSave(const QByteArray &oldHolder) const
{
    QString unreported;
    EntryStatus score;
    EntryStatus holder;
    SystemError error = 0;
    // A score's side file that is gone has become eq.txt: the new pair stands.
    if (!files_.status(path(scoreSideName), false, score, error) ||
        score.kind == EntryKind::Missing ||
        !files_.status(path(holderSideName), false, holder, error))
        return;
    if (holder.kind != EntryKind::Missing) {
        dropPrepared();
        return;
    }
    if (!writeReplacing(path(oldHolderSideName), oldHolder, path(holderName), unreported) ||
        !syncDirectory(path(holderName), unreported))
        return;
    if (!remove(path(scoreSideName), unreported) || !syncDirectory(path(scoreName), unreported))
        return;
    SaveStep unused = SaveStep::Locked;
    settle(unreported, unused);
}

// A save killed before renaming its new file leaves it beside the record (this
// store's and QSaveFile's temporaries are named alike; one in thirty-two of
// QSaveFile's has letters of one case only and stays, as "eq.txt.backup" does).
// Only such regular files, no larger than a record, go; one that cannot go
// harms no record and is tried again at the next start.
void Folder::removeLeftovers() const
{
    QStringList names;
    SystemError error = 0;
    if (!files_.list(directory_, names, error))
        return;
    const QRegularExpression &leftover = leftoverName();
    for (const QString &name : std::as_const(names)) {
        EntryStatus status;
        if (leftover.match(name).hasMatch() &&
            files_.status(directory_ + name, false, status, error) &&
            status.kind == EntryKind::Regular && status.size <= maxRecordBytes)
            files_.remove(directory_ + name, error);
    }
}

RecordTexts Folder::standingRecord(QStringList &errors) const
{
    auto show = [this, &errors](const char *name) {
        const QString file = path(name);
        EntryStatus status;
        SystemError code = 0;
        QString error;
        QByteArray bytes;
        const bool looked = files_.status(file, false, status, code);
        // Only a file that is surely missing is created.
        if (looked && status.kind == EntryKind::Missing) {
            FileHandle created;
            SystemError unused = 0;
            if (!files_.createNew(file, created, code) || !files_.close(created, unused))
                error = RecordMessages::cannotCreate(file, reasonAt(file, code));
        } else {
            const ReadOutcome read = readBounded(file);
            bytes = read.bytes.value_or(QByteArray());
            if (!read.bytes)
                error = read.openFailed ? RecordMessages::cannotOpen(file, read.reason)
                                        : RecordMessages::cannotRead(file, read.reason);
        }
        if (!error.isEmpty())
            errors.append(error);
        return shownLine(bytes);
    };
    const Pending found = pending();
    switch (courseOf(found)) {
    case Course::Forward:
        // A complete pair that could not be put in place (no lock, read-only
        // media) is the record all the same.
        return {shownLine(found.score.bytes), found.holder.kind == SideKind::Whole
                                                  ? shownLine(found.holder.bytes)
                                                  : show(holderName)};
    case Course::Back:
        return {show(scoreName), shownLine(found.oldHolder.bytes)};
    case Course::Unsure:
        if (found.oldHolder.kind == SideKind::Whole)
            return {show(scoreName), shownLine(found.oldHolder.bytes)};
        // While the name's side file stands, neq.txt still holds the old name.
        if (found.holder.kind != SideKind::Absent)
            return {show(scoreName), show(holderName)};
        for (const SideFile *side : {&found.score, &found.oldHolder}) {
            if (side->kind == SideKind::Unknown)
                errors.append(side->reason);
        }
        return {};
    case Course::Clean:
    case Course::Drop:
        break;
    }
    return {show(scoreName), show(holderName)};
}

// The folder's lock, held until destroyed.
class FolderLock
{
public:
    explicit FolderLock(const Folder &folder) : folder_(folder) {}
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    ~FolderLock()
    {
        SystemError unused = 0;
        if (held_)
            folder_.files().close(lock_, unused);
    }

    // Takes the lock, waiting up to waitMs for another copy to end its save.
    // A lock file that cannot be used, and a folder nothing can be written in,
    // fail at once, saying why.
    bool take(int waitMs, QString &error)
    {
        const QString lockPath = folder_.path(lockName);
        const QDeadlineTimer deadline(waitMs);
        forever
        {
            SystemError code = 0;
            switch (folder_.files().lock(lockPath, lock_, code)) {
            case LockOutcome::Taken:
                held_ = true;
                if (const QString problem = folder_.writeProblem(); !problem.isEmpty()) {
                    error = RecordMessages::cannotSaveIn(folder_.directory(), problem);
                    return false;
                }
                return true;
            case LockOutcome::Failed:
                error = lockFileStands(lockPath)
                            ? RecordMessages::cannotLock(lockPath, folder_.reasonAt(lockPath, code))
                            : RecordMessages::cannotSaveIn(folder_.directory(), reasonFor(code));
                return false;
            case LockOutcome::Busy:
                break;
            }
            if (deadline.hasExpired()) {
                error = RecordMessages::directoryBusy(folder_.directory());
                return false;
            }
            QThread::msleep(static_cast<unsigned long>(
                qBound(qint64(1), deadline.remainingTime(), qint64(lockPollMs))));
        }
    }

private:
    // Else it is the folder that let no lock file be made, or be looked at.
    bool lockFileStands(const QString &lockPath) const
    {
        EntryStatus status;
        SystemError unused = 0;
        return folder_.files().status(lockPath, false, status, unused) &&
               status.kind != EntryKind::Missing;
    }

    const Folder &folder_;
    FileHandle lock_;
    bool held_ = false;
};

} // namespace

double recordValue(const QString &text)
{
    QString kept;
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            kept += c;
    }

    qsizetype end = 0;
    auto skipDigits = [&] {
        const qsizetype start = end;
        while (end < kept.size() && kept.at(end).isDigit() && kept.at(end).unicode() < 128)
            ++end;
        return end - start;
    };
    if (end < kept.size() && (kept.at(end) == u'+' || kept.at(end) == u'-'))
        ++end;
    qsizetype mantissaDigits = skipDigits();
    if (end < kept.size() && kept.at(end) == u'.') {
        ++end;
        mantissaDigits += skipDigits();
    }
    if (mantissaDigits == 0)
        return 0.0;

    QString number = kept.left(end);
    if (end < kept.size() && QStringLiteral("eEdD").contains(kept.at(end))) {
        qsizetype exponentEnd = end + 1;
        if (exponentEnd < kept.size() &&
            (kept.at(exponentEnd) == u'+' || kept.at(exponentEnd) == u'-'))
            ++exponentEnd;
        const qsizetype exponentStart = exponentEnd;
        while (exponentEnd < kept.size() && kept.at(exponentEnd).isDigit() &&
               kept.at(exponentEnd).unicode() < 128)
            ++exponentEnd;
        if (exponentEnd > exponentStart)
            number += u'e' + kept.mid(end + 1, exponentEnd - end - 1);
    }
    // QString::toDouble reads "." whatever the locale; past the double range it
    // gives infinity, a record no score beats.
    return number.toDouble();
}

std::optional<QByteArray> readRecordFile(const QString &path, QString &error, OpenFailure reported)
{
    const SystemFileOperations files;
    const ReadOutcome read = Folder(files, {}, nullptr).readBounded(path);
    if (!read.bytes)
        error = read.openFailed && reported == OpenFailure::CannotOpen
                    ? RecordMessages::cannotOpen(path, read.reason)
                    : RecordMessages::cannotRead(path, read.reason);
    return read.bytes;
}

bool writeRecordFile(const QString &path, const QByteArray &bytes, QString &error)
{
    const SystemFileOperations files;
    QString reason;
    if (Folder(files, {}, nullptr).writeReplacing(path, bytes, path, reason))
        return true;
    error = RecordMessages::cannotSave(path, reason);
    return false;
}

QString shownLine(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.first(end + 1));
}

RecordStore::RecordStore(QString dataDir, SaveSteps *steps, const FileOperations *files) :
    dataDir_(std::move(dataDir)), steps_(steps), files_(files ? *files : system_)
{}

QString RecordStore::scorePath() const
{
    return dataDir_ + QLatin1StringView(scoreName);
}

QString RecordStore::holderPath() const
{
    return dataDir_ + QLatin1StringView(holderName);
}

RecordResult RecordStore::open()
{
    RecordResult result;
    if (dataDir_.isEmpty()) {
        result.errors.append(RecordMessages::noDirectory());
        return result;
    }
    const Folder folder(files_, dataDir_, steps_);
    // Without the lock at once (media nobody may write to, another copy saving,
    // a lock file that cannot be used) nothing is finished or cleaned up here:
    // the record is read as it stands, and a save says what stopped it.
    FolderLock lock(folder);
    QString unreported;
    if (lock.take(0, unreported)) {
        folder.reach(SaveStep::Locked);
        QString error;
        SaveStep done = SaveStep::Locked;
        if (!folder.settle(error, done))
            result.errors.append(error);
        folder.removeLeftovers();
    }
    result.record = folder.standingRecord(result.errors);
    // A side file that could not be looked at stopped the finishing and the
    // showing alike: it is told once.
    result.errors.removeDuplicates();
    return result;
}

RecordResult RecordStore::updateRecord(const QString &shownRecord, int score, const QString &holder)
{
    // No right answer is never a record, whatever the files hold; and a score that
    // does not beat the record shown touches no file, so read-only media are fine.
    if (score <= 0 || recordValue(shownRecord) >= score)
        return {};

    // Without a folder there is nothing to save in; the start said so once.
    RecordResult result;
    if (dataDir_.isEmpty())
        return result;
    const Folder folder(files_, dataDir_, steps_);
    // Another copy of the game may compare and write at the same moment.
    FolderLock lock(folder);
    QString error;
    if (!lock.take(saveLockWaitMs, error)) {
        result.errors.append(error);
        return result;
    }
    folder.reach(SaveStep::Locked);
    SaveStep done = SaveStep::Locked;
    if (!folder.settle(error, done)) {
        result.errors.append(error);
        return result;
    }
    // The lock is held: the files now say which record another copy saved since.
    // A file that is no record (a folder, a pipe, too large) counts as empty, as
    // it did when shown, and the save replaces it with a regular file. One that
    // the system failed to read is not taken for empty: it may hold a higher
    // record, and its name is the one an undo puts back.
    const ReadOutcome standing = folder.readBounded(scorePath());
    const ReadOutcome standingHolder = folder.readBounded(holderPath());
    for (const auto &[read, file] :
         {std::pair{&standing, scorePath()}, std::pair{&standingHolder, holderPath()}}) {
        if (read->uncertain) {
            result.errors.append(read->openFailed ? RecordMessages::cannotOpen(file, read->reason)
                                                  : RecordMessages::cannotRead(file, read->reason));
            return result;
        }
    }
    if (standing.bytes && recordValue(shownLine(*standing.bytes)) >= score)
        return result;
    const QByteArray oldHolder = standingHolder.bytes.value_or(QByteArray());

    const QByteArray scoreBytes = lineBytes(QString::number(score));
    const QByteArray holderBytes = holderLineBytes(holder);

    if (!folder.prepare(holderSideName, holderPath(), holderBytes, error)) {
        result.errors.append(error);
        QString unreported;
        folder.remove(folder.path(holderSideName), unreported);
        return result;
    }
    folder.reach(SaveStep::HolderPrepared);
    if (!folder.prepare(scoreSideName, scorePath(), scoreBytes, error)) {
        result.errors.append(error);
        folder.dropPrepared();
        return result;
    }
    folder.reach(done = SaveStep::ScorePrepared);

    const bool finished = folder.settle(error, done);
    if (done != SaveStep::ScoreReplaced) {
        // A pair that is not complete after all has been removed unfinished.
        result.errors.append(
            finished ? RecordMessages::cannotSave(scorePath(), RecordMessages::incompleteWrite())
                     : error);
        if (!finished)
            folder.undoSave(oldHolder);
        return result;
    }
    result.saved = true;
    result.record = {QString::fromLocal8Bit(scoreBytes), QString::fromLocal8Bit(holderBytes)};
    return result;
}

} // namespace metrolle
