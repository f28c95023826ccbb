// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "controlfactory.h"
#include "cues.h"
#include "game.h"
#include "scale.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace metrolle {

class GlyphStore;
class KeyGrid;
class TouchWatch;
struct ScreenKey;
class PaintCache;
class Surface;
namespace layout {
struct Control;
}

struct MenuTexts
{
    QString institution;
    QString credits;
};

// How the window is built; the tests draw every control live to compare.
struct TavolaOptions
{
    bool keepLooks = true; // through the look cache
    // The game's own controls, or Qt's stock widgets in their place (the
    // benchmarks' floor: the same window with none of the game's painting).
    ControlWidgets widgets = ControlWidgets::Game;
    // The answer pad shows beside the layout while it is in use; none: never.
    const TouchWatch *touch = nullptr;
};

// The game's only window. It owns the game of one player, shows what the game
// says and forwards the player's keys, clicks and menu choices to it.
class Tavola : public QMainWindow
{
    Q_OBJECT

public:
    Tavola(const GameServices &services, const MenuTexts &menuTexts, QWidget *parent = nullptr,
           TavolaOptions options = {});
    ~Tavola() override;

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
    // The menu's text grows with the window, as the layout does.
    void scaleMenu();
    // Sizes every control and its font for the surface's current size.
    void rescale();
    // Shown maximized and not on screen yet: the size it has now is not the
    // one it will be shown at.
    bool awaitsItsSize() const;
    void showPlayer();
    void showRecord();
    void askRestart();
    void showWithin(QLabel *label, const QString &caption, int right);
    // Outlines the captions that would not read on what now lies behind them.
    void updateHalos();
    void wireGame();
    void showQuestion(const Question &question);
    void showVerdict(const Verdict &verdict);
    void showLadder(const LadderLooks &looks);
    void switchTimer(bool on);
    void keepCursorBlinking();
    void updateCaption();
    // While minimized the caption shows the time left, so the task bar tells it.
    void showTimeInCaption();
    // The on-screen keys beside the layout, from now on.
    void showAnswerPad();
    void placeAnswerPad();
    void strikePadKey(const ScreenKey &key);

    Game game_;
    MenuTexts menuTexts_;
    Surface *surface_ = nullptr;       // with the controls on it, built by build()
    PaintCache *paintCache_ = nullptr; // the controls' looks
    TavolaOptions options_;
    // The large glyphs the captions and text boxes draw; they paint only while
    // the window stands.
    std::unique_ptr<GlyphStore> glyphs_;
    ControlFactory controls_; // how every control looks
    bool firstQuestionPosed_ = false;
    QTimer *clockTimer_ = nullptr;
    bool timerWanted_ = false;
    QTimer *blinkTimeout_ = nullptr;
    int platformFlashTime_ = 0; // what the desktop asks for, restored on leaving
    QString clockText_;
    QWidget *lastFocusedControl_ = nullptr; // where the focus goes back to

    LayoutScale scale_;
    QSize laidOutFor_; // in device pixels
    bool layoutPending_ = false;

    QLineEdit *answerBox_ = nullptr;
    QLineEdit *quantityBox_ = nullptr;
    QLineEdit *sourceUnitBox_ = nullptr;
    QPlainTextEdit *targetUnitBox_ = nullptr;
    QLineEdit *hiddenBox_ = nullptr;
    QPushButton *nextButton_ = nullptr;
    QPushButton *exitButton_ = nullptr;
    QLabel *expectedAnswerLabel_ = nullptr;
    QLabel *verdictLabel_ = nullptr;
    QLabel *rightCountLabel_ = nullptr;
    QLabel *wrongCountLabel_ = nullptr;
    QLabel *totalCountLabel_ = nullptr;
    QLabel *playerLabel_ = nullptr;
    QLabel *recordHolderLabel_ = nullptr;
    QLabel *recordScoreLabel_ = nullptr;
    QLabel *clockLabel_ = nullptr;
    QLabel *clockPicture_ = nullptr;
    QWidget *ladderBackdrop_ = nullptr;
    KeyGrid *answerPad_ = nullptr; // only while the on-screen keys are in use
    std::array<QLineEdit *, ladderBoxCount> ladderBoxes_{};
};

} // namespace metrolle
