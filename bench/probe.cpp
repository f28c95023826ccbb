// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "probe.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QInputDialog>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <valgrind/callgrind.h>

namespace metrolle::bench {

StartupProbe::StartupProbe(QStringList textAnswers, Player player) :
    textAnswers_(std::move(textAnswers)), player_(std::move(player))
{
    const QByteArray stop = qgetenv("METROLLE_PROBE_STOP");
    if (stop == "dialog")
        stop_ = Stop::FirstDialog;
    else if (stop == "question")
        stop_ = Stop::Question;
    else if (stop == "played" && player_)
        stop_ = Stop::Played;
    else if (stop == "never")
        stop_ = Stop::Never;
    bool counted = false;
    const int questions = qEnvironmentVariableIntValue("METROLLE_PROBE_QUESTIONS", &counted);
    if (counted && questions >= 0)
        questions_ = questions;
    QCoreApplication::instance()->installEventFilter(this);
}

void StartupProbe::settle()
{
    // The frame, then what it queued, then what that queued.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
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
            if (dialogsSeen_.removeOne(widget))
                mark("dialog-closed-" + QByteArray::number(++dialogsClosed_));
        } else if (!dialogsSeen_.contains(widget)) {
            dialogsSeen_.append(widget);
            // A zero timer runs once this paint is done and flushed to the screen.
            QPointer<QWidget> dialog(widget);
            QTimer::singleShot(0, this, [this, dialog] {
                if (dialog)
                    dialogOnScreen(dialog);
            });
        }
    } else if (qobject_cast<QMainWindow *>(widget) && event->type() == QEvent::Paint &&
               !windowPainted_) {
        windowPainted_ = true;
        QPointer<QWidget> window(widget);
        QTimer::singleShot(0, this, [this, window] {
            if (window)
                windowOnScreen(window);
        });
    }
    return false;
}

void StartupProbe::end()
{
    // The peak resident set, as the kernel counts it for this program alone:
    // the one wait4 reports starts from the harness's own, which the program
    // inherits when it is spawned.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("VmHWM:"))
                std::printf("peak %s\n", line.mid(6).trimmed().split(' ').constFirst().constData());
        }
    }
    std::fflush(stdout);
    std::_Exit(0);
}

void StartupProbe::dialogOnScreen(QWidget *dialog)
{
    mark("dialog-shown-" + QByteArray::number(++dialogsShown_));
    if (stop_ == Stop::FirstDialog)
        end();
    if (auto *input = qobject_cast<QInputDialog *>(dialog))
        input->setTextValue(textAnswers_.isEmpty() ? QString() : textAnswers_.takeFirst());
    static_cast<QDialog *>(dialog)->accept();
}

void StartupProbe::windowOnScreen(QWidget *window)
{
    mark("window-painted");
    // The question as the pupil reads it: the looks the first paint showed
    // drawn into the cache, which also draws those painted live twice, at
    // the clock's next ticks.
    if (stop_ == Stop::Question) {
        QEventLoop reading;
        QTimer::singleShot(std::chrono::milliseconds(2500), &reading, &QEventLoop::quit);
        reading.exec();
    }
    if (stop_ == Stop::Played) {
        QCoreApplication::instance()->removeEventFilter(this);
        player_(window, questions_);
        mark("played");
    }
    if (stop_ != Stop::Never)
        end();
    QCoreApplication::instance()->removeEventFilter(this);
}

} // namespace metrolle::bench
