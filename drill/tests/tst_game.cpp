// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "fakes.h"
#include "files.h"
#include "game.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace metrolle;
using namespace Qt::StringLiterals;
using testing::DialogCall;
using testing::readFile;
using testing::writeFile;

class TestGame : public QObject
{
    Q_OBJECT

private slots:
    void formatsCountsAsPlainDigits_data();
    void formatsCountsAsPlainDigits();
    void loadAsksInOrder_data();
    void loadAsksInOrder();
    void reportsAnUnreadableRecordAndGoesOn();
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

void TestGame::formatsCountsAsPlainDigits_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("7") << 7 << "7";
    QTest::newRow("12") << 12 << "12";
    QTest::newRow("largest") << 32767 << "32767";
}

void TestGame::formatsCountsAsPlainDigits()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(formatCount(count), text);
}

void TestGame::loadAsksInOrder_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("greeting");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("quantityLimit");

    QTest::newRow("named, up to 5") << QStringList{u"Ugo"_s, u"5"_s}
                                    << u" Ugo vediamo se sei un vero campione  "_s << "Ugo" << 5;
    QTest::newRow("both cancelled") << QStringList{} << "  vediamo se sei un vero campione  "
                                    << "" << 20;
}

void TestGame::loadAsksInOrder()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, greeting);
    QFETCH(QString, name);
    QFETCH(int, quantityLimit);

    fakes = std::make_unique<testing::FakeServices>();
    auto &dialogs = fakes->dialogs;
    dialogs.textAnswers = answers;
    Game game(fakes->services());
    QSignalSpy named(&game, &Game::playerNamed);
    int dialogsBeforeNaming = -1;
    connect(&game, &Game::playerNamed, this,
            [&] { dialogsBeforeNaming = int(dialogs.calls.size()); });

    game.load();

    const QList<DialogCall> expected{
        {u"askText"_s, u"Come ti chiami?"_s, QString()},
        {u"inform"_s, greeting, QString()},
        {u"inform"_s, u" Inserisci il numero"_s, QString()},
        {u"askText"_s, u"Metrolle fino al numero? "_s, QString()},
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
    fakes = std::make_unique<testing::FakeServices>();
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

void TestGame::countsEachOpenQuestionOnce()
{
    fakes = std::make_unique<testing::FakeServices>();
    Game game(fakes->services());
    QSignalSpy judged(&game, &Game::answerJudged);

    game.submitAnswer(QStringLiteral("1")); // nothing is open yet
    QCOMPARE(judged.size(), 0);

    game.poseQuestion();
    QVERIFY(game.isQuestionOpen());
    game.submitAnswer(game.expectedText());
    game.submitAnswer(game.expectedText()); // the same question again
    QCOMPARE(judged.size(), 1);
    QVERIFY(!game.isQuestionOpen());

    game.poseQuestion();
    game.submitAnswer(QStringLiteral("?"));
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
    fakes = std::make_unique<testing::FakeServices>();
    auto &dialogs = fakes->dialogs;
    dialogs.confirmAnswers = answers;
    Game game(fakes->services());
    QSignalSpy restart(&game, &Game::restartRequested);

    game.askRestart();

    QCOMPARE(dialogs.calls, (QList<DialogCall>{{u"confirm"_s, u"INIZIAMO UNA NUOVA GARA  ?"_s,
                                                u"INIZIARE NUOVA GARA"_s}}));
    QCOMPARE(restart.size(), restarts);
}

namespace {

DialogCall farewell()
{
    return {u"inform"_s, u"Ciao a presto. Ore 0"_s, u"Data 02/03/26 09:30"_s};
}

DialogCall confirmation()
{
    return {u"inform"_s, u"Ok ho registrato il tuo record, C A M P I O N E\""_s, QString()};
}

} // namespace

void TestGame::startsTheClockDuringLoad()
{
    fakes = std::make_unique<testing::FakeServices>();
    Game game(fakes->services());
    QSignalSpy timer(&game, &Game::timerSwitched);
    QSignalSpy shown(&game, &Game::clockShown);
    game.load();
    QCOMPARE(timer.size(), 1);
    QCOMPARE(timer.first().first().toBool(), true);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().first().toString(), u"00:15:00"_s);
    QCOMPARE(game.state().clock.remainingSeconds(), 900);
}

void TestGame::endsWhenTheClockRunsOut_data()
{
    QTest::addColumn<QByteArray>("oldScore");
    QTest::addColumn<int>("rightAnswers");
    QTest::addColumn<bool>("blockScoreFile");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QByteArray>("scoreBytes");

    QTest::newRow("beats an empty record")
        << QByteArray() << 2 << false << true << QByteArray("2\r\n");
    QTest::newRow("does not beat the record")
        << QByteArray("5\r\n") << 2 << false << false << QByteArray("5\r\n");
    QTest::newRow("no right answer") << QByteArray() << 0 << false << false << QByteArray();
    QTest::newRow("the write fails")
        << QByteArray() << 2 << true << false << QByteArray("<unreadable>");
}

void TestGame::endsWhenTheClockRunsOut()
{
    QFETCH(QByteArray, oldScore);
    QFETCH(int, rightAnswers);
    QFETCH(bool, blockScoreFile);
    QFETCH(bool, confirmed);
    QFETCH(QByteArray, scoreBytes);

    fakes = std::make_unique<testing::FakeServices>();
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

    for (int i = 0; i < 900; ++i)
        game.tick();
    QCOMPARE(fakes->dialogs.calls, QList<DialogCall>{});
    QVERIFY(!game.hasEnded());
    game.tick();

    QVERIFY(game.hasEnded());
    QCOMPARE(timer.size(), 1);
    QCOMPARE(timer.first().first().toBool(), false);
    QCOMPARE(fakes->dialogs.calls.first(), farewell());
    if (confirmed) {
        QCOMPARE(fakes->dialogs.calls, (QList<DialogCall>{farewell(), confirmation()}));
        QCOMPARE(readFile(dir + u"neq.txt"_s), QByteArray("Ugo\r\n"));
    } else if (blockScoreFile) {
        QCOMPARE(fakes->dialogs.calls.size(), 2);
        QVERIFY2(fakes->dialogs.calls.last().text.startsWith(u"Non riesco"_s),
                 qPrintable(fakes->dialogs.calls.last().text));
    } else {
        QCOMPARE(fakes->dialogs.calls, QList<DialogCall>{farewell()});
    }
    QCOMPARE(readFile(dir + u"eq.txt"_s), scoreBytes);
    QCOMPARE(fakes->programEnd.exitCodes, QList<int>{0});

    // Nothing of the game runs after the end.
    QSignalSpy posed(&game, &Game::questionPosed);
    QSignalSpy judged(&game, &Game::answerJudged);
    game.tick();
    game.submitAnswer(game.expectedText());
    game.poseQuestion();
    game.askRestart();
    QCOMPARE(posed.size() + judged.size(), 0);
    QCOMPARE(fakes->dialogs.calls.size(), confirmed || blockScoreFile ? 2 : 1);
    QCOMPARE(fakes->programEnd.exitCodes, QList<int>{0});
}

void TestGame::clockRunningOutDuringTheRestartQuestionEndsTheGame()
{
    fakes = std::make_unique<testing::FakeServices>();
    Game game(fakes->services());
    game.load();
    game.poseQuestion();
    fakes->dialogs.calls.clear();
    fakes->dialogs.confirmAnswers = {true};
    // The timer keeps ticking while the restart question waits for the player.
    fakes->dialogs.onCall = [&](const DialogCall &call) {
        if (call.kind == u"confirm"_s)
            for (int i = 0; i < 901; ++i)
                game.tick();
    };
    QSignalSpy restart(&game, &Game::restartRequested);

    game.askRestart();

    QCOMPARE(restart.size(), 0);
    QCOMPARE(fakes->dialogs.calls,
             (QList<DialogCall>{
                 {u"confirm"_s, u"INIZIAMO UNA NUOVA GARA  ?"_s, u"INIZIARE NUOVA GARA"_s},
                 farewell()}));
    QCOMPARE(fakes->programEnd.exitCodes, QList<int>{0});
}

QTEST_GUILESS_MAIN(TestGame)
#include "tst_game.moc"
