// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "probe.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QInputDialog>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <valgrind/callgrind.h>

namespace metrolle::bench {

// Turns paint and hide events of top-level windows into timed marks, seen through a filter on the
// application object, which must therefore exist before the probe. A dialog's first paint queues
// dialogOnScreen(), which marks it, then fills in and accepts it; the hide that follows marks it
// closed. The main window's first paint queues windowOnScreen(), which ends the process or, under
// Stop::Never, stops watching.
StartupProbe::StartupProbe(QStringList textAnswers) : textAnswers_(std::move(textAnswers))
{
    const QByteArray stop = qgetenv("METROLLE_PROBE_STOP");
    if (stop == "dialog")
        stop_ = Stop::FirstDialog;
    else if (stop == "never")
        stop_ = Stop::Never;
    QCoreApplication::instance()->installEventFilter(this);
}

void StartupProbe::mark(const QByteArray &name)
{
    // The harness reads the same monotonic clock, so it can subtract its own
    // start time.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("mark %s %lld\n", name.constData(),
                static_cast<long long>(std::chrono::nanoseconds(now).count()));
    std::fflush(stdout);
    CALLGRIND_DUMP_STATS_AT(name.constData());
}

bool StartupProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint && event->type() != QEvent::Hide)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !widget->isWindow())
        return false;

    if (qobject_cast<QDialog *>(widget)) {
        if (event->type() == QEvent::Hide) {
            // Removing the entry counts one closing per showing; hides of dialogs that never
            // painted are ignored.
            if (dialogsSeen_.removeOne(widget))
                mark("dialog-closed-" + QByteArray::number(++dialogsClosed_));
        } else if (!dialogsSeen_.contains(widget)) {
            dialogsSeen_.append(widget);
            // A zero timer runs once this paint is done and flushed to the screen.
            QPointer<QWidget> dialog(widget);
            // The dialog may be destroyed before the timer fires; the QPointer is then null.
            QTimer::singleShot(0, this, [this, dialog] {
                if (dialog)
                    dialogOnScreen(dialog);
            });
        }
    } else if (qobject_cast<QMainWindow *>(widget) && event->type() == QEvent::Paint &&
               !windowPainted_) {
        // Set before the timer fires, so that a second paint in between queues nothing.
        windowPainted_ = true;
        QTimer::singleShot(0, this, [this] { windowOnScreen(); });
    }
    return false;
}

void StartupProbe::dialogOnScreen(QWidget *dialog)
{
    mark("dialog-shown-" + QByteArray::number(++dialogsShown_));
    if (stop_ == Stop::FirstDialog)
        std::_Exit(0);
    // With answers "Ugo" and "20", a third input dialog gets an empty text.
    if (auto *input = qobject_cast<QInputDialog *>(dialog))
        input->setTextValue(textAnswers_.isEmpty() ? QString() : textAnswers_.takeFirst());
    static_cast<QDialog *>(dialog)->accept();
}

void StartupProbe::windowOnScreen()
{
    mark("window-painted");
    // Stop::FirstDialog also ends here if no dialog came first.
    if (stop_ != Stop::Never)
        std::_Exit(0);
    QCoreApplication::instance()->removeEventFilter(this);
}

} // namespace metrolle::bench
