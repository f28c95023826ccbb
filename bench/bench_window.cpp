// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers
// Google Benchmark registers each benchmark in a static object, by design.
// clazy:excludeall=non-pod-global-static

// What the pupil waits for, in the window itself on the offscreen platform:
// a verdict and the next question (answermix.h), the window
// resized or maximized, a key typed into the answer box and the one-second
// tick. Beside them, in the same repetition and at the same size, three
// floors: the two the harness repaints (harness.h), and the stock widgets'
// floor, the game's window built of Qt's stock widgets, making the same
// changes.
//
// Each repetition (one benchmark iteration) plays the stock widgets and the
// game one after the other, and repaints the floors once beside each of
// their actions, so that a machine busy with other work slows a figure and
// the floors it is divided by alike: the harness divides each repetition's
// figures by the floors repainted among them.
//
// Each action is timed twice, until painted and in total (harness.h). The
// manual time Google Benchmark reports is the game's, until painted.
//
// Where the time goes: only the timed actions are counted by
//   valgrind --tool=callgrind --collect-atstart=no bench_window --benchmark_filter=...

#include "answermix.h"
#include "artwork.h"
#include "controllooks.h"
#include "harness.h"
#include "layout.h"
#include "scale.h"
#include "tavolarun.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {
using namespace metrolle::bench;

// A game past its startup dialogs, its window at the given size, a question
// open. Its clock is stopped and the cursor does not blink, so that nothing
// but the timed action paints.
struct GameAtSize : metrolle::testing::Run
{
    explicit GameAtSize(const benchmark::State &state,
                        const metrolle::TavolaOptions &options = {}) :
        Run(QLocale(QLocale::Italian, QLocale::Italy), options)
    {
        QApplication::setCursorFlashTime(0);
        dialogs.textAnswers = {QStringLiteral("Ugo"), QStringLiteral("20")};
        app.start();
        window()->showNormal();
        window()->resize(sizeOf(state));
        settle();
        // A game on screen for a second: its clock has ticked once.
        tick();
        settle();
        timer()->stop();
    }
    void type(const QString &text) const
    {
        QTest::keyClicks(find<QLineEdit>(metrolle::layout::name::answerBox), text);
        settle();
    }
    bool questionOpen() const { return window()->game().isQuestionOpen(); }
    int rightAnswers() const { return window()->game().state().correctCount; }
    QString expected() const { return text(metrolle::layout::name::expectedAnswerLabel); }
};

// The stock widgets' floor: the game's own window, built through the same
// factory of Qt's stock widgets and with no look cache, so that it shows and
// changes what the game's does, with none of the game's painting.
metrolle::TavolaOptions stockWidgets()
{
    return {.keepLooks = false, .widgets = metrolle::ControlWidgets::Stock};
}

void pressEnter()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// The verdicts right and wrong and the questions after each, timed.
struct PlayTimings
{
    std::array<Timings, 4> kinds;
    void report(benchmark::State &state, const std::string &prefix) const
    {
        kinds[0].report(state, prefix + "verdict_right");
        kinds[1].report(state, prefix + "verdict_wrong");
        kinds[2].report(state, prefix + "question_after_right");
        kinds[3].report(state, prefix + "question_after_wrong");
    }
};

// Played: the game, or the stock widgets' floor making the same changes.
// Each answer's verdict is followed by the next question; beside(n) runs
// before the nth answer. Returns the painted time of them all in
// microseconds, or an error.
template <typename Played, typename Beside>
double playAnswers(benchmark::State &state, Played &game, FrameClock &clock, int answers,
                   PlayTimings &timings, Beside &&beside)
{
    double paintedUs = 0;
    for (int turn = 0; turn < answers; ++turn) {
        beside(turn);
        const bool right = answersRight(turn);
        game.type(answerOn(turn, game.expected()));
        const int rightBefore = game.rightAnswers();
        const Timing verdict = timed(clock, [&] { pressEnter(); });
        if (game.questionOpen() || (game.rightAnswers() > rightBefore) != right) {
            state.SkipWithError("the answer was not judged as meant");
            return -1;
        }
        const Timing question = timed(clock, [&] { pressEnter(); });
        if (!game.questionOpen()) {
            state.SkipWithError("Enter posed no question");
            return -1;
        }
        timings.kinds.at(right ? 0 : 1).add(verdict);
        timings.kinds.at(right ? 2 : 3).add(question);
        paintedUs += verdict.paintedUs + question.paintedUs;
    }
    return paintedUs;
}

// The window laid out anew and repainted whole: from its own size to the
// benchmark's (a maximize), or between the benchmark's size and one a
// panel's height smaller (a resize of the maximized window); beside(n) runs
// before the nth. Returns the painted time of them all in microseconds, or an
// error.
template <typename Beside>
double resizes(benchmark::State &state, QWidget &window, QSize from, FrameClock &clock, int times,
               Timings &timings, Beside &&beside)
{
    const QSize to = sizeOf(state);
    double paintedUs = 0;
    for (int n = 0; n < times; ++n) {
        beside(n);
        window.resize(from);
        settle();
        const Timing timing = timed(clock, [&] { window.resize(to); });
        if (window.size() != to) {
            state.SkipWithError("the window kept its size");
            return -1;
        }
        timings.add(timing);
        paintedUs += timing.paintedUs;
    }
    return paintedUs;
}
// The floors at the benchmark's size, composed of the game's controls.
std::unique_ptr<Floors> floorsFor(const benchmark::State &state)
{
    QRect surface;
    std::vector<KeptPicture> pictures;
    {
        // Gone before the floors show, as every game is before the next.
        const GameAtSize game(state);
        const auto *surfaceWidget = game.find<QWidget>("surface");
        surface = QRect(surfaceWidget->mapTo(game.window(), QPoint()), surfaceWidget->size());
        pictures = keptPictures(*game.window());
    }
    return std::make_unique<Floors>(sizeOf(state), surface, std::move(pictures));
}

// Which of the stock widgets and the game goes first in a repetition: each
// in turn, so that neither always follows the floors.
bool stockFirst()
{
    static int repetitions = 0;
    return repetitions++ % 2 == 0;
}

// Runs the stock widgets' part and the game's part of one repetition, in the
// order of stockFirst().
template <typename Stock, typename Game> bool inTurn(Stock &&stock, Game &&game)
{
    return stockFirst() ? stock() && game() : game() && stock();
}

// Ten rounds of answers, each with its next question, by the stock
// widgets and by the game, each in a window of its own started afresh.
constexpr int answersPerRepetition = 10 * answersPerRound;

void play(benchmark::State &state)
{
    FrameClock clock;
    const auto floors = floorsFor(state);
    PlayTimings stock;
    PlayTimings ours;
    Floors::Repaints besideStock;
    Floors::Repaints besideOurs;
    for (auto _ : state) {
        double paintedUs = 0;
        const bool ok = inTurn(
            [&] {
                GameAtSize window(state, stockWidgets());
                return playAnswers(state, window, clock, answersPerRepetition, stock,
                                   floors->beside(clock, besideStock, answersPerRepetition)) >= 0;
            },
            [&] {
                GameAtSize game(state);
                paintedUs = playAnswers(state, game, clock, answersPerRepetition, ours,
                                        floors->beside(clock, besideOurs, answersPerRepetition));
                return paintedUs >= 0;
            });
        if (!ok)
            break;
        state.SetIterationTime(paintedUs / 1e6);
    }
    floors->report(state, besideStock, "stock_");
    floors->report(state, besideOurs, "");
    stock.report(state, "stock_");
    ours.report(state, "");
    // The mix the paints are weighed by.
    state.counters["answers_per_round"] = answersPerRound;
    state.counters["wrong_per_round"] = wrongPerRound;
}

// The window laid out anew from the given size, by the stock widgets and by
// the game.
void resizeFrom(benchmark::State &state, QSize (*from)(const benchmark::State &))
{
    constexpr int resizesPerRepetition = 20;
    FrameClock clock;
    const auto floors = floorsFor(state);
    Timings stock;
    Timings ours;
    Floors::Repaints besideStock;
    Floors::Repaints besideOurs;
    for (auto _ : state) {
        double paintedUs = 0;
        const bool ok = inTurn(
            [&] {
                GameAtSize window(state, stockWidgets());
                return resizes(state, *window.window(), from(state), clock, resizesPerRepetition,
                               stock,
                               floors->beside(clock, besideStock, resizesPerRepetition)) >= 0;
            },
            [&] {
                GameAtSize game(state);
                paintedUs = resizes(state, *game.window(), from(state), clock, resizesPerRepetition,
                                    ours, floors->beside(clock, besideOurs, resizesPerRepetition));
                return paintedUs >= 0;
            });
        if (!ok)
            break;
        state.SetIterationTime(paintedUs / 1e6);
    }
    floors->report(state, besideStock, "stock_");
    floors->report(state, besideOurs, "");
    stock.report(state, "stock_resize");
    ours.report(state, "resize");
}

// The window's own size, from which it is maximized.
QSize unmaximized(const benchmark::State &)
{
    return QSize(metrolle::layout::windowWidth, metrolle::layout::windowHeight) /
           metrolle::twipsPerPixel;
}

// A panel's height less than the benchmark's size.
QSize belowMaximized(const benchmark::State &state)
{
    return sizeOf(state) - QSize(0, 48);
}

void maximize(benchmark::State &state)
{
    resizeFrom(state, unmaximized);
}

void resizeMaximized(benchmark::State &state)
{
    resizeFrom(state, belowMaximized);
}

// What only the game does, the floors repainted beside it: the action timed
// the given number of times, with what it paints counted.
template <typename Action>
void gameAlone(benchmark::State &state, const std::string &kind, int times, Action &&action)
{
    FrameClock clock;
    const auto floors = floorsFor(state);
    Floors::Repaints beside;
    Timings ours;
    qint64 widgets = 0;
    qint64 pixels = 0;
    for (auto _ : state) {
        double paintedUs = 0;
        {
            GameAtSize game(state);
            PaintCounter counter;
            auto floorsBeside = floors->beside(clock, beside, times);
            for (int n = 0; n < times; ++n) {
                counter.counting = false;
                floorsBeside(n);
                counter.counting = true;
                const Timing timing = action(game, clock, counter);
                ours.add(timing);
                paintedUs += timing.paintedUs;
            }
            widgets += counter.widgets;
            pixels += counter.pixels;
        }
        state.SetIterationTime(paintedUs / 1e6);
    }
    floors->report(state, beside, "");
    ours.report(state, kind);
    const double actions = double(times) * double(state.iterations());
    state.counters["widgets_painted"] = double(widgets) / actions;
    state.counters["pixels_painted"] = double(pixels) / actions;
}

// One digit typed into the answer box, and taken back untimed.
void keystroke(benchmark::State &state)
{
    gameAlone(state, "keystroke", 100,
              [](const GameAtSize &game, FrameClock &clock, PaintCounter &counter) {
                  auto *answerBox = game.find<QLineEdit>(metrolle::layout::name::answerBox);
                  const Timing timing =
                      timed(clock, [&] { QTest::keyClick(answerBox, Qt::Key_5); });
                  counter.counting = false;
                  QTest::keyClick(answerBox, Qt::Key_Backspace);
                  settle();
                  return timing;
              });
}

// A game's clock has 900 ticks.
void tick(benchmark::State &state)
{
    gameAlone(state, "tick", 800, [](const GameAtSize &game, FrameClock &clock, PaintCounter &) {
        return timed(clock, [&] { QMetaObject::invokeMethod(game.timer(), "timeout"); });
    });
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    // A school laptop, full HD and 4K; the harness runs full HD again on a
    // screen of pixel ratio 2. One iteration is one repetition of all the
    // programs compared.
    benchmark->Args({1366, 768})->Args({1920, 1080})->Args({3840, 2160});
    benchmark->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
}

BENCHMARK(play)->Apply(sizes);
BENCHMARK(maximize)->Apply(sizes);
BENCHMARK(resizeMaximized)->Apply(sizes);
BENCHMARK(keystroke)->Apply(sizes);
BENCHMARK(tick)->Apply(sizes);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The style and the fonts the game starts with.
    metrolle::useGameStyle();
    metrolle::artwork::substituteFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
