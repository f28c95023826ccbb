// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

// Watches a program start from inside, for the startup measurements: writes a
// mark to standard output when each dialog is first on screen and when it
// closes, and when the main window is first painted; answers the dialogs; and
// ends the program at the chosen mark. Under callgrind each mark also dumps the
// instruction counts gathered since the previous one.

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;

namespace metrolle::bench {

class StartupProbe : public QObject
{
    Q_OBJECT

public:
    enum class Stop : std::uint8_t {
        FirstDialog, // right after the first dialog is on screen
        Window,      // right after the main window's first paint
        Question,    // once the window has done all it does for its first question
        Played,      // after the player has played a game in the window
        Never,       // the program goes on (idle measurements)
    };
    // Plays the given number of questions in the window, through its controls.
    using Player = std::function<void(QWidget *window, int questions)>;

    // Reads the stop from METROLLE_PROBE_STOP: "dialog", "window" (the default),
    // "question", "played" (METROLLE_PROBE_QUESTIONS questions, 300 by
    // default) or "never".
    // Input dialogs are answered with textAnswers in turn.
    explicit StartupProbe(QStringList textAnswers, Player player = {});

    // The events a window is given after a change, and the zero timers they queue.
    static void settle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mark(const QByteArray &name);
    // Writes the program's peak resident set and ends it.
    [[noreturn]] static void end();
    void dialogOnScreen(QWidget *dialog);
    void windowOnScreen(QWidget *window);

    QStringList textAnswers_;
    Player player_;
    int questions_ = 300;
    Stop stop_ = Stop::Window;
    int dialogsShown_ = 0;
    int dialogsClosed_ = 0;
    bool windowPainted_ = false;
    QList<QWidget *> dialogsSeen_;
};

} // namespace metrolle::bench
