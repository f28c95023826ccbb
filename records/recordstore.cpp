// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recordstore.h"

#include "recordmessages.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace metrolle {

namespace {

constexpr int lockTimeoutMs = 5000;

constexpr const char *scoreName = "eq.txt";
constexpr const char *holderName = "neq.txt";
// A save writes the new record here first. The names do not end in ".txt", so
// neither the game nor a person looking in the folder takes them for the record.
constexpr const char *scoreSideName = "eq.txt.nuovo";
constexpr const char *holderSideName = "neq.txt.nuovo";
constexpr const char *lockName = "record.lock";

// Every helper that may fail returns whether it succeeded, or what it read, and
// on failure puts the message for the pupil in error. This is the reason a
// message gives, from the file's last error.
QString reasonOf(const QFileDevice &file)
{
    if (QFileInfo(file.fileName()).isDir())
        return RecordMessages::isDirectory();
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return RecordMessages::permissionDenied(file.errorString());
    case QFileDevice::ReadError:
        return RecordMessages::readError(file.errorString());
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return RecordMessages::writeError(file.errorString());
    default:
        return RecordMessages::doesNotOpen(file.errorString());
    }
}

// Creates the file empty; used only for a file that is missing.
bool touch(const QString &path, QString &error)
{
    QFile file(path);
    if (file.open(QIODevice::Append))
        return true;
    error = RecordMessages::cannotCreate(path, reasonOf(file));
    return false;
}

// Replaces the file whole: a crash leaves the old bytes or the new ones, flushed to disk.
bool replaceWith(const QString &path, const QByteArray &bytes, QString &error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    error = RecordMessages::cannotSave(file.fileName(), reasonOf(file));
    return false;
}

bool remove(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.exists() || file.remove())
        return true;
    error = RecordMessages::cannotRemove(path, reasonOf(file));
    return false;
}

// Makes the directory's renames durable in the order they were made: without it
// a power cut may keep a later rename and lose an earlier one. Qt has no call for
// it; where there is none to make, the file system's own order stands.
void syncDirectory(const QString &directory)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(directory);
#endif
}

QByteArray lineBytes(const QString &text)
{
    return text.toLocal8Bit() + "\r\n";
}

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = reported == OpenFailure::CannotOpen
                    ? RecordMessages::cannotOpen(path, reasonOf(file))
                    : RecordMessages::cannotRead(path, reasonOf(file));
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = RecordMessages::cannotRead(path, reasonOf(file));
        return std::nullopt;
    }
    return bytes;
}

RecordStore::RecordStore(QString dataDir, SaveSteps *steps) :
    dataDir_(std::move(dataDir)), steps_(steps)
{}

QString RecordStore::path(const char *name) const
{
    return dataDir_ + QLatin1StringView(name);
}

QString RecordStore::scorePath() const
{
    return path(scoreName);
}

QString RecordStore::holderPath() const
{
    return path(holderName);
}

void RecordStore::reach(SaveStep step) const
{
    if (steps_)
        steps_->reached(step);
}

bool RecordStore::prepare(const char *name, const QByteArray &bytes, QString &error) const
{
    if (!replaceWith(path(name), bytes, error))
        return false;
    syncDirectory(dataDir_);
    return true;
}

// Ends what a save began. Only the score's side file, written last, says that the
// pair is complete; without it a side file of the name is a save cut short and
// goes. With it the pair is moved into place and then removed, the score's side
// last: a name's side file that is gone beside the score's has been put in place.
bool RecordStore::finishSave(QString &error, SaveStep &done) const
{
    const QString scoreSide = path(scoreSideName);
    const QString holderSide = path(holderSideName);
    if (!QFileInfo::exists(scoreSide))
        return remove(holderSide, error);

    if (QFileInfo::exists(holderSide)) {
        const std::optional<QByteArray> holder =
            readRecordFile(holderSide, error, OpenFailure::CannotRead);
        if (!holder || !replaceWith(holderPath(), *holder, error))
            return false;
        reach(done = SaveStep::HolderReplaced);
    }
    const std::optional<QByteArray> score =
        readRecordFile(scoreSide, error, OpenFailure::CannotRead);
    if (!score || !replaceWith(scorePath(), *score, error))
        return false;
    reach(done = SaveStep::ScoreReplaced);
    // Both files stay new even if a power cut loses the removals below.
    syncDirectory(dataDir_);

    if (!remove(holderSide, error))
        return false;
    reach(done = SaveStep::HolderSideRemoved);
    if (!remove(scoreSide, error))
        return false;
    reach(done = SaveStep::ScoreSideRemoved);
    return true;
}

// Puts the old name back, while the complete pair still says that a crash is to
// end in the new record; then the pair goes, the score's side file first. Where
// this fails too, the pair stays complete and the next open finishes it. Nothing
// here is reported: the failure that led here is.
void RecordStore::undoSave(const QByteArray &oldHolder, bool holderReplaced) const
{
    QString error;
    if (holderReplaced) {
        if (!replaceWith(holderPath(), oldHolder, error))
            return;
        syncDirectory(dataDir_);
    }
    if (remove(path(scoreSideName), error))
        remove(path(holderSideName), error); // alone it is a save cut short: dropped later
}

RecordTexts RecordStore::standingRecord(QStringList &errors) const
{
    auto show = [&errors](const QString &file) {
        QString error;
        QByteArray bytes;
        if (QFileInfo::exists(file) || touch(file, error))
            bytes = readRecordFile(file, error).value_or(QByteArray());
        if (!error.isEmpty())
            errors.append(error);
        return QString::fromLocal8Bit(bytes);
    };
    const QString scoreSide = path(scoreSideName);
    const QString holderSide = path(holderSideName);
    // A complete pair that could not be finished (no lock, read-only media) is
    // the record all the same.
    if (QFileInfo::exists(scoreSide))
        return {show(scoreSide), show(QFileInfo::exists(holderSide) ? holderSide : holderPath())};
    return {show(scorePath()), show(holderPath())};
}

RecordResult RecordStore::open()
{
    RecordResult result;
    if (dataDir_.isEmpty()) {
        result.errors.append(RecordMessages::noDirectory());
        return result;
    }
    // Without the lock (media nobody may write to, another copy saving) nothing is
    // finished or cleaned up here: the record is read as it stands.
    QLockFile lock(path(lockName));
    if (lock.tryLock(lockTimeoutMs)) {
        reach(SaveStep::Locked);
        QString error;
        SaveStep done = SaveStep::Locked;
        if (!finishSave(error, done))
            result.errors.append(error);
    }
    result.record = standingRecord(result.errors);
    return result;
}

RecordResult RecordStore::updateRecord(const QString &shownRecord, int score, const QString &holder)
{
    // No right answer is never a record, whatever the files hold; and a score that
    // does not beat the record shown touches no file, so read-only media are fine.
    if (score <= 0 || recordValue(shownRecord) >= score)
        return {};

    RecordResult result;
    if (dataDir_.isEmpty()) {
        result.errors.append(RecordMessages::noDirectory());
        return result;
    }
    // Another copy of the game may compare and write at the same moment.
    QLockFile lock(path(lockName));
    if (!lock.tryLock(lockTimeoutMs)) {
        result.errors.append(RecordMessages::directoryBusy(dataDir_));
        return result;
    }
    reach(SaveStep::Locked);
    QString error;
    SaveStep done = SaveStep::Locked;
    if (!finishSave(error, done)) {
        result.errors.append(error);
        return result;
    }
    // The lock is held: the files now say which record another copy saved since.
    // A file that cannot be read here counts as empty, as it did when shown.
    QString unread;
    if (const std::optional<QByteArray> standing = readRecordFile(scorePath(), unread);
        standing && recordValue(QString::fromLocal8Bit(*standing)) >= score)
        return result;
    const QByteArray oldHolder = readRecordFile(holderPath(), unread).value_or(QByteArray());

    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString holderLine = holder;
    holderLine.replace(lineBreak, QStringLiteral(" "));
    const QByteArray scoreBytes = lineBytes(QString::number(score));
    const QByteArray holderBytes = lineBytes(holderLine);

    if (!prepare(holderSideName, holderBytes, error)) {
        result.errors.append(error);
        remove(path(holderSideName), error);
        return result;
    }
    reach(SaveStep::HolderPrepared);
    if (!prepare(scoreSideName, scoreBytes, error)) {
        result.errors.append(error);
        remove(path(holderSideName), error);
        return result;
    }
    reach(done = SaveStep::ScorePrepared);

    // Once both files are new a failure to tidy up is left to the next open.
    if (!finishSave(error, done) && done < SaveStep::ScoreReplaced) {
        result.errors.append(error);
        undoSave(oldHolder, done == SaveStep::HolderReplaced);
        return result;
    }
    result.saved = true;
    result.record = {QString::fromLocal8Bit(scoreBytes), QString::fromLocal8Bit(holderBytes)};
    return result;
}

} // namespace metrolle
