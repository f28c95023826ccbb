// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recordstore.h"

#include "recordmessages.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <optional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace metrolle {

namespace {

// At the end a save waits this long for another copy's save; at start-up the
// record is read as it stands instead.
constexpr int saveLockWaitMs = 5000;
constexpr int lockPollMs = 20;
// A copy of the game writes into its lock file a fraction of a millisecond after
// creating it; one that stays empty longer was left by a copy killed in between.
constexpr qint64 emptyLockAgeMs = 1000;

constexpr const char *scoreName = "eq.txt";
constexpr const char *holderName = "neq.txt";
// A save writes the new record here first. The names do not end in ".txt", so
// neither the game nor a person looking in the folder takes them for the record.
constexpr const char *scoreSideName = "eq.txt.nuovo";
constexpr const char *holderSideName = "neq.txt.nuovo";
constexpr const char *lockName = "record.lock";

// Every helper that may fail returns whether it succeeded, or what it read, and
// on failure puts the message for the pupil in error. This is the reason a
// message gives: the cause where the system's wording names one the pupil can
// act on, else that wording itself. Qt words a failure with qt_error_string().
struct Cause
{
    int code;
    QString (*reason)();
};

#ifdef Q_OS_WIN
const Cause knownCauses[] = {
    {ERROR_ACCESS_DENIED, &RecordMessages::noPermission},
    {ERROR_DISK_FULL, &RecordMessages::diskFull},
    {ERROR_HANDLE_DISK_FULL, &RecordMessages::diskFull},
    {ERROR_WRITE_PROTECT, &RecordMessages::readOnlyDisk},
    {ERROR_SHARING_VIOLATION, &RecordMessages::inUseByAnotherProgram},
    {ERROR_LOCK_VIOLATION, &RecordMessages::inUseByAnotherProgram},
};
#else
const Cause knownCauses[] = {
    {EACCES, &RecordMessages::noPermission}, {EPERM, &RecordMessages::noPermission},
    {ENOSPC, &RecordMessages::diskFull},     {EDQUOT, &RecordMessages::diskFull},
    {EROFS, &RecordMessages::readOnlyDisk},  {EISDIR, &RecordMessages::isDirectory},
};
#endif

QString reasonFor(const QString &systemError)
{
    for (const Cause &cause : knownCauses) {
        if (systemError == qt_error_string(cause.code))
            return cause.reason();
    }
    return systemError.isEmpty() ? RecordMessages::unknownCause() : systemError;
}

QString reasonOf(const QFileDevice &file)
{
    const QFileInfo info(file.fileName());
    if (info.isDir() && !info.isSymLink())
        return RecordMessages::isDirectory();
    return reasonFor(file.errorString());
}

#ifdef Q_OS_UNIX
QString reasonForErrno(int code)
{
    return reasonFor(qt_error_string(code));
}
#endif

// Whether anything stands at the path, a link to nothing included.
bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink() || info.isJunction();
}

// Creates the file empty where nothing stands; never follows a link to create
// a file elsewhere.
bool create(const QString &path, QString &error)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || entryExists(path))
        return true;
    error = RecordMessages::cannotCreate(path, reasonOf(file));
    return false;
}

bool remove(const QString &path, QString &error)
{
    QFile file(path);
    if (!entryExists(path) || file.remove())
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

// Puts the file in the place of whatever stands at the target, a link included,
// in one step. A folder there stays.
bool moveInto(const QString &from, const QString &to, QString &reason)
{
    const QFileInfo target(to);
    if (target.isDir() && !target.isSymLink()) {
        reason = RecordMessages::isDirectory();
        return false;
    }
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = reasonFor(qt_error_string(static_cast<int>(GetLastError())));
    return false;
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    reason = reasonForErrno(errno);
    return false;
#endif
}

// A save's new file is named after the file with six letters, upper and lower
// case mixed: what a killed save leaves is told from anything else by that.
const QRegularExpression &leftoverName()
{
    static const QRegularExpression name(QStringLiteral(
        "^n?eq\\.txt(\\.nuovo)?\\.(?=[A-Za-z]*[a-z])(?=[A-Za-z]*[A-Z])[A-Za-z]{6}$"));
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

#ifdef Q_OS_UNIX
// The new file is written beside the old one under a name of its own, created
// anew (never through a link), and takes its place only once every byte is on
// disk. It keeps the old file's permissions; a new one gets the umask's.
bool writeReplacing(const QString &path, const QByteArray &bytes, QString &reason)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + '.' + temporarySuffix();
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        reason = reasonForErrno(errno);
        return false;
    }
    auto fail = [&](int code) {
        reason = code != 0 ? reasonForErrno(code) : RecordMessages::incompleteWrite();
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        return false;
    };
    struct stat old = {};
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        written += n;
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        return fail(errno);
    if (info.st_size != bytes.size())
        return fail(0);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (!moveInto(QFile::decodeName(temporary), path, reason)) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}
#else
// As above with Qt's files: a new file, created only where nothing stands,
// closed and flushed to disk before it takes the old one's place.
bool writeReplacing(const QString &path, const QByteArray &bytes, QString &reason)
{
    QFile file;
    for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
        file.setFileName(path + u'.' + QLatin1StringView(temporarySuffix()));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !entryExists(file.fileName()))
            break;
    }
    if (!file.isOpen()) {
        reason = reasonOf(file);
        return false;
    }
    auto fail = [&file, &reason](const QString &why) {
        reason = why;
        file.close();
        file.remove();
        return false;
    };
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(reasonOf(file));
    if (file.size() != bytes.size())
        return fail(RecordMessages::incompleteWrite());
    file.close();
#ifdef Q_OS_WIN
    const HANDLE handle = CreateFileW(
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(file.fileName()).utf16()),
        GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool flushed = handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
    const QString unflushed = reasonFor(qt_error_string(static_cast<int>(GetLastError())));
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    if (!flushed)
        return fail(unflushed);
#endif
    if (!moveInto(file.fileName(), path, reason)) {
        file.remove();
        return false;
    }
    return true;
}
#endif

// The bytes of a regular file of at most maxRecordBytes. openFailed tells a file
// that would not open from one that is no record.
#ifdef Q_OS_UNIX
std::optional<QByteArray> readBounded(const QString &path, QString &reason, bool &openFailed)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0) {
        const int code = errno;
        struct stat link = {};
        openFailed = !(code == ENOENT && ::lstat(name.constData(), &link) == 0);
        reason = openFailed ? reasonForErrno(code) : RecordMessages::brokenLink();
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        reason = RecordMessages::isDirectory();
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = RecordMessages::notRegularFile();
        return std::nullopt;
    }
    if (info.st_size > maxRecordBytes) {
        reason = RecordMessages::tooLarge(maxRecordBytes);
        return std::nullopt;
    }
    // Non-blocking, should a pipe have taken the file's place since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        openFailed = true;
        reason = reasonForErrno(errno);
        return std::nullopt;
    }
    QByteArray bytes(maxRecordBytes + 1, Qt::Uninitialized);
    qsizetype size = 0;
    int readError = 0;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        readError = -1;
    } else {
        while (size < bytes.size()) {
            const ssize_t n =
                ::read(fd, bytes.data() + size, static_cast<size_t>(bytes.size() - size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                readError = errno;
            if (n <= 0)
                break;
            size += n;
        }
    }
    ::close(fd);
    if (readError != 0) {
        reason = readError < 0 ? RecordMessages::notRegularFile() : reasonForErrno(readError);
        return std::nullopt;
    }
    if (size > maxRecordBytes) {
        reason = RecordMessages::tooLarge(maxRecordBytes);
        return std::nullopt;
    }
    bytes.truncate(size);
    return bytes;
}
#else
std::optional<QByteArray> readBounded(const QString &path, QString &reason, bool &openFailed)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        reason = RecordMessages::isDirectory();
        return std::nullopt;
    }
    if (info.isSymLink() && !info.exists()) {
        reason = RecordMessages::brokenLink();
        return std::nullopt;
    }
    if (info.exists() && !info.isFile()) {
        reason = RecordMessages::notRegularFile();
        return std::nullopt;
    }
    if (info.size() > maxRecordBytes) {
        reason = RecordMessages::tooLarge(maxRecordBytes);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        openFailed = true;
        reason = reasonOf(file);
        return std::nullopt;
    }
    QByteArray bytes = file.read(maxRecordBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        reason = reasonOf(file);
        return std::nullopt;
    }
    if (bytes.size() > maxRecordBytes) {
        reason = RecordMessages::tooLarge(maxRecordBytes);
        return std::nullopt;
    }
    return bytes;
}
#endif

// A side file as a save writes it: one whole line. Anything else is what a
// failed write left, or no side file of this game.
std::optional<QByteArray> wholeLine(const QString &path)
{
    // A save writes its side files itself: a link there was planted.
    if (QFileInfo(path).isSymLink())
        return std::nullopt;
    QString unreported;
    std::optional<QByteArray> bytes = readRecordFile(path, unreported);
    if (bytes && bytes->endsWith("\r\n"))
        return bytes;
    return std::nullopt;
}

QByteArray lineBytes(const QString &text)
{
    return text.toLocal8Bit() + "\r\n";
}

// The name as one line of at most maxRecordBytes bytes: a longer name is cut
// between two characters.
QByteArray holderLineBytes(const QString &holder)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString line = holder.left(maxRecordBytes);
    line.replace(lineBreak, QStringLiteral(" "));
    auto chopCharacter = [&line] {
        line.chop(line.size() >= 2 && line.back().isLowSurrogate() &&
                          line.at(line.size() - 2).isHighSurrogate()
                      ? 2
                      : 1);
    };
    if (!line.isEmpty() && line.back().isHighSurrogate())
        line.chop(1);
    QByteArray bytes = lineBytes(line);
    while (bytes.size() > maxRecordBytes) {
        chopCharacter();
        bytes = lineBytes(line);
    }
    return bytes;
}

// Qt takes an empty lock file for one still being written and waits for it to
// grow stale (30 s); a link, a pipe or a device in its place it would follow
// or block on. None of them is a lock of this game: they go.
void removeOddLock(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink() && !info.isJunction() && !info.exists())
        return;
    if (info.isSymLink() || info.isJunction() || (!info.isFile() && !info.isDir()) ||
        (info.isFile() && info.size() == 0 &&
         qAbs(info.lastModified().msecsTo(QDateTime::currentDateTime())) > emptyLockAgeMs))
        QFile::remove(path);
}

// Why nothing can be written in the directory; empty when a file can be.
QString directoryProblem(const QString &directory)
{
    QTemporaryFile probe(directory + QStringLiteral("probe-XXXXXX"));
    if (!probe.open() || probe.write("0", 1) != 1 || !probe.flush())
        return reasonOf(probe);
    return {};
}

// Takes the folder's lock, waiting up to waitMs for another copy to end its
// save. A lock whose copy is dead Qt removes at once; one in a folder that
// cannot be written stays, so there a save fails at once, saying why.
bool takeLock(QLockFile &lock, const QString &lockPath, const QString &directory, int waitMs,
              QString &error)
{
    const QDeadlineTimer deadline(waitMs);
    bool probed = false;
    forever
    {
        removeOddLock(lockPath);
        if (lock.tryLock(0))
            return true;
        if (waitMs == 0)
            return false;
        if (!probed) {
            probed = true;
            if (const QString problem = directoryProblem(directory); !problem.isEmpty()) {
                error = RecordMessages::cannotSaveIn(directory, problem);
                return false;
            }
        }
        if (lock.error() != QLockFile::LockFailedError) {
            error = RecordMessages::cannotSaveIn(directory, RecordMessages::unknownCause());
            return false;
        }
        if (deadline.hasExpired()) {
            error = RecordMessages::directoryBusy(directory);
            return false;
        }
        QThread::msleep(static_cast<unsigned long>(
            qBound(qint64(1), deadline.remainingTime(), qint64(lockPollMs))));
    }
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
    QString reason;
    bool openFailed = false;
    std::optional<QByteArray> bytes = readBounded(path, reason, openFailed);
    if (!bytes)
        error = openFailed && reported == OpenFailure::CannotOpen
                    ? RecordMessages::cannotOpen(path, reason)
                    : RecordMessages::cannotRead(path, reason);
    return bytes;
}

bool writeRecordFile(const QString &path, const QByteArray &bytes, QString &error)
{
    QString reason;
    if (writeReplacing(path, bytes, reason))
        return true;
    error = RecordMessages::cannotSave(path, reason);
    return false;
}

QString shownLine(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.first(end + 1));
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

// Writes the side file and reads it back: only a side file that holds exactly
// the bytes meant may go on to complete the pair. A failure names the record file.
bool RecordStore::prepare(const char *sideName, const QString &recordPath, const QByteArray &bytes,
                          QString &error) const
{
    QString reason;
    if (!writeReplacing(path(sideName), bytes, reason)) {
        error = RecordMessages::cannotSave(recordPath, reason);
        return false;
    }
    syncDirectory(dataDir_);
    if (wholeLine(path(sideName)) != bytes) {
        error = RecordMessages::cannotSave(recordPath, RecordMessages::incompleteWrite());
        return false;
    }
    return true;
}

// Whether the side files make a pair to finish: the score's, written last, and
// the name's where it still waits, each one whole line. A side file that is not
// was left by a save that failed.
bool RecordStore::completePair() const
{
    const QString holderSide = path(holderSideName);
    return wholeLine(path(scoreSideName)) && (!entryExists(holderSide) || wholeLine(holderSide));
}

// Ends what a save began. Only a complete pair is finished: each side file takes
// the place of its record file, the name's first, so that a name's side file
// that is gone beside the score's has been put in place. Anything else a save
// left goes, the score's side file first.
bool RecordStore::finishSave(QString &error, SaveStep &done) const
{
    const QString scoreSide = path(scoreSideName);
    const QString holderSide = path(holderSideName);
    if (!entryExists(scoreSide))
        return remove(holderSide, error);
    if (!completePair())
        return remove(scoreSide, error) && remove(holderSide, error);

    QString reason;
    if (entryExists(holderSide)) {
        if (!moveInto(holderSide, holderPath(), reason)) {
            error = RecordMessages::cannotSave(holderPath(), reason);
            return false;
        }
        syncDirectory(dataDir_);
        reach(done = SaveStep::HolderReplaced);
    }
    if (!moveInto(scoreSide, scorePath(), reason)) {
        error = RecordMessages::cannotSave(scorePath(), reason);
        return false;
    }
    syncDirectory(dataDir_);
    reach(done = SaveStep::ScoreReplaced);
    return true;
}

// Puts the old name back, while the complete pair still says that a crash is to
// end in the new record; then the pair goes, the score's side file first. Where
// this fails too, the pair stays complete and the next open finishes it. Nothing
// here is reported: the failure that led here is.
void RecordStore::undoSave(const QByteArray &oldHolder, bool holderReplaced) const
{
    QString error;
    if (holderReplaced && !writeRecordFile(holderPath(), oldHolder, error))
        return;
    syncDirectory(dataDir_);
    if (remove(path(scoreSideName), error))
        remove(path(holderSideName), error); // alone it is a save cut short: dropped later
}

// A save killed before renaming its new file leaves it beside the record (this
// store's and QSaveFile's temporaries are named alike; one in thirty-two of
// QSaveFile's has letters of one case only and stays, as "eq.txt.backup" does).
// Only such regular files, no larger than a record, go.
void RecordStore::removeLeftovers() const
{
    const QRegularExpression &leftover = leftoverName();
    const QDir directory(dataDir_);
    const QFileInfoList entries =
        directory.entryInfoList({QStringLiteral("eq.txt.*"), QStringLiteral("neq.txt.*")},
                                QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (leftover.match(entry.fileName()).hasMatch() && entry.isFile() && !entry.isSymLink() &&
            entry.size() <= maxRecordBytes)
            QFile::remove(entry.filePath());
    }
}

RecordTexts RecordStore::standingRecord(QStringList &errors) const
{
    auto show = [&errors](const QString &file) {
        QString error;
        QByteArray bytes;
        if (entryExists(file) || create(file, error))
            bytes = readRecordFile(file, error).value_or(QByteArray());
        if (!error.isEmpty())
            errors.append(error);
        return shownLine(bytes);
    };
    const QString holderSide = path(holderSideName);
    // A complete pair that could not be finished (no lock, read-only media) is
    // the record all the same.
    if (completePair())
        return {show(path(scoreSideName)),
                show(entryExists(holderSide) ? holderSide : holderPath())};
    return {show(scorePath()), show(holderPath())};
}

RecordResult RecordStore::open()
{
    RecordResult result;
    if (dataDir_.isEmpty()) {
        result.errors.append(RecordMessages::noDirectory());
        return result;
    }
    // Without the lock at once (media nobody may write to, another copy saving)
    // nothing is finished or cleaned up here: the record is read as it stands.
    QLockFile lock(path(lockName));
    QString unreported;
    if (takeLock(lock, path(lockName), dataDir_, 0, unreported)) {
        reach(SaveStep::Locked);
        QString error;
        SaveStep done = SaveStep::Locked;
        if (!finishSave(error, done))
            result.errors.append(error);
        removeLeftovers();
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
    QString error;
    if (!takeLock(lock, path(lockName), dataDir_, saveLockWaitMs, error)) {
        result.errors.append(error);
        return result;
    }
    reach(SaveStep::Locked);
    SaveStep done = SaveStep::Locked;
    if (!finishSave(error, done)) {
        result.errors.append(error);
        return result;
    }
    // The lock is held: the files now say which record another copy saved since.
    // A file that cannot be read here counts as empty, as it did when shown, and
    // the save replaces it with a regular file.
    QString unread;
    if (const std::optional<QByteArray> standing = readRecordFile(scorePath(), unread);
        standing && recordValue(shownLine(*standing)) >= score)
        return result;
    const QByteArray oldHolder = readRecordFile(holderPath(), unread).value_or(QByteArray());

    const QByteArray scoreBytes = lineBytes(QString::number(score));
    const QByteArray holderBytes = holderLineBytes(holder);

    if (!prepare(holderSideName, holderPath(), holderBytes, error)) {
        result.errors.append(error);
        remove(path(holderSideName), error);
        return result;
    }
    reach(SaveStep::HolderPrepared);
    if (!prepare(scoreSideName, scorePath(), scoreBytes, error)) {
        result.errors.append(error);
        remove(path(scoreSideName), error);
        remove(path(holderSideName), error);
        return result;
    }
    reach(done = SaveStep::ScorePrepared);

    const bool finished = finishSave(error, done);
    if (done != SaveStep::ScoreReplaced) {
        // A pair that is not complete after all has been removed unfinished.
        result.errors.append(
            finished ? RecordMessages::cannotSave(scorePath(), RecordMessages::incompleteWrite())
                     : error);
        if (!finished)
            undoSave(oldHolder, done == SaveStep::HolderReplaced);
        return result;
    }
    result.saved = true;
    result.record = {QString::fromLocal8Bit(scoreBytes), QString::fromLocal8Bit(holderBytes)};
    return result;
}

} // namespace metrolle
