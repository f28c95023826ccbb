// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The answer pad: the on-screen keys beside the layout on a touch computer.
// This program registers a touch screen, so every window in it may show the pad.

#include "artwork.h"
#include "controllooks.h"
#include "drilltexts.h"
#include "layout.h"
#include "onscreenkeys.h"
#include "pointer.h"
#include "tavolarun.h"
#include "touchwatch.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabletEvent>
#include <QTest>
#include <memory>

using namespace metrolle;
using namespace Qt::StringLiterals;
using testing::Run;

namespace {

using testing::Pointer;

// A key of the pad by what a screen reader calls it.
KeyButton *padKey(const Run &run, const QString &name)
{
    const auto keys = run.find("answerPad")->findChildren<KeyButton *>();
    for (KeyButton *key : keys) {
        if (key->accessibleName() == name)
            return key;
    }
    qFatal("no pad key %s", qPrintable(name));
}

// The pad's key for one character of an answer.
QString keyNameOf(QChar c)
{
    if (c == u',')
        return u"Virgola"_s;
    if (c == u'.')
        return u"Punto"_s;
    return QString(c);
}

double luminance(QColor colour)
{
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The darkest and the lightest colours of a picture.
std::pair<QColor, QColor> extremes(const QImage &picture)
{
    QColor darkest = Qt::white;
    QColor lightest = Qt::black;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (luminance(c) < luminance(darkest))
                darkest = c;
            if (luminance(c) > luminance(lightest))
                lightest = c;
        }
    }
    return {darkest, lightest};
}

} // namespace

class TestAnswerPad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void theWatchKnowsTouchAndPen_data();
    void theWatchKnowsTouchAndPen();
    void theFirstTouchShowsThePad();
    void aKeyTypesAsTheKeyboard_data();
    void aKeyTypesAsTheKeyboard();
    void invioIsEnter_data();
    void invioIsEnter();
    void keysTypeOnlyWhileAQuestionIsOpen();
    void theSeparatorIsTheGames_data();
    void theSeparatorIsTheGames();
    void aHeldKeyTypesOnceAndShowsPressed();
    void twoFingersTypeOneKey();
    void keysAreNamedAndNeverFocused();
    void captionsStandOut();
    void thePadSitsBesideTheLayout_data();
    void thePadSitsBesideTheLayout();

private:
    void start(const QLocale &locale = QLocale(QLocale::Italian, QLocale::Italy));
    void tap(QWidget *target, Pointer pointer);
    void tapKeys(const QStringList &names, Pointer pointer);

    // Made before the touch screen was, so it waits for a touch.
    std::unique_ptr<TouchWatch> lateWatch;
    // Made after: it finds the touch screen.
    std::unique_ptr<TouchWatch> watch;
    std::unique_ptr<QPointingDevice> touchScreen; // the tests' own, theirs to delete
    std::unique_ptr<Run> run;
};

void TestAnswerPad::initTestCase()
{
    artwork::substituteFonts();
    useGameStyle();
    lateWatch = std::make_unique<TouchWatch>();
    QVERIFY(!lateWatch->inUse());
    touchScreen.reset(QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen));
    watch = std::make_unique<TouchWatch>();
    QVERIFY(watch->inUse());
}

void TestAnswerPad::cleanup()
{
    run.reset();
}

void TestAnswerPad::start(const QLocale &locale)
{
    run = std::make_unique<Run>(locale, watch.get());
    run->dialogs.textAnswers = {u"Ugo"_s, u"5"_s};
    run->startAndActivate();
}

void TestAnswerPad::tap(QWidget *target, Pointer pointer)
{
    testing::tapAt(target, target->rect().center(), pointer, touchScreen.get());
}

void TestAnswerPad::tapKeys(const QStringList &names, Pointer pointer)
{
    for (const QString &name : names)
        tap(padKey(*run, name), pointer);
}

void TestAnswerPad::theWatchKnowsTouchAndPen_data()
{
    QTest::addColumn<QInputDevice::DeviceType>("device");
    QTest::addColumn<bool>("touchOrPen");
    QTest::newRow("touch screen") << QInputDevice::DeviceType::TouchScreen << true;
    QTest::newRow("pen") << QInputDevice::DeviceType::Stylus << true;
    QTest::newRow("airbrush") << QInputDevice::DeviceType::Airbrush << true;
    QTest::newRow("touch pad") << QInputDevice::DeviceType::TouchPad << false;
    QTest::newRow("mouse") << QInputDevice::DeviceType::Mouse << false;
    QTest::newRow("keyboard") << QInputDevice::DeviceType::Keyboard << false;
}

void TestAnswerPad::theWatchKnowsTouchAndPen()
{
    QFETCH(QInputDevice::DeviceType, device);
    QFETCH(bool, touchOrPen);
    const QPointingDevice pointer(u"stand-in"_s, 1000, device,
                                  QPointingDevice::PointerType::Generic,
                                  QInputDevice::Capability::Position, 1, 3);
    QCOMPARE(TouchWatch::isTouchOrPen(&pointer), touchOrPen);
    // A press of it, as a tablet's event (where Qt has them) or as the mouse
    // press it makes.
#if QT_CONFIG(tabletevent)
    const QTabletEvent tablet(QEvent::TabletPress, &pointer, {}, {}, 0.5, 0, 0, 0, 0, 0, {},
                              Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(TouchWatch::isTouchOrPen(&tablet), true);
#endif
    const QMouseEvent press(QEvent::MouseButtonPress, {}, {}, Qt::LeftButton, Qt::LeftButton, {},
                            &pointer);
    QCOMPARE(TouchWatch::isTouchOrPen(&press), touchOrPen);
}

void TestAnswerPad::theFirstTouchShowsThePad()
{
    run = std::make_unique<Run>(QLocale(QLocale::Italian, QLocale::Italy), lateWatch.get());
    run->dialogs.textAnswers = {u"Ugo"_s, u"5"_s};
    run->startAndActivate();
    QVERIFY(!run->window()->findChild<QWidget *>(u"answerPad"_s));
    // Clicks are no touch.
    tap(run->find("Text6"), Pointer::Mouse);
    QVERIFY(!lateWatch->inUse());
    QVERIFY(!run->window()->findChild<QWidget *>(u"answerPad"_s));

    tap(run->find("Text6"), Pointer::Touch);
    QVERIFY(lateWatch->inUse());
    QWidget *pad = run->find("answerPad");
    QVERIFY(pad->isVisible());
    const LayoutScale scale = LayoutScale::forSurface(run->find("surface")->size(), 0);
    QVERIFY(run->find("Shape1(0)")->geometry().right() < pad->x());
    QVERIFY(run->find("txtAnswer")->geometry().width() <= scale.place(4560, 0, 4335, 1080).width());
}

void TestAnswerPad::aKeyTypesAsTheKeyboard_data()
{
    QTest::addColumn<Pointer>("pointer");
    QTest::addColumn<int>("caret"); // where the caret is put first; -1: at the end
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("typed");
    for (const auto &[pointer, how] :
         {std::pair{Pointer::Touch, "touch"}, std::pair{Pointer::Mouse, "mouse"}}) {
        QTest::addRow("%s: digits", how) << pointer << -1 << QStringList{u"1"_s, u"2"_s} << "12";
        QTest::addRow("%s: the comma", how)
            << pointer << -1 << QStringList{u"0"_s, u"Virgola"_s, u"5"_s} << "0,5";
        QTest::addRow("%s: Cancella removes the last", how)
            << pointer << -1 << QStringList{u"4"_s, u"7"_s, u"Cancella"_s} << "4";
        QTest::addRow("%s: Cancella on nothing", how)
            << pointer << -1 << QStringList{u"Cancella"_s} << "";
        QTest::addRow("%s: at most ten characters", how)
            << pointer << -1 << QStringList(12, u"9"_s) << "9999999999";
        QTest::addRow("%s: at the caret", how)
            << pointer << 1 << QStringList{u"3"_s, u"Cancella"_s, u"8"_s} << "585";
    }
}

void TestAnswerPad::aKeyTypesAsTheKeyboard()
{
    QFETCH(Pointer, pointer);
    QFETCH(int, caret);
    QFETCH(QStringList, keys);
    QFETCH(QString, typed);
    start();
    auto *answerBox = run->find<QLineEdit>("txtAnswer");
    if (caret >= 0) {
        // Typed on the keyboard first, the caret moved back.
        QTest::keyClicks(answerBox, u"55"_s);
        answerBox->setCursorPosition(caret);
    }
    tapKeys(keys, pointer);
    QCOMPARE(answerBox->text(), typed);
    QCOMPARE(QApplication::focusWidget(), answerBox);
    if (caret >= 0)
        QCOMPARE(answerBox->cursorPosition(), caret + 1);
}

void TestAnswerPad::invioIsEnter_data()
{
    QTest::addColumn<Pointer>("pointer");
    QTest::addColumn<bool>("right");
    QTest::newRow("touch, right") << Pointer::Touch << true;
    QTest::newRow("touch, wrong") << Pointer::Touch << false;
    QTest::newRow("mouse, right") << Pointer::Mouse << true;
    QTest::newRow("mouse, wrong") << Pointer::Mouse << false;
}

void TestAnswerPad::invioIsEnter()
{
    QFETCH(Pointer, pointer);
    QFETCH(bool, right);
    start();
    const QString expected = run->text("Label2");
    QStringList keys;
    for (QChar c : right ? expected : expected + u'1')
        keys.append(keyNameOf(c));
    tapKeys(keys, pointer);
    tap(padKey(*run, u"Invio"_s), pointer);
    QCOMPARE(run->text("lblMessage"),
             right ? DrillTexts::rightAnswer() : DrillTexts::wrongAnswer(expected));
    QCOMPARE(run->text(right ? "lblScore" : "lblScore1"), u"1"_s);
    QVERIFY(run->find("cmdNext")->isEnabled());
    QVERIFY(!run->window()->game().isQuestionOpen());

    // The second Invio poses the next question, as the second Enter does.
    tap(padKey(*run, u"Invio"_s), pointer);
    QVERIFY(run->window()->game().isQuestionOpen());
    QVERIFY(!run->find("cmdNext")->isEnabled());
    QCOMPARE(run->box("txtAnswer"), QString());
    QCOMPARE(QApplication::focusWidget(), run->find("txtAnswer"));
    QCOMPARE(run->text("lblScore2"), u"1"_s);
}

void TestAnswerPad::keysTypeOnlyWhileAQuestionIsOpen()
{
    start();
    tapKeys({u"3"_s, u"Invio"_s}, Pointer::Touch);
    QVERIFY(!run->window()->game().isQuestionOpen());
    // Judged: the keyboard's keys would go to the focused button, and do nothing.
    tapKeys({u"4"_s, u"Cancella"_s, u"Virgola"_s}, Pointer::Touch);
    QCOMPARE(run->box("txtAnswer"), u"3"_s);
    QCOMPARE(QApplication::focusWidget(), run->find("cmdNext"));
}

void TestAnswerPad::theSeparatorIsTheGames_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("Italian") << QLocale(QLocale::Italian, QLocale::Italy) << ","
                             << "Virgola";
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "."
                             << "Punto";
}

void TestAnswerPad::theSeparatorIsTheGames()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, caption);
    QFETCH(QString, name);
    start(locale);
    KeyButton *separator = padKey(*run, name);
    QCOMPARE(separator->text(), caption);
    tapKeys({u"0"_s, name, u"2"_s}, Pointer::Touch);
    QCOMPARE(run->box("txtAnswer"), u"0"_s + caption + u"2"_s);
}

void TestAnswerPad::aHeldKeyTypesOnceAndShowsPressed()
{
    start();
    KeyButton *key = padKey(*run, u"7"_s);
    const QImage up = key->grab().toImage();
    QTest::touchEvent(run->window(), touchScreen.get()).press(0, key->rect().center(), key);
    QVERIFY(key->isDown());
    const QImage down = key->grab().toImage();
    QVERIFY(up != down);
    // Held well past any repeat delay, moving a little as a finger does.
    for (int step = 0; step < 20; ++step) {
        QTest::touchEvent(run->window(), touchScreen.get())
            .move(0, key->rect().center() + QPoint(step % 3, 0), key);
        QTest::qWait(50);
    }
    QCOMPARE(run->box("txtAnswer"), QString());
    QTest::touchEvent(run->window(), touchScreen.get()).release(0, key->rect().center(), key);
    QVERIFY(!key->isDown());
    QCOMPARE(run->box("txtAnswer"), u"7"_s);
}

void TestAnswerPad::twoFingersTypeOneKey()
{
    start();
    KeyButton *first = padKey(*run, u"1"_s);
    KeyButton *second = padKey(*run, u"2"_s);
    const QPoint one = first->mapTo(run->window(), first->rect().center());
    const QPoint two = second->mapTo(run->window(), second->rect().center());
    QTest::touchEvent(run->window(), touchScreen.get()).press(0, one);
    QTest::touchEvent(run->window(), touchScreen.get()).stationary(0).press(1, two);
    QVERIFY(!second->isDown());
    QTest::touchEvent(run->window(), touchScreen.get()).stationary(0).release(1, two);
    QTest::touchEvent(run->window(), touchScreen.get()).release(0, one);
    QCOMPARE(run->box("txtAnswer"), u"1"_s);
}

void TestAnswerPad::keysAreNamedAndNeverFocused()
{
    start();
    QStringList names;
    const auto keys = run->find("answerPad")->findChildren<KeyButton *>();
    for (KeyButton *key : keys) {
        QCOMPARE(key->focusPolicy(), Qt::NoFocus);
        QVERIFY(!key->autoRepeat());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(key);
        QCOMPARE(accessible->role(), QAccessible::Button);
        names.append(accessible->text(QAccessible::Name));
    }
    QCOMPARE(names, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s,
                                 u"9"_s, u"0"_s, u"Virgola"_s, u"Cancella"_s, u"Invio"_s}));
    // What the screen reader follows stays the answer box, which never names the answer.
    tapKeys({u"5"_s, u"Cancella"_s}, Pointer::Touch);
    QCOMPARE(QApplication::focusWidget(), run->find("txtAnswer"));
}

void TestAnswerPad::captionsStandOut()
{
    start();
    for (const QString &name : {u"7"_s, u"Virgola"_s, u"Cancella"_s, u"Invio"_s}) {
        KeyButton *key = padKey(*run, name);
        for (const bool pressed : {false, true}) {
            key->setDown(pressed);
            // Inside the key's rounded edge: the face and the caption.
            const int inset = key->height() / 6;
            const QImage face = key->grab(key->rect().adjusted(inset, inset, -inset, -inset))
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
            const auto [darkest, lightest] = extremes(face);
            QVERIFY2(
                contrast(darkest, lightest) >= 4.5,
                qPrintable(u"%1 %2: %3"_s.arg(name).arg(pressed).arg(contrast(darkest, lightest))));
            key->setDown(false);
        }
    }
}

void TestAnswerPad::thePadSitsBesideTheLayout_data()
{
    // Surfaces of maximized windows on common screens, the menu bar and the
    // desktop's bars taking their share, and narrow and short windows.
    QTest::addColumn<QSize>("window");
    for (QSize size : {QSize(1366, 768), QSize(1280, 800), QSize(1920, 1080), QSize(1024, 768),
                       QSize(1280, 1024), QSize(700, 900), QSize(3840, 2160)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size;
}

void TestAnswerPad::thePadSitsBesideTheLayout()
{
    QFETCH(QSize, window);
    start();
    run->window()->showNormal();
    run->window()->resize(window);
    QTRY_COMPARE(run->window()->size(), window);
    QWidget *surface = run->find("surface");
    QWidget *pad = run->find("answerPad");
    // The surface fills the window as without the pad; the pad lies on it.
    QCOMPARE(surface->width(), window.width());
    QVERIFY(surface->rect().contains(pad->geometry()));
    // The pad covers no control.
    const auto controls = surface->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls) {
        if (control != pad && control->isVisible())
            QVERIFY2(!control->geometry().intersects(pad->geometry()),
                     qPrintable(control->objectName()));
    }
    // The layout shrinks only as much as the pad needs.
    const LayoutScale without = LayoutScale::forSurface(surface->size());
    const QRect answer = run->find("txtAnswer")->geometry();
    const KeyButton *seven = padKey(*run, u"7"_s);
    qInfo("%dx%d surface: layout %.3f of design (%.3f without the pad), keys %dx%d px",
          surface->width(), surface->height(), answer.height() / 72.0, without.factor(),
          seven->width(), seven->height());
    const int spare = surface->width() - without.place(0, 0, 11880, 8310).width();
    if (spare >= pad->width() + 2 * layout::padMargin * without.factor() + 2)
        QCOMPARE(answer, without.place(4560, 0, 4335, 1080));
    else
        QVERIFY(answer.width() < without.place(4560, 0, 4335, 1080).width());
    // Keys as large as the layout is: 44 design pixels.
    QVERIFY(std::abs(seven->height() - answer.height() * 44.0 / 72.0) <= 2.0);
}

QTEST_MAIN(TestAnswerPad)
#include "tst_answerpad.moc"
