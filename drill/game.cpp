#include "game.h"

#include "dialogs.h"
#include "randomsource.h"
#include "recorddirectory.h"

namespace metrolle {

Game::Game(const GameServices &services, QObject *parent)
    : QObject(parent), services_(services),
      decimalSeparator_(services.locale.decimalPoint().front())
{
}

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
    state_.correctCount = 0;
    state_.wrongCount = 0;
    openRecordStore();
}

void Game::openRecordStore()
{
    state_.dataDir = services_.recordDirectory.path();
    RecordStore store(state_.dataDir);
    QStringList errors;
    shownRecord_ = store.open(&errors);
    // A record that cannot be read shows empty; the game goes on.
    for (const QString &error : errors)
        services_.dialogs.inform(error);
    emit recordShown(shownRecord_);
}

void Game::poseQuestion()
{
    const Question question = drawQuestion(services_.random, quantityLimit_, decimalSeparator_);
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
    if (services_.dialogs.confirm(QStringLiteral("INIZIAMO UNA NUOVA GARA  ?"),
                                  QStringLiteral("INIZIARE NUOVA GARA")))
        emit restartRequested();
}

} // namespace metrolle
