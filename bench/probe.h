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

class QWidget;

namespace metrolle::bench {

class StartupProbe : public QObject
{
    Q_OBJECT

public:
    enum class Stop : std::uint8_t {
        FirstDialog, // right after the first dialog is on screen
        Window,      // right after the main window's first paint
        Never,       // the program goes on (idle measurements)
    };

    // Reads the stop from METROLLE_PROBE_STOP: "dialog", "window" (the default)
    // or "never". Input dialogs are answered with textAnswers in turn.
    explicit StartupProbe(QStringList textAnswers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mark(const QByteArray &name);
    void dialogOnScreen(QWidget *dialog);
    void windowOnScreen();

    QStringList textAnswers_;
    Stop stop_ = Stop::Window;
    int dialogsShown_ = 0;
    int dialogsClosed_ = 0;
    bool windowPainted_ = false;
    QList<QWidget *> dialogsSeen_;
};

} // namespace metrolle::bench
