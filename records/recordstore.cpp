// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The save protocol: the record replaced as a pair through side files, each
// change made durable before the next, and a save cut short finished or
// undone at the next start. The files' format is recordformat.h's, the file
// primitives recordfiles.h's, the lock recordlock.h's.

#include "recordstore.h"

#include "recordfiles.h"
#include "recordmessages.h"

#include <optional>
#include <utility>

namespace metrolle {

namespace {

constexpr const char *scoreName = "eq.txt";
constexpr const char *holderName = "neq.txt";
// A save writes the new record here first. The names do not end in ".txt", so
// neither the game nor a person looking in the folder takes them for the record.
constexpr const char *scoreSideName = "eq.txt.nuovo";
constexpr const char *holderSideName = "neq.txt.nuovo";
// A save that cannot finish puts the old name here before it withdraws the new
// pair, so that the old name comes back whatever instant the process dies at.
constexpr const char *oldHolderSideName = "neq.txt.vecchio";

// What a killed save leaves: a temporary beside one of the files a save writes.
bool isLeftover(const QString &name)
{
    for (const char *file :
         {scoreName, scoreSideName, holderName, holderSideName, oldHolderSideName}) {
        if (isTemporaryBeside(name, QLatin1StringView(file)))
            return true;
    }
    return false;
}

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

// The save protocol over one folder's files. Every helper that may fail
// returns whether it succeeded, or what it read, and on failure puts the
// message for the pupil in its last argument.
class SaveProtocol
{
public:
    SaveProtocol(const FolderFiles &folder, SaveSteps *steps) : folder_(folder), steps_(steps) {}

    void reach(SaveStep step) const
    {
        if (steps_)
            steps_->reached(step);
    }

    // The lock, and a folder where a file can be written: else nothing is
    // started, and the error says why.
    bool takeLock(FolderLock &lock, qint64 waitMs, QString &error) const;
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
    const FileOperations &files() const { return folder_.files(); }

    const FolderFiles &folder_;
    SaveSteps *steps_;
};

bool SaveProtocol::takeLock(FolderLock &lock, qint64 waitMs, QString &error) const
{
    if (!lock.take(waitMs, error))
        return false;
    if (const QString problem = folder_.writeProblem(scoreName); !problem.isEmpty()) {
        error = RecordMessages::cannotSaveIn(folder_.directory(), problem);
        return false;
    }
    return true;
}

SideFile SaveProtocol::examine(const char *sideName, bool lineEnd) const
{
    const QString sidePath = folder_.path(sideName);
    SideFile side;
    EntryStatus status;
    SystemError error = 0;
    if (!files().status(sidePath, false, status, error)) {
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
    ReadOutcome read = folder_.readBounded(sidePath);
    if (!read.bytes) {
        if (read.uncertain()) {
            side.kind = SideKind::Unknown;
            side.reason = RecordMessages::cannotRead(sidePath, read.reason);
        }
        return side;
    }
    if (lineEnd && !endsAsWritten(*read.bytes))
        return side;
    side.kind = SideKind::Whole;
    side.bytes = *std::move(read.bytes);
    return side;
}

// Brings the folder to one pair, the one the side files say is the record.
// Each change is made durable before the next, so that whatever instant the
// process dies at, the side files still say the same. done tells how far a
// complete pair went.
bool SaveProtocol::settle(QString &error, SaveStep &done) const
{
    const Pending found = pending();
    const QString scoreSide = folder_.path(scoreSideName);
    const QString holderSide = folder_.path(holderSideName);
    const QString oldHolderSide = folder_.path(oldHolderSideName);
    auto removeDurably = [&](const SideFile &side, const QString &sidePath) {
        return side.kind == SideKind::Absent ||
               (folder_.remove(sidePath, error) && folder_.syncDirectory(sidePath, error));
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
               folder_.rename(oldHolderSide, folder_.path(holderName), error) &&
               folder_.syncDirectory(folder_.path(holderName), error);
    case Course::Forward:
        break;
    }
    // While the score's side file stands, an old name beside it counts for nothing.
    if (!removeDurably(found.oldHolder, oldHolderSide))
        return false;
    if (found.holder.kind == SideKind::Whole) {
        if (!folder_.rename(holderSide, folder_.path(holderName), error) ||
            !folder_.syncDirectory(folder_.path(holderName), error))
            return false;
        reach(done = SaveStep::HolderReplaced);
    }
    if (!folder_.rename(scoreSide, folder_.path(scoreName), error) ||
        !folder_.syncDirectory(folder_.path(scoreName), error))
        return false;
    reach(done = SaveStep::ScoreReplaced);
    return true;
}

// Writes the side file and reads it back: only a side file that holds exactly
// the bytes meant may go on to complete the pair. A failure names the record file.
bool SaveProtocol::prepare(const char *sideName, const QString &recordPath, const QByteArray &bytes,
                           QString &error) const
{
    QString reason;
    if (!folder_.writeReplacing(folder_.path(sideName), bytes, recordPath, reason)) {
        error = RecordMessages::cannotSave(recordPath, reason);
        return false;
    }
    if (!folder_.syncDirectory(recordPath, error))
        return false;
    const ReadOutcome back = folder_.readBounded(folder_.path(sideName));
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
void SaveProtocol::dropPrepared() const
{
    QString unreported;
    if (folder_.remove(folder_.path(scoreSideName), unreported) &&
        folder_.syncDirectory(folder_.path(scoreName), unreported))
        folder_.remove(folder_.path(holderSideName), unreported);
}

// Withdraws a complete pair that could not be put in place. While the name's
// side file stands, neq.txt still holds the old name: the score's side file
// goes, and the name's after it. Once neq.txt holds the new name, the old name
// is written beside it first, then the score's side file goes, and from then
// on the old name is the one to put back. Where a step fails the side files
// still name one whole pair, which the next start finishes.
void SaveProtocol::undoSave(const QByteArray &oldHolder) const
{
    QString unreported;
    EntryStatus score;
    EntryStatus holder;
    SystemError error = 0;
    // A score's side file that is gone has become eq.txt: the new pair stands.
    if (!files().status(folder_.path(scoreSideName), false, score, error) ||
        score.kind == EntryKind::Missing ||
        !files().status(folder_.path(holderSideName), false, holder, error))
        return;
    if (holder.kind != EntryKind::Missing) {
        dropPrepared();
        return;
    }
    if (!folder_.writeReplacing(folder_.path(oldHolderSideName), oldHolder,
                                folder_.path(holderName), unreported) ||
        !folder_.syncDirectory(folder_.path(holderName), unreported))
        return;
    if (!folder_.remove(folder_.path(scoreSideName), unreported) ||
        !folder_.syncDirectory(folder_.path(scoreName), unreported))
        return;
    SaveStep unused = SaveStep::Locked;
    settle(unreported, unused);
}

// A save killed before renaming its new file leaves it beside the record (this
// store's and QSaveFile's temporaries are named alike; one in thirty-two of
// QSaveFile's has letters of one case only and stays, as "eq.txt.backup" does).
// Only such regular files, no larger than a record, go; one that cannot go
// harms no record and is tried again at the next start.
void SaveProtocol::removeLeftovers() const
{
    QStringList names;
    SystemError error = 0;
    if (!files().list(folder_.directory(), names, error))
        return;
    for (const QString &name : std::as_const(names)) {
        EntryStatus status;
        if (isLeftover(name) && files().status(folder_.directory() + name, false, status, error) &&
            status.kind == EntryKind::Regular && status.size <= maxRecordBytes)
            files().remove(folder_.directory() + name, error);
    }
}

RecordTexts SaveProtocol::standingRecord(QStringList &errors) const
{
    auto show = [this, &errors](const char *name) {
        const QString file = folder_.path(name);
        EntryStatus status;
        SystemError code = 0;
        QString error;
        QByteArray bytes;
        const bool looked = files().status(file, false, status, code);
        // Only a file that is surely missing is created.
        if (looked && status.kind == EntryKind::Missing) {
            FileHandle created;
            SystemError unused = 0;
            if (!files().createNew(file, created, code) || !files().close(created, unused))
                error = RecordMessages::cannotCreate(file, folder_.reasonAt(file, code));
        } else {
            const ReadOutcome read = folder_.readBounded(file);
            bytes = read.bytes.value_or(QByteArray());
            if (!read.bytes)
                error = read.message(file);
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

} // namespace

RecordStore::RecordStore(QString dataDir, SaveSteps *steps, const FileOperations *files,
                         const LockWait *wait) :
    dataDir_(std::move(dataDir)), // ends with a separator: the files' paths follow it
    steps_(steps), files_(files ? *files : systemFiles_), wait_(wait ? *wait : systemWait_)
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
    const FolderFiles folder(files_, dataDir_);
    const SaveProtocol protocol(folder, steps_);
    // Without the lock at once (media nobody may write to, another copy saving,
    // a lock file that cannot be used) nothing is finished or cleaned up here:
    // the record is read as it stands, and a save says what stopped it.
    FolderLock lock(folder, wait_);
    QString unreported;
    if (protocol.takeLock(lock, 0, unreported)) {
        protocol.reach(SaveStep::Locked);
        QString error;
        SaveStep done = SaveStep::Locked;
        if (!protocol.settle(error, done))
            result.errors.append(error);
        protocol.removeLeftovers();
    }
    result.record = protocol.standingRecord(result.errors);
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
    const FolderFiles folder(files_, dataDir_);
    const SaveProtocol protocol(folder, steps_);
    // Another copy of the game may compare and write at the same moment.
    FolderLock lock(folder, wait_);
    QString error;
    if (!protocol.takeLock(lock, saveLockWaitMs, error)) {
        result.errors.append(error);
        return result;
    }
    protocol.reach(SaveStep::Locked);
    SaveStep done = SaveStep::Locked;
    if (!protocol.settle(error, done)) {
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
        if (read->uncertain()) {
            result.errors.append(read->message(file));
            return result;
        }
    }
    if (standing.bytes && recordValue(shownLine(*standing.bytes)) >= score)
        return result;
    const QByteArray oldHolder = standingHolder.bytes.value_or(QByteArray());

    const QByteArray scoreBytes = scoreLine(score);
    const QByteArray holderBytes = holderLine(holder);

    if (!protocol.prepare(holderSideName, holderPath(), holderBytes, error)) {
        result.errors.append(error);
        QString unreported;
        folder.remove(folder.path(holderSideName), unreported);
        return result;
    }
    protocol.reach(SaveStep::HolderPrepared);
    if (!protocol.prepare(scoreSideName, scorePath(), scoreBytes, error)) {
        result.errors.append(error);
        protocol.dropPrepared();
        return result;
    }
    protocol.reach(done = SaveStep::ScorePrepared);

    const bool finished = protocol.settle(error, done);
    if (done != SaveStep::ScoreReplaced) {
        // A pair that is not complete after all has been removed unfinished.
        result.errors.append(
            finished ? RecordMessages::cannotSave(scorePath(), RecordMessages::incompleteWrite())
                     : error);
        if (!finished)
            protocol.undoSave(oldHolder);
        return result;
    }
    result.saved = true;
    result.record = {recordText(scoreBytes), recordText(holderBytes)};
    return result;
}

} // namespace metrolle
