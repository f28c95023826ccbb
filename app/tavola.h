// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "cues.h"
#include "game.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace metrolle {

class Surface;

struct MenuTexts
{
    QString institution;
    QString credits;
};

// The game's only window. It owns the game of one player, shows what the game
// says and forwards the player's keys, clicks and menu choices to it.
class Tavola : public QMainWindow
{
    Q_OBJECT

public:
    Tavola(const GameServices &services, const MenuTexts &menuTexts, QWidget *parent = nullptr);
    ~Tavola() override;
    Tavola(const Tavola &) = delete;
    Tavola &operator=(const Tavola &) = delete;

    // The startup dialogs; call before showing the window.
    void load();
    const Game &game() const { return game_; }

signals:
    void restartRequested();
    void exitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void buildControls();
    void buildMenu(const MenuTexts &menuTexts);
    void wireGame();
    void showQuestion(const Question &question);
    void showVerdict(const Verdict &verdict);
    void showLadder(const LadderLooks &looks);
    void switchTimer(bool on);
    void keepCursorBlinking();
    void updateCaption();
    // While minimized the caption shows the time left, so the task bar tells it.
    void ShowTimeInCaption();
    template <typename T> T *control(const char *name) const;

    Game game_;
    MenuTexts menuTexts_;
    Surface *surface_ = nullptr; // with the controls on it, built by build()
    bool firstQuestionPosed_ = false;
    QTimer *timer1_ = nullptr;
    bool timerWanted_ = false;
    QTimer *blinkTimeout_ = nullptr;
    int platformFlashTime_ = 0; // what the desktop asks for, restored on leaving
    QString clockText_;

    QLineEdit *txtAnswer_ = nullptr;
    QLineEdit *text6_ = nullptr;
    QLineEdit *text3_ = nullptr;
    QPlainTextEdit *text4_ = nullptr;
    QLineEdit *text2_ = nullptr;
    QPushButton *cmdNext_ = nullptr;
    QPushButton *cmdExit_ = nullptr;
    QLabel *label2_ = nullptr;
    QLabel *lblMessage_ = nullptr;
    QLabel *lblScore_ = nullptr;
    QLabel *lblScore1_ = nullptr;
    QLabel *lblScore2_ = nullptr;
    QLabel *lblnome1_ = nullptr;
    QLabel *lblconto_ = nullptr;
    std::array<QLineEdit *, ladderBoxCount> ladder_{};
};

} // namespace metrolle
