// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recorddirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace metrolle;
using namespace Qt::StringLiterals;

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
    void takesTheFirstLegacyPlaceThatHoldsARecord_data();
    void takesTheFirstLegacyPlaceThatHoldsARecord();
    void followsTheBaseDirectoryRules_data();
    void followsTheBaseDirectoryRules();

private:
    QTemporaryDir root_;
};

void TestRecordDirectory::takesTheFirstDirectoryThatCanBeWritten()
{
    // A directory below a plain file cannot be made, whoever runs the test.
    const QString blocked = root_.filePath(u"blocked"_s);
    place(blocked, "");
    const QString shared = root_.filePath(u"first/Metrolle"_s);
    const QString own = root_.filePath(u"second/Metrolle"_s);

    QCOMPARE(chooseRecordDirectory({blocked + u"/Metrolle"_s, own}, {}), own + u'/');
    QCOMPARE(chooseRecordDirectory({shared, own}, {}), shared + u'/');
    QVERIFY(QFile::exists(shared));
    QCOMPARE(QDir(shared).entryList(QDir::Files), QStringList());
}

void TestRecordDirectory::isEmptyWhenNoDirectoryCanBeWritten()
{
    const QString blocked = root_.filePath(u"blocked-too"_s);
    place(blocked, "");
    QCOMPARE(chooseRecordDirectory({blocked + u"/Metrolle"_s}, {}), QString());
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
    const QString directory = places.filePath(u"Metrolle/"_s);
    QVERIFY(QDir().mkpath(directory));
    place(legacy.filePath(u"eq.txt"_s), legacyScore);
    place(legacy.filePath(u"neq.txt"_s), legacyHolder);
    place(directory + u"eq.txt"_s, score);
    place(directory + u"neq.txt"_s, holder);

    const QString legacyDir = legacy.path() + u'/';
    QCOMPARE(chooseRecordDirectory({directory}, {legacyDir}), directory);
    QCOMPARE(contentOf(directory + u"eq.txt"_s), expectedScore);
    QCOMPARE(contentOf(directory + u"neq.txt"_s), expectedHolder);

    // Only read: the earlier place keeps its files, and a record saved in the
    // new place since is not overwritten at the next start.
    QCOMPARE(contentOf(legacy.filePath(u"eq.txt"_s)), legacyScore);
    QCOMPARE(contentOf(legacy.filePath(u"neq.txt"_s)), legacyHolder);
    QCOMPARE(QDir(legacyDir).entryList(QDir::Files).size(),
             int(legacyScore != "missing") + int(legacyHolder != "missing"));
    if (expectedScore != "missing") {
        place(directory + u"eq.txt"_s, "20\r\n");
        QCOMPARE(chooseRecordDirectory({directory}, {legacyDir}), directory);
        QCOMPARE(contentOf(directory + u"eq.txt"_s), QByteArray("20\r\n"));
    }
}

// The legacy places come in order (on Windows the VirtualStore copy of the
// Windows directory, then the Windows directory): the record and its holder
// both come from the first that holds a record.
void TestRecordDirectory::takesTheFirstLegacyPlaceThatHoldsARecord_data()
{
    QTest::addColumn<QByteArray>("firstScore");
    QTest::addColumn<QByteArray>("firstHolder");
    QTest::addColumn<QByteArray>("secondScore");
    QTest::addColumn<QByteArray>("secondHolder");
    QTest::addColumn<QByteArray>("expectedScore");
    QTest::addColumn<QByteArray>("expectedHolder");

    const QByteArray missing = "missing";
    QTest::newRow("both hold one: the first, even when lower")
        << QByteArray("5\r\n") << QByteArray("Ada\r\n") << QByteArray("12\r\n")
        << QByteArray("Ugo\r\n") << QByteArray("5\r\n") << QByteArray("Ada\r\n");
    QTest::newRow("only the second holds one")
        << missing << missing << QByteArray("12\r\n") << QByteArray("Ugo\r\n")
        << QByteArray("12\r\n") << QByteArray("Ugo\r\n");
    QTest::newRow("the first has empty files: the second")
        << QByteArray() << QByteArray() << QByteArray("12\r\n") << QByteArray("Ugo\r\n")
        << QByteArray("12\r\n") << QByteArray("Ugo\r\n");
    QTest::newRow("a holder alone is no record: the second")
        << missing << QByteArray("Ada\r\n") << QByteArray("12\r\n") << QByteArray("Ugo\r\n")
        << QByteArray("12\r\n") << QByteArray("Ugo\r\n");
    QTest::newRow("the first alone, no holder beside it")
        << QByteArray("3\r\n") << missing << QByteArray("12\r\n") << QByteArray("Ugo\r\n")
        << QByteArray("3\r\n") << missing;
    QTest::newRow("neither holds one")
        << missing << missing << QByteArray() << QByteArray() << missing << missing;
}

void TestRecordDirectory::takesTheFirstLegacyPlaceThatHoldsARecord()
{
    QFETCH(QByteArray, firstScore);
    QFETCH(QByteArray, firstHolder);
    QFETCH(QByteArray, secondScore);
    QFETCH(QByteArray, secondHolder);
    QFETCH(QByteArray, expectedScore);
    QFETCH(QByteArray, expectedHolder);

    QTemporaryDir first;
    QTemporaryDir second;
    QTemporaryDir places;
    place(first.filePath(u"eq.txt"_s), firstScore);
    place(first.filePath(u"neq.txt"_s), firstHolder);
    place(second.filePath(u"eq.txt"_s), secondScore);
    place(second.filePath(u"neq.txt"_s), secondHolder);
    const QString directory = places.filePath(u"Metrolle/"_s);

    // Without a trailing separator, as a path joined by the caller may come.
    QCOMPARE(chooseRecordDirectory({directory}, {QString(), first.path(), second.path()}),
             directory);
    QCOMPARE(contentOf(directory + u"eq.txt"_s), expectedScore);
    QCOMPARE(contentOf(directory + u"neq.txt"_s), expectedHolder);
    QCOMPARE(contentOf(first.filePath(u"eq.txt"_s)), firstScore);
    QCOMPARE(contentOf(second.filePath(u"eq.txt"_s)), secondScore);
}

void TestRecordDirectory::followsTheBaseDirectoryRules_data()
{
    QTest::addColumn<QString>("dataHome"); // "<tmp>" a folder of the test's; "-" unset
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("directory"); // the record's; empty: none

    QTest::newRow("the data home")
        << u"<tmp>/data"_s << u"<tmp>/home"_s << u"<tmp>/data/metrolle/"_s;
    QTest::newRow("no data home") << u"-"_s << u"<tmp>/home"_s
                                  << u"<tmp>/home/.local/share/metrolle/"_s;
    QTest::newRow("an empty data home")
        << QString() << u"<tmp>/home"_s << u"<tmp>/home/.local/share/metrolle/"_s;
    QTest::newRow("a relative data home is ignored")
        << u"data"_s << u"<tmp>/home"_s << u"<tmp>/home/.local/share/metrolle/"_s;
    QTest::newRow("no home") << u"-"_s << u"-"_s << QString();
    QTest::newRow("a relative home") << u"-"_s << u"home"_s << QString();
    QTest::newRow("a relative data home and no home") << u"data"_s << u"-"_s << QString();
}

void TestRecordDirectory::followsTheBaseDirectoryRules()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has known folders instead.");
#else
    QFETCH(QString, dataHome);
    QFETCH(QString, home);
    QFETCH(QString, directory);
    const QTemporaryDir tmp;
    const QTemporaryDir current; // where a relative path would lead
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const bool hadHome = qEnvironmentVariableIsSet("HOME");
    auto set = [&tmp](const char *name, QString value) {
        if (value == u"-")
            qunsetenv(name);
        else
            qputenv(name, value.replace(u"<tmp>"_s, tmp.path()).toLocal8Bit());
    };
    set("XDG_DATA_HOME", dataHome);
    set("HOME", home);

    const QString found = recordDirectoryPath();

    if (hadDataHome)
        qputenv("XDG_DATA_HOME", oldDataHome);
    else
        qunsetenv("XDG_DATA_HOME");
    if (hadHome)
        qputenv("HOME", oldHome);
    else
        qunsetenv("HOME");
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(found, directory.replace(u"<tmp>"_s, tmp.path()));
    // Nothing was made relative to the current folder.
    QCOMPARE(QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
#endif
}

QTEST_GUILESS_MAIN(TestRecordDirectory)
#include "tst_recorddirectory.moc"
