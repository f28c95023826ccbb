#pragma once

#include "judging.h"
#include "question.h"

#include <QObject>
#include <QString>

namespace metrolle {

class Dialogs;
class RandomSource;

struct GameState
{
    qint16 correctCount = 0;
    qint16 wrongCount = 0;
};

// The rules of one game: the startup dialogs, the questions, the judging and
// the restart question. The window shows what the signals say and forwards
// the player's actions here.
class Game : public QObject
{
    Q_OBJECT

public:
    Game(Dialogs &dialogs, RandomSource &random, QChar decimalSeparator,
         QObject *parent = nullptr);

    // The startup dialogs, in order, before the window is shown.
    void load();
    void poseQuestion();
    // Judges the open question; does nothing when none is open.
    void submitAnswer(const QString &typed);
    // Asks whether to start over; emits restartRequested() unless the answer is No.
    void askRestart();

    const GameState &state() const { return state_; }
    const QString &playerName() const { return playerName_; }
    int quantityLimit() const { return quantityLimit_; }
    bool isQuestionOpen() const { return questionOpen_; }
    const QString &expectedText() const { return expectedText_; }

signals:
    void playerNamed(const QString &name);
    void questionPosed(const metrolle::Question &question);
    void answerJudged(const metrolle::Verdict &verdict);
    void restartRequested();

private:
    Dialogs &dialogs_;
    RandomSource &random_;
    QChar decimalSeparator_;
    GameState state_;
    QString playerName_;
    int quantityLimit_ = maxQuantity;
    QString expectedText_;
    bool questionOpen_ = false;
};

} // namespace metrolle
