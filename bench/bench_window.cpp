// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers
// Google Benchmark registers each benchmark in a static object, by design.
// clazy:excludeall=non-pod-global-static

// What the pupil waits for, in the window itself on the offscreen platform:
// Enter to the next question painted, Enter to the verdict shown, a full
// repaint and the one-second tick, each beside the floor of one fillRect of a
// window of the same size repainted through the same machinery.
//
// Where the time goes: only the timed actions are counted by
//   valgrind --tool=callgrind --collect-atstart=no bench_window --benchmark_filter=...

#include "artwork.h"
#include "tavolarun.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

namespace {

// Adds up what one action paints: widgets and pixels.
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
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (counting && event->type() == QEvent::Paint) {
            ++widgets;
            const QRect rect = static_cast<QPaintEvent *>(event)->rect();
            pixels += qint64(rect.width()) * rect.height();
        }
        return false;
    }
};

void reportPaints(benchmark::State &state, const PaintCounter &counter)
{
    const auto perAction = benchmark::Counter::kAvgIterations;
    state.counters["widgets_painted"] = benchmark::Counter(double(counter.widgets), perAction);
    state.counters["pixels_painted"] = benchmark::Counter(double(counter.pixels), perAction);
}

void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// A game past its startup dialogs, its window at the given size.
struct GameAtSize : metrolle::testing::Run
{
    explicit GameAtSize(const benchmark::State &state)
    {
        dialogs.textAnswers = {QStringLiteral("Ugo"), QStringLiteral("20")};
        app.start();
        window()->showNormal();
        window()->resize(int(state.range(0)), int(state.range(1)));
        settle();
        // A game on screen for a second: its clock has ticked once.
        tick();
        settle();
    }
    void pressEnter() const
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
    }
    bool questionOpen() const { return window()->game().isQuestionOpen(); }
};

// Times Enter alone: the Enter before it, untimed and unpainted-for, brings the
// game to a question open (the answer) or to a verdict shown (the next question).
void timeEnter(benchmark::State &state, bool questionOpenBefore)
{
    GameAtSize game(state);
    PaintCounter counter;
    for (auto _ : state) {
        state.PauseTiming();
        counter.counting = false;
        if (game.questionOpen() != questionOpenBefore)
            game.pressEnter();
        counter.counting = true;
        state.ResumeTiming();
        CALLGRIND_TOGGLE_COLLECT;
        game.pressEnter();
        CALLGRIND_TOGGLE_COLLECT;
    }
    if (game.questionOpen() == questionOpenBefore)
        state.SkipWithError("Enter changed nothing");
    reportPaints(state, counter);
}

void newQuestion(benchmark::State &state)
{
    timeEnter(state, false);
}

void answer(benchmark::State &state)
{
    timeEnter(state, true);
}

// A full repaint, as when the window is uncovered: every widget paints its
// whole area.
void repaintWhole(benchmark::State &state, QWidget &window)
{
    QImage target(window.size(), QImage::Format_ARGB32_Premultiplied);
    PaintCounter counter;
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        window.render(&target);
        CALLGRIND_TOGGLE_COLLECT;
        benchmark::DoNotOptimize(target.constBits());
    }
    reportPaints(state, counter);
}

void expose(benchmark::State &state)
{
    GameAtSize game(state);
    repaintWhole(state, *game.window());
}

void tick(benchmark::State &state)
{
    GameAtSize game(state);
    QTimer *timer = game.timer();
    PaintCounter counter;
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        QMetaObject::invokeMethod(timer, "timeout");
        settle();
        CALLGRIND_TOGGLE_COLLECT;
    }
    reportPaints(state, counter);
}

// The floor: a window of the same size whose whole surface is one fillRect.
class FilledWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FilledWindow(const benchmark::State &state)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(int(state.range(0)), int(state.range(1)));
        show();
        settle();
    }
    void nextColour() { blue_ = (blue_ + 1) % 256; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(20, 40, blue_));
    }

private:
    int blue_ = 0;
};

void floorFill(benchmark::State &state)
{
    FilledWindow window(state);
    PaintCounter counter;
    for (auto _ : state) {
        CALLGRIND_TOGGLE_COLLECT;
        window.nextColour();
        window.update();
        settle();
        CALLGRIND_TOGGLE_COLLECT;
    }
    reportPaints(state, counter);
}

void floorExpose(benchmark::State &state)
{
    FilledWindow window(state);
    repaintWhole(state, window);
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    // The design size, full HD and 4K.
    benchmark->Args({792, 554})->Args({1920, 1080})->Args({3840, 2160});
    benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK(newQuestion)->Apply(sizes);
BENCHMARK(answer)->Apply(sizes);
BENCHMARK(expose)->Apply(sizes);
// A game's clock has 900 ticks.
BENCHMARK(tick)->Apply(sizes)->Iterations(800);
BENCHMARK(floorFill)->Apply(sizes);
BENCHMARK(floorExpose)->Apply(sizes);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The style and the fonts the game starts with.
    QApplication::setStyle(QStringLiteral("Fusion"));
    metrolle::artwork::substituteFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench_window.moc"
