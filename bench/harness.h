// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

// The measuring harness of the window's benchmarks: the clock that marks
// when a frame is put on screen, the counter of what a paint covers, the
// timings of each kind of action, and the two floors repainted beside the
// actions through the same machinery (one fillRect of the whole window, and
// the composition floor, the least any repaint of the window must do: the
// bands, then one kept picture per control). The scenes that are timed are
// bench_window.cpp's.
//
// Each action is timed twice: until painted (the window's update request
// handled, its frame flushed) and in total (with what the event loop runs
// after the frame, such as the look cache drawing new looks).

#include "surface.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <valgrind/callgrind.h>
#include <vector>

namespace metrolle::bench {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration duration);

// Adds up what one action paints: widgets and device pixels.
class PaintCounter : public QObject
{
    Q_OBJECT

public:
    qint64 widgets = 0;
    qint64 pixels = 0;
    bool counting = true;
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A resize also sends the window's QWindow a paint event: not a widget's.
        if (counting && event->type() == QEvent::Paint && watched->isWidgetType()) {
            ++widgets;
            const QRect rect = static_cast<QPaintEvent *>(event)->rect();
            const qreal ratio = static_cast<QWidget *>(watched)->devicePixelRatioF();
            pixels += qRound64(rect.width() * ratio) * qRound64(rect.height() * ratio);
        }
        return false;
    }
};

// When the last frame was put on screen: the end of a window's update
// request, where its backing store is painted and flushed. What the event
// loop runs afterwards (the look cache draws new looks from a zero timer
// queued during the paint) comes after this mark.
class FrameClock : public QObject
{
    Q_OBJECT

public:
    int frames = 0;
    Clock::time_point lastFrame;
    FrameClock() { QCoreApplication::instance()->installEventFilter(this); }
    ~FrameClock() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (forwarding_ || event->type() != QEvent::UpdateRequest || !watched->isWidgetType())
            return false;
        // Handled here, through the window's own filters, to read the clock
        // right after it.
        forwarding_ = true;
        QCoreApplication::sendEvent(watched, event);
        forwarding_ = false;
        lastFrame = Clock::now();
        ++frames;
        return true;
    }

private:
    bool forwarding_ = false;
};

// Runs the event loop until what an action queued is done.
void settle();

struct Timing
{
    double paintedUs = 0;
    double totalUs = 0;
    int frames = 0;
};

template <typename Action> Timing timed(FrameClock &clock, Action &&action)
{
    clock.frames = 0;
    const auto start = Clock::now();
    CALLGRIND_TOGGLE_COLLECT;
    action();
    settle();
    CALLGRIND_TOGGLE_COLLECT;
    const auto end = Clock::now();
    const auto painted = clock.frames > 0 ? clock.lastFrame : end;
    return {microseconds(painted - start), microseconds(end - start), clock.frames};
}

// Means of the timings of one kind of action.
class Timings
{
public:
    void add(const Timing &timing)
    {
        painted_ += timing.paintedUs;
        total_ += timing.totalUs;
        frames_ += timing.frames;
        ++count_;
    }
    void report(benchmark::State &state, const std::string &kind) const
    {
        const double count = count_ > 0 ? count_ : 1;
        state.counters[kind + "_painted_us"] = painted_ / count;
        state.counters[kind + "_total_us"] = total_ / count;
        state.counters[kind + "_frames"] = frames_ / count;
    }

private:
    double painted_ = 0;
    double total_ = 0;
    double frames_ = 0;
    int count_ = 0;
};

// The window's size a benchmark is run at.
QSize sizeOf(const benchmark::State &state);

// The fill floor: a window of the same size whose whole surface is one fillRect.
class FilledWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FilledWindow(QSize size)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(size);
        show();
        settle();
    }
    void nextLook() { blue_ = (blue_ + 1) % 256; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(20, 40, blue_));
    }

private:
    int blue_ = 0;
};

// A control's look, as a picture put back where the control lies.
struct KeptPicture
{
    QPointF at;
    QPixmap picture;
};

// Each control of the window grabbed once with its transparency, as the look
// cache keeps it, and cropped to the pixels it covers; in stacking order.
std::vector<KeptPicture> keptPictures(const QWidget &window);

// The composition floor: the bands over the surface's place, then each
// control's kept picture, one drawPixmap each.
class ComposedWindow : public QWidget
{
    Q_OBJECT

public:
    ComposedWindow(QSize size, QRect surface, std::vector<KeptPicture> pictures) :
        surface_(surface), pictures_(std::move(pictures))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(size);
        show();
        settle();
    }
    void nextLook() { tintRed_ = (tintRed_ + 1) % 12; }
    int pictureCount() const { return int(pictures_.size()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.translate(surface_.topLeft());
        paintBands(painter, QRect(QPoint(), surface_.size()), surface_.height(), tintRed_, 3);
        painter.resetTransform();
        for (const KeptPicture &kept : pictures_)
            painter.drawPixmap(kept.at, kept.picture);
    }

private:
    QRect surface_;
    std::vector<KeptPicture> pictures_;
    int tintRed_ = 5;
};

// The fill floor and the composition floor at one size, repainted one after
// the other beside the actions of a program; their figures are the means of
// the repaints beside each program in one repetition.
class Floors
{
public:
    struct Repaints
    {
        Timings fill;
        Timings composition;
    };
    // At the window's size, the composition of the pictures kept of a
    // window whose surface lies at the given place.
    Floors(QSize size, QRect surface, std::vector<KeptPicture> pictures) :
        fill_(size), composed_(std::make_unique<ComposedWindow>(size, surface, std::move(pictures)))
    {}
    // Before every nth action of a program of the given number, so that about
    // floorRepaints repaints of each floor lie among them.
    auto beside(FrameClock &clock, Repaints &repaints, int actions)
    {
        const int every = std::max(1, actions / floorRepaints);
        return [this, &clock, &repaints, every](int action) {
            if (action % every != 0)
                return;
            repaints.fill.add(timed(clock, [this] {
                fill_.nextLook();
                fill_.update();
            }));
            repaints.composition.add(timed(clock, [this] {
                composed_->nextLook();
                composed_->update();
            }));
        };
    }
    void report(benchmark::State &state, const Repaints &repaints, const std::string &prefix) const
    {
        repaints.fill.report(state, prefix + "fill");
        repaints.composition.report(state, prefix + "composition");
        state.counters["pictures"] = composed_->pictureCount();
    }

private:
    // Repaints of each floor beside a program's actions in one repetition.
    static constexpr int floorRepaints = 40;
    FilledWindow fill_;
    std::unique_ptr<ComposedWindow> composed_;
};

} // namespace metrolle::bench
