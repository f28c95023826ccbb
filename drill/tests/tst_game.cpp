#include "fakes.h"
#include "game.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace metrolle;
using testing::DialogCall;

class TestGame : public QObject
{
    Q_OBJECT

private slots:
    void judgesByExactText_data();
    void judgesByExactText();
    void formatsCountsAsPlainDigits_data();
    void formatsCountsAsPlainDigits();
    void loadAsksInOrder_data();
    void loadAsksInOrder();
    void reportsAnUnreadableRecordAndGoesOn();
    void countsEachOpenQuestionOnce();
    void restartsOnlyOnYes_data();
    void restartsOnlyOnYes();

private:
    std::unique_ptr<testing::FakeServices> fakes;
};

void TestGame::judgesByExactText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("message");

    const QString bravo = QStringLiteral("Esatto, è incredibile!!!");
    QTest::newRow("as written") << "0,3" << "0,3" << true << bravo;
    QTest::newRow("whole number") << "5000" << "5000" << true << bravo;
    QTest::newRow("dot for comma") << "0.3" << "0,3" << false << "Sbagliato!! 0,3";
    QTest::newRow("trailing zero") << "0,30" << "0,3" << false << "Sbagliato!! 0,3";
    QTest::newRow("fraction") << "3/10" << "0,3" << false << "Sbagliato!! 0,3";
    QTest::newRow("leading blank") << " 0,3" << "0,3" << false << "Sbagliato!! 0,3";
    QTest::newRow("trailing blank") << "0,3 " << "0,3" << false << "Sbagliato!! 0,3";
    QTest::newRow("empty") << "" << "5000" << false << "Sbagliato!! 5000";
}

void TestGame::judgesByExactText()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, right);
    QFETCH(QString, message);
    const Verdict verdict = judgeAnswer(typed, expected);
    QCOMPARE(verdict.right, right);
    QCOMPARE(verdict.message, message);
}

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

    QTest::newRow("named, up to 5") << QStringList{"Ugo", "5"}
                                    << " Ugo vediamo se sei un vero campione  " << "Ugo" << 5;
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
    connect(&game, &Game::playerNamed, this, [&] { dialogsBeforeNaming = int(dialogs.calls.size()); });

    game.load();

    const QList<DialogCall> expected{
        {"askText", "Come ti chiami?", ""},
        {"inform", greeting, ""},
        {"inform", " Inserisci il numero", ""},
        {"askText", "Metrolle fino al numero? ", ""},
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
    QVERIFY(QDir(fakes->records.path()).mkdir("eq.txt"));
    QFile holder(fakes->records.path() + "neq.txt");
    QVERIFY(holder.open(QIODevice::WriteOnly));
    holder.write("Lia\r\n");
    holder.close();
    Game game(fakes->services());
    QSignalSpy shown(&game, &Game::recordShown);

    game.load();

    QCOMPARE(fakes->dialogs.calls.size(), 5);
    const DialogCall error = fakes->dialogs.calls.last();
    QCOMPARE(error.kind, "inform");
    QVERIFY2(error.text.startsWith("Non riesco") && error.text.contains("eq.txt"), qPrintable(error.text));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(game.shownRecord().score, QString());
    QCOMPARE(game.shownRecord().holder, "Lia\r\n");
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

    QCOMPARE(dialogs.calls,
             (QList<DialogCall>{{"confirm", "INIZIAMO UNA NUOVA GARA  ?", "INIZIARE NUOVA GARA"}}));
    QCOMPARE(restart.size(), restarts);
}

QTEST_GUILESS_MAIN(TestGame)
#include "tst_game.moc"
