// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "artwork.h"
#include "captionlabel.h"
#include "paintcache.h"
#include "pixels.h"
#include "surface.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace metrolle;
using namespace Qt::StringLiterals;

namespace {

// Bands behind the controls, as on the game's surface, so a look that is not
// composited right over them shows.
class Banded : public QWidget
{
    Q_OBJECT

public:
    Banded()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        resize(400, 300);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintBands(painter, rect(), height(), 4, 7);
    }
};

// What the window shows after a full repaint, through the backing store.
QImage shown(QWidget &window)
{
    // Opaque controls are not repainted for the window behind them: each is
    // asked itself.
    window.update();
    const auto controls = window.findChildren<QWidget *>();
    for (QWidget *control : controls)
        control->update();
    QApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

QString differences(const QImage &kept, const QImage &live)
{
    return testing::pixelDifferences(kept, live);
}

// Enough repaints for every look to be drawn into the cache and put back.
void settleLooks(QWidget &window)
{
    for (int i = 0; i < 3; ++i)
        shown(window);
}

using MakeControl = std::function<QWidget *(QWidget *)>;
using Change = std::function<void(QWidget *)>;

QFont font(const char *family, double points, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A label whose every look is as many bytes as its pixels: its background
// has no one colour for a look to keep only its text over.
QLabel *graded(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAutoFillBackground(true);
    QLinearGradient grading(0, 0, 100, 0);
    grading.setColorAt(0, Qt::yellow);
    grading.setColorAt(1, Qt::cyan);
    QPalette palette = label->palette();
    palette.setBrush(QPalette::Window, grading);
    label->setPalette(palette);
    label->setGeometry(20, 30, 100, 40);
    return label;
}

} // namespace

Q_DECLARE_METATYPE(MakeControl)
Q_DECLARE_METATYPE(Change)

class TestPaintCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aKeptLookShowsAsDrawnLive_data();
    void aKeptLookShowsAsDrawnLive();
    void aChangeDrawsTheLookAgain_data();
    void aChangeDrawsTheLookAgain();
    void aChangeShowsAsDrawnLive_data();
    void aChangeShowsAsDrawnLive();
    void aCaptionsOutlineIsPartOfItsLook_data();
    void aCaptionsOutlineIsPartOfItsLook();
    void aLookShownOnceIsPaintedLive();
    void aLookFirstShownWithItsWindowIsKept();
    void aLookThatComesBackIsNotDrawnAgain();
    void aBoxBeingTypedInPaintsItself();
    void aFocusByTheKeyboardIsPartOfTheLook();
    void largeTextIsDrawnOnceAndPutBack();
    void theLooksShownLongestAgoGoFirst_data();
    void theLooksShownLongestAgoGoFirst();
    void theBytesFollowTheWindowsSize();
    void theBytesStopAtTheLesserLimit_data();
    void theBytesStopAtTheLesserLimit();
    void aLookKeepsWhatItAddsToItsBase_data();
    void aLookKeepsWhatItAddsToItsBase();

private:
    GlyphStore glyphs;
};

void TestPaintCache::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    artwork::substituteFonts();
}

void TestPaintCache::aKeptLookShowsAsDrawnLive_data()
{
    QTest::addColumn<MakeControl>("make");
    QTest::newRow("transparent label") << MakeControl([](QWidget *parent) {
        auto *label = new QLabel(u"Esatto, è incredibile!!!"_s, parent);
        label->setFont(font("MS Sans Serif", 24, true));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(palette);
        return label;
    });
    QTest::newRow("sunken label") << MakeControl([](QWidget *parent) {
        auto *label = new QLabel(u"00.14.59"_s, parent);
        label->setFont(font("Arial Black", 12, true));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return label;
    });
    QTest::newRow("opaque label") << MakeControl([](QWidget *parent) {
        auto *label = new QLabel(u"="_s, parent);
        label->setFont(font("Arial", 48, true));
        label->setAutoFillBackground(true);
        return label;
    });
    QTest::newRow("text box") << MakeControl([](QWidget *parent) {
        auto *box = new QLineEdit(u"17"_s, parent);
        box->setFont(font("Arial", 48, false));
        return box;
    });
    QTest::newRow("frameless centred text box") << MakeControl([](QWidget *parent) {
        auto *box = new QLineEdit(u"dam"_s, parent);
        box->setFont(font("MS Sans Serif", 24, false));
        box->setFrame(false);
        box->setAlignment(Qt::AlignCenter);
        return box;
    });
    QTest::newRow("multi-line text box") << MakeControl([](QWidget *parent) {
        auto *box = new QPlainTextEdit(u"km"_s, parent);
        box->setFont(font("Arial", 36, false));
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return box;
    });
    QTest::newRow("button with icon") << MakeControl([](QWidget *parent) {
        auto *button = new QPushButton(u"&Nuovo calcolo"_s, parent);
        button->setFont(font("MS Sans Serif", 8.25, true));
        button->setIcon(artwork::nextButtonIcon());
        button->setIconSize(QSize(24, 24));
        return button;
    });
    QTest::newRow("outlined caption") << MakeControl([this](QWidget *parent) {
        auto *caption = new CaptionLabel(u"3"_s, u"Punteggio"_s, glyphs, parent);
        caption->setFont(font("MS Sans Serif", 24, true));
        caption->setHaloWidth(2);
        caption->setHalo(QColor(Qt::white));
        return caption;
    });
    QTest::newRow("menu bar") << MakeControl([](QWidget *parent) {
        auto *bar = new QMenuBar(parent);
        bar->addAction(u"Scuola"_s);
        bar->addAction(u"Nuovo gioco"_s);
        return bar;
    });
    QTest::newRow("disabled button") << MakeControl([](QWidget *parent) {
        auto *button = new QPushButton(u"E&xit"_s, parent);
        button->setIcon(artwork::nextButtonIcon());
        button->setEnabled(false);
        return button;
    });
}

void TestPaintCache::aKeptLookShowsAsDrawnLive()
{
    QFETCH(MakeControl, make);
    Banded window;
    QWidget *control = make(&window);
    control->setGeometry(20, 30, 300, 90);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Not typed in: a box with the focus paints itself.
    window.setFocus();
    const QImage live = shown(window);

    PaintCache cache;
    cache.keep(control);
    // Painted live, then drawn; large text drawn first and put back.
    QCOMPARE(differences(shown(window), live), QString());
    auto *label = qobject_cast<QLabel *>(control);
    if (label && !label->autoFillBackground() && !cache.keepsSeeThroughText()) {
        QCOMPARE(differences(shown(window), live), QString());
        QCOMPARE(cache.drawings(), 0); // painted live, as without the cache
        return;
    }
    QCOMPARE(differences(shown(window), live), QString()); // put back
    const int drawings = cache.drawings();
    QVERIFY(drawings > 0);
    const int putBacks = cache.putBacks();
    QCOMPARE(differences(shown(window), live), QString()); // put back
    const int perRepaint = cache.putBacks() - putBacks;
    QVERIFY(perRepaint > 0);
    QCOMPARE(differences(shown(window), live), QString()); // put back
    QCOMPARE(cache.drawings(), drawings);
    QCOMPARE(cache.putBacks(), putBacks + 2 * perRepaint);
}

void TestPaintCache::aChangeDrawsTheLookAgain_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("drawnAgain"); // looks drawn into the cache again
    QTest::newRow("nothing") << Change([](QWidget *) {}) << 0;
    QTest::newRow("the bands behind")
        << Change([](QWidget *button) { button->parentWidget()->update(); }) << 0;
    QTest::newRow("text") << Change([](QWidget *button) {
        static_cast<QPushButton *>(button)->setText(u"Exit"_s);
    }) << 1;
    QTest::newRow("icon") << Change([](QWidget *button) {
        static_cast<QPushButton *>(button)->setIcon(artwork::exitButtonIcon());
    }) << 1;
    QTest::newRow("enabled") << Change([](QWidget *button) { button->setEnabled(false); }) << 1;
    // The focus moves off the other button when it lands on this one.
    QTest::newRow("focus") << Change([](QWidget *button) { button->setFocus(); }) << 2;
    QTest::newRow("size") << Change([](QWidget *button) { button->resize(200, 70); }) << 1;
    QTest::newRow("font") << Change([](QWidget *button) {
        button->setFont(font("Arial", 18, false));
    }) << 1;
    QTest::newRow("colours") << Change([](QWidget *button) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, QColor(192, 0, 192));
        button->setPalette(palette);
    }) << 1;
}

void TestPaintCache::aChangeDrawsTheLookAgain()
{
    QFETCH(Change, change);
    QFETCH(int, drawnAgain);
    Banded window;
    auto *button = new QPushButton(u"&Nuovo calcolo"_s, &window);
    button->setIcon(artwork::nextButtonIcon());
    button->setGeometry(20, 30, 150, 60);
    auto *other = new QPushButton(u"Altro"_s, &window);
    other->setGeometry(20, 150, 150, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();

    PaintCache cache;
    cache.keep(button);
    cache.keep(other);
    settleLooks(window);
    const int before = cache.drawings();
    change(button);
    shown(window); // painted live, then drawn into the cache
    const QImage kept = shown(window);
    QCOMPARE(cache.drawings() - before, drawnAgain);

    cache.forget(button);
    cache.forget(other);
    QCOMPARE(differences(kept, shown(window)), QString());
}

void TestPaintCache::aChangeShowsAsDrawnLive_data()
{
    QTest::addColumn<MakeControl>("make");
    QTest::addColumn<Change>("change");
    const MakeControl label = [](QWidget *parent) {
        auto *caption = new QLabel(u"Il record  è di Ugo con punti 12"_s, parent);
        caption->setFont(font("MS Sans Serif", 18, false));
        return caption;
    };
    QTest::newRow("text margins") << MakeControl([](QWidget *parent) {
        return new QLineEdit(u"17"_s, parent);
    }) << Change([](QWidget *box) { static_cast<QLineEdit *>(box)->setTextMargins(20, 6, 0, 0); });
    QTest::newRow("word wrap") << label << Change([](QWidget *caption) {
        static_cast<QLabel *>(caption)->setWordWrap(true);
    });
    QTest::newRow("frame") << label << Change([](QWidget *caption) {
        static_cast<QLabel *>(caption)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    });
    QTest::newRow("frame width") << MakeControl([](QWidget *parent) {
        auto *caption = new QLabel(u"00.14.59"_s, parent);
        caption->setFrameStyle(QFrame::Box | QFrame::Plain);
        return caption;
    }) << Change([](QWidget *caption) { static_cast<QLabel *>(caption)->setLineWidth(4); });
    QTest::newRow("contents margins")
        << label << Change([](QWidget *caption) { caption->setContentsMargins(30, 20, 0, 0); });
    QTest::newRow("text format") << MakeControl([](QWidget *parent) {
        auto *caption = new QLabel(u"<b>3</b> risposte"_s, parent);
        caption->setTextFormat(Qt::PlainText);
        return caption;
    }) << Change([](QWidget *caption) {
        static_cast<QLabel *>(caption)->setTextFormat(Qt::RichText);
    });
    QTest::newRow("flat button") << MakeControl([](QWidget *parent) {
        return new QPushButton(u"&Nuovo calcolo"_s, parent);
    }) << Change([](QWidget *button) { static_cast<QPushButton *>(button)->setFlat(true); });
}

void TestPaintCache::aChangeShowsAsDrawnLive()
{
    QFETCH(MakeControl, make);
    QFETCH(Change, change);
    Banded window;
    QWidget *control = make(&window);
    control->setGeometry(20, 30, 300, 90);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.setFocus();
    PaintCache cache;
    cache.keep(control);
    settleLooks(window);
    const QImage before = shown(window);
    change(control);
    shown(window); // painted live, then drawn into the cache
    const QImage kept = shown(window);
    cache.forget(control);
    const QImage live = shown(window);
    QVERIFY(!differences(before, live).isEmpty()); // the change shows
    QCOMPARE(differences(kept, live), QString());
}

void TestPaintCache::aCaptionsOutlineIsPartOfItsLook_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("colour") << Change(
        [](QWidget *caption) { static_cast<CaptionLabel *>(caption)->setHalo(QColor(Qt::black)); });
    QTest::newRow("none") << Change(
        [](QWidget *caption) { static_cast<CaptionLabel *>(caption)->setHalo(std::nullopt); });
    QTest::newRow("width") << Change(
        [](QWidget *caption) { static_cast<CaptionLabel *>(caption)->setHaloWidth(2); });
}

void TestPaintCache::aCaptionsOutlineIsPartOfItsLook()
{
    QFETCH(Change, change);
    Banded window;
    auto *caption = new CaptionLabel(u"Tempo"_s, QString(), glyphs, &window);
    caption->setFont(font("MS Sans Serif", 24, true));
    caption->setHalo(QColor(Qt::white));
    caption->setGeometry(20, 30, 200, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    PaintCache cache;
    if (!cache.keepsSeeThroughText())
        QSKIP("Labels with no background of their own are painted live here");
    cache.keep(caption);
    settleLooks(window);
    const int before = cache.drawings();
    change(caption);
    settleLooks(window);
    QCOMPARE(cache.drawings() - before, 1);
    const QImage kept = shown(window);
    cache.forget(caption);
    QCOMPARE(differences(kept, shown(window)), QString());
}

void TestPaintCache::aLookShownOnceIsPaintedLive()
{
    Banded window;
    auto *clock = new QLabel(u"00.15.00"_s, &window);
    clock->setGeometry(20, 30, 150, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintCache cache;
    cache.keep(clock);
    settleLooks(window);
    clock->setText(u"00.14.59"_s);
    shown(window);
    const int before = cache.drawings();
    for (const char *time : {"00.14.58", "00.14.57", "00.14.56"}) {
        clock->setText(QString::fromLatin1(time));
        shown(window);
    }
    // Drawn once ahead and replaced unused: no more since.
    QCOMPARE(cache.drawings(), before);
    const QImage kept = shown(window);
    cache.forget(clock);
    QCOMPARE(differences(kept, shown(window)), QString());
}

void TestPaintCache::aLookFirstShownWithItsWindowIsKept()
{
    // A window exposed on X11 paints at once, without asking to repaint
    // first (here a grab paints so): the looks it shows are drawn into the
    // cache after that paint all the same, so that the first change elsewhere
    // does not paint them live again.
    Banded window;
    auto *button = new QPushButton(u"&Nuovo calcolo"_s, &window);
    button->setGeometry(20, 30, 150, 60);
    button->setFocusPolicy(Qt::NoFocus);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    PaintCache cache;
    cache.keep(button);
    window.grab();
    QTRY_COMPARE(cache.drawings(), 1);
    button->update();
    QApplication::processEvents();
    QCOMPARE(cache.putBacks(), 1);
    QCOMPARE(cache.drawings(), 1);
    const QImage kept = shown(window);
    cache.forget(button);
    QCOMPARE(differences(kept, shown(window)), QString());
}

void TestPaintCache::aLookThatComesBackIsNotDrawnAgain()
{
    Banded window;
    auto *button = new QPushButton(u"&Nuovo calcolo"_s, &window);
    button->setGeometry(20, 30, 150, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Disabling a button with the focus would move the focus too.
    window.setFocus();
    PaintCache cache;
    cache.keep(button);
    settleLooks(window);
    button->setEnabled(false);
    settleLooks(window);
    const int before = cache.drawings();
    for (const bool enabled : {true, false, true}) {
        button->setEnabled(enabled);
        shown(window);
    }
    QCOMPARE(cache.drawings(), before);
    const QImage kept = shown(window);
    cache.forget(button);
    QCOMPARE(differences(kept, shown(window)), QString());
}

void TestPaintCache::aBoxBeingTypedInPaintsItself()
{
    Banded window;
    auto *box = new QLineEdit(u"0,3"_s, &window);
    box->setGeometry(20, 30, 200, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    PaintCache cache;
    cache.keep(box);
    shown(window);
    const int before = cache.drawings();
    box->setFocus();
    QTest::keyClicks(box, u"12"_s);
    const QImage kept = shown(window);
    QCOMPARE(cache.drawings(), before);
    cache.forget(box);
    QCOMPARE(differences(kept, shown(window)), QString());
}

// A focus that came by the keyboard (Tab) shows apart from one given by the
// program or a click, under Fusion on the control that has it.
void TestPaintCache::aFocusByTheKeyboardIsPartOfTheLook()
{
    Banded window;
    auto *previous = new QPushButton(u"Esci"_s, &window);
    previous->setGeometry(20, 30, 150, 50);
    auto *button = new QPushButton(u"Avanti"_s, &window);
    button->setGeometry(20, 120, 150, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    PaintCache cache;
    cache.keep(button);
    button->setFocus();
    settleLooks(window);
    const QImage givenFocus = shown(window);
    previous->setFocus();
    settleLooks(window);
    QTest::keyClick(previous, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button);
    shown(window); // painted live, then drawn into the cache
    const QImage kept = shown(window);
    cache.forget(button);
    const QImage live = shown(window);
    QVERIFY(!differences(givenFocus, live).isEmpty()); // the style shows it
    QCOMPARE(differences(kept, live), QString());
}

void TestPaintCache::largeTextIsDrawnOnceAndPutBack()
{
    Banded window;
    auto *quantity = new QLineEdit(u"17"_s, &window);
    quantity->setFont(font("Arial", 60, false)); // 80 pixels: beyond Qt's glyph cache
    quantity->setGeometry(20, 30, 300, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.setFocus();
    PaintCache cache;
    cache.keep(quantity);
    settleLooks(window);
    const int drawings = cache.drawings();
    const int putBacks = cache.putBacks();
    quantity->setText(u"250"_s);
    const QImage kept = shown(window);
    QCOMPARE(cache.drawings() - drawings, 1);
    QCOMPARE(cache.putBacks() - putBacks, 1); // its first paint too
    cache.forget(quantity);
    QCOMPARE(differences(kept, shown(window)), QString());
}

void TestPaintCache::theLooksShownLongestAgoGoFirst_data()
{
    QTest::addColumn<int>("perControl");
    QTest::addColumn<double>("looksInBytes"); // the cap, in looks of the label; 0: none
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("back");
    QTest::addColumn<int>("drawnAgain");
    QTest::addColumn<int>("kept");
    const QStringList four = {u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    QTest::newRow("all within the bound") << 4 << 0.0 << four << four << 0 << 4;
    QTest::newRow("the oldest dropped")
        << 3 << 0.0 << four << QStringList{u"2"_s, u"1"_s} << 1 << 3;
    QTest::newRow("a look shown again kept longer")
        << 3 << 0.0 << QStringList{u"1"_s, u"2"_s, u"1"_s, u"3"_s, u"4"_s}
        << QStringList{u"1"_s, u"2"_s} << 1 << 3;
    QTest::newRow("a look that came back outlives newer ones")
        << 3 << 0.0 << QStringList{u"1"_s, u"2"_s, u"1"_s, u"3"_s, u"4"_s, u"5"_s}
        << QStringList{u"1"_s, u"4"_s} << 0 << 3;
    QTest::newRow("the bytes cap") << 32 << 2.0 << four << QStringList{u"3"_s, u"2"_s} << 1 << 2;
    QTest::newRow("the bytes cap below one look")
        << 32 << 0.5 << QStringList{u"1"_s} << QStringList{u"2"_s, u"1"_s} << 2 << 1;
    // 1 comes back after its picture went: shown again, it outlives 3, 4 and
    // 5, which never were.
    QTest::newRow("a look back after its picture went counts as shown again")
        << 32 << 2.0 << QStringList{u"1"_s, u"2"_s, u"3"_s, u"1"_s, u"4"_s, u"5"_s}
        << QStringList{u"1"_s} << 0 << 2;
}

void TestPaintCache::theLooksShownLongestAgoGoFirst()
{
    QFETCH(int, perControl);
    QFETCH(double, looksInBytes);
    QFETCH(QStringList, before);
    QFETCH(QStringList, back);
    QFETCH(int, drawnAgain);
    QFETCH(int, kept);
    Banded window;
    QLabel *count = graded(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qreal ratio = count->devicePixelRatioF();
    const qint64 lookBytes = qint64(qRound(100 * ratio)) * qRound(40 * ratio) * 4;
    PaintCache::Limits limits;
    limits.looksPerControl = perControl;
    if (looksInBytes > 0)
        limits.bytes = qint64(looksInBytes * double(lookBytes));
    PaintCache cache(limits);
    cache.keep(count);
    for (const QString &text : std::as_const(before)) {
        count->setText(text);
        settleLooks(window);
    }
    const int drawings = cache.drawings();
    for (const QString &text : std::as_const(back)) {
        count->setText(text);
        settleLooks(window);
    }
    QCOMPARE(cache.drawings() - drawings, drawnAgain);
    QCOMPARE(cache.keptLooks(count), kept);
    QVERIFY(cache.keptBytes() <= std::max(cache.bytesAllowed(), lookBytes));
    const QImage fromCache = shown(window);
    cache.forget(count);
    QCOMPARE(cache.keptBytes(), 0);
    QCOMPARE(differences(fromCache, shown(window)), QString());
}

void TestPaintCache::theBytesFollowTheWindowsSize()
{
    Banded window;
    QLabel *count = graded(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintCache::Limits limits;
    limits.windowFulls = 0.25;
    limits.leastBytes = 0;
    PaintCache cache(limits);
    cache.keep(count);
    const qreal ratio = window.devicePixelRatioF();
    const auto quarterOf = [ratio](QSize size) {
        return qint64(qRound(size.width() * ratio)) * qRound(size.height() * ratio);
    };
    QCOMPARE(cache.bytesAllowed(), quarterOf(window.size()));
    window.resize(window.size() / 2);
    QCOMPARE(cache.bytesAllowed(), quarterOf(window.size()));
    // Eight looks of the label fill a quarter of a window of 200x150 at most.
    for (int n = 0; n < 12; ++n) {
        count->setText(QString::number(n));
        settleLooks(window);
    }
    QVERIFY(cache.keptBytes() <= cache.bytesAllowed());
    QVERIFY(cache.keptLooks(count) < 12);
}

void TestPaintCache::theBytesStopAtTheLesserLimit_data()
{
    // All limits in window-fulls of the window; 0: none.
    QTest::addColumn<double>("windowFulls");
    QTest::addColumn<double>("bytes");
    QTest::addColumn<double>("leastBytes");
    QTest::addColumn<double>("allowed");
    QTest::newRow("the fixed bytes below a window-full") << 1.0 << 0.1 << 0.0 << 0.1;
    QTest::newRow("a window-full below the fixed bytes") << 0.1 << 1.0 << 0.0 << 0.1;
    QTest::newRow("the fixed bytes alone") << 0.0 << 0.1 << 0.0 << 0.1;
    QTest::newRow("a window-full alone") << 0.1 << 0.0 << 0.0 << 0.1;
    QTest::newRow("the least bytes above the window-fulls") << 0.1 << 1.0 << 0.3 << 0.3;
    QTest::newRow("the least bytes below the window-fulls") << 0.2 << 1.0 << 0.1 << 0.2;
    QTest::newRow("the fixed bytes below the least") << 0.1 << 0.2 << 0.3 << 0.2;
}

void TestPaintCache::theBytesStopAtTheLesserLimit()
{
    QFETCH(double, windowFulls);
    QFETCH(double, bytes);
    QFETCH(double, leastBytes);
    QFETCH(double, allowed);
    Banded window;
    QLabel *count = graded(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qreal ratio = window.devicePixelRatioF();
    const double windowFull =
        double(qRound(window.width() * ratio)) * double(qRound(window.height() * ratio)) * 4;
    PaintCache::Limits limits;
    limits.windowFulls = windowFulls;
    limits.bytes = qint64(bytes * windowFull);
    limits.leastBytes = qint64(leastBytes * windowFull);
    PaintCache cache(limits);
    cache.keep(count);
    QCOMPARE(cache.bytesAllowed(), qint64(allowed * windowFull));
    // A tenth of the window holds three looks of the label, three tenths nine.
    for (int n = 0; n < 12; ++n) {
        count->setText(QString::number(n));
        settleLooks(window);
    }
    QVERIFY(cache.keptBytes() <= cache.bytesAllowed());
    QVERIFY(cache.keptLooks(count) < 12);
}

void TestPaintCache::aLookKeepsWhatItAddsToItsBase_data()
{
    QTest::addColumn<MakeControl>("make");
    QTest::addColumn<double>("atMost"); // of the bytes of the whole control
    const auto caption = [this](const QString &text) {
        return MakeControl([this, text](QWidget *parent) {
            auto *label = new CaptionLabel(text, QString(), glyphs, parent);
            label->setFont(font("MS Sans Serif", 24, true));
            label->setHalo(QColor(Qt::white));
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            return label;
        });
    };
    QTest::newRow("a short caption over transparency") << caption(u"3"_s) << 0.25;
    QTest::newRow("nothing over transparency") << caption(QString()) << 0.0;
    QTest::newRow("a text box's text over its frame") << MakeControl([](QWidget *parent) {
        auto *box = new QLineEdit(u"17"_s, parent);
        box->setFont(font("Arial", 24, false));
        return box;
    }) << 0.25;
    QTest::newRow("an empty text box: its frame alone")
        << MakeControl([](QWidget *parent) { return new QLineEdit(parent); }) << 0.0;
    QTest::newRow("a label's text over its colour") << MakeControl([](QWidget *parent) {
        auto *label = new QLabel(u"="_s, parent);
        label->setFont(font("Arial", 24, true));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        return label;
    }) << 0.25;
    QTest::newRow("a graded label: all of it") << MakeControl(graded) << 1.0;
}

void TestPaintCache::aLookKeepsWhatItAddsToItsBase()
{
    QFETCH(MakeControl, make);
    QFETCH(double, atMost);
    Banded window;
    QWidget *control = make(&window);
    control->setGeometry(15, 25, 301, 91); // odd, so a half pixel at 2x
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.setFocus();
    const QImage live = shown(window);
    PaintCache cache;
    auto *label = qobject_cast<QLabel *>(control);
    if (label && !label->autoFillBackground() && !cache.keepsSeeThroughText())
        QSKIP("Labels with no background of their own are painted live here");
    cache.keep(control);
    settleLooks(window);
    const qreal ratio = control->devicePixelRatioF();
    QCOMPARE(cache.keptLooks(control), 1);
    QVERIFY2(cache.keptBytes() <= atMost * qRound(301 * ratio) * qRound(91 * ratio) * 4,
             qPrintable(QString::number(cache.keptBytes())));
    QCOMPARE(differences(shown(window), live), QString());
}

QTEST_MAIN(TestPaintCache)
#include "tst_paintcache.moc"
