// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "files.h"
#include "recordstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

using namespace metrolle;
using namespace Qt::StringLiterals;

using testing::filesIn;
using testing::readFile;

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QVERIFY(testing::writeFile(path, bytes));
}

// This program run again with these arguments plays one part of a game in a
// record directory and ends at once, as a crash would, when the store reaches
// the given step: "--die-at STEP DIRECTORY open" or "... save".
constexpr QLatin1StringView dieAtFlag("--die-at");
constexpr int diedExitCode = 86;

class DieAt final : public SaveSteps
{
public:
    explicit DieAt(SaveStep step) : step_(step) {}
    void reached(SaveStep step) override
    {
        if (step == step_)
            std::_Exit(diedExitCode);
    }

private:
    SaveStep step_;
};

int playAndDie(const QStringList &arguments)
{
    DieAt dieAt(static_cast<SaveStep>(arguments.at(2).toInt()));
    const QString &dir = arguments.at(3);
    if (arguments.at(4) == u"open") {
        RecordStore(dir, &dieAt).open();
    } else {
        const RecordResult opened = RecordStore(dir).open();
        RecordStore(dir, &dieAt).updateRecord(opened.record.score, 3, QStringLiteral("Mario"));
    }
    return 0;
}

// True when the other run reached the step and died there.
bool diedAt(SaveStep step, const QString &dir, const QString &part)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    // Waited for in the event loop: under wine a test blocked in
    // waitForFinished() now and then crashed in a thread-pool callback of Qt's
    // process notifier.
    QSignalSpy finished(&run, &QProcess::finished);
    run.start(QCoreApplication::applicationFilePath(),
              {QString(dieAtFlag), QString::number(static_cast<int>(step)), dir, part});
    return finished.wait(60'000) && run.exitStatus() == QProcess::NormalExit &&
           run.exitCode() == diedExitCode;
}

struct NamedStep
{
    SaveStep step;
    const char *name;
};

const NamedStep saveSteps[] = {
    {SaveStep::Locked, "taking the lock"},
    {SaveStep::HolderPrepared, "preparing the name"},
    {SaveStep::ScorePrepared, "preparing the score"},
    {SaveStep::HolderReplaced, "replacing neq.txt"},
    {SaveStep::ScoreReplaced, "replacing eq.txt"},
    {SaveStep::HolderSideRemoved, "removing the name's side file"},
    {SaveStep::ScoreSideRemoved, "removing the score's side file"},
};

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
    void readOnlyMedia_data();
    void readOnlyMedia();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString dataDir() const { return dir->path() + u'/'; }
    void writeRecord(const QByteArray &score, const QByteArray &holder) const
    {
        writeBytes(dataDir() + u"eq.txt"_s, score);
        writeBytes(dataDir() + u"neq.txt"_s, holder);
    }
};

void TestRecordStore::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestRecordStore::readsTheNumberAtTheStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("score and line end") << "12\r\n" << 12.0;
    QTest::newRow("blanks inside") << " 1 2" << 12.0;
    QTest::newRow("tabs and line feeds inside") << "\t1\n2\t3\n" << 123.0;
    QTest::newRow("letters after") << "7abc" << 7.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("decimal point") << "3.5" << 3.5;
    QTest::newRow("comma stops") << "3,5" << 3.0;
    QTest::newRow("carriage return stops") << "1\r2" << 1.0;
    QTest::newRow("sign") << "-4" << -4.0;
    QTest::newRow("exponent") << "2e3" << 2000.0;
    QTest::newRow("bare exponent letter") << "5e" << 5.0;
    QTest::newRow("binary bytes") << QString::fromLatin1("\x00\xff\x31", 3) << 0.0;
    QTest::newRow("huge") << "1e999" << qInf();
}

void TestRecordStore::readsTheNumberAtTheStart()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(recordValue(text), value);
}

void TestRecordStore::firstRunCreatesBothFilesEmpty()
{
    const RecordResult opened = RecordStore(dataDir()).open();
    QCOMPARE(opened.errors, QStringList());
    QCOMPARE(opened.record.score, QString());
    QCOMPARE(opened.record.holder, QString());
    QCOMPARE(filesIn(dataDir()), (QMap<QString, QByteArray>{{u"eq.txt"_s, QByteArray()},
                                                            {u"neq.txt"_s, QByteArray()}}));
}

void TestRecordStore::showsWhatTheFilesHoldAsPlainText_data()
{
    QTest::addColumn<QByteArray>("score");
    QTest::addColumn<QByteArray>("holder");
    QTest::newRow("a saved record, line end included")
        << QByteArray("12\r\n") << QByteArray("Ugo\r\n");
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
    QCOMPARE(filesIn(dataDir()),
             (QMap<QString, QByteArray>{{u"eq.txt"_s, score}, {u"neq.txt"_s, holder}}));
}

void TestRecordStore::replacesOnlyAStrictlyHigherScore_data()
{
    QTest::addColumn<QByteArray>("oldScore");
    QTest::addColumn<QByteArray>("oldHolder");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QByteArray>("scoreBytes");
    QTest::addColumn<QByteArray>("holderBytes");

    const QByteArray ugo("Ugo\r\n");
    QTest::newRow("first record") << QByteArray() << QByteArray() << "12"
                                  << "Ugo" << true << QByteArray("12\r\n") << ugo;
    QTest::newRow("equal score") << QByteArray("12\r\n") << ugo << "12"
                                 << "Eva" << false << QByteArray("12\r\n") << ugo;
    QTest::newRow("one higher") << QByteArray("12\r\n") << ugo << "13"
                                << "Eva" << true << QByteArray("13\r\n") << QByteArray("Eva\r\n");
    QTest::newRow("empty name is an empty line")
        << QByteArray() << QByteArray() << "1"
        << "" << true << QByteArray("1\r\n") << QByteArray("\r\n");
    QTest::newRow("line breaks in the name become blanks")
        << QByteArray() << QByteArray() << "2"
        << "Ugo\r\nEva\nLia\rBo" << true << QByteArray("2\r\n") << QByteArray("Ugo Eva Lia Bo\r\n");
    QTest::newRow("garbage record counts as none")
        << QByteArray("\x01\xfe") << QByteArray("?") << "1"
        << "Ugo" << true << QByteArray("1\r\n") << ugo;
    QTest::newRow("one right answer beats a negative record")
        << QByteArray("-5\r\n") << QByteArray("Lia\r\n") << "1"
        << "Ugo" << true << QByteArray("1\r\n") << ugo;
    // No right answer is never a record, whatever the files hold.
    QTest::newRow("no right answer, empty record")
        << QByteArray() << QByteArray() << "0"
        << "Eva" << false << QByteArray() << QByteArray();
    QTest::newRow("no right answer, negative record")
        << QByteArray("-5\r\n") << ugo << "0"
        << "Eva" << false << QByteArray("-5\r\n") << ugo;
    QTest::newRow("no right answer, negative fraction")
        << QByteArray("-0.5") << ugo << "0"
        << "Eva" << false << QByteArray("-0.5") << ugo;
    QTest::newRow("no right answer, garbage record")
        << QByteArray("\x01\xfe") << QByteArray("?") << "0"
        << "Eva" << false << QByteArray("\x01\xfe") << QByteArray("?");
}

void TestRecordStore::replacesOnlyAStrictlyHigherScore()
{
    QFETCH(QByteArray, oldScore);
    QFETCH(QByteArray, oldHolder);
    QFETCH(QString, score);
    QFETCH(QString, name);
    QFETCH(bool, saved);
    QFETCH(QByteArray, scoreBytes);
    QFETCH(QByteArray, holderBytes);

    writeRecord(oldScore, oldHolder);
    RecordStore store(dataDir());
    const RecordResult opened = store.open();

    const RecordResult update = store.updateRecord(opened.record.score, score.toInt(), name);

    QCOMPARE(update.saved, saved);
    QCOMPARE(update.errors, QStringList());
    QCOMPARE(filesIn(dataDir()),
             (QMap<QString, QByteArray>{{u"eq.txt"_s, scoreBytes}, {u"neq.txt"_s, holderBytes}}));
    if (saved) {
        QCOMPARE(update.record.score, QString::fromLocal8Bit(scoreBytes));
        QCOMPARE(update.record.holder, QString::fromLocal8Bit(holderBytes));
    }
}

void TestRecordStore::keepsAHigherRecordSavedByAnotherCopy()
{
    RecordStore store(dataDir());
    const RecordResult opened = store.open(); // empty at startup
    writeRecord("20\r\n", "Lia\r\n");         // another copy of the game saves meanwhile

    QVERIFY(!store.updateRecord(opened.record.score, 12, u"Ugo"_s).saved);
    QCOMPARE(readFile(dataDir() + u"eq.txt"_s), QByteArray("20\r\n"));
    QVERIFY(store.updateRecord(opened.record.score, 21, u"Ugo"_s).saved);
    QCOMPARE(readFile(dataDir() + u"eq.txt"_s), QByteArray("21\r\n"));
}

void TestRecordStore::reportsFilesThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("blocked"); // what stands where a file or the directory should be
    QTest::addColumn<QStringList>("namedFiles");
    QTest::newRow("a directory in place of eq.txt") << "eq.txt" << QStringList{u"eq.txt"_s};
    QTest::newRow("a directory in place of neq.txt") << "neq.txt" << QStringList{u"neq.txt"_s};
    QTest::newRow("record directory under a regular file")
        << "file" << QStringList{u"eq.txt"_s, u"neq.txt"_s};
}

void TestRecordStore::reportsFilesThatCannotBeOpened()
{
    QFETCH(QString, blocked);
    QFETCH(QStringList, namedFiles);
    QString storeDir = dataDir();
    if (blocked == u"file"_s) {
        writeBytes(dataDir() + u"plain"_s, "x");
        storeDir = dataDir() + u"plain/metrolle/"_s;
    } else {
        QVERIFY(QDir(dataDir()).mkdir(blocked));
    }

    const RecordResult opened = RecordStore(storeDir).open();

    QCOMPARE(opened.errors.size(), namedFiles.size());
    for (qsizetype i = 0; i < opened.errors.size(); ++i) {
        QVERIFY2(opened.errors.at(i).startsWith(u"Non riesco"_s), qPrintable(opened.errors.at(i)));
        QVERIFY2(opened.errors.at(i).contains(storeDir + namedFiles.at(i)),
                 qPrintable(opened.errors.at(i)));
    }
    QVERIFY(blocked != u"eq.txt"_s || opened.record.score.isEmpty());
    QVERIFY(blocked != u"neq.txt"_s || opened.record.holder.isEmpty());
}

void TestRecordStore::aFailedWriteLeavesTheOldRecord_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::newRow("eq.txt turned into a directory") << "eq.txt";
    QTest::newRow("neq.txt turned into a directory") << "neq.txt";
}

void TestRecordStore::aFailedWriteLeavesTheOldRecord()
{
    QFETCH(QString, blocked);
    writeRecord("5\r\n", "Ugo\r\n");
    RecordStore store(dataDir());
    const RecordResult opened = store.open();
    QVERIFY(QFile::remove(dataDir() + blocked));
    QVERIFY(QDir(dataDir()).mkdir(blocked));

    const RecordResult update = store.updateRecord(opened.record.score, 9, u"Eva"_s);

    QVERIFY(!update.saved);
    QCOMPARE(update.errors.size(), 1);
    QVERIFY2(update.errors.first().contains(dataDir() + blocked),
             qPrintable(update.errors.first()));
    // The other file holds the old record again, and no side file is left.
    const QString other = blocked == u"eq.txt"_s ? u"neq.txt"_s : u"eq.txt"_s;
    const QByteArray otherBytes =
        other == u"eq.txt"_s ? QByteArray("5\r\n") : QByteArray("Ugo\r\n");
    QCOMPARE(filesIn(dataDir()), (QMap<QString, QByteArray>{{other, otherBytes}}));
}

void TestRecordStore::aCrashLeavesOneRecordWhole_data()
{
    QTest::addColumn<int>("saveDiesAt");
    QTest::addColumn<int>("openDiesAt"); // -1: the next start runs to the end
    QTest::addColumn<bool>("newRecord");

    for (const NamedStep &step : saveSteps)
        QTest::addRow("crash after %s", step.name)
            << static_cast<int>(step.step) << -1 << (step.step >= SaveStep::ScorePrepared);
    QTest::newRow("crash before the pair is complete, again after taking the lock")
        << static_cast<int>(SaveStep::HolderPrepared) << static_cast<int>(SaveStep::Locked)
        << false;
    // The start that finishes a save may crash too.
    for (const NamedStep &step : saveSteps) {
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

    QVERIFY(diedAt(static_cast<SaveStep>(saveDiesAt), dataDir(), QStringLiteral("save")));
    if (openDiesAt >= 0)
        QVERIFY(diedAt(static_cast<SaveStep>(openDiesAt), dataDir(), QStringLiteral("open")));
    const RecordResult opened = RecordStore(dataDir()).open();

    QCOMPARE(opened.errors, QStringList());
    const QByteArray score = newRecord ? "3\r\n" : "2\r\n";
    const QByteArray holder = newRecord ? "Mario\r\n" : "Ugo\r\n";
    QCOMPARE(opened.record.score, QString::fromLocal8Bit(score));
    QCOMPARE(opened.record.holder, QString::fromLocal8Bit(holder));
    // The left-over lock and side files are gone once the next start is over.
    QCOMPARE(filesIn(dataDir()),
             (QMap<QString, QByteArray>{{u"eq.txt"_s, score}, {u"neq.txt"_s, holder}}));
}

void TestRecordStore::readOnlyMedia_data()
{
    QTest::addColumn<bool>("files");    // eq.txt "2", neq.txt "Ugo"
    QTest::addColumn<bool>("cutShort"); // a save died once the new pair was complete
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("shownScore");
    QTest::addColumn<QString>("shownHolder");
    QTest::addColumn<bool>("updateFails");

    QTest::newRow("files there, not beaten") << true << false << "1"
                                             << "2\r\n"
                                             << "Ugo\r\n"
                                             << false;
    QTest::newRow("files there, beaten") << true << false << "3"
                                         << "2\r\n"
                                         << "Ugo\r\n"
                                         << true;
    QTest::newRow("no files, no right answer") << false << false << "0"
                                               << ""
                                               << "" << false;
    QTest::newRow("no files, beaten") << false << false << "1"
                                      << ""
                                      << "" << true;
    QTest::newRow("a save cut short shows the new pair, not beaten") << true << true << "3"
                                                                     << "3\r\n"
                                                                     << "Mario\r\n"
                                                                     << false;
}

void TestRecordStore::readOnlyMedia()
{
    QFETCH(bool, files);
    QFETCH(bool, cutShort);
    QFETCH(QString, score);
    QFETCH(QString, shownScore);
    QFETCH(QString, shownHolder);
    QFETCH(bool, updateFails);
    if (files)
        writeRecord("2\r\n", "Ugo\r\n");
    if (cutShort)
        QVERIFY(diedAt(SaveStep::ScorePrepared, dataDir(), QStringLiteral("save")));
    const QMap<QString, QByteArray> before = filesIn(dataDir());
    const testing::ReadOnlyDirectory readOnly(dir->path());
    if (!readOnly.holds())
        QSKIP("This system lets the test write in a read-only directory; the end-to-end "
              "suite plays on a read-only mount.");

    RecordStore store(dataDir());
    const RecordResult opened = store.open();
    const RecordResult update = store.updateRecord(opened.record.score, score.toInt(), u"Eva"_s);

    QCOMPARE(opened.record.score, shownScore);
    QCOMPARE(opened.record.holder, shownHolder);
    // Only a missing file is created, and a failure to create it reported.
    QCOMPARE(opened.errors.size(), files ? 0 : 2);
    for (qsizetype i = 0; i < opened.errors.size(); ++i) {
        const QString &error = opened.errors.at(i);
        QVERIFY2(error.startsWith(u"Non riesco a creare il file del record "_s + dataDir() +
                                  (i == 0 ? u"eq.txt"_s : u"neq.txt"_s)),
                 qPrintable(error));
    }
    QVERIFY(!update.saved);
    QCOMPARE(update.errors.size(), updateFails ? 1 : 0);
    if (updateFails)
        QVERIFY2(update.errors.first().startsWith(u"Non riesco a salvare il record"_s),
                 qPrintable(update.errors.first()));
    QCOMPARE(filesIn(dataDir()), before);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() == 5 && app.arguments().at(1) == dieAtFlag)
        return playAndDie(app.arguments());
    TestRecordStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recordstore.moc"
