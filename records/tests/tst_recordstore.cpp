// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "files.h"
#include "numberedfiles.h"
#include "recordmessages.h"
#include "recordstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/fsuid.h>
#endif

using namespace metrolle;
using namespace Qt::StringLiterals;

using testing::filesIn;
using testing::readFile;

namespace {

constexpr QLatin1StringView lockName("record.lock");

// The files of a record folder but its lock, which stays for the next copy of
// the game to lock; it is kept empty.
QMap<QString, QByteArray> recordFiles(const QString &directory)
{
    QMap<QString, QByteArray> files = filesIn(directory);
    if (files.value(lockName).isEmpty())
        files.remove(lockName);
    return files;
}

// A failing QVERIFY in here marks the test as failed but returns from this helper alone; the
// calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QVERIFY(testing::writeFile(path, bytes));
}

// This program run again with these arguments plays one part of a game in a
// record directory and ends at once, as a crash would, when the store reaches
// the given step: "--die-at STEP DIRECTORY open" or "... save".
constexpr QLatin1StringView dieAtFlag("--die-at");
// Has to differ from the 0 that playAndDie() returns when the step is not reached, so that
// diedAt() can tell a planned death from a run that went through.
constexpr int diedExitCode = 86;

// Handed to a RecordStore in the child process. The store calls reached() as it passes a step, and
// the process ends inside that call, with the files as they are at that instant.
class DieAt final : public SaveSteps
{
public:
    explicit DieAt(SaveStep step) : step_(step) {}
    void reached(SaveStep step) override
    {
        // _Exit() runs no destructors and no exit handlers, so the lock and the side files stay on
        // disk as a crash would leave them. A normal exit or an exception could let cleanup code
        // run first.
        if (step == step_)
            std::_Exit(diedExitCode);
    }

private:
    SaveStep step_;
};

// The child's side of diedAt(). The arguments are the program, the flag, the step's number, the
// directory and the part; main() checks that there are five before it calls this. Returning 0
// means that the step was not reached.
int playAndDie(const QStringList &arguments)
{
    DieAt dieAt(static_cast<SaveStep>(arguments.at(2).toInt()));
    const QString &dir = arguments.at(3);
    // For "open" the DieAt is told of the steps that finishing a cut-short save passes, so a crash
    // during recovery can be played as well.
    if (arguments.at(4) == u"open") {
        RecordStore(dir, &dieAt).open();
    } else {
        // Opened without a DieAt, so that the process can die in the save but not in the opening
        // before it.
        const RecordResult opened = RecordStore(dir).open();
        // 3 beats the "2" that the callers write first. A record of 3 or more would make the save
        // end early, and the child would return 0.
        RecordStore(dir, &dieAt).updateRecord(opened.record.score, 3, u"Mario"_s);
    }
    return 0;
}

// True when the other run reached the step and died there.
bool diedAt(SaveStep step, const QString &dir, const QString &part)
{
    QProcess run;
    // What the child prints appears in this program's own output, where a failure in it can be
    // read.
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    // Waited for in the event loop: under wine a test blocked in
    // waitForFinished() now and then crashed in a thread-pool callback of Qt's
    // process notifier.
    QSignalSpy finished(&run, &QProcess::finished);
    // Flag, step, directory and part make four arguments, five with the program's name, which is
    // the count main() looks for. The spy is set up before the start so that the end of a quick
    // child is not missed.
    run.start(QCoreApplication::applicationFilePath(),
              {QString(dieAtFlag), QString::number(static_cast<int>(step)), dir, part});
    // Three things must hold: the child ended within a minute, it ended by exiting and not by a
    // signal, and its code is the agreed one. A child that cannot be started emits no finished()
    // and so gives false after the wait.
    return finished.wait(60'000) && run.exitStatus() == QProcess::NormalExit &&
           run.exitCode() == diedExitCode;
}

// A message of the store up to its reason, which the system words.
QString upToTheReason(QString (*message)(const QString &path, const QString &reason),
                      const QString &path)
{
    // The marker goes in where the reason would stand, and the text before it is kept: for
    // cannotCreate and "/r/eq.txt" that is "Non riesco a creare il file del record /r/eq.txt: ".
    // The message must contain its reason and the path must not contain the marker, or the cut
    // falls in the wrong place.
    const QString marked = message(path, u"\x01"_s);
    return marked.first(marked.indexOf(u'\x01'));
}

constexpr qint64 noWaitMs = 0;

// A clock on which a save waits for another copy in no real time. Told of
// the time after each pause, the test lets the other copy end its save then.
class PassingClock final : public LockWait
{
public:
    qint64 nowMs() const override { return now_; }
    void pause(qint64 ms) const override
    {
        now_ += ms;
        longestPause_ = qMax(longestPause_, ms);
        if (timePassed)
            timePassed(now_);
    }
    qint64 longestPause() const { return longestPause_; }

    std::function<void(qint64 nowMs)> timePassed;

private:
    mutable qint64 now_ = 0;
    mutable qint64 longestPause_ = 0;
};

// Pairs a step with words for the name of a data row, so a failing row says where the process
// died.
struct NamedStep
{
    SaveStep step;
    const char *name;
};

// Holds the five values of SaveStep in the enum's order. A step added to the enum needs an entry
// here, or no crash is tried at it.
const NamedStep saveSteps[] = {
    {SaveStep::Locked, "taking the lock"},
    {SaveStep::HolderPrepared, "preparing the name"},
    {SaveStep::ScorePrepared, "preparing the score"},
    {SaveStep::HolderReplaced, "replacing neq.txt"},
    {SaveStep::ScoreReplaced, "replacing eq.txt"},
};

// What stands in place of a record file, or of the lock.
enum class Odd : std::uint8_t {
    Pipe,
    DeviceLink,        // a link to /dev/zero
    Oversized,         // one byte more than a record holds
    Largest,           // as much as a record holds
    Lines,             // a line after the first
    DanglingLink,      // a link to a file outside that does not exist
    OutsideLink,       // a link to a record file outside the folder
    EmptyLock,         // a lock file left empty a minute ago
    DeadCopysLock,     // the lock file of a copy that died holding it
    SparseLock,        // a lock file of 16 GiB, all holes
    OthersLock,        // another user's lock file, which others may read
    OthersClosedLock,  // another user's lock file, closed to others
    Folder,            // a folder
    PipeBeside,        // a pipe beside the lock, as Qt's lock files name theirs
    DeviceLinkBeside,  // a link to /dev/zero there
    FolderBeside,      // a folder there
    HeldLock,          // the lock of a copy still running
    StaleLockReadOnly, // a dead copy's lock in a folder nobody may write
};

} // namespace

// Lets Odd be the type of a data column. The macro must stand at global scope, which is why the
// unnamed namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(Odd)

namespace {

// False where there are no such pipes. The two tests that call it skip themselves on those systems
// before they get here.
bool makePipe(const QString &path)
{
#ifdef Q_OS_UNIX
    // The path is turned into the bytes the file system uses, since mkfifo() knows nothing of
    // QString.
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace

class TestRecordStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readsTheNumberAtTheStart_data();
    void readsTheNumberAtTheStart();
    void firstRunCreatesBothFilesEmpty();
    void showsWhatTheFilesHoldAsPlainText_data();
    void showsWhatTheFilesHoldAsPlainText();
    void replacesOnlyAStrictlyHigherScore_data();
    void replacesOnlyAStrictlyHigherScore();
    void keepsAHigherRecordSavedByAnotherCopy();
    void reportsFilesThatCannotBeOpened_data();
    void reportsFilesThatCannotBeOpened();
    void aFailedWriteLeavesTheOldRecord_data();
    void aFailedWriteLeavesTheOldRecord();
    void aCrashLeavesOneRecordWhole_data();
    void aCrashLeavesOneRecordWhole();
    void everyFileCallCutShortLeavesOneRecord_data();
    void everyFileCallCutShortLeavesOneRecord();
    void readOnlyMedia_data();
    void readOnlyMedia();
    void neverSavedUnlessOnDisk_data();
    void neverSavedUnlessOnDisk();
    void readsOnlySmallRegularFiles_data();
    void readsOnlySmallRegularFiles();
    void locksNeverFreeze_data();
    void locksNeverFreeze();
    void aSaveWaitsForAnotherCopysSave_data();
    void aSaveWaitsForAnotherCopysSave();
    void removesOnlyLeftoverTemporaries_data();
    void removesOnlyLeftoverTemporaries();
    void namesAMissingPermissionOnce();
    void aClosedFolderIsReportedUnreadable();
    void aSaveKeepsTheFilesPermissions();
    void saysWhyALongPathFails_data();
    void saysWhyALongPathFails();
    void wordsEveryMessage_data();
    void wordsEveryMessage();

private:
    // Replaced by init(); giving up the old object also removes its folder.
    std::unique_ptr<QTemporaryDir> dir;
    // Ends in a separator because file names are appended to it directly, here and in the messages
    // expected from the store.
    QString dataDir() const { return dir->path() + u'/'; }
    // Writes past the store, without lock or side files: this is how the tests set a starting
    // state and play another copy's finished save.
    void writeRecord(const QByteArray &score, const QByteArray &holder) const
    {
        writeBytes(dataDir() + u"eq.txt"_s, score);
        writeBytes(dataDir() + u"neq.txt"_s, holder);
    }
};

// Qt Test calls this before each test function and again before each data row, so no row sees
// files that an earlier one left.
void TestRecordStore::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestRecordStore::readsTheNumberAtTheStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << u""_s << 0.0;
    QTest::newRow("score and line end") << u"12\r\n"_s << 12.0;
    // Skipped blanks do not end the number, so the digits on either side join: 1 and 2 give 12.
    QTest::newRow("blanks inside") << u" 1 2"_s << 12.0;
    QTest::newRow("tabs and line feeds inside") << u"\t1\n2\t3\n"_s << 123.0;
    QTest::newRow("letters after") << u"7abc"_s << 7.0;
    QTest::newRow("no number") << u"abc"_s << 0.0;
    QTest::newRow("decimal point") << u"3.5"_s << 3.5;
    QTest::newRow("comma stops") << u"3,5"_s << 3.0;
    // Unlike the line feed, a carriage return is not skipped. It is what ends the number in a
    // saved line such as "12\r\n".
    QTest::newRow("carriage return stops") << u"1\r2"_s << 1.0;
    QTest::newRow("sign") << u"-4"_s << -4.0;
    QTest::newRow("exponent") << u"2e3"_s << 2000.0;
    // An exponent letter without digits is not part of the number, and the 5 before it still
    // counts.
    QTest::newRow("bare exponent letter") << u"5e"_s << 5.0;
    // The _s literal knows its length, so the zero character does not end it. The last character
    // is a "1", but the text does not start with a number, so the value is 0.
    QTest::newRow("binary bytes") << u"\x00\xff\x31"_s << 0.0;
    // Too large for a double becomes infinity rather than 0, and no int score is above that.
    QTest::newRow("huge") << u"1e999"_s << qInf();
}

void TestRecordStore::readsTheNumberAtTheStart()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE allows doubles a small relative difference and takes equal infinities as equal, so
    // the last row needs no check of its own.
    QCOMPARE(recordValue(text), value);
}

void TestRecordStore::firstRunCreatesBothFilesEmpty()
{
    const RecordResult opened = RecordStore(dataDir()).open();
    QCOMPARE(opened.errors, QStringList());
    QCOMPARE(opened.record.score, QString());
    QCOMPARE(opened.record.holder, QString());
    QCOMPARE(recordFiles(dataDir()), (QMap<QString, QByteArray>{{u"eq.txt"_s, QByteArray()},
                                                                {u"neq.txt"_s, QByteArray()}}));
}

void TestRecordStore::showsWhatTheFilesHoldAsPlainText_data()
{
    QTest::addColumn<QByteArray>("score");
    QTest::addColumn<QByteArray>("holder");
    // The line end is part of what is shown; whoever displays the text has to expect it.
    QTest::newRow("a saved record, line end included")
        << QByteArray("12\r\n") << QByteArray("Ugo\r\n");
    // A missing line end is not added, neither in the result nor in the file.
    QTest::newRow("no line end") << QByteArray("7") << QByteArray("Eva");
    QTest::newRow("markup stays text") << QByteArray("3\r\n") << QByteArray("<b>Ugo</b>\r\n");
}

void TestRecordStore::showsWhatTheFilesHoldAsPlainText()
{
    QFETCH(QByteArray, score);
    QFETCH(QByteArray, holder);
    writeRecord(score, holder);
    const RecordResult opened = RecordStore(dataDir()).open();
    QCOMPARE(opened.errors, QStringList());
    QCOMPARE(opened.record.score, QString::fromLocal8Bit(score));
    QCOMPARE(opened.record.holder, QString::fromLocal8Bit(holder));
    // Opening leaves the files as they were, and nothing beside them.
    QCOMPARE(recordFiles(dataDir()),
             (QMap<QString, QByteArray>{{u"eq.txt"_s, score}, {u"neq.txt"_s, holder}}));
}

void TestRecordStore::replacesOnlyAStrictlyHigherScore_data()
{
    QTest::addColumn<QByteArray>("oldScore");
    QTest::addColumn<QByteArray>("oldHolder");
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QByteArray>("scoreBytes");
    QTest::addColumn<QByteArray>("holderBytes");

    const QByteArray ugo("Ugo\r\n");
    QTest::newRow("first record") << QByteArray() << QByteArray() << 12 << u"Ugo"_s << true
                                  << QByteArray("12\r\n") << ugo;
    QTest::newRow("equal score") << QByteArray("12\r\n") << ugo << 12 << u"Eva"_s << false
                                 << QByteArray("12\r\n") << ugo;
    QTest::newRow("one higher") << QByteArray("12\r\n") << ugo << 13 << u"Eva"_s << true
                                << QByteArray("13\r\n") << QByteArray("Eva\r\n");
    QTest::newRow("many digits") << QByteArray("999\r\n") << ugo << 1000 << u"Eva"_s << true
                                 << QByteArray("1000\r\n") << QByteArray("Eva\r\n");
    QTest::newRow("empty name is an empty line")
        << QByteArray() << QByteArray() << 1 << u""_s << true << QByteArray("1\r\n")
        << QByteArray("\r\n");
    QTest::newRow("line breaks in the name become blanks")
        << QByteArray() << QByteArray() << 2 << u"Ugo\r\nEva\nLia\rBo"_s << true
        << QByteArray("2\r\n") << QByteArray("Ugo Eva Lia Bo\r\n");
    // The line, its line end included, fits the bound a record is read to.
    QTest::newRow("a long name is cut to the record's bound")
        << QByteArray() << QByteArray() << 1 << QString(2000, u'a') << true << QByteArray("1\r\n")
        << QByteArray(maxRecordBytes - 2, 'a') + "\r\n";
    // In UTF-8 two bytes a character, in the ANSI code page one.
    const qsizetype perCharacter = QString(u'\u00e8').toLocal8Bit().size();
    QTest::newRow("a long name is cut between characters")
        << QByteArray() << QByteArray() << 1 << QString(2000, u'\u00e8') << true
        << QByteArray("1\r\n")
        << QString((maxRecordBytes - 2) / perCharacter, u'\u00e8').toLocal8Bit() + "\r\n";
    // Cut between characters as the eye sees them, where the code page holds
    // them (UTF-8): no joiner left bare, no half flag, no accent lost.
    if (perCharacter == 2) {
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s; // 18 bytes
        const QString flag = u"\U0001F1EE\U0001F1F9"_s;                         // 8 bytes
        const QString accented = u"e\u0301"_s;                                  // 3 bytes
        QTest::newRow("a family of emoji at the cut goes whole")
            << QByteArray() << QByteArray() << 1 << QString(1010, u'a') + family << true
            << QByteArray("1\r\n") << QByteArray(1010, 'a') + "\r\n";
        QTest::newRow("a flag at the cut goes whole")
            << QByteArray() << QByteArray() << 1 << QString(1016, u'a') + flag << true
            << QByteArray("1\r\n") << QByteArray(1016, 'a') + "\r\n";
        QTest::newRow("an accent at the cut goes with its letter")
            << QByteArray() << QByteArray() << 1 << QString(1020, u'a') + accented << true
            << QByteArray("1\r\n") << QByteArray(1020, 'a') + "\r\n";
        QTest::newRow("a family that fits stays")
            << QByteArray() << QByteArray() << 1 << QString(1004, u'a') + family << true
            << QByteArray("1\r\n") << (QString(1004, u'a') + family).toUtf8() + "\r\n";
    }
    QTest::newRow("garbage record counts as none")
        << QByteArray("\x01\xfe") << QByteArray("?") << 1 << u"Ugo"_s << true << QByteArray("1\r\n")
        << ugo;
    QTest::newRow("one right answer beats a negative record")
        << QByteArray("-5\r\n") << QByteArray("Lia\r\n") << 1 << u"Ugo"_s << true
        << QByteArray("1\r\n") << ugo;
    // No right answer is never a record, whatever the files hold.
    QTest::newRow("no right answer, empty record")
        << QByteArray() << QByteArray() << 0 << u"Eva"_s << false << QByteArray() << QByteArray();
    QTest::newRow("no right answer, negative record")
        << QByteArray("-5\r\n") << ugo << 0 << u"Eva"_s << false << QByteArray("-5\r\n") << ugo;
    QTest::newRow("no right answer, negative fraction")
        << QByteArray("-0.5") << ugo << 0 << u"Eva"_s << false << QByteArray("-0.5") << ugo;
    QTest::newRow("no right answer, garbage record")
        << QByteArray("\x01\xfe") << QByteArray("?") << 0 << u"Eva"_s << false
        << QByteArray("\x01\xfe") << QByteArray("?");
}

void TestRecordStore::replacesOnlyAStrictlyHigherScore()
{
    QFETCH(QByteArray, oldScore);
    QFETCH(QByteArray, oldHolder);
    QFETCH(int, score);
    QFETCH(QString, name);
    QFETCH(bool, saved);
    QFETCH(QByteArray, scoreBytes);
    QFETCH(QByteArray, holderBytes);

    writeRecord(oldScore, oldHolder);
    RecordStore store(dataDir());
    const RecordResult opened = store.open();

    const RecordResult update = store.updateRecord(opened.record.score, score, name);

    QCOMPARE(update.saved, saved);
    QCOMPARE(update.errors, QStringList());
    QCOMPARE(recordFiles(dataDir()),
             (QMap<QString, QByteArray>{{u"eq.txt"_s, scoreBytes}, {u"neq.txt"_s, holderBytes}}));
    if (saved) {
        QCOMPARE(update.record.score, QString::fromLocal8Bit(scoreBytes));
        QCOMPARE(update.record.holder, QString::fromLocal8Bit(holderBytes));
    }
}

void TestRecordStore::keepsAHigherRecordSavedByAnotherCopy()
{
    RecordStore store(dataDir());
    // The shown score is an empty text, which counts as 0. The store is not opened again below, so
    // the 20 can be noticed only by reading the file during the update.
    const RecordResult opened = store.open(); // empty at startup
    writeRecord("20\r\n", "Lia\r\n");         // another copy of the game saves meanwhile

    // 12 beats the empty record shown at startup but not the 20 now on disk, and both have to be
    // beaten.
    QVERIFY(!store.updateRecord(opened.record.score, 12, u"Ugo"_s).saved);
    QCOMPARE(readFile(dataDir() + u"eq.txt"_s), QByteArray("20\r\n"));
    // 21 beats both, so the old shown score does not keep a real record from being saved.
    QVERIFY(store.updateRecord(opened.record.score, 21, u"Ugo"_s).saved);
    QCOMPARE(readFile(dataDir() + u"eq.txt"_s), QByteArray("21\r\n"));
}

void TestRecordStore::reportsFilesThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("directory"); // made in place of this file, when given
    QTest::addColumn<bool>("belowAFile");   // the record directory lies below a regular file
    // How the messages begin, "<dir>" standing for the store's directory.
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QString>("score"); // shown, eq.txt holding "7" and neq.txt "Lia"
    QTest::addColumn<QString>("holder");

    const QString folder = RecordMessages::isDirectory();
    // One file that cannot be read does not spoil the other: the score shows empty, the name is
    // still there.
    QTest::newRow("a directory in place of eq.txt")
        << u"eq.txt"_s << false << QStringList{RecordMessages::cannotRead(u"<dir>eq.txt"_s, folder)}
        << QString() << u"Lia\r\n"_s;
    QTest::newRow("a directory in place of neq.txt")
        << u"neq.txt"_s << false
        << QStringList{RecordMessages::cannotRead(u"<dir>neq.txt"_s, folder)} << u"7\r\n"_s
        << QString();
    // No complete pair: the side file is to go, and the record stands.
    QTest::newRow("a directory in place of the score's side file")
        << u"eq.txt.nuovo"_s << false
        << QStringList{RecordMessages::cannotRemove(u"<dir>eq.txt.nuovo"_s, folder)} << u"7\r\n"_s
        << u"Lia\r\n"_s;
    // The store cannot make its folder below a regular file, so both files are reported. The
    // reason comes from the system, so the expected text stops just before it.
    QTest::newRow("record directory under a regular file")
        << QString() << true
        << QStringList{upToTheReason(&RecordMessages::cannotCreate, u"<dir>eq.txt"_s),
                       upToTheReason(&RecordMessages::cannotCreate, u"<dir>neq.txt"_s)}
        << QString() << QString();
}

void TestRecordStore::reportsFilesThatCannotBeOpened()
{
    QFETCH(QString, directory);
    QFETCH(bool, belowAFile);
    QFETCH(QStringList, starts);
    QFETCH(QString, score);
    QFETCH(QString, holder);
    writeRecord("7\r\n", "Lia\r\n");
    if (!directory.isEmpty()) {
        // mkdir() fails while a file has the name, so the record file goes first. For the side
        // file there is nothing to remove, which is why the result is not checked.
        QFile::remove(dataDir() + directory);
        QVERIFY(QDir(dataDir()).mkdir(directory));
    }
    if (belowAFile)
        writeBytes(dataDir() + u"plain"_s, "x");
    // "plain" is a file, so nothing can be created below it, whatever rights the user running the
    // test has.
    const QString storeDir = belowAFile ? dataDir() + u"plain/metrolle/"_s : dataDir();

    const RecordResult opened = RecordStore(storeDir).open();

    // Must come before the loop, which uses the same index in both lists. When the sizes differ,
    // QCOMPARE returns from the test here.
    QCOMPARE(opened.errors.size(), starts.size());
    // A text is copied before "<dir>" is replaced, as replace() changes the string it is called
    // on. Comparing beginnings lets one loop serve whole messages and those cut before their
    // reason.
    for (qsizetype i = 0; i < opened.errors.size(); ++i)
        QVERIFY2(
            opened.errors.at(i).startsWith(QString(starts.at(i)).replace(u"<dir>"_s, storeDir)),
            qPrintable(opened.errors.at(i)));
    QCOMPARE(opened.record.score, score);
    QCOMPARE(opened.record.holder, holder);
}

void TestRecordStore::aFailedWriteLeavesTheOldRecord_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QByteArray>("otherBytes"); // the old record's, again
    // In the order of SaveStep the name is replaced before the score. A failure at eq.txt must
    // therefore not leave the new name beside the old 5.
    QTest::newRow("eq.txt turned into a directory")
        << u"eq.txt"_s << u"neq.txt"_s << QByteArray("Ugo\r\n");
    QTest::newRow("neq.txt turned into a directory")
        << u"neq.txt"_s << u"eq.txt"_s << QByteArray("5\r\n");
}

void TestRecordStore::aFailedWriteLeavesTheOldRecord()
{
    QFETCH(QString, blocked);
    QFETCH(QString, other);
    QFETCH(QByteArray, otherBytes);
    writeRecord("5\r\n", "Ugo\r\n");
    RecordStore store(dataDir());
    const RecordResult opened = store.open();
    QVERIFY(QFile::remove(dataDir() + blocked));
    QVERIFY(QDir(dataDir()).mkdir(blocked));

    const RecordResult update = store.updateRecord(opened.record.score, 9, u"Eva"_s);

    QVERIFY(!update.saved);
    QCOMPARE(update.errors, QStringList{RecordMessages::cannotSave(dataDir() + blocked,
                                                                   RecordMessages::isDirectory())});
    // The other file holds the old record again, and no side file is left.
    QCOMPARE(recordFiles(dataDir()), (QMap<QString, QByteArray>{{other, otherBytes}}));
}

void TestRecordStore::aCrashLeavesOneRecordWhole_data()
{
    QTest::addColumn<int>("saveDiesAt");
    QTest::addColumn<int>("openDiesAt"); // -1: the next start runs to the end
    QTest::addColumn<bool>("newRecord");

    // Relies on the enum's order: dying at Locked or HolderPrepared must give the old record,
    // dying at ScorePrepared or later the new one. The value -1 lets the next start run to its
    // end.
    for (const NamedStep &step : saveSteps)
        QTest::addRow("crash after %s", step.name)
            << static_cast<int>(step.step) << -1 << (step.step >= SaveStep::ScorePrepared);
    QTest::newRow("crash before the pair is complete, again after taking the lock")
        << static_cast<int>(SaveStep::HolderPrepared) << static_cast<int>(SaveStep::Locked)
        << false;
    // The start that finishes a save may crash too.
    for (const NamedStep &step : saveSteps) {
        // A start that finishes a save finds both side files ready and prepares none, so a child
        // told to die at those two steps would run through and fail diedAt(). Locked,
        // HolderReplaced and ScoreReplaced remain, which gives three rows.
        if (step.step != SaveStep::HolderPrepared && step.step != SaveStep::ScorePrepared)
            QTest::addRow("crash with the pair complete, again after %s", step.name)
                << static_cast<int>(SaveStep::ScorePrepared) << static_cast<int>(step.step) << true;
    }
}

void TestRecordStore::aCrashLeavesOneRecordWhole()
{
    QFETCH(int, saveDiesAt);
    QFETCH(int, openDiesAt);
    QFETCH(bool, newRecord);
    writeRecord("2\r\n", "Ugo\r\n");

    QVERIFY(diedAt(static_cast<SaveStep>(saveDiesAt), dataDir(), u"save"_s));
    if (openDiesAt >= 0)
        QVERIFY(diedAt(static_cast<SaveStep>(openDiesAt), dataDir(), u"open"_s));
    const RecordResult opened = RecordStore(dataDir()).open();

    QCOMPARE(opened.errors, QStringList());
    const QByteArray score = newRecord ? "3\r\n" : "2\r\n";
    const QByteArray holder = newRecord ? "Mario\r\n" : "Ugo\r\n";
    QCOMPARE(opened.record.score, QString::fromLocal8Bit(score));
    QCOMPARE(opened.record.holder, QString::fromLocal8Bit(holder));
    // The left-over lock and side files are gone once the next start is over.
    QCOMPARE(recordFiles(dataDir()),
             (QMap<QString, QByteArray>{{u"eq.txt"_s, score}, {u"neq.txt"_s, holder}}));
}

namespace {

// The record before a save of 3 by Mario, and after it.
const RecordTexts oldRecord{u"2\r\n"_s, u"Ugo\r\n"_s};
const RecordTexts newRecord{u"3\r\n"_s, u"Mario\r\n"_s};
const RecordTexts records[] = {oldRecord, newRecord};

bool operator==(const RecordTexts &a, const RecordTexts &b)
{
    return a.score == b.score && a.holder == b.holder;
}

QString shown(const RecordTexts &record)
{
    return QString(record.score + u" / "_s + record.holder).remove(u"\r\n"_s);
}

// What a folder holds when the part played begins: the record, or what a save
// cut short at one of its points leaves.
enum class Before : std::uint8_t {
    Record,       // eq.txt 2, neq.txt Ugo
    CompletePair, // and both side files, the new pair complete
    NameInPlace,  // neq.txt already Mario, the score's side file 3 beside it
    Withdrawn,    // neq.txt Mario, the score's side file gone, the old name beside it
};

enum class Part : std::uint8_t { Save, Start };

enum class Fault : std::uint8_t {
    Fails,             // the call fails, nothing done
    EndsBefore,        // the process ends just before it
    EndsAfter,         // or just after it
    FailsThenEndsLater // it fails, and the process ends before each later call in turn
};

void lay(const QString &directory, Before before)
{
    const QMap<QByteArray, QByteArray> files =
        before == Before::Record
            ? QMap<QByteArray, QByteArray>{{"eq.txt", "2\r\n"}, {"neq.txt", "Ugo\r\n"}}
        : before == Before::CompletePair
            ? QMap<QByteArray, QByteArray>{{"eq.txt", "2\r\n"},
                                           {"neq.txt", "Ugo\r\n"},
                                           {"eq.txt.nuovo", "3\r\n"},
                                           {"neq.txt.nuovo", "Mario\r\n"}}
        : before == Before::NameInPlace
            ? QMap<QByteArray, QByteArray>{{"eq.txt", "2\r\n"},
                                           {"neq.txt", "Mario\r\n"},
                                           {"eq.txt.nuovo", "3\r\n"}}
            : QMap<QByteArray, QByteArray>{
                  {"eq.txt", "2\r\n"}, {"neq.txt", "Mario\r\n"}, {"neq.txt.vecchio", "Ugo\r\n"}};
    for (auto file = files.begin(); file != files.end(); ++file)
        QVERIFY(testing::writeFile(directory + QString::fromLatin1(file.key()), file.value()));
}

struct Played
{
    std::optional<RecordResult> result; // none when the process ended
    QStringList trace;
};

// Plays the part in a folder laid as given, through numbered file calls.
Played play(const QString &directory, Before before, Part part, testing::CallFaults faults)
{
    lay(directory, before);
    if (part == Part::Save)
        RecordStore(directory).open();
    testing::NumberedFiles files(faults);
    RecordStore store(directory, nullptr, &files);
    Played played;
    try {
        played.result =
            part == Part::Save ? store.updateRecord(oldRecord.score, 3, u"Mario"_s) : store.open();
    } catch (const testing::NumberedFiles::CutShort &) {
        files.releaseHeld();
    }
    played.trace = files.trace();
    return played;
}

} // namespace

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Part)
Q_DECLARE_METATYPE(Fault)

void TestRecordStore::everyFileCallCutShortLeavesOneRecord_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<Part>("part");
    QTest::addColumn<int>("call");
    QTest::addColumn<Fault>("fault");
    // A failure of this call never lets a save say it saved.
    QTest::addColumn<bool>("neverConfirms");
    // The call comes once the new pair is in place: a failure there leaves it.
    QTest::addColumn<bool>("pairInPlace");

    const struct
    {
        Before before;
        Part part;
        const char *name;
    } parts[] = {
        {Before::Record, Part::Save, "save"},
        {Before::Record, Part::Start, "start"},
        {Before::CompletePair, Part::Start, "start finishing a complete pair"},
        {Before::NameInPlace, Part::Start, "start finishing a pair whose name is in place"},
        {Before::Withdrawn, Part::Start, "start putting a withdrawn pair's old name back"},
    };
    const struct
    {
        Fault fault;
        const char *name;
    } faults[] = {
        {Fault::Fails, "fails"},
        {Fault::EndsBefore, "the process ends before it"},
        {Fault::EndsAfter, "the process ends after it"},
        {Fault::FailsThenEndsLater, "fails, then the process ends at a later call"},
    };
    static const QStringList durable{u"lock"_s, u"createNew"_s, u"setMode"_s, u"write"_s,
                                     u"sync"_s, u"close"_s,     u"rename"_s,  u"syncDirectory"_s};
    for (const auto &part : parts) {
        const QTemporaryDir directory;
        const QStringList trace = play(directory.path() + u'/', part.before, part.part, {}).trace;
        const qsizetype inPlace = trace.indexOf(u"rename eq.txt.nuovo eq.txt"_s);
        for (qsizetype i = 0; i < trace.size(); ++i) {
            const QString kind = trace.at(i).section(u' ', 0, 0);
            // Closing a file that was only read, or the lock, loses nothing.
            const bool readOnly = kind == u"close" && !trace.at(i).endsWith(u".XXXXXX");
            for (const auto &fault : faults)
                QTest::addRow("%s, call %d (%s) %s", part.name, int(i + 1), qPrintable(trace.at(i)),
                              fault.name)
                    << part.before << part.part << int(i + 1) << fault.fault
                    << (durable.contains(kind) && !readOnly) << (inPlace >= 0 && i > inPlace);
        }
    }
}

void TestRecordStore::everyFileCallCutShortLeavesOneRecord()
{
    QFETCH(Before, before);
    QFETCH(Part, part);
    QFETCH(int, call);
    QFETCH(Fault, fault);
    QFETCH(bool, neverConfirms);
    QFETCH(bool, pairInPlace);

    QList<testing::CallFaults> runs;
    if (fault == Fault::Fails)
        runs.append({call, 0, 0});
    else if (fault == Fault::EndsBefore)
        runs.append({0, call, 0});
    else if (fault == Fault::EndsAfter)
        runs.append({0, 0, call});
    else {
        const QTemporaryDir directory;
        const qsizetype calls =
            play(directory.path() + u'/', before, part, {call, 0, 0}).trace.size();
        for (int later = call + 1; later <= calls; ++later)
            runs.append({call, later, 0});
    }
    for (const testing::CallFaults &faults : std::as_const(runs)) {
        const QTemporaryDir directory;
        const QString folder = directory.path() + u'/';
        const Played played = play(folder, before, part, faults);
        const QString run =
            u"failing %1, ending before %2"_s.arg(faults.failing).arg(faults.endBefore);
        if (played.result && part == Part::Start) {
            // Shown at once: one whole record, or of one record what could
            // be read and why the rest could not.
            const RecordTexts &record = played.result->record;
            const bool partOfOne = std::any_of(
                std::begin(records), std::end(records), [&record](const RecordTexts &one) {
                    return (record.score == one.score || record.score.isEmpty()) &&
                           (record.holder == one.holder || record.holder.isEmpty());
                });
            const bool whole = record == oldRecord || record == newRecord;
            QVERIFY2(partOfOne && (whole || !played.result->errors.isEmpty()),
                     qPrintable(run + u": "_s + shown(record)));
        }

        // The next start, its calls all kept, shows the old record or the new
        // one and leaves it alone in the folder.
        const RecordResult next = RecordStore(folder).open();
        QVERIFY2(next.errors.isEmpty(), qPrintable(run + u": "_s + next.errors.join(u' ')));
        QVERIFY2(next.record == oldRecord || next.record == newRecord,
                 qPrintable(run + u": "_s + shown(next.record)));
        QCOMPARE(recordFiles(folder),
                 (QMap<QString, QByteArray>{{u"eq.txt"_s, next.record.score.toLocal8Bit()},
                                            {u"neq.txt"_s, next.record.holder.toLocal8Bit()}}));
        if (!played.result || part != Part::Save)
            continue;
        // A save that says it saved did; one that failed left the old record,
        // unless the new one was already in place.
        const bool saved = played.result->saved;
        QCOMPARE(saved, played.result->errors.isEmpty());
        if (fault == Fault::Fails) {
            if (neverConfirms)
                QVERIFY2(!saved, qPrintable(run));
            QCOMPARE(shown(next.record), shown(saved || pairInPlace ? newRecord : oldRecord));
        }
    }
}

void TestRecordStore::readOnlyMedia_data()
{
    QTest::addColumn<bool>("files");    // eq.txt "2", neq.txt "Ugo"
    QTest::addColumn<bool>("cutShort"); // a save died once the new pair was complete
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("shownScore");
    QTest::addColumn<QString>("shownHolder");
    // How open()'s messages begin and updateRecord()'s read, "<dir>" the directory.
    QTest::addColumn<QStringList>("openStarts");
    QTest::addColumn<QStringList>("updateErrors");

    // Only a missing file is created, and a failure to create it reported.
    const QStringList uncreated{upToTheReason(&RecordMessages::cannotCreate, u"<dir>eq.txt"_s),
                                upToTheReason(&RecordMessages::cannotCreate, u"<dir>neq.txt"_s)};
    // The folder is named and not a file, because the save already fails at taking the lock.
    const QStringList busy{
        RecordMessages::cannotSaveIn(u"<dir>"_s, RecordMessages::noPermission())};
    // 1 does not beat 2, so nothing has to be written and there is nothing to complain about.
    QTest::newRow("files there, not beaten")
        << true << false << 1 << u"2\r\n"_s << u"Ugo\r\n"_s << QStringList() << QStringList();
    QTest::newRow("files there, beaten")
        << true << false << 3 << u"2\r\n"_s << u"Ugo\r\n"_s << QStringList() << busy;
    // A score of 0 is refused before any writing is tried, so the update adds no error to those of
    // the opening.
    QTest::newRow("no files, no right answer")
        << false << false << 0 << QString() << QString() << uncreated << QStringList();
    QTest::newRow("no files, beaten")
        << false << false << 1 << QString() << QString() << uncreated << busy;
    // The finished pair waits in side files that cannot be moved here, so it has to be read from
    // them. The score 3 equals the waiting 3; measured against the 2 in eq.txt it would be a
    // record and end in an error.
    QTest::newRow("a save cut short shows the new pair, not beaten")
        << true << true << 3 << u"3\r\n"_s << u"Mario\r\n"_s << QStringList() << QStringList();
}

void TestRecordStore::readOnlyMedia()
{
    QFETCH(bool, files);
    QFETCH(bool, cutShort);
    QFETCH(int, score);
    QFETCH(QString, shownScore);
    QFETCH(QString, shownHolder);
    QFETCH(QStringList, openStarts);
    QFETCH(QStringList, updateErrors);
    if (files)
        writeRecord("2\r\n", "Ugo\r\n");
    if (cutShort)
        QVERIFY(diedAt(SaveStep::ScorePrepared, dataDir(), u"save"_s));
    const QMap<QString, QByteArray> before = recordFiles(dataDir());
    const testing::ReadOnlyDirectory readOnly(dir->path());
    if (!readOnly.holds())
        QSKIP("This system lets the test write in a read-only directory; the end-to-end "
              "suite plays on a read-only mount.");

    RecordStore store(dataDir());
    const RecordResult opened = store.open();
    const RecordResult update = store.updateRecord(opened.record.score, score, u"Eva"_s);

    QCOMPARE(opened.record.score, shownScore);
    QCOMPARE(opened.record.holder, shownHolder);
    QCOMPARE(opened.errors.size(), openStarts.size());
    for (qsizetype i = 0; i < opened.errors.size(); ++i)
        QVERIFY2(opened.errors.at(i).startsWith(
                     QString(openStarts.at(i)).replace(u"<dir>"_s, dataDir())),
                 qPrintable(opened.errors.at(i)));
    QVERIFY(!update.saved);
    QCOMPARE(update.errors, updateErrors.replaceInStrings(u"<dir>"_s, dataDir()));
    QCOMPARE(recordFiles(dataDir()), before);
}

void TestRecordStore::neverSavedUnlessOnDisk_data()
{
    QTest::addColumn<int>("freePages"); // left once the record "5" / "Vecchio" is there
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("error"); // "<dir>" the directory; empty when none
    // The name's side file and the score's take a page each; the lock, empty,
    // none. With no page free not even a probe can be written.
    const QString full = RecordMessages::diskFull();
    QTest::newRow("no page free") << 0 << false << RecordMessages::cannotSaveIn(u"<dir>"_s, full);
    QTest::newRow("room for the name only")
        << 1 << false << RecordMessages::cannotSave(u"<dir>eq.txt"_s, full);
    QTest::newRow("room for the whole pair") << 2 << true << QString();
    QTest::newRow("room to spare") << 3 << true << QString();
}

void TestRecordStore::neverSavedUnlessOnDisk()
{
    QFETCH(int, freePages);
    QFETCH(bool, saved);
    QFETCH(QString, error);
    const testing::SmallFileSystem disk(dir->path(), "64k");
    if (!disk.mounted())
        QSKIP("Mounting a small tmpfs needs root; the end-to-end suite fills one too.");
    writeRecord("5\r\n", "Vecchio\r\n");
    RecordStore store(dataDir());
    const RecordResult opened = store.open();
    const QString filler = dataDir() + u"filler"_s;
    QVERIFY(disk.leaveFree(filler, freePages));

    const RecordResult update = store.updateRecord(opened.record.score, 9, u"Nuovo"_s);

    QCOMPARE(update.saved, saved);
    QCOMPARE(update.errors,
             error.isEmpty() ? QStringList() : QStringList{error.replace(u"<dir>"_s, dataDir())});
    const QMap<QString, QByteArray> record =
        saved ? QMap<QString, QByteArray>{{u"eq.txt"_s, "9\r\n"}, {u"neq.txt"_s, "Nuovo\r\n"}}
              : QMap<QString, QByteArray>{{u"eq.txt"_s, "5\r\n"}, {u"neq.txt"_s, "Vecchio\r\n"}};
    QMap<QString, QByteArray> files = recordFiles(dataDir());
    files.remove(u"filler"_s);
    QCOMPARE(files, record);
    // With room again the next game shows the same record.
    QVERIFY(QFile::remove(filler));
    const RecordResult next = store.open();
    QCOMPARE(next.errors, QStringList());
    QCOMPARE(next.record.score, QString::fromLocal8Bit(record.value(u"eq.txt"_s)));
    QCOMPARE(recordFiles(dataDir()), record);
}

void TestRecordStore::readsOnlySmallRegularFiles_data()
{
    QTest::addColumn<QString>("file"); // what stands there instead: eq.txt "7", neq.txt "Lia"
    QTest::addColumn<Odd>("odd");
    QTest::addColumn<QString>("shown");  // what the file shows
    QTest::addColumn<QString>("reason"); // why it cannot be read; empty when it can

    const QString special = RecordMessages::notRegularFile();
    // One digit, 1021 letters and two bytes of line end make 1024, the most that is still read.
    const QString largest = u"8"_s + QString(maxRecordBytes - 3, u'x') + u"\r\n"_s;
    QTest::newRow("a pipe for eq.txt") << u"eq.txt"_s << Odd::Pipe << QString() << special;
    QTest::newRow("a pipe for neq.txt") << u"neq.txt"_s << Odd::Pipe << QString() << special;
    QTest::newRow("a link to a device") << u"eq.txt"_s << Odd::DeviceLink << QString() << special;
    QTest::newRow("larger than a record")
        << u"eq.txt"_s << Odd::Oversized << QString() << RecordMessages::tooLarge(maxRecordBytes);
    QTest::newRow("as large as a record") << u"eq.txt"_s << Odd::Largest << largest << QString();
    // The second line holds a higher number, 9, but neither shows nor counts.
    QTest::newRow("the first line only") << u"eq.txt"_s << Odd::Lines << u"8\r\n"_s << QString();
    QTest::newRow("a link to nothing outside")
        << u"eq.txt"_s << Odd::DanglingLink << QString() << RecordMessages::brokenLink();
    QTest::newRow("a link to nothing outside for neq.txt")
        << u"neq.txt"_s << Odd::DanglingLink << QString() << RecordMessages::brokenLink();
    // Links are followed for reading, so the 8 outside the folder is the record. The update
    // further down then replaces the link and leaves that file alone.
    QTest::newRow("a link to a record outside")
        << u"eq.txt"_s << Odd::OutsideLink << u"8\r\n"_s << QString();
    // The outside file is the same in both rows, so the "name" shown here is the text 8.
    QTest::newRow("a link to a name outside")
        << u"neq.txt"_s << Odd::OutsideLink << u"8\r\n"_s << QString();
}

void TestRecordStore::readsOnlySmallRegularFiles()
{
#ifndef Q_OS_UNIX
    QSKIP("Pipes, devices and links to them are Unix files.");
#endif
    QFETCH(QString, file);
    QFETCH(Odd, odd);
    QFETCH(QString, shown);
    QFETCH(QString, reason);
    writeRecord("7\r\n", "Lia\r\n");
    const QTemporaryDir outside;
    const QString target = dataDir() + file;
    const QString outsideFile = outside.filePath(u"record.txt"_s);
    QVERIFY(QFile::remove(target));
    switch (odd) {
    case Odd::Pipe:
        QVERIFY(makePipe(target));
        break;
    case Odd::DeviceLink:
        QVERIFY(QFile::link(u"/dev/zero"_s, target));
        break;
    case Odd::Oversized:
        writeBytes(target, "8" + QByteArray(maxRecordBytes - 2, 'x') + "\r\n");
        break;
    case Odd::Largest:
        writeBytes(target, "8" + QByteArray(maxRecordBytes - 3, 'x') + "\r\n");
        break;
    case Odd::Lines:
        writeBytes(target, "8\r\n9\r\n");
        break;
    case Odd::OutsideLink:
        writeBytes(outsideFile, "8\r\n");
        [[fallthrough]];
    default:
        QVERIFY(QFile::link(outsideFile, target));
        break;
    }
    const QMap<QString, QByteArray> outsideBefore = filesIn(outside.path());

    RecordStore store(dataDir());
    const RecordResult opened = store.open();

    const bool isScore = file == u"eq.txt";
    QCOMPARE(isScore ? opened.record.score : opened.record.holder, shown);
    QCOMPARE(isScore ? opened.record.holder : opened.record.score,
             isScore ? u"Lia\r\n"_s : u"7\r\n"_s);
    QCOMPARE(opened.errors, reason.isEmpty()
                                ? QStringList()
                                : QStringList{RecordMessages::cannotRead(target, reason)});
    QCOMPARE(filesIn(outside.path()), outsideBefore); // a link to nothing creates nothing
    // A beating game puts a regular file in the folder in the link's place.
    const RecordResult update = store.updateRecord(opened.record.score, 9, u"Eva"_s);
    QCOMPARE(update.errors, QStringList());
    QVERIFY(update.saved);
    QCOMPARE(recordFiles(dataDir()),
             (QMap<QString, QByteArray>{{u"eq.txt"_s, "9\r\n"}, {u"neq.txt"_s, "Eva\r\n"}}));
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(filesIn(outside.path()), outsideBefore);
}

void TestRecordStore::locksNeverFreeze_data()
{
    QTest::addColumn<Odd>("odd"); // in place of record.lock, or beside it
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("error"); // "<dir>" the directory, "<lock>" the lock file
    QTest::addColumn<int>("saveWithinMs");
    QTest::addColumn<qint64>("waitsMs"); // by the store's clock, which passes no real time

    const QString lockFile = u"<lock>"_s;
    QTest::newRow("an empty lock") << Odd::EmptyLock << true << QString() << 1000 << noWaitMs;
    QTest::newRow("a dead copy's lock")
        << Odd::DeadCopysLock << true << QString() << 1000 << noWaitMs;
    QTest::newRow("a sparse lock of 16 GiB without a line end")
        << Odd::SparseLock << true << QString() << 1000 << noWaitMs;
    QTest::newRow("a classmate's lock that all may read")
        << Odd::OthersLock << true << QString() << 1000 << noWaitMs;
    QTest::newRow("a classmate's lock closed to others")
        << Odd::OthersClosedLock << false
        << RecordMessages::cannotLock(lockFile, RecordMessages::noPermission()) << 1000 << noWaitMs;
    QTest::newRow("a pipe") << Odd::Pipe << false
                            << RecordMessages::cannotLock(lockFile,
                                                          RecordMessages::notRegularFile())
                            << 1000 << noWaitMs;
    QTest::newRow("a link to a device")
        << Odd::DeviceLink << false
        << RecordMessages::cannotLock(lockFile, RecordMessages::linkInPlace()) << 1000 << noWaitMs;
    QTest::newRow("a link to nothing")
        << Odd::DanglingLink << false
        << RecordMessages::cannotLock(lockFile, RecordMessages::linkInPlace()) << 1000 << noWaitMs;
    QTest::newRow("a folder") << Odd::Folder << false
                              << RecordMessages::cannotLock(lockFile, RecordMessages::isDirectory())
                              << 1000 << noWaitMs;
    // What another kind of lock left beside it is none of this game's.
    QTest::newRow("a pipe beside it") << Odd::PipeBeside << true << QString() << 1000 << noWaitMs;
    QTest::newRow("a link to a device beside it")
        << Odd::DeviceLinkBeside << true << QString() << 1000 << noWaitMs;
    QTest::newRow("a folder beside it")
        << Odd::FolderBeside << true << QString() << 1000 << noWaitMs;
    QTest::newRow("a dead copy's lock on read-only media")
        << Odd::StaleLockReadOnly << false
        << RecordMessages::cannotSaveIn(u"<dir>"_s, RecordMessages::noPermission()) << 1000
        << noWaitMs;
    // Waits a few seconds for the other copy's save to end, by the store's clock.
    QTest::newRow("another copy holds it")
        << Odd::HeldLock << false << RecordMessages::directoryBusy(u"<dir>"_s) << 1000
        << RecordStore::saveLockWaitMs;
}

namespace {

// What stands at the path, a link itself: kept to see that nothing was
// deleted or replaced.
QString entryKind(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return u"link to "_s + info.symLinkTarget();
    if (!info.exists())
        return u"nothing"_s;
    return info.isDir() ? u"folder"_s : info.isFile() ? u"file"_s : u"special"_s;
}

} // namespace

void TestRecordStore::locksNeverFreeze()
{
    QFETCH(Odd, odd);
    QFETCH(bool, saved);
    QFETCH(QString, error);
    QFETCH(int, saveWithinMs);
    QFETCH(qint64, waitsMs);
    writeRecord("2\r\n", "Ugo\r\n");
    const QString lockPath = dataDir() + lockName;
    const QString beside = lockPath + u".rmlock"_s;
    const SystemFileOperations system;
    FileHandle otherCopy;
    std::unique_ptr<testing::ReadOnlyDirectory> readOnly;
    bool asClassmate = false;
#ifndef Q_OS_UNIX
    if (odd == Odd::Pipe || odd == Odd::DeviceLink || odd == Odd::DanglingLink ||
        odd == Odd::PipeBeside || odd == Odd::DeviceLinkBeside)
        QSKIP("Pipes, devices and links to them are Unix files.");
#endif
    switch (odd) {
    case Odd::EmptyLock: {
        writeBytes(lockPath, {});
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
        break;
    }
    case Odd::DeadCopysLock:
        QVERIFY(diedAt(SaveStep::Locked, dataDir(), u"save"_s));
        break;
    case Odd::SparseLock: {
#ifndef Q_OS_UNIX
        QSKIP("Only a Unix file system is sure to keep the file's holes as holes.");
#endif
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QVERIFY(lock.resize(qint64(16) << 30));
        break;
    }
    case Odd::OthersLock:
    case Odd::OthersClosedLock:
#ifdef Q_OS_LINUX
        if (::geteuid() != 0)
            QSKIP("Another user's file needs root to make.");
        writeBytes(lockPath, {});
        QVERIFY(::chown(QFile::encodeName(lockPath).constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(QFile::encodeName(lockPath).constData(),
                        odd == Odd::OthersLock ? 0644 : 0600) == 0);
        QVERIFY(::chmod(QFile::encodeName(dir->path()).constData(), 0777) == 0);
        asClassmate = true;
#else
        QSKIP("Another user is made with Linux's file-system user id.");
#endif
        break;
    case Odd::Pipe:
        QVERIFY(makePipe(lockPath));
        break;
    case Odd::DeviceLink:
        QVERIFY(QFile::link(u"/dev/zero"_s, lockPath));
        break;
    case Odd::DanglingLink:
        QVERIFY(QFile::link(dataDir() + u"nowhere/record.lock"_s, lockPath));
        break;
    case Odd::Folder:
        QVERIFY(QDir(dataDir()).mkdir(lockName));
        break;
    case Odd::PipeBeside:
        QVERIFY(makePipe(beside));
        break;
    case Odd::DeviceLinkBeside:
        QVERIFY(QFile::link(u"/dev/zero"_s, beside));
        break;
    case Odd::FolderBeside:
        QVERIFY(QDir(dataDir()).mkdir(QFileInfo(beside).fileName()));
        break;
    case Odd::HeldLock: {
        SystemError unused = 0;
        QCOMPARE(system.lock(lockPath, otherCopy, unused), LockOutcome::Taken);
        break;
    }
    case Odd::StaleLockReadOnly:
        QVERIFY(diedAt(SaveStep::Locked, dataDir(), u"save"_s));
        readOnly = std::make_unique<testing::ReadOnlyDirectory>(dir->path());
        if (!readOnly->holds())
            QSKIP("This system lets the test write in a read-only directory.");
        break;
    default:
        QFAIL("A kind of lock with nothing to make it.");
    }
    const QString lockBefore = entryKind(lockPath);
    const QString besideBefore = entryKind(beside);

#ifdef Q_OS_LINUX
    if (asClassmate)
        ::setfsuid(65533);
#endif
    const PassingClock storesClock;
    RecordStore store(dataDir(), nullptr, nullptr, &storesClock);
    QElapsedTimer clock;
    clock.start();
    const RecordResult opened = store.open();
    const qint64 openMs = clock.elapsed();
    const qint64 openWaitedMs = storesClock.nowMs();
    clock.restart();
    const RecordResult update = store.updateRecord(opened.record.score, 3, u"Eva"_s);
    const qint64 saveMs = clock.elapsed();
    const qint64 saveWaitedMs = storesClock.nowMs() - openWaitedMs;
#ifdef Q_OS_LINUX
    if (asClassmate)
        ::setfsuid(0);
#endif
    if (odd == Odd::HeldLock) {
        SystemError unused = 0;
        QVERIFY(system.close(otherCopy, unused));
    }

    QVERIFY2(openMs < 1000, qPrintable(QString::number(openMs)));
    QCOMPARE(opened.errors, QStringList());
    QCOMPARE(opened.record.score, u"2\r\n"_s);
    QVERIFY2(saveMs < saveWithinMs, qPrintable(QString::number(saveMs)));
    // The start reads the record as it stands, without waiting for another copy.
    QCOMPARE(openWaitedMs, noWaitMs);
    QCOMPARE(saveWaitedMs, waitsMs);
    QCOMPARE(update.saved, saved);
    QCOMPARE(
        update.errors,
        error.isEmpty()
            ? QStringList()
            : QStringList{error.replace(u"<dir>"_s, dataDir()).replace(u"<lock>"_s, lockPath)});
    QCOMPARE(readFile(dataDir() + u"eq.txt"_s), saved ? QByteArray("3\r\n") : QByteArray("2\r\n"));
    // Nothing there is deleted, followed or replaced.
    QCOMPARE(entryKind(lockPath), lockBefore == u"nothing" ? u"file"_s : lockBefore);
    QCOMPARE(entryKind(beside), besideBefore);
}

void TestRecordStore::aSaveWaitsForAnotherCopysSave_data()
{
    QTest::addColumn<qint64>("endsAtMs"); // when the other copy lets go, by the store's clock
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("error"); // "<dir>" the directory
    QTest::addColumn<qint64>("waitedMs");
    const qint64 longest = RecordStore::saveLockWaitMs;
    QTest::newRow("the other copy ends its save after a second")
        << qint64(1000) << true << QString() << qint64(1000);
    QTest::newRow("the other copy ends its save as the wait ends")
        << longest << true << QString() << longest;
    QTest::newRow("the other copy ends its save just too late")
        << longest + 1 << false << RecordMessages::directoryBusy(u"<dir>"_s) << longest;
}

void TestRecordStore::aSaveWaitsForAnotherCopysSave()
{
    QFETCH(qint64, endsAtMs);
    QFETCH(bool, saved);
    QFETCH(QString, error);
    QFETCH(qint64, waitedMs);
    writeRecord("2\r\n", "Ugo\r\n");
    const QString lockPath = dataDir() + lockName;
    const SystemFileOperations system;
    FileHandle otherCopy;
    SystemError unused = 0;
    QCOMPARE(system.lock(lockPath, otherCopy, unused), LockOutcome::Taken);
    bool otherCopyHolds = true;
    PassingClock storesClock;
    storesClock.timePassed = [&](qint64 nowMs) {
        if (otherCopyHolds && nowMs >= endsAtMs)
            otherCopyHolds = !system.close(otherCopy, unused);
    };
    RecordStore store(dataDir(), nullptr, nullptr, &storesClock);

    const RecordResult update = store.updateRecord(u"2\r\n"_s, 3, u"Eva"_s);
    if (otherCopyHolds)
        QVERIFY(system.close(otherCopy, unused));

    QCOMPARE(update.saved, saved);
    QCOMPARE(update.errors,
             error.isEmpty() ? QStringList() : QStringList{error.replace(u"<dir>"_s, dataDir())});
    QCOMPARE(storesClock.nowMs(), waitedMs);
    // It tries again often enough to notice the other copy's end at once.
    QCOMPARE(storesClock.longestPause(), FolderLock::lockPollMs);
    QCOMPARE(readFile(dataDir() + u"eq.txt"_s), saved ? QByteArray("3\r\n") : QByteArray("2\r\n"));
}

void TestRecordStore::removesOnlyLeftoverTemporaries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind"); // 0 a file of four bytes, 1 one of 2000, 2 a folder, 3 a link
    QTest::addColumn<bool>("goes");
    QTest::newRow("eq.txt's") << u"eq.txt.xEYZUy"_s << 0 << true;
    QTest::newRow("neq.txt's") << u"neq.txt.AbCdEf"_s << 0 << true;
    QTest::newRow("a side file's") << u"eq.txt.nuovo.QwErTy"_s << 0 << true;
    QTest::newRow("the name's side file's") << u"neq.txt.nuovo.zZzZzZ"_s << 0 << true;
    QTest::newRow("one case only") << u"eq.txt.backup"_s << 0 << false;
    QTest::newRow("a digit") << u"eq.txt.AbCdE1"_s << 0 << false;
    QTest::newRow("seven letters") << u"eq.txt.AbCdEfG"_s << 0 << false;
    QTest::newRow("five letters") << u"eq.txt.AbCdE"_s << 0 << false;
    QTest::newRow("another file's") << u"xeq.txt.AbCdEf"_s << 0 << false;
    QTest::newRow("larger than a record") << u"eq.txt.AbCdEf"_s << 1 << false;
    QTest::newRow("a folder") << u"eq.txt.AbCdEf"_s << 2 << false;
    QTest::newRow("the old name's") << u"neq.txt.vecchio.AbCdEf"_s << 0 << true;
#ifdef Q_OS_UNIX
    // Only Unix names may hold a line end.
    QTest::newRow("a line end after the letters") << u"neq.txt.AbCdEf\n"_s << 0 << false;
    QTest::newRow("a link") << u"eq.txt.AbCdEf"_s << 3 << false;
#endif
}

void TestRecordStore::removesOnlyLeftoverTemporaries()
{
    // The record itself stays valid in all rows, so a message or a changed score can come only
    // from the extra file.
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, goes);
    writeRecord("2\r\n", "Ugo\r\n");
    const QString path = dataDir() + name;
    const QTemporaryDir outside;
    if (kind == 2)
        QVERIFY(QDir(dataDir()).mkdir(name));
    else if (kind == 3)
        QVERIFY(QFile::link(outside.filePath(u"x"_s), path));
    else
        writeBytes(path, QByteArray(kind == 0 ? 4 : 2000, '1'));

    const RecordResult opened = RecordStore(dataDir()).open();

    QCOMPARE(opened.errors, QStringList());
    QCOMPARE(opened.record.score, u"2\r\n"_s);
    const QFileInfo after(path);
    // exists() follows a link and is false for one that leads nowhere. Without isSymLink() the
    // link would look removed although it still stands there.
    QCOMPARE(after.exists() || after.isSymLink(), !goes);
}

void TestRecordStore::namesAMissingPermissionOnce()
{
#ifndef Q_OS_UNIX
    QSKIP("Permission bits are Unix's.");
#else
    writeRecord("2\r\n", "Ugo\r\n");
    // No rights at all on eq.txt, for its owner neither. The name's file next to it can still be
    // read.
    QVERIFY(QFile::setPermissions(dataDir() + u"eq.txt"_s, {}));
    QVERIFY(QFile::setPermissions(dataDir() + u"neq.txt"_s,
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // A temporary folder is open to its owner alone. Group and others get reading and entering
    // here, so that the other user id below can reach the files, but no writing.
    QVERIFY(QFile::setPermissions(
        dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
#ifdef Q_OS_LINUX
    // Permission bits do not hold root back, so under root the file access of this thread is
    // switched to an unprivileged id for the one call. An ordinary user is refused by the bits as
    // they are.
    const bool asNobody = ::geteuid() == 0;
    if (asNobody)
        ::setfsuid(65534);
#endif
    const RecordResult opened = RecordStore(dataDir()).open();
#ifdef Q_OS_LINUX
    // Switched back before the checks, because a failing QCOMPARE returns at once and would leave
    // the later tests, and the removal of the folder, without their rights.
    if (asNobody)
        ::setfsuid(0);
#endif
    // Exactly one message: the file that is refused is named once, and not a second time as one
    // that cannot be created or read.
    QCOMPARE(opened.errors, QStringList{RecordMessages::cannotOpen(
                                dataDir() + u"eq.txt"_s, RecordMessages::noPermission())});
    // The name is read and shown although the score beside it is not.
    QCOMPARE(opened.record.holder, u"Ugo\r\n"_s);
#endif
}

void TestRecordStore::aClosedFolderIsReportedUnreadable()
{
#ifndef Q_OS_UNIX
    QSKIP("Permission bits are Unix's.");
#else
    writeRecord("2\r\n", "Ugo\r\n");
    QVERIFY(QFile::setPermissions(dir->path(), {}));
#ifdef Q_OS_LINUX
    const bool asNobody = ::geteuid() == 0;
    if (asNobody)
        ::setfsuid(65534);
#endif
    const RecordResult opened = RecordStore(dataDir()).open();
    const RecordResult update =
        RecordStore(dataDir()).updateRecord(opened.record.score, 3, u"Eva"_s);
#ifdef Q_OS_LINUX
    if (asNobody)
        ::setfsuid(0);
#endif
    QVERIFY(
        QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The files are there: nothing says they cannot be created.
    const QString closed = RecordMessages::noPermission();
    QCOMPARE(opened.errors,
             (QStringList{RecordMessages::cannotRead(dataDir() + u"eq.txt"_s, closed),
                          RecordMessages::cannotRead(dataDir() + u"neq.txt"_s, closed)}));
    QVERIFY(!update.saved);
    QCOMPARE(update.errors, QStringList{RecordMessages::cannotSaveIn(dataDir(), closed)});
    QCOMPARE(recordFiles(dataDir()),
             (QMap<QString, QByteArray>{{u"eq.txt"_s, "2\r\n"}, {u"neq.txt"_s, "Ugo\r\n"}}));
#endif
}

void TestRecordStore::aSaveKeepsTheFilesPermissions()
{
#ifndef Q_OS_UNIX
    QSKIP("Permission bits are Unix's.");
#else
    writeRecord("2\r\n", "Ugo\r\n");
    const QFile::Permissions schools = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                       QFile::WriteUser | QFile::ReadGroup | QFile::WriteGroup;
    const QFile::Permissions mine = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                    QFile::WriteUser | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(dataDir() + u"eq.txt"_s, schools));
    QVERIFY(QFile::setPermissions(dataDir() + u"neq.txt"_s, mine));
    RecordStore store(dataDir());
    QVERIFY(store.updateRecord(store.open().record.score, 3, u"Eva"_s).saved);
    QCOMPARE(QFile::permissions(dataDir() + u"eq.txt"_s), schools);
    QCOMPARE(QFile::permissions(dataDir() + u"neq.txt"_s), mine);
#endif
}

void TestRecordStore::saysWhyALongPathFails_data()
{
    QTest::addColumn<int>("room");      // bytes left below the system's longest path
    QTest::addColumn<QString>("error"); // "<dir>" the directory
    const QString tooLong = RecordMessages::pathTooLong();
    // The lock fits, a save's temporary files do not.
    QTest::newRow("the side files' paths too long")
        << int(sizeof("record.lock")) << RecordMessages::cannotSaveIn(u"<dir>"_s, tooLong);
    QTest::newRow("the lock's path too long")
        << int(sizeof("eq.txt")) << RecordMessages::cannotSaveIn(u"<dir>"_s, tooLong);
}

void TestRecordStore::saysWhyALongPathFails()
{
#ifndef Q_OS_LINUX
    QSKIP("Linux's longest path, PATH_MAX, is the one this folder is made for.");
#else
    QFETCH(int, room);
    QFETCH(QString, error);
    // Folders of 200 letters, down to a path that leaves the room given.
    constexpr int longestPath = 4095; // PATH_MAX less the closing zero byte
    QString folder = dir->path();
    while (folder.size() + 1 + 201 + room <= longestPath) {
        folder += u'/' + QString(200, u'a');
        QVERIFY(QDir().mkdir(folder));
    }
    folder += u'/' + QString(longestPath - room - int(folder.size()) - 2, u'b');
    QVERIFY(QDir().mkdir(folder));
    folder += u'/';
    writeBytes(folder + u"eq.txt"_s, "2\r\n");

    RecordStore store(folder);
    const RecordResult update = store.updateRecord(store.open().record.score, 3, u"Eva"_s);

    QVERIFY(!update.saved);
    QCOMPARE(update.errors, QStringList{error.replace(u"<dir>"_s, folder)});
#endif
}

namespace {

// A message made from the values it names: a path, a folder, a reason, a size.
using Wording = std::function<QString(const QStringList &values)>;

// A reason alone, placed in a message after its file.
void reasonRow(const char *name, QString (*reason)())
{
    QTest::newRow(name) << Wording([reason](const QStringList &) { return reason(); })
                        << QStringList() << false;
}

// A whole message that names a file or a folder and gives a reason.
void messageRow(const char *name, QString (*message)(const QString &, const QString &),
                const QString &where)
{
    // A reason holding placeholders of its own, as a system's wording may.
    const QString reason = u"%1 o %L2"_s;
    QTest::newRow(name) << Wording([message](const QStringList &values) {
        return message(values.at(0), values.at(1));
    }) << QStringList{where, reason}
                        << true;
}

} // namespace

Q_DECLARE_METATYPE(Wording)

void TestRecordStore::wordsEveryMessage_data()
{
    QTest::addColumn<Wording>("wording");
    QTest::addColumn<QStringList>("values"); // each shown once, as it is
    QTest::addColumn<bool>("sentence");      // else a reason, inside a sentence
    // Paths and folders that hold placeholders of their own.
    const QString path = u"/%2/r/eq.txt"_s;
    const QString folder = u"/%1/r/"_s;
    reasonRow("a directory", RecordMessages::isDirectory);
    reasonRow("no permission", RecordMessages::noPermission);
    reasonRow("disk full", RecordMessages::diskFull);
    reasonRow("read-only disk", RecordMessages::readOnlyDisk);
    reasonRow("in use", RecordMessages::inUseByAnotherProgram);
    reasonRow("not a regular file", RecordMessages::notRegularFile);
    reasonRow("broken link", RecordMessages::brokenLink);
    reasonRow("a link", RecordMessages::linkInPlace);
    reasonRow("path too long", RecordMessages::pathTooLong);
    reasonRow("incomplete", RecordMessages::incompleteWrite);
    reasonRow("unknown", RecordMessages::unknownCause);
    QTest::newRow("too large") << Wording([](const QStringList &values) {
        return RecordMessages::tooLarge(values.at(0).toLongLong());
    }) << QStringList{u"1024"_s}
                               << false;
    QTest::newRow("no directory") << Wording([](const QStringList &) {
        return RecordMessages::noDirectory();
    }) << QStringList() << true;
    messageRow("cannot create", RecordMessages::cannotCreate, path);
    messageRow("cannot open", RecordMessages::cannotOpen, path);
    messageRow("cannot read", RecordMessages::cannotRead, path);
    messageRow("cannot save", RecordMessages::cannotSave, path);
    messageRow("cannot remove", RecordMessages::cannotRemove, path);
    messageRow("cannot save in", RecordMessages::cannotSaveIn, folder);
    messageRow("cannot lock", RecordMessages::cannotLock, u"/%2/r/record.lock"_s);
    QTest::newRow("directory busy") << Wording([](const QStringList &values) {
        return RecordMessages::directoryBusy(values.at(0));
    }) << QStringList{folder} << true;
}

// The wording is the catalogue's; what holds for every message is how its
// values show and where it stands: a sentence of its own starts with a
// capital and ends with a full stop, a reason follows a colon inside one.
void TestRecordStore::wordsEveryMessage()
{
    QFETCH(Wording, wording);
    QFETCH(QStringList, values);
    QFETCH(bool, sentence);
    const QString message = wording(values);
    QVERIFY(!message.isEmpty());
    QCOMPARE(message.front().isUpper(), sentence);
    QCOMPARE(message.endsWith(u'.'), sentence);
    QString words = message;
    for (const QString &value : std::as_const(values)) {
        QCOMPARE(message.count(value), 1);
        words.remove(value);
    }
    // No placeholder is left unfilled, and the values are not all it says.
    QVERIFY2(!words.contains(QRegularExpression(u"%L?[0-9]"_s)), qPrintable(message));
    QVERIFY(!words.trimmed().isEmpty());
}

// Written out instead of using Qt Test's macro, because the same program has two roles: it runs
// the tests, and as a child of diedAt() it plays a game that dies.
int main(int argc, char *argv[])
{
    // Needed in both roles, and first: arguments() and applicationFilePath() work through it.
    QCoreApplication app(argc, argv);
    // Both the count and the flag must match, so the usual options of Qt Test still reach qExec().
    // In the child no test may run, or it would start children of its own.
    if (app.arguments().size() == 5 && app.arguments().at(1) == dieAtFlag)
        return playAndDie(app.arguments());
    TestRecordStore test;
    // Does what Qt's own test macros do in their main(): it records where this source lies, so
    // that test data can be looked up relative to it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recordstore.moc"
