// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers
// Google Benchmark registers each benchmark in a static object, by design.
// clazy:excludeall=non-pod-global-static

// What the pupil waits for, in the window itself on the offscreen platform:
// a verdict and the next question (3 right answers to 1 wrong), the window
// resized or maximized, a key typed into the answer box and the one-second
// tick. Beside them, in the same repetition and at the same size, three
// floors repainted through the same machinery: one fillRect of the whole
// window, the composition floor, the least any repaint of this window must do
// (the bands, then one kept picture per control), and the stock widgets'
// floor, the same controls as Qt's stock widgets on the same bands making the
// same changes.
//
// Each repetition (one benchmark iteration) plays the stock widgets and the
// game one after the other, and repaints the floors once beside each of
// their actions, so that a machine busy with other work slows a figure and
// the floors it is divided by alike: the harness divides each repetition's
// figures by the floors repainted among them.
//
// Each action is timed twice: until painted (the window's update request
// handled, its frame flushed) and in total (with what the event loop runs
// after the frame, such as the look cache drawing new looks). The manual time
// Google Benchmark reports is the game's, until painted.
//
// Where the time goes: only the timed actions are counted by
//   valgrind --tool=callgrind --collect-atstart=no bench_window --benchmark_filter=...

#include "artwork.h"
#include "controllooks.h"
#include "cues.h"
#include "game.h"
#include "layout.h"
#include "stockcontrols.h"
#include "surface.h"
#include "tavolarun.h"
#include "unit.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <valgrind/callgrind.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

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

void settle()
{
    // The frame, then what it queued, then what that queued.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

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

QSize sizeOf(const benchmark::State &state)
{
    return {int(state.range(0)), int(state.range(1))};
}

// A game past its startup dialogs, its window at the given size, a question
// open. Its clock is stopped and the cursor does not blink, so that nothing
// but the timed action paints.
struct GameAtSize : metrolle::testing::Run
{
    explicit GameAtSize(const benchmark::State &state)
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

void pressEnter()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Of every four answers three are right and one wrong: a pupil at the level
// a drill is set for gets most of them, and a quarter of them wrong keeps the
// drill worth doing. Each verdict is followed by the next question.
constexpr int answersPerRound = 4;
constexpr int wrongPerRound = 1;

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
        const bool right = turn % answersPerRound >= wrongPerRound;
        const QString expected = game.expected();
        const QString wrong = expected == u"9" ? QStringLiteral("8") : QStringLiteral("9");
        game.type(right ? expected : wrong);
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

// The pixels of a picture that are not fully transparent.
QRect visibleBounds(const QImage &image)
{
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Each control of the window grabbed once with its transparency, as the look
// cache keeps it, and cropped to the pixels it covers; in stacking order.
std::vector<KeptPicture> keptPictures(const QWidget &window)
{
    QList<QWidget *> controls{window.findChild<QMenuBar *>()};
    const auto *surface = window.findChild<QWidget *>(QStringLiteral("surface"));
    for (QObject *child : surface->children()) {
        if (child->isWidgetType())
            controls.append(static_cast<QWidget *>(child));
    }
    std::vector<KeptPicture> pictures;
    for (QWidget *control : std::as_const(controls)) {
        if (!control->isVisible())
            continue;
        const qreal ratio = control->devicePixelRatioF();
        QImage image((QSizeF(control->size()) * ratio).toSize(),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        control->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        const QRect visible = visibleBounds(image);
        if (visible.isEmpty())
            continue;
        QImage cropped = image.copy(visible);
        cropped.setDevicePixelRatio(ratio);
        pictures.push_back(
            {QPointF(control->mapTo(&window, QPoint())) + QPointF(visible.topLeft()) / ratio,
             QPixmap::fromImage(std::move(cropped))});
    }
    return pictures;
}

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
        metrolle::paintBands(painter, QRect(QPoint(), surface_.size()), surface_.height(), tintRed_,
                             3);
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
    explicit Floors(const benchmark::State &state) : fill_(sizeOf(state))
    {
        std::vector<KeptPicture> pictures;
        QRect surface;
        {
            GameAtSize game(state);
            const auto *surfaceWidget = game.find<QWidget>("surface");
            surface = QRect(surfaceWidget->mapTo(game.window(), QPoint()), surfaceWidget->size());
            pictures = keptPictures(*game.window());
        }
        composed_ = std::make_unique<ComposedWindow>(sizeOf(state), surface, std::move(pictures));
    }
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

// What the game shows with its first question up (the player, the record,
// the clock, the counts, its menu), and how it draws its questions.
struct ShownByGame
{
    QStringList menuEntries;
    QHash<QString, QString> texts; // by control
    int quantityLimit = 0;
    QChar decimalSeparator;
};

ShownByGame shownByGame(const benchmark::State &state)
{
    const GameAtSize game(state);
    ShownByGame shown;
    const auto entries = game.window()->menuBar()->actions();
    for (const QAction *entry : entries)
        shown.menuEntries.append(entry->text());
    const auto controls = game.find<QWidget>("surface")->children();
    for (const QObject *control : controls) {
        if (const auto *label = qobject_cast<const QLabel *>(control))
            shown.texts.insert(control->objectName(), label->text());
        else if (const auto *box = qobject_cast<const QLineEdit *>(control))
            shown.texts.insert(control->objectName(), box->text());
        else if (const auto *box = qobject_cast<const QPlainTextEdit *>(control))
            shown.texts.insert(control->objectName(), box->toPlainText());
    }
    shown.quantityLimit = game.window()->game().quantityLimit();
    shown.decimalSeparator = game.window()->game().decimalSeparator();
    return shown;
}

// The stock widgets' floor: a main window like the game's with its menu, the
// game's surface with the bands, and on it the controls as Qt's stock widgets
// showing the game's texts. It draws the game's questions from a random
// source seeded as the game's, takes the same keys, and shows each question
// and verdict with the changes the game's window makes, through the widgets'
// own setText, setFont and setPalette.
class StockWindow : public QMainWindow
{
    Q_OBJECT

public:
    StockWindow(const benchmark::State &state, const ShownByGame &shown) :
        surface_(new metrolle::Surface),
        controls_(surface_, metrolle::bench::StockControls::Following::EveryResize),
        quantityLimit_(shown.quantityLimit), decimalSeparator_(shown.decimalSeparator)
    {
        QApplication::setCursorFlashTime(0);
        surface_->setObjectName(QStringLiteral("surface"));
        setCentralWidget(surface_);
        for (const QString &entry : shown.menuEntries)
            menuBar()->addAction(entry);
        using namespace metrolle::layout::name;
        answerBox_ = controls_.control<QLineEdit>(answerBox);
        quantityBox_ = controls_.control<QLineEdit>(quantityBox);
        sourceUnitBox_ = controls_.control<QLineEdit>(sourceUnitBox);
        targetUnitBox_ = controls_.control<QPlainTextEdit>(targetUnitBox);
        hiddenBox_ = controls_.control<QLineEdit>(hiddenBox);
        nextButton_ = controls_.control<QPushButton>(nextButton);
        expectedAnswerLabel_ = controls_.control<QLabel>(expectedAnswerLabel);
        verdictLabel_ = controls_.control<QLabel>(verdictLabel);
        rightCountLabel_ = controls_.control<QLabel>(rightCountLabel);
        wrongCountLabel_ = controls_.control<QLabel>(wrongCountLabel);
        totalCountLabel_ = controls_.control<QLabel>(totalCountLabel);
        for (std::size_t box = 0; box < ladderBoxes.size(); ++box)
            ladderBoxes_.at(box) = controls_.control<QLineEdit>(ladderBoxes.at(box));
        // As the game's: the focused button takes Enter.
        nextButton_->setAutoDefault(true);
        connect(answerBox_, &QLineEdit::returnPressed, this, &StockWindow::judge);
        connect(nextButton_, &QPushButton::clicked, this, &StockWindow::pose);
        const auto controls = surface_->children();
        for (QObject *control : controls) {
            const auto text = shown.texts.constFind(control->objectName());
            if (text == shown.texts.cend())
                continue;
            if (auto *label = qobject_cast<QLabel *>(control))
                metrolle::showCaption(label, *text);
            else if (auto *box = qobject_cast<QLineEdit *>(control))
                box->setText(*text);
            else if (auto *box = qobject_cast<QPlainTextEdit *>(control))
                box->setPlainText(*text);
        }
        resize(sizeOf(state));
        show();
        settle();
        pose();
        settle();
    }
    void type(const QString &text) const
    {
        QTest::keyClicks(answerBox_, text);
        settle();
    }
    bool questionOpen() const { return questionOpen_; }
    int rightAnswers() const { return rightCount_; }
    QString expected() const { return expectedAnswerLabel_->text(); }

private:
    // What the game's window does with a new question and a verdict.
    void pose()
    {
        using namespace metrolle;
        const Question question = drawQuestion(services_.random, quantityLimit_, decimalSeparator_);
        expected_ = question.expectedText;
        questionOpen_ = true;
        answerBox_->clear();
        metrolle::showCaption(verdictLabel_, {});
        hiddenBox_->clear();
        metrolle::showCaption(expectedAnswerLabel_, question.expectedText);
        quantityBox_->setText(QString::number(question.quantity));
        sourceUnitBox_->setText(QString::fromLatin1(unitAt(question.sourceUnit).symbol));
        targetUnitBox_->setPlainText(QString::fromLatin1(unitAt(question.targetUnit).symbol));
        const LadderLooks looks = ladderLooksFor(question);
        for (std::size_t box = 0; box < looks.size(); ++box) {
            QLineEdit *ladderBox = ladderBoxes_.at(box);
            const LadderLook look = looks.at(box);
            showLadderLook(ladderBox, look, controls_.scaledPoints(ladderBox, pointSizeOf(look)));
        }
        surface_->paintBands(question.tintRed, question.tintGreen);
        answerBox_->setFocus();
        nextButton_->setEnabled(false);
    }
    void judge()
    {
        using namespace metrolle;
        if (!questionOpen_)
            return;
        questionOpen_ = false;
        const Verdict verdict = judgeAnswer(answerBox_->text(), expected_);
        ++(verdict.right ? rightCount_ : wrongCount_);
        metrolle::showCaption(verdictLabel_, verdict.message);
        if (!verdict.right) {
            surface_->setBackgroundColour({0, 0, 0});
            metrolle::showCaption(wrongCountLabel_, formatCount(wrongCount_));
        }
        metrolle::showCaption(rightCountLabel_, formatCount(rightCount_));
        metrolle::showCaption(totalCountLabel_, formatCount(rightCount_ + wrongCount_));
        nextButton_->setEnabled(true);
        nextButton_->setFocus();
    }

    metrolle::testing::FakeServices services_; // the game's random source, seeded as its own
    metrolle::Surface *surface_;
    metrolle::bench::StockControls controls_;
    int quantityLimit_;
    QChar decimalSeparator_;
    QString expected_;
    bool questionOpen_ = false;
    int rightCount_ = 0;
    int wrongCount_ = 0;
    QLineEdit *answerBox_ = nullptr;
    QLineEdit *quantityBox_ = nullptr;
    QLineEdit *sourceUnitBox_ = nullptr;
    QPlainTextEdit *targetUnitBox_ = nullptr;
    QLineEdit *hiddenBox_ = nullptr;
    QPushButton *nextButton_ = nullptr;
    QLabel *expectedAnswerLabel_ = nullptr;
    QLabel *verdictLabel_ = nullptr;
    QLabel *rightCountLabel_ = nullptr;
    QLabel *wrongCountLabel_ = nullptr;
    QLabel *totalCountLabel_ = nullptr;
    std::array<QLineEdit *, metrolle::ladderBoxCount> ladderBoxes_{};
};

// The stock window on screen with the game's first question, as the game's.
bool stockShowsAsGame(benchmark::State &state, const StockWindow &window, const ShownByGame &shown)
{
    if (window.expected() !=
        shown.texts.value(QString::fromLatin1(metrolle::layout::name::expectedAnswerLabel))) {
        state.SkipWithError("the stock widgets drew another question than the game");
        return false;
    }
    if (QApplication::activeWindow() != &window) {
        state.SkipWithError("the stock window is not the active one");
        return false;
    }
    return true;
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

// Ten rounds of four answers, each with its next question, by the stock
// widgets and by the game, each in a window of its own started afresh.
constexpr int answersPerRepetition = 40;

void play(benchmark::State &state)
{
    FrameClock clock;
    Floors floors(state);
    const ShownByGame shown = shownByGame(state);
    PlayTimings stock;
    PlayTimings ours;
    Floors::Repaints besideStock;
    Floors::Repaints besideOurs;
    for (auto _ : state) {
        double paintedUs = 0;
        const bool ok = inTurn(
            [&] {
                StockWindow window(state, shown);
                return stockShowsAsGame(state, window, shown) &&
                       playAnswers(state, window, clock, answersPerRepetition, stock,
                                   floors.beside(clock, besideStock, answersPerRepetition)) >= 0;
            },
            [&] {
                GameAtSize game(state);
                paintedUs = playAnswers(state, game, clock, answersPerRepetition, ours,
                                        floors.beside(clock, besideOurs, answersPerRepetition));
                return paintedUs >= 0;
            });
        if (!ok)
            break;
        state.SetIterationTime(paintedUs / 1e6);
    }
    floors.report(state, besideStock, "stock_");
    floors.report(state, besideOurs, "");
    stock.report(state, "stock_");
    ours.report(state, "");
}

// The window laid out anew from the given size, by the stock widgets and by
// the game.
void resizeFrom(benchmark::State &state, QSize (*from)(const benchmark::State &))
{
    constexpr int resizesPerRepetition = 20;
    FrameClock clock;
    Floors floors(state);
    const ShownByGame shown = shownByGame(state);
    Timings stock;
    Timings ours;
    Floors::Repaints besideStock;
    Floors::Repaints besideOurs;
    for (auto _ : state) {
        double paintedUs = 0;
        const bool ok = inTurn(
            [&] {
                StockWindow window(state, shown);
                return stockShowsAsGame(state, window, shown) &&
                       resizes(state, window, from(state), clock, resizesPerRepetition, stock,
                               floors.beside(clock, besideStock, resizesPerRepetition)) >= 0;
            },
            [&] {
                GameAtSize game(state);
                paintedUs = resizes(state, *game.window(), from(state), clock, resizesPerRepetition,
                                    ours, floors.beside(clock, besideOurs, resizesPerRepetition));
                return paintedUs >= 0;
            });
        if (!ok)
            break;
        state.SetIterationTime(paintedUs / 1e6);
    }
    floors.report(state, besideStock, "stock_");
    floors.report(state, besideOurs, "");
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
    Floors floors(state);
    Floors::Repaints beside;
    Timings ours;
    qint64 widgets = 0;
    qint64 pixels = 0;
    for (auto _ : state) {
        double paintedUs = 0;
        {
            GameAtSize game(state);
            PaintCounter counter;
            auto floorsBeside = floors.beside(clock, beside, times);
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
    floors.report(state, beside, "");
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
    QApplication::setStyle(QStringLiteral("Fusion"));
    metrolle::artwork::substituteFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench_window.moc"
