// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "game.h"

#include "dialogs.h"
#include "drilltexts.h"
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
    playerName_ = dialogs.askText(DrillTexts::askName(), TextKind::Name);
    dialogs.inform(DrillTexts::greeting(playerName_));
    emit playerNamed(playerName_);
    dialogs.inform(DrillTexts::enterNumber());
    quantityLimit_ =
        quantityLimitFromAnswer(dialogs.askText(DrillTexts::askQuantityLimit(), TextKind::Number));
    state_.clock.start();
    emit timerSwitched(true);
    openRecordStore();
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
    const bool yes =
        services_.dialogs.confirm(DrillTexts::restartQuestion(), DrillTexts::restartTitle());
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
        endGame();
        return;
    }
}

void Game::endGame()
{
    ended_ = true;
    questionOpen_ = false;
    Dialogs &dialogs = services_.dialogs;
    dialogs.inform(DrillTexts::farewell(state_.clock.remainingSeconds()),
                   DrillTexts::farewellTitle(
                       services_.locale.toString(services_.timeOfDay.now(), QLocale::ShortFormat)));

    const RecordResult update =
        RecordStore(state_.dataDir)
            .updateRecord(shownRecord_.score, state_.correctCount, playerName_);
    if (update.saved)
        dialogs.inform(DrillTexts::recordSaved());
    for (const QString &error : update.errors)
        dialogs.inform(error);

    services_.programEnd.endProgram(0);
}

} // namespace metrolle
