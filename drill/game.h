#pragma once

#include "judging.h"
#include "question.h"
#include "recordstore.h"

#include <QLocale>
#include <QObject>
#include <QString>

namespace metrolle {

class Dialogs;
class ProgramEnd;
class RandomSource;
class RecordDirectory;
class TimeOfDay;

// Everything a game needs from outside, each behind a small interface.
struct GameServices
{
    Dialogs &dialogs;
    RandomSource &random;
    RecordDirectory &recordDirectory;
    const TimeOfDay &timeOfDay;
    ProgramEnd &programEnd;
    QLocale locale; // decimal separator of the answers, date of the farewell
};

struct GameState
{
    qint16 correctCount = 0;
    qint16 wrongCount = 0;
    QString dataDir; // holds the record files
};

// The rules of one game: the startup dialogs, the questions, the judging, the
// stored record and the restart question. The window shows what the signals
// say and forwards the player's actions here.
class Game : public QObject
{
    Q_OBJECT

public:
    explicit Game(const GameServices &services, QObject *parent = nullptr);

    // The startup dialogs and the record, in order, before the window is shown.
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
    const RecordTexts &shownRecord() const { return shownRecord_; }

signals:
    void playerNamed(const QString &name);
    void recordShown(const metrolle::RecordTexts &record);
    void questionPosed(const metrolle::Question &question);
    void answerJudged(const metrolle::Verdict &verdict);
    void restartRequested();

private:
    void openRecordStore();

    GameServices services_;
    QChar decimalSeparator_;
    GameState state_;
    QString playerName_;
    int quantityLimit_ = maxQuantity;
    QString expectedText_;
    bool questionOpen_ = false;
    RecordTexts shownRecord_;
};

} // namespace metrolle
