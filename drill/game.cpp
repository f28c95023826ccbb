// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "game.h"

#include "dialogs.h"
#include "programend.h"
#include "randomsource.h"
#include "recorddirectory.h"
#include "timeofday.h"

namespace metrolle {

QString formatCount(int count)
{
    return QString::number(count);
}

Game::Game(const GameServices &services, QObject *parent) :
    QObject(parent), services_(services), decimalSeparator_(services.locale.decimalPoint().front())
{}

void Game::load()
{
    Dialogs &dialogs = services_.dialogs;
    state_.correctCount = 0;
    state_.wrongCount = 0;
    playerName_ = dialogs.askText(QStringLiteral("Come ti chiami?"));
    dialogs.inform(QStringLiteral(" ") + playerName_ +
                   QStringLiteral(" vediamo se sei un vero campione  "));
    emit playerNamed(playerName_);
    dialogs.inform(QStringLiteral(" Inserisci il numero"));
    quantityLimit_ =
        quantityLimitFromAnswer(dialogs.askText(QStringLiteral("Metrolle fino al numero? ")));
    state_.clock.StartCountdown();
    emit timerSwitched(true);
    openRecordStore();
    state_.clock.resetRemainingFromDisplay();
    emit clockShown(state_.clock.text());
}

void Game::openRecordStore()
{
    state_.dataDir = services_.recordDirectory.path();
    const RecordResult opened = RecordStore(state_.dataDir).open();
    shownRecord_ = opened.record;
    // A record that cannot be read shows empty; the game goes on.
    for (const QString &error : opened.errors)
        services_.dialogs.inform(error);
    emit recordShown(shownRecord_);
}

void Game::poseQuestion()
{
    if (ended_)
        return;
    const Question question = drawQuestion(services_.random, quantityLimit_, decimalSeparator_);
    expectedText_ = question.expectedText;
    questionOpen_ = true;
    emit questionPosed(question);
}

void Game::submitAnswer(const QString &typed)
{
    if (!questionOpen_ || ended_)
        return;
    questionOpen_ = false;
    const Verdict verdict = judgeAnswer(typed, expectedText_);
    if (verdict.right)
        ++state_.correctCount;
    else
        ++state_.wrongCount;
    emit answerJudged(verdict);
}

void Game::askRestart()
{
    if (ended_)
        return;
    const bool yes = services_.dialogs.confirm(QStringLiteral("INIZIAMO UNA NUOVA GARA  ?"),
                                               QStringLiteral("INIZIARE NUOVA GARA"));
    // The clock may have run out while the question was open.
    if (yes && !ended_)
        emit restartRequested();
}

void Game::tick()
{
    switch (state_.clock.tick()) {
    case Countdown::Tick::Idle:
        return;
    case Countdown::Tick::Counted:
        emit clockShown(state_.clock.text());
        return;
    case Countdown::Tick::Ended:
        emit timerSwitched(false);
        EndGame();
        return;
    }
}

void Game::EndGame()
{
    ended_ = true;
    questionOpen_ = false;
    Dialogs &dialogs = services_.dialogs;
    dialogs.inform(QStringLiteral("Ciao a presto. Ore ") +
                       QString::number(state_.clock.remainingSeconds()),
                   QStringLiteral("Data ") +
                       services_.locale.toString(services_.timeOfDay.now(), QLocale::ShortFormat));

    const RecordResult update =
        RecordStore(state_.dataDir)
            .updateRecord(shownRecord_.score, state_.correctCount, playerName_);
    if (update.saved)
        dialogs.inform(QStringLiteral("Ok ho registrato il tuo record, C A M P I O N E\""));
    for (const QString &error : update.errors)
        dialogs.inform(error);

    services_.programEnd.endProgram(0);
}

} // namespace metrolle
