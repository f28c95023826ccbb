// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "files.h"
#include "recordstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace metrolle;

using testing::readFile;

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QVERIFY(testing::writeFile(path, bytes));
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

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString dataDir() const { return dir->path() + u'/'; }
    void writeRecord(const QByteArray &score, const QByteArray &holder) const
    {
        writeBytes(dataDir() + "eq.txt", score);
        writeBytes(dataDir() + "neq.txt", holder);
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
    RecordStore store(dataDir());
    QStringList errors;
    const RecordTexts record = store.open(&errors);
    QCOMPARE(errors, QStringList());
    QCOMPARE(record.score, QString());
    QCOMPARE(record.holder, QString());
    QCOMPARE(readFile(dataDir() + "eq.txt"), QByteArray());
    QCOMPARE(readFile(dataDir() + "neq.txt"), QByteArray());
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
    RecordStore store(dataDir());
    QStringList errors;
    const RecordTexts record = store.open(&errors);
    QCOMPARE(errors, QStringList());
    QCOMPARE(record.score, QString::fromLocal8Bit(score));
    QCOMPARE(record.holder, QString::fromLocal8Bit(holder));
    QCOMPARE(readFile(dataDir() + "eq.txt"), score); // opening leaves the files as they were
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

    QTest::newRow("first record") << QByteArray() << QByteArray() << "12"
                                  << "Ugo" << true << QByteArray("12\r\n") << QByteArray("Ugo\r\n");
    QTest::newRow("equal score") << QByteArray("12\r\n") << QByteArray("Ugo\r\n") << "12"
                                 << "Eva" << false << QByteArray("12\r\n") << QByteArray("Ugo\r\n");
    QTest::newRow("one higher") << QByteArray("12\r\n") << QByteArray("Ugo\r\n") << "13"
                                << "Eva" << true << QByteArray("13\r\n") << QByteArray("Eva\r\n");
    QTest::newRow("no right answer, empty files") << QByteArray() << QByteArray() << "0"
                                                  << "Eva" << false << QByteArray() << QByteArray();
    QTest::newRow("empty name is an empty line")
        << QByteArray() << QByteArray() << "1"
        << "" << true << QByteArray("1\r\n") << QByteArray("\r\n");
    QTest::newRow("line breaks in the name become blanks")
        << QByteArray() << QByteArray() << "2"
        << "Ugo\r\nEva\nLia\rBo" << true << QByteArray("2\r\n") << QByteArray("Ugo Eva Lia Bo\r\n");
    QTest::newRow("garbage record counts as none")
        << QByteArray("\x01\xfe") << QByteArray("?") << "1"
        << "Ugo" << true << QByteArray("1\r\n") << QByteArray("Ugo\r\n");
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
    QStringList errors;
    const RecordTexts shown = store.open(&errors);

    const RecordStore::Update update = store.UpdateRecord(shown.score, score, name);

    QCOMPARE(update.outcome, saved ? RecordStore::Outcome::Saved : RecordStore::Outcome::NotBeaten);
    QCOMPARE(update.error, QString());
    QCOMPARE(readFile(dataDir() + "eq.txt"), scoreBytes);
    QCOMPARE(readFile(dataDir() + "neq.txt"), holderBytes);
    QCOMPARE(QDir(dataDir()).entryList(QDir::Files), (QStringList{"eq.txt", "neq.txt"}));
}

void TestRecordStore::keepsAHigherRecordSavedByAnotherCopy()
{
    RecordStore store(dataDir());
    QStringList errors;
    const RecordTexts shown = store.open(&errors); // empty at startup
    writeRecord("20\r\n", "Lia\r\n");              // another copy of the game saves meanwhile

    QCOMPARE(store.UpdateRecord(shown.score, "12", "Ugo").outcome, RecordStore::Outcome::NotBeaten);
    QCOMPARE(readFile(dataDir() + "eq.txt"), QByteArray("20\r\n"));
    QCOMPARE(store.UpdateRecord(shown.score, "21", "Ugo").outcome, RecordStore::Outcome::Saved);
    QCOMPARE(readFile(dataDir() + "eq.txt"), QByteArray("21\r\n"));
}

void TestRecordStore::reportsFilesThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("blocked"); // what stands where a file or the directory should be
    QTest::addColumn<QStringList>("namedFiles");
    QTest::newRow("a directory in place of eq.txt") << "eq.txt" << QStringList{"eq.txt"};
    QTest::newRow("a directory in place of neq.txt") << "neq.txt" << QStringList{"neq.txt"};
    QTest::newRow("record directory under a regular file")
        << "file" << QStringList{"eq.txt", "neq.txt"};
}

void TestRecordStore::reportsFilesThatCannotBeOpened()
{
    QFETCH(QString, blocked);
    QFETCH(QStringList, namedFiles);
    QString storeDir = dataDir();
    if (blocked == "file") {
        writeBytes(dataDir() + "plain", "x");
        storeDir = dataDir() + "plain/metrolle/";
    } else {
        QVERIFY(QDir(dataDir()).mkdir(blocked));
    }

    RecordStore store(storeDir);
    QStringList errors;
    const RecordTexts record = store.open(&errors);

    QCOMPARE(errors.size(), namedFiles.size());
    for (qsizetype i = 0; i < errors.size(); ++i) {
        QVERIFY2(errors.at(i).startsWith("Non riesco"), qPrintable(errors.at(i)));
        QVERIFY2(errors.at(i).contains(storeDir + namedFiles.at(i)), qPrintable(errors.at(i)));
    }
    QVERIFY(blocked != "eq.txt" || record.score.isEmpty());
    QVERIFY(blocked != "neq.txt" || record.holder.isEmpty());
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
    QStringList errors;
    const RecordTexts shown = store.open(&errors);
    QVERIFY(QFile::remove(dataDir() + blocked));
    QVERIFY(QDir(dataDir()).mkdir(blocked));

    const RecordStore::Update update = store.UpdateRecord(shown.score, "9", "Eva");

    QCOMPARE(update.outcome, RecordStore::Outcome::Failed);
    QVERIFY2(update.error.contains(dataDir() + blocked), qPrintable(update.error));
    const QString other = blocked == "eq.txt" ? "neq.txt" : "eq.txt";
    QCOMPARE(readFile(dataDir() + other),
             other == "eq.txt" ? QByteArray("5\r\n") : QByteArray("Ugo\r\n"));
}

QTEST_GUILESS_MAIN(TestRecordStore)
#include "tst_recordstore.moc"
