// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "countdown.h"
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
    Countdown clock; // the game's seconds left
    QString dataDir; // holds the record files
};

// Counts show as plain digits, never grouped, whatever the locale: 0, 7, 12, 1000.
QString formatCount(int count);

// The rules of one game: the startup dialogs, the questions, the judging, the
// clock, the stored record, the restart question and the end. The window shows what the signals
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
    // One second of the clock; the tick after the display reaches zero ends the game.
    void tick();

    const GameState &state() const { return state_; }
    const QString &playerName() const { return playerName_; }
    int quantityLimit() const { return quantityLimit_; }
    bool isQuestionOpen() const { return questionOpen_; }
    const QString &expectedText() const { return expectedText_; }
    // The locale's, as the expected answers are written.
    QChar decimalSeparator() const { return decimalSeparator_; }
    const RecordTexts &shownRecord() const { return shownRecord_; }
    bool hasEnded() const { return ended_; }

signals:
    void playerNamed(const QString &name);
    void recordShown(const metrolle::RecordTexts &record);
    void questionPosed(const metrolle::Question &question);
    void answerJudged(const metrolle::Verdict &verdict);
    void restartRequested();
    void clockShown(const QString &clockText);
    // The window's one-second timer goes on or off with the clock.
    void timerSwitched(bool on);

private:
    void openRecordStore();
    void endGame();

    GameServices services_;
    QChar decimalSeparator_;
    GameState state_;
    QString playerName_;
    int quantityLimit_ = maxQuantity;
    QString expectedText_;
    bool questionOpen_ = false;
    RecordTexts shownRecord_;
    bool ended_ = false;
};

} // namespace metrolle
