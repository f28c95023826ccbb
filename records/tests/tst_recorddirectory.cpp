// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recorddirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace metrolle;

namespace {

// A file's bytes, or "missing".
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("missing");
}

void place(const QString &path, const QByteArray &bytes)
{
    if (bytes == "missing")
        return;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestRecordDirectory : public QObject
{
    Q_OBJECT

private slots:
    void takesTheFirstDirectoryThatCanBeWritten();
    void isEmptyWhenNoDirectoryCanBeWritten();
    void carriesAnEarlierRecordOverOnce_data();
    void carriesAnEarlierRecordOverOnce();

private:
    QTemporaryDir root_;
};

void TestRecordDirectory::takesTheFirstDirectoryThatCanBeWritten()
{
    // A directory below a plain file cannot be made, whoever runs the test.
    const QString blocked = root_.filePath(QStringLiteral("blocked"));
    place(blocked, "");
    const QString shared = root_.filePath(QStringLiteral("first/Metrolle"));
    const QString own = root_.filePath(QStringLiteral("second/Metrolle"));

    QCOMPARE(chooseRecordDirectory({blocked + QStringLiteral("/Metrolle"), own}, {}), own + u'/');
    QCOMPARE(chooseRecordDirectory({shared, own}, {}), shared + u'/');
    QVERIFY(QFile::exists(shared));
    QCOMPARE(QDir(shared).entryList(QDir::Files), QStringList());
}

void TestRecordDirectory::isEmptyWhenNoDirectoryCanBeWritten()
{
    const QString blocked = root_.filePath(QStringLiteral("blocked-too"));
    place(blocked, "");
    QCOMPARE(chooseRecordDirectory({blocked + QStringLiteral("/Metrolle")}, {}), QString());
    QCOMPARE(chooseRecordDirectory({}, {}), QString());
}

void TestRecordDirectory::carriesAnEarlierRecordOverOnce_data()
{
    QTest::addColumn<QByteArray>("legacyScore");
    QTest::addColumn<QByteArray>("legacyHolder");
    QTest::addColumn<QByteArray>("score");
    QTest::addColumn<QByteArray>("holder");
    QTest::addColumn<QByteArray>("expectedScore");
    QTest::addColumn<QByteArray>("expectedHolder");

    const QByteArray missing = "missing";
    QTest::newRow("into a new place") << QByteArray("12\r\n") << QByteArray("Ugo\r\n") << missing
                                      << missing << QByteArray("12\r\n") << QByteArray("Ugo\r\n");
    QTest::newRow("over the empty files of an earlier start")
        << QByteArray("12\r\n") << QByteArray("Ugo\r\n") << QByteArray() << QByteArray()
        << QByteArray("12\r\n") << QByteArray("Ugo\r\n");
    QTest::newRow("names in the ANSI code page, bytes unchanged")
        << QByteArray("7\r\n") << QByteArray("Mos\xe8 Nicol\xf2\r\n") << missing << missing
        << QByteArray("7\r\n") << QByteArray("Mos\xe8 Nicol\xf2\r\n");
    QTest::newRow("a record of its own stays")
        << QByteArray("12\r\n") << QByteArray("Ugo\r\n") << QByteArray("5\r\n")
        << QByteArray("Ada\r\n") << QByteArray("5\r\n") << QByteArray("Ada\r\n");
    QTest::newRow("an empty earlier record is none")
        << QByteArray() << QByteArray() << missing << missing << missing << missing;
    QTest::newRow("an earlier score without holder file")
        << QByteArray("3\r\n") << missing << missing << missing << QByteArray("3\r\n") << missing;
}

void TestRecordDirectory::carriesAnEarlierRecordOverOnce()
{
    QFETCH(QByteArray, legacyScore);
    QFETCH(QByteArray, legacyHolder);
    QFETCH(QByteArray, score);
    QFETCH(QByteArray, holder);
    QFETCH(QByteArray, expectedScore);
    QFETCH(QByteArray, expectedHolder);

    QTemporaryDir legacy;
    QTemporaryDir places;
    const QString directory = places.filePath(QStringLiteral("Metrolle/"));
    QVERIFY(QDir().mkpath(directory));
    place(legacy.filePath(QStringLiteral("eq.txt")), legacyScore);
    place(legacy.filePath(QStringLiteral("neq.txt")), legacyHolder);
    place(directory + QStringLiteral("eq.txt"), score);
    place(directory + QStringLiteral("neq.txt"), holder);

    const QString legacyDir = legacy.path() + u'/';
    QCOMPARE(chooseRecordDirectory({directory}, legacyDir), directory);
    QCOMPARE(contentOf(directory + QStringLiteral("eq.txt")), expectedScore);
    QCOMPARE(contentOf(directory + QStringLiteral("neq.txt")), expectedHolder);

    // Only read: the earlier place keeps its files, and a record saved in the
    // new place since is not overwritten at the next start.
    QCOMPARE(contentOf(legacy.filePath(QStringLiteral("eq.txt"))), legacyScore);
    QCOMPARE(contentOf(legacy.filePath(QStringLiteral("neq.txt"))), legacyHolder);
    QCOMPARE(QDir(legacyDir).entryList(QDir::Files).size(),
             int(legacyScore != "missing") + int(legacyHolder != "missing"));
    if (expectedScore != "missing") {
        place(directory + QStringLiteral("eq.txt"), "20\r\n");
        QCOMPARE(chooseRecordDirectory({directory}, legacyDir), directory);
        QCOMPARE(contentOf(directory + QStringLiteral("eq.txt")), QByteArray("20\r\n"));
    }
}

QTEST_GUILESS_MAIN(TestRecordDirectory)
#include "tst_recorddirectory.moc"
