// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "clocktext.h"
#include "drilltexts.h"
#include "fakes.h"
#include "files.h"
#include "game.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace metrolle;
using namespace Qt::StringLiterals;
using testing::DialogCall;
using testing::readFile;
using testing::writeFile;

namespace {

DialogCall restartQuestion()
{
    return {u"confirm"_s, DrillTexts::restartQuestion(), DrillTexts::restartTitle()};
}

// The fake clock's moment in the Italian short format.
DialogCall farewell()
{
    return {u"inform"_s, DrillTexts::farewell(0), DrillTexts::farewellTitle(u"02/03/26 09:30"_s)};
}

DialogCall confirmation()
{
    return {u"inform"_s, DrillTexts::recordSaved(), QString()};
}

} // namespace

class TestGame : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void formatsCountsAsPlainDigits_data();
    void formatsCountsAsPlainDigits();
    void loadAsksInOrder_data();
    void loadAsksInOrder();
    void reportsAnUnreadableRecordAndGoesOn();
    void readsTheDecimalSeparatorFromTheLocale_data();
    void readsTheDecimalSeparatorFromTheLocale();
    void countsEachOpenQuestionOnce();
    void restartsOnlyOnYes_data();
    void restartsOnlyOnYes();
    void startsTheClockDuringLoad();
    void endsWhenTheClockRunsOut_data();
    void endsWhenTheClockRunsOut();
    void clockRunningOutDuringTheRestartQuestionEndsTheGame();

private:
    std::unique_ptr<testing::FakeServices> fakes;
};

void TestGame::init()
{
    fakes = std::make_unique<testing::FakeServices>();
}

void TestGame::formatsCountsAsPlainDigits_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << u"0"_s;
    QTest::newRow("7") << 7 << u"7"_s;
    QTest::newRow("12") << 12 << u"12"_s;
    QTest::newRow("thousands, not grouped") << 1000 << u"1000"_s;
    QTest::newRow("largest") << 32767 << u"32767"_s;
}

void TestGame::formatsCountsAsPlainDigits()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    // Italian groups thousands ("1.000"); the counts never do.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QCOMPARE(formatCount(count), text);
}

void TestGame::loadAsksInOrder_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("quantityLimit");

    QTest::newRow("named, up to 5") << QStringList{u"Ugo"_s, u"5"_s} << u"Ugo"_s << 5;
    QTest::newRow("both cancelled") << QStringList{} << QString() << 20;
}

void TestGame::loadAsksInOrder()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, name);
    QFETCH(int, quantityLimit);

    auto &dialogs = fakes->dialogs;
    dialogs.textAnswers = answers;
    Game game(fakes->services());
    QSignalSpy named(&game, &Game::playerNamed);
    int dialogsBeforeNaming = -1;
    connect(&game, &Game::playerNamed, this,
            [&] { dialogsBeforeNaming = int(dialogs.calls.size()); });

    game.load();

    const QList<DialogCall> expected{
        {u"askText"_s, DrillTexts::askName(), QString()},
        {u"inform"_s, DrillTexts::greeting(name), QString()},
        {u"inform"_s, DrillTexts::enterNumber(), QString()},
        {u"askText"_s, DrillTexts::askQuantityLimit(), QString()},
    };
    QCOMPARE(dialogs.calls, expected);
    QCOMPARE(named.size(), 1);
    QCOMPARE(named.first().first().toString(), name);
    QCOMPARE(dialogsBeforeNaming, 2);
    QCOMPARE(game.playerName(), name);
    QCOMPARE(game.quantityLimit(), quantityLimit);
    QCOMPARE(game.state().correctCount, 0);
    QCOMPARE(game.state().wrongCount, 0);
}

void TestGame::reportsAnUnreadableRecordAndGoesOn()
{
    QVERIFY(QDir(fakes->records.path()).mkdir(u"eq.txt"_s));
    QVERIFY(writeFile(fakes->records.path() + u"neq.txt"_s, "Lia\r\n"));
    Game game(fakes->services());
    QSignalSpy shown(&game, &Game::recordShown);

    game.load();

    QCOMPARE(fakes->dialogs.calls.size(), 5);
    const DialogCall error = fakes->dialogs.calls.last();
    QCOMPARE(error.kind, u"inform"_s);
    QVERIFY2(error.text.startsWith(u"Non riesco"_s) && error.text.contains(u"eq.txt"_s),
             qPrintable(error.text));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(game.shownRecord().score, QString());
    QCOMPARE(game.shownRecord().holder, u"Lia\r\n"_s);
    QCOMPARE(game.state().dataDir, fakes->records.path());
    game.poseQuestion();
    QVERIFY(game.isQuestionOpen());
}

void TestGame::readsTheDecimalSeparatorFromTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("separator");
    QTest::newRow("Italian") << QLocale(QLocale::Italian, QLocale::Italy) << QChar(u',');
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar(u'.');
}

void TestGame::readsTheDecimalSeparatorFromTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QChar, separator);
    Game game(fakes->services(locale));
    QCOMPARE(game.decimalSeparator(), separator);
}

void TestGame::countsEachOpenQuestionOnce()
{
    Game game(fakes->services());
    QSignalSpy judged(&game, &Game::answerJudged);

    game.submitAnswer(u"1"_s); // nothing is open yet
    QCOMPARE(judged.size(), 0);

    game.poseQuestion();
    QVERIFY(game.isQuestionOpen());
    game.submitAnswer(game.expectedText());
    game.submitAnswer(game.expectedText()); // the same question again
    QCOMPARE(judged.size(), 1);
    QVERIFY(!game.isQuestionOpen());

    game.poseQuestion();
    game.submitAnswer(u"?"_s);
    game.poseQuestion();
    game.submitAnswer(QString());
    QCOMPARE(game.state().correctCount, 1);
    QCOMPARE(game.state().wrongCount, 2);
    QCOMPARE(judged.size(), 3);
    QVERIFY(judged.at(0).first().value<Verdict>().right);
}

void TestGame::restartsOnlyOnYes_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("restarts");
    QTest::newRow("yes") << QList<bool>{true} << 1;
    QTest::newRow("no") << QList<bool>{false} << 0;
}

void TestGame::restartsOnlyOnYes()
{
    QFETCH(QList<bool>, answers);
    QFETCH(int, restarts);
    auto &dialogs = fakes->dialogs;
    dialogs.confirmAnswers = answers;
    Game game(fakes->services());
    QSignalSpy restart(&game, &Game::restartRequested);

    game.askRestart();

    QCOMPARE(dialogs.calls, QList<DialogCall>{restartQuestion()});
    QCOMPARE(restart.size(), restarts);
}

void TestGame::startsTheClockDuringLoad()
{
    Game game(fakes->services());
    QSignalSpy timer(&game, &Game::timerSwitched);
    QSignalSpy shown(&game, &Game::clockShown);
    game.load();
    QCOMPARE(timer.size(), 1);
    QCOMPARE(timer.first().first().toBool(), true);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().first().toString(), testing::gameClockAfter(0));
    QCOMPARE(game.state().clock.remainingSeconds(), Countdown::gameSeconds);
}

void TestGame::endsWhenTheClockRunsOut_data()
{
    QTest::addColumn<QByteArray>("oldScore");
    QTest::addColumn<int>("rightAnswers");
    QTest::addColumn<bool>("blockScoreFile");
    QTest::addColumn<QList<DialogCall>>("dialogs"); // the game's own, in order
    QTest::addColumn<int>("recordErrors");          // the record store's, after them
    QTest::addColumn<QByteArray>("scoreBytes");
    QTest::addColumn<QByteArray>("holderBytes");

    QTest::newRow("beats an empty record")
        << QByteArray() << 2 << false << QList<DialogCall>{farewell(), confirmation()} << 0
        << QByteArray("2\r\n") << QByteArray("Ugo\r\n");
    QTest::newRow("does not beat the record")
        << QByteArray("5\r\n") << 2 << false << QList<DialogCall>{farewell()} << 0
        << QByteArray("5\r\n") << QByteArray();
    QTest::newRow("no right answer") << QByteArray() << 0 << false << QList<DialogCall>{farewell()}
                                     << 0 << QByteArray() << QByteArray();
    QTest::newRow("the write fails") << QByteArray() << 2 << true << QList<DialogCall>{farewell()}
                                     << 1 << QByteArray("<unreadable>") << QByteArray();
}

void TestGame::endsWhenTheClockRunsOut()
{
    QFETCH(QByteArray, oldScore);
    QFETCH(int, rightAnswers);
    QFETCH(bool, blockScoreFile);
    QFETCH(QList<DialogCall>, dialogs);
    QFETCH(int, recordErrors);
    QFETCH(QByteArray, scoreBytes);
    QFETCH(QByteArray, holderBytes);

    const QString dir = fakes->records.path();
    QVERIFY(writeFile(dir + u"eq.txt"_s, oldScore));
    fakes->dialogs.textAnswers = {u"Ugo"_s};
    Game game(fakes->services());
    game.load();
    for (int i = 0; i < rightAnswers; ++i) {
        game.poseQuestion();
        game.submitAnswer(game.expectedText());
    }
    game.poseQuestion();
    if (blockScoreFile) {
        QVERIFY(QFile::remove(dir + u"eq.txt"_s));
        QVERIFY(QDir(dir).mkdir(u"eq.txt"_s));
    }
    QSignalSpy timer(&game, &Game::timerSwitched);
    fakes->dialogs.calls.clear();

    for (int i = 0; i < Countdown::gameSeconds; ++i)
        game.tick();
    QCOMPARE(fakes->dialogs.calls, QList<DialogCall>{});
    QVERIFY(!game.hasEnded());
    game.tick();

    QVERIFY(game.hasEnded());
    QCOMPARE(timer.size(), 1);
    QCOMPARE(timer.first().first().toBool(), false);
    const QList<DialogCall> shown = fakes->dialogs.calls;
    QCOMPARE(shown.size(), dialogs.size() + recordErrors);
    QCOMPARE(shown.first(dialogs.size()), dialogs);
    const auto errors = shown.sliced(dialogs.size());
    for (const DialogCall &error : errors) {
        QCOMPARE(error.kind, u"inform"_s);
        QVERIFY2(error.text.startsWith(u"Non riesco"_s), qPrintable(error.text));
    }
    QCOMPARE(readFile(dir + u"eq.txt"_s), scoreBytes);
    QCOMPARE(readFile(dir + u"neq.txt"_s), holderBytes);
    QCOMPARE(fakes->programEnd.exitCodes, QList<int>{0});

    // Nothing of the game runs after the end.
    QSignalSpy posed(&game, &Game::questionPosed);
    QSignalSpy judged(&game, &Game::answerJudged);
    game.tick();
    game.submitAnswer(game.expectedText());
    game.poseQuestion();
    game.askRestart();
    QCOMPARE(posed.size() + judged.size(), 0);
    QCOMPARE(fakes->dialogs.calls, shown);
    QCOMPARE(fakes->programEnd.exitCodes, QList<int>{0});
}

void TestGame::clockRunningOutDuringTheRestartQuestionEndsTheGame()
{
    Game game(fakes->services());
    game.load();
    game.poseQuestion();
    fakes->dialogs.calls.clear();
    fakes->dialogs.confirmAnswers = {true};
    // The timer keeps ticking while the restart question waits for the player.
    fakes->dialogs.onCall = [&](const DialogCall &call) {
        if (call.kind == u"confirm"_s)
            for (int i = 0; i <= Countdown::gameSeconds; ++i)
                game.tick();
    };
    QSignalSpy restart(&game, &Game::restartRequested);

    game.askRestart();

    QCOMPARE(restart.size(), 0);
    QCOMPARE(fakes->dialogs.calls, (QList<DialogCall>{restartQuestion(), farewell()}));
    QCOMPARE(fakes->programEnd.exitCodes, QList<int>{0});
}

QTEST_GUILESS_MAIN(TestGame)
#include "tst_game.moc"
