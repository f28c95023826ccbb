#include "game.h"

#include "dialogs.h"
#include "randomsource.h"

namespace metrolle {

Game::Game(Dialogs &dialogs, RandomSource &random, QChar decimalSeparator, QObject *parent)
    : QObject(parent), dialogs_(dialogs), random_(random), decimalSeparator_(decimalSeparator)
{
}

void Game::load()
{
    state_ = {};
    playerName_ = dialogs_.askText(QStringLiteral("Come ti chiami?"));
    dialogs_.inform(QStringLiteral(" ") + playerName_ +
                    QStringLiteral(" vediamo se sei un vero campione  "));
    emit playerNamed(playerName_);
    dialogs_.inform(QStringLiteral(" Inserisci il numero"));
    quantityLimit_ = quantityLimitFromAnswer(dialogs_.askText(QStringLiteral("Metrolle fino al numero? ")));
    state_ = {};
}

void Game::poseQuestion()
{
    const Question question = drawQuestion(random_, quantityLimit_, decimalSeparator_);
    expectedText_ = question.expectedText;
    questionOpen_ = true;
    emit questionPosed(question);
}

void Game::submitAnswer(const QString &typed)
{
    if (!questionOpen_)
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
    if (dialogs_.confirm(QStringLiteral("INIZIAMO UNA NUOVA GARA  ?"),
                         QStringLiteral("INIZIARE NUOVA GARA")))
        emit restartRequested();
}

} // namespace metrolle
