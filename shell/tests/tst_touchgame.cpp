// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// A whole game by touch or mouse alone, the prompts' on-screen keys included.
// This program registers a touch screen, so every prompt in it offers keys.

#include "artwork.h"
#include "countdown.h"
#include "drilltexts.h"
#include "fakes.h"
#include "metrolleapp.h"
#include "onscreenkeys.h"
#include "pointer.h"
#include "qtdialogs.h"
#include "touchwatch.h"
#include "windowtexts.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace metrolle;
using namespace Qt::StringLiterals;

namespace {

using testing::Pointer;

// Counts the keys a keyboard sent; the on-screen keys' own events are not spontaneous.
class KeyboardWatch : public QObject
{
    Q_OBJECT

public:
    KeyboardWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~KeyboardWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(KeyboardWatch)
    int keys = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && event->spontaneous())
            ++keys;
        return false;
    }
};

// The key of a prompt or of the pad by what a screen reader calls it.
KeyButton *keyNamed(const QWidget *holder, const QString &name)
{
    const auto keys = holder->findChildren<KeyButton *>();
    for (KeyButton *key : keys) {
        if (key->accessibleName() == name)
            return key;
    }
    return nullptr;
}

// The keys that write a text: a letter key by its letter in lower case.
QStringList keyNamesFor(const QString &text)
{
    QStringList names;
    for (QChar c : text) {
        if (c == u' ')
            names.append(u"Spazio"_s);
        else if (c == u'\'')
            names.append(u"Apostrofo"_s);
        else if (c == u',')
            names.append(u"Virgola"_s);
        else if (c == u'.')
            names.append(u"Punto"_s);
        else
            names.append(QString(c.toLower()));
    }
    return names;
}

} // namespace

class TestTouchGame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void theFirstTouchOffersKeys();
    void promptKeysWrite_data();
    void promptKeysWrite();
    void lettersShowTheirCase();
    void aWholeGameWithoutAKey_data();
    void aWholeGameWithoutAKey();

private:
    void tap(QWidget *target, Pointer pointer);
    void tapKeys(const QWidget *holder, const QStringList &names, Pointer pointer);
    // Runs `act` on each modal dialog as it comes up, until stopped.
    void answerModals(const std::function<void(QWidget *)> &act);

    std::unique_ptr<TouchWatch> lateWatch;        // made before the touch screen
    std::unique_ptr<TouchWatch> watch;            // made after
    std::unique_ptr<QPointingDevice> touchScreen; // the tests' own, theirs to delete
    std::unique_ptr<QTimer> poll;
};

void TestTouchGame::initTestCase()
{
    artwork::substituteFonts();
    lateWatch = std::make_unique<TouchWatch>();
    touchScreen.reset(QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen));
    watch = std::make_unique<TouchWatch>();
    QVERIFY(!lateWatch->inUse());
    QVERIFY(watch->inUse());
}

void TestTouchGame::cleanup()
{
    poll.reset();
}

void TestTouchGame::tap(QWidget *target, Pointer pointer)
{
    QVERIFY2(target, "nothing to tap");
    testing::tapAt(target, target->rect().center(), pointer, touchScreen.get());
}

void TestTouchGame::tapKeys(const QWidget *holder, const QStringList &names, Pointer pointer)
{
    for (const QString &name : names) {
        KeyButton *key = keyNamed(holder, name);
        QVERIFY2(key, qPrintable(name));
        tap(key, pointer);
    }
}

void TestTouchGame::answerModals(const std::function<void(QWidget *)> &act)
{
    poll = std::make_unique<QTimer>();
    QObject::connect(poll.get(), &QTimer::timeout, poll.get(),
                     [act, handled = QPointer<QWidget>()]() mutable {
                         QWidget *modal = QApplication::activeModalWidget();
                         if (!modal || modal == handled || !modal->isVisible())
                             return;
                         handled = modal;
                         act(modal);
                     });
    poll->start(5);
}

void TestTouchGame::theFirstTouchOffersKeys()
{
    QtDialogs dialogs(u"Metrolle"_s, lateWatch.get());
    bool keysBefore = true;
    bool keysAfter = false;
    answerModals([&](QWidget *modal) {
        keysBefore = modal->findChild<KeyGrid *>() != nullptr;
        // A click is no touch; a touch is.
        tap(modal->findChild<QLineEdit *>(), Pointer::Mouse);
        QVERIFY(!lateWatch->inUse());
        tap(modal->findChild<QLineEdit *>(), Pointer::Touch);
        keysAfter = modal->findChild<KeyGrid *>() != nullptr;
        tapKeys(modal, {u"u"_s, u"g"_s, u"o"_s, u"OK"_s}, Pointer::Touch);
    });
    QCOMPARE(dialogs.askText(DrillTexts::askName(), TextKind::Name), u"Ugo"_s);
    QVERIFY(!keysBefore);
    QVERIFY(keysAfter);
    QVERIFY(lateWatch->inUse());
}

void TestTouchGame::promptKeysWrite_data()
{
    QTest::addColumn<TextKind>("kind");
    QTest::addColumn<QString>("typedFirst"); // on the keyboard
    QTest::addColumn<int>("caret");          // then put here; -1: at the end
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("answer");
    QTest::newRow("a name with a grave accent and an apostrophe")
        << TextKind::Name << "" << -1 << keyNamesFor(u"Nicolò D'Amico"_s) << "Nicolò D'Amico";
    QTest::newRow("every accented vowel")
        << TextKind::Name << "" << -1 << QStringList{u"à"_s, u"è"_s, u"é"_s, u"ì"_s, u"ò"_s, u"ù"_s}
        << "Àèéìòù";
    QTest::newRow("Cancella") << TextKind::Name << "" << -1
                              << QStringList{u"e"_s, u"v"_s, u"Cancella"_s, u"a"_s} << "Ea";
    QTest::newRow("beside the keyboard, at the caret")
        << TextKind::Name << "Ugo" << 1 << QStringList{u"Cancella"_s, u"h"_s} << "Hgo";
    QTest::newRow("the upper number") << TextKind::Number << "" << -1
                                      << QStringList{u"1"_s, u"2"_s, u"Cancella"_s, u"0"_s} << "10";
}

void TestTouchGame::promptKeysWrite()
{
    QFETCH(TextKind, kind);
    QFETCH(QString, typedFirst);
    QFETCH(int, caret);
    QFETCH(QStringList, keys);
    QFETCH(QString, answer);
    QtDialogs dialogs(u"Metrolle"_s, watch.get());
    QStringList names;
    answerModals([&](QWidget *modal) {
        auto *box = modal->findChild<QLineEdit *>();
        QTest::keyClicks(box, typedFirst);
        if (caret >= 0)
            box->setCursorPosition(caret);
        tapKeys(modal, keys, Pointer::Touch);
        QCOMPARE(QApplication::focusWidget(), box);
        const auto buttons = modal->findChild<KeyGrid *>()->findChildren<KeyButton *>();
        for (const KeyButton *button : buttons) {
            QVERIFY(button->width() >= 48 && button->height() >= 48);
            names.append(button->accessibleName());
        }
        tapKeys(modal, {u"OK"_s}, Pointer::Touch);
    });
    QCOMPARE(dialogs.askText(u"Come ti chiami?"_s, kind), answer);
    const QStringList digits{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s,        u"6"_s,
                             u"7"_s, u"8"_s, u"9"_s, u"0"_s, u"Cancella"_s, u"OK"_s};
    const QStringList letters{u"q"_s, u"w"_s,         u"e"_s, u"r"_s,        u"t"_s,      u"y"_s,
                              u"u"_s, u"i"_s,         u"o"_s, u"p"_s,        u"è"_s,      u"é"_s,
                              u"a"_s, u"s"_s,         u"d"_s, u"f"_s,        u"g"_s,      u"h"_s,
                              u"j"_s, u"k"_s,         u"l"_s, u"ò"_s,        u"à"_s,      u"ù"_s,
                              u"z"_s, u"x"_s,         u"c"_s, u"v"_s,        u"b"_s,      u"n"_s,
                              u"m"_s, u"Apostrofo"_s, u"ì"_s, u"Cancella"_s, u"Spazio"_s, u"OK"_s};
    QCOMPARE(names, kind == TextKind::Name ? letters : digits);
}

void TestTouchGame::lettersShowTheirCase()
{
    QtDialogs dialogs(u"Metrolle"_s, watch.get());
    QStringList captions;
    answerModals([&](QWidget *modal) {
        for (const QStringList &keys : {QStringList{}, QStringList{u"d"_s},
                                        QStringList{u"Apostrofo"_s}, QStringList{u"Spazio"_s}}) {
            tapKeys(modal, keys, Pointer::Touch);
            captions.append(keyNamed(modal, u"a"_s)->text());
        }
        tapKeys(modal, {u"OK"_s}, Pointer::Touch);
    });
    QCOMPARE(dialogs.askText(u"Come ti chiami?"_s, TextKind::Name), u"D' "_s);
    QCOMPARE(captions, (QStringList{u"A"_s, u"a"_s, u"A"_s, u"A"_s}));
}

void TestTouchGame::aWholeGameWithoutAKey_data()
{
    QTest::addColumn<Pointer>("pointer");
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("touch") << Pointer::Touch << QLocale(QLocale::Italian, QLocale::Italy);
    QTest::newRow("mouse") << Pointer::Mouse << QLocale(QLocale::Italian, QLocale::Italy);
    QTest::newRow("touch, a dot locale")
        << Pointer::Touch << QLocale(QLocale::English, QLocale::UnitedStates);
}

void TestTouchGame::aWholeGameWithoutAKey()
{
    QFETCH(Pointer, pointer);
    QFETCH(QLocale, locale);
    const KeyboardWatch keyboard;
    testing::FakeServices fakes;
    QtDialogs dialogs(WindowTexts::applicationTitle(), watch.get());
    const GameServices services{dialogs,     fakes.random,     fakes.records,
                                fakes.clock, fakes.programEnd, locale};
    MetrolleApp app(services, {u"Scuola Rodari"_s, u"Crediti"_s}, watch.get());

    // What each prompt is given, in turn, and what the message boxes said.
    QStringList names{u"Nicolò D'Amico"_s, u"Ugo"_s};
    QStringList messages;
    answerModals([&](QWidget *modal) {
        if (auto *prompt = qobject_cast<QInputDialog *>(modal)) {
            if (keyNamed(prompt, u"q"_s))
                tapKeys(prompt, keyNamesFor(names.takeFirst()), pointer);
            else
                tapKeys(prompt, {u"1"_s, u"2"_s, u"Cancella"_s, u"0"_s}, pointer);
            tapKeys(prompt, {u"OK"_s}, pointer);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            messages.append(box->text());
            const bool question = box->button(QMessageBox::Yes) != nullptr;
            tap(box->button(question ? QMessageBox::Yes : QMessageBox::Ok), pointer);
        }
    });

    app.start();
    app.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.window()));
    QCOMPARE(app.window()->game().playerName(), u"Nicolò D'Amico"_s);
    QCOMPARE(app.window()->game().quantityLimit(), 10);
    const auto find = [&app](const char *name) {
        return app.window()->findChild<QWidget *>(QString::fromLatin1(name));
    };
    const auto caption = [&](const char *name) {
        return static_cast<QLabel *>(find(name))->text();
    };
    QWidget *pad = find("answerPad");
    QVERIFY(pad);

    // A right answer, a wrong one corrected once, and Invio twice after each.
    const QChar separator = locale.decimalPoint().front();
    const QString expected = caption("Label2");
    tapKeys(pad, keyNamesFor(expected), pointer);
    tapKeys(pad, {u"Invio"_s}, pointer);
    QCOMPARE(caption("lblMessage"), DrillTexts::rightAnswer());
    tapKeys(pad, {u"Invio"_s}, pointer);
    const QString second = caption("Label2");
    tapKeys(pad, {u"9"_s, u"Cancella"_s}, pointer);
    tapKeys(pad, keyNamesFor(u"0"_s + separator + u"7"_s + second), pointer);
    tapKeys(pad, {u"Invio"_s}, pointer);
    QCOMPARE(caption("lblMessage"), DrillTexts::wrongAnswer(second));
    QCOMPARE(caption("lblScore"), u"1"_s);
    QCOMPARE(caption("lblScore1"), u"1"_s);
    tapKeys(pad, {u"Invio"_s}, pointer);
    QVERIFY(app.window()->game().isQuestionOpen());

    // Nuovo gioco from the menu bar, confirmed: the name prompt again.
    QMenuBar *menu = app.window()->menuBar();
    const auto actions = menu->actions();
    const auto restart = std::find_if(actions.begin(), actions.end(), [](const QAction *action) {
        return action->text() == WindowTexts::restartEntry();
    });
    QVERIFY(restart != actions.end());
    // As a pupil would, click once the entry shows on the bar: a window still
    // being maximized lays its bar out for the new size at the next event pass.
    QTRY_VERIFY_WITH_TIMEOUT(menu->rect().contains(menu->actionGeometry(*restart)), 60'000);
    const QPoint entry = menu->actionGeometry(*restart).center();
    testing::tapAt(menu, entry, pointer, touchScreen.get());
    QTRY_VERIFY_WITH_TIMEOUT(app.window() && app.window()->isVisible() &&
                                 app.window()->game().playerName() == u"Ugo"_s,
                             60'000);
    app.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.window()));
    pad = find("answerPad");
    tapKeys(pad, keyNamesFor(caption("Label2")), pointer);
    tapKeys(pad, {u"Invio"_s}, pointer);
    QCOMPARE(caption("lblScore"), u"1"_s);

    // The clock runs out: the farewell, the record saved, and the end.
    auto *timer = app.window()->findChild<QTimer *>(u"Timer1"_s);
    for (int tick = 0; tick <= Countdown::gameSeconds && fakes.programEnd.exitCodes.isEmpty();
         ++tick)
        QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(fakes.programEnd.exitCodes, QList<int>{0});
    QCOMPARE(messages, (QStringList{DrillTexts::greeting(u"Nicolò D'Amico"_s),
                                    DrillTexts::enterNumber(), DrillTexts::restartQuestion(),
                                    DrillTexts::greeting(u"Ugo"_s), DrillTexts::enterNumber(),
                                    DrillTexts::farewell(0), DrillTexts::recordSaved()}));
    QCOMPARE(keyboard.keys, 0);
}

QTEST_MAIN(TestTouchGame)
#include "tst_touchgame.moc"
