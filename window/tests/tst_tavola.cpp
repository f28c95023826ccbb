// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "artwork.h"
#include "clocktext.h"
#include "controllooks.h"
#include "countdown.h"
#include "drilltexts.h"
#include "files.h"
#include "pixels.h"
#include "scale.h"
#include "tavolarun.h"
#include "touchwatch.h"
#include "tunables.h"
#include "unit.h"
#include "windowtexts.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <functional>
#include <memory>

using namespace metrolle;
using namespace Qt::StringLiterals;
using testing::anyGameWindowVisible;
using testing::DialogCall;
using testing::gameClockAfter;
using testing::Run;

// Made from the question's expected answer: what is typed, what the game says.
using OfExpected = std::function<QString(const QString &expected)>;
// Made from the question's bands: the background after the answer.
using OfBands = std::function<BackgroundPicture(const BackgroundPicture &bands)>;
Q_DECLARE_METATYPE(OfExpected)
Q_DECLARE_METATYPE(OfBands)

class TestTavola : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void asksFourDialogsBeforeShowingTheWindow();
    void showsTheFirstQuestionWithoutAClick();
    void aMaximizedWindowIsLaidOutOnce();
    void noAccessibleObjectCarriesTheExpectedAnswer();
    void questionsSayTheirUnitsInWords_data();
    void questionsSayTheirUnitsInWords();
    void theQuestionRowNamesItsUnitsInWords();
    void theCoveredButtonIsNeitherReachedNorHeard();
    void showsTheStoredRecord_data();
    void showsTheStoredRecord();
    void judgesOnEnterAndPosesOnTheNextEnter_data();
    void judgesOnEnterAndPosesOnTheNextEnter();
    void aFocusedButtonTakesEnter();
    void altWithAKeyNeverTypes_data();
    void altWithAKeyNeverTypes();
    void altXStillEnds();
    void theFocusComesBackAfterNo_data();
    void theFocusComesBackAfterNo();
    void activationAndMinimizingKeepTheQuestion();
    void restartAnsweredNoChangesNothing();
    void restartAnsweredYesStartsOver();
    void showsARichTextNameLiterally();
    void endsAtOnce_data();
    void endsAtOnce();
    void tabVisitsTheControlsInOrder();
    void theClockRunsFromTheShowOn();
    void theMinimizedCaptionFollowsTheClock();
    void theWindowEndsTheGameWhenTheClockRunsOut();
    void theLayoutFollowsTheSurface_data();
    void theLayoutFollowsTheSurface();
    void noTextIsClipped_data();
    void noTextIsClipped();
    void theStopwatchIsWhole_data();
    void theStopwatchIsWhole();
    void theCursorStopsBlinkingWhenLeftAlone();
    void theKeypadTypesTheLocalesSeparator_data();
    void theKeypadTypesTheLocalesSeparator();
    void withoutTouchTheWindowIsUnchanged();

private:
    std::unique_ptr<Run> run;
};

void TestTavola::initTestCase()
{
    artwork::substituteFonts();
    useGameStyle();
}

void TestTavola::init()
{
    run = std::make_unique<Run>();
    run->dialogs.textAnswers = {u"Ugo"_s, u"5"_s};
}

void TestTavola::cleanup()
{
    run.reset();
}

namespace {

// Whether each entry of the bar lies whole on it, none in its overflow.
bool everyMenuEntryShows(const QMenuBar *menu)
{
    const auto entries = menu->actions();
    return std::all_of(entries.begin(), entries.end(), [menu](QAction *entry) {
        return menu->rect().contains(menu->actionGeometry(entry));
    });
}

// The sizes the surface is laid out for, seen as the font changes of one of
// its controls, and the sizes it takes while its window is on the screen.
class SurfaceSizes : public QObject
{
    Q_OBJECT

public:
    explicit SurfaceSizes(const QString &control) : control_(control)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~SurfaceSizes() override { QCoreApplication::instance()->removeEventFilter(this); }
    QList<QSize> laidOutFor;
    QList<QSize> shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange && watched->objectName() == control_) {
            if (const QWidget *surface = surfaceOf(static_cast<QWidget *>(watched)->window()))
                laidOutFor.append(surface->size());
        } else if (event->type() == QEvent::Resize && watched->objectName() == u"surface"_s) {
            const auto *surface = static_cast<QWidget *>(watched);
            noteShown(surface->window(), surface->size());
        } else if (event->type() == QEvent::Expose) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows)
                if (window->windowHandle() == watched && surfaceOf(window))
                    noteShown(window, surfaceOf(window)->size());
        }
        return false;
    }

private:
    static QWidget *surfaceOf(const QWidget *window)
    {
        return window->findChild<QWidget *>(u"surface"_s);
    }
    void noteShown(const QWidget *window, QSize size)
    {
        const bool onScreen = window->windowHandle() && window->windowHandle()->isExposed();
        if (onScreen && (shown.isEmpty() || shown.constLast() != size))
            shown.append(size);
    }

    QString control_;
};

} // namespace

void TestTavola::aMaximizedWindowIsLaidOutOnce()
{
    SurfaceSizes sizes(u"Text6"_s);
    qsizetype beforeShow = -1;
    run->dialogs.onCall = [&](const DialogCall &) { beforeShow = sizes.laidOutFor.size(); };
    run->startAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(run->window()));
    QVERIFY(run->window()->isMaximized());
    const QRect surface = run->find<QWidget>("surface")->rect();
    // Windows gives a window shown maximized its size once. Wine may give it
    // its own maximized size first and then the X window manager's: each size
    // the window takes on the screen is laid out for once, none before.
    QVERIFY(!sizes.shown.isEmpty());
    QCOMPARE(sizes.laidOutFor.mid(beforeShow), sizes.shown);
    QCOMPARE(sizes.shown.constLast(), surface.size());
    const LayoutScale scale = LayoutScale::forSurface(surface.size());
    QCOMPARE(run->find<QWidget>("Text6")->font().pointSizeF(), scale.points(48));
}

void TestTavola::asksFourDialogsBeforeShowingTheWindow()
{
    QList<bool> windowVisibleDuringDialog;
    QList<bool> controlsBuiltDuringDialog;
    run->dialogs.onCall = [&](const DialogCall &) {
        windowVisibleDuringDialog.append(anyGameWindowVisible());
        controlsBuiltDuringDialog.append(run->window()->findChild<QLineEdit *>() != nullptr);
    };
    run->startAndActivate();

    const QList<DialogCall> expected{
        {u"askText"_s, DrillTexts::askName(), u""_s},
        {u"inform"_s, DrillTexts::greeting(u"Ugo"_s), u""_s},
        {u"inform"_s, DrillTexts::enterNumber(), u""_s},
        {u"askText"_s, DrillTexts::askQuantityLimit(), u""_s},
    };
    QCOMPARE(run->dialogs.calls, expected);
    QCOMPARE(windowVisibleDuringDialog, QList<bool>(4, false));
    // Not before the first dialog, which would come up later; built once it is
    // answered, so not after the last one either.
    QCOMPARE(controlsBuiltDuringDialog, (QList<bool>{false, false, true, true}));
    QVERIFY(run->window()->isVisible());
    QVERIFY(run->window()->windowState() & Qt::WindowMaximized);
    QCOMPARE(run->window()->windowTitle(), WindowTexts::windowCaption());
    QCOMPARE(run->text("lblnome1"), u"Ugo"_s);

    const QStringList menu{run->menuEntry("INFOMAZIONI")->text(), run->menuEntry("Ciao")->text(),
                           run->menuEntry("Next")->text()};
    QCOMPARE(menu, (QStringList{u"Scuola Rodari"_s, u"Crediti"_s, WindowTexts::restartEntry()}));
}

void TestTavola::showsTheFirstQuestionWithoutAClick()
{
    run->startAndActivate();

    const QStringList symbols{u"mm"_s, u"cm"_s, u"dm"_s, u"m"_s, u"dam"_s, u"hm"_s, u"km"_s};
    const QString source = run->box("Text3");
    const QString target = run->find<QPlainTextEdit>("Text4")->toPlainText();
    QVERIFY2(symbols.contains(source), qPrintable(source));
    QVERIFY2(symbols.contains(target), qPrintable(target));
    QVERIFY(source != target);
    bool isNumber = false;
    const int quantity = run->box("Text6").toInt(&isNumber);
    QVERIFY(isNumber && quantity >= 1 && quantity <= 5); // bounded by the "5" typed at start
    QVERIFY(!run->text("Label2").isEmpty());
    QVERIFY(run->find("Label2")->isHidden());
    QVERIFY(!run->find("cmdNext")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), run->find("txtAnswer"));
}

void TestTavola::noAccessibleObjectCarriesTheExpectedAnswer()
{
    run->startAndActivate();
    const QString expected = run->text("Label2");
    QVERIFY(!expected.isEmpty());

    QAccessibleInterface *label = QAccessible::queryAccessibleInterface(run->find("Label2"));
    QVERIFY(label);
    QCOMPARE(label->text(QAccessible::Name), QString());
    QVERIFY(!label->textInterface());

    // What a screen reader can reach: every object under the window.
    QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(run->window())};
    int visited = 0;
    while (!pending.isEmpty()) {
        QAccessibleInterface *object = pending.takeLast();
        ++visited;
        for (const auto kind : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
            QVERIFY2(object->text(kind) != expected, qPrintable(object->text(QAccessible::Name)));
        if (QAccessibleTextInterface *text = object->textInterface())
            QVERIFY(text->text(0, text->characterCount()) != expected);
        for (int i = 0; i < object->childCount(); ++i)
            pending.append(object->child(i));
    }
    QVERIFY(visited > 30);
}

void TestTavola::questionsSayTheirUnitsInWords_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("said");
    QTest::newRow("km to m") << 4 << 5 << 7 << u"Quanti metri sono 5 chilometri?"_s;
    QTest::newRow("one cm") << 1 << 1 << 2 << u"Quanti millimetri sono 1 centimetro?"_s;
    QTest::newRow("dm to hm") << 6 << 20 << 3 << u"Quanti ettometri sono 20 decimetri?"_s;
    QTest::newRow("one dam") << 4 << 1 << 5 << u"Quanti metri sono 1 decametro?"_s;
}

void TestTavola::questionsSayTheirUnitsInWords()
{
    QFETCH(int, target);
    QFETCH(int, quantity);
    QFETCH(int, source);
    QFETCH(QString, said);
    QCOMPARE(WindowTexts::questionDescription(unitAt(target), quantity, unitAt(source)), said);
}

void TestTavola::theQuestionRowNamesItsUnitsInWords()
{
    run->startAndActivate();
    for (int question = 0; question < 10; ++question) {
        const QString source = run->box("Text3");
        const QString target = run->find<QPlainTextEdit>("Text4")->toPlainText();
        const QString spoken = run->find("Text3")->accessibleName() + u' ' +
                               run->find("Text4")->accessibleName() + u' ' +
                               run->find("txtAnswer")->accessibleDescription();
        QVERIFY2(spoken.startsWith(u"Unità di partenza: "_s), qPrintable(spoken));
        QVERIFY2(spoken.contains(u" Unità di arrivo: "_s), qPrintable(spoken));
        // No unit symbol is left to be spelt out, though the boxes show them.
        for (const Unit &unit : units) {
            const QRegularExpression symbol(u"\\b%1\\b"_s.arg(QLatin1StringView(unit.symbol)));
            QVERIFY2(!spoken.contains(symbol), qPrintable(spoken));
        }
        QVERIFY(!source.isEmpty() && !target.isEmpty());
        run->answer(u"x"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
}

void TestTavola::theCoveredButtonIsNeitherReachedNorHeard()
{
    run->startAndActivate();
    QCOMPARE(run->window()->findChild<QWidget *>(u"Command1"_s), nullptr);
    const auto buttons = run->window()->findChildren<QPushButton *>();
    QStringList names;
    for (const QPushButton *button : buttons)
        names.append(button->objectName());
    names.sort();
    QCOMPARE(names, (QStringList{u"cmdExit"_s, u"cmdNext"_s}));
}

void TestTavola::showsTheStoredRecord_data()
{
    QTest::addColumn<QByteArray>("score");
    QTest::addColumn<QByteArray>("holder");
    QTest::newRow("first run: nothing, not the design texts") << QByteArray() << QByteArray();
    QTest::newRow("saved record, line end included")
        << QByteArray("12\r\n") << QByteArray("Ugo\r\n");
}

void TestTavola::showsTheStoredRecord()
{
    QFETCH(QByteArray, score);
    QFETCH(QByteArray, holder);
    if (!score.isEmpty()) {
        for (const auto &[name, bytes] :
             {std::pair{u"eq.txt"_s, score}, std::pair{u"neq.txt"_s, holder}}) {
            QVERIFY(testing::writeFile(run->records.path() + name, bytes));
        }
    }
    run->startAndActivate();
    QCOMPARE(run->text("lblpunti"), QString::fromLatin1(score));
    QCOMPARE(run->text("lblnome"), QString::fromLatin1(holder));
}

void TestTavola::judgesOnEnterAndPosesOnTheNextEnter_data()
{
    QTest::addColumn<OfExpected>("typed");
    QTest::addColumn<OfExpected>("message");
    QTest::addColumn<QString>("rightCount");
    QTest::addColumn<QString>("wrongCount");
    QTest::addColumn<OfBands>("background");
    const OfExpected wrongAnswer = [](const QString &expected) {
        return DrillTexts::wrongAnswer(expected);
    };
    const OfBands black = [](const BackgroundPicture &) {
        return BackgroundPicture::plainColour({0, 0, 0});
    };
    QTest::newRow("right") << OfExpected([](const QString &expected) { return expected; })
                           << OfExpected([](const QString &) { return DrillTexts::rightAnswer(); })
                           << u"1"_s << u"0"_s
                           << OfBands([](const BackgroundPicture &bands) { return bands; });
    QTest::newRow("wrong") << OfExpected([](const QString &) { return u"x"_s; }) << wrongAnswer
                           << u"0"_s << u"1"_s << black;
    QTest::newRow("empty") << OfExpected([](const QString &) { return QString(); }) << wrongAnswer
                           << u"0"_s << u"1"_s << black;
}

void TestTavola::judgesOnEnterAndPosesOnTheNextEnter()
{
    QFETCH(OfExpected, typed);
    QFETCH(OfExpected, message);
    QFETCH(QString, rightCount);
    QFETCH(QString, wrongCount);
    QFETCH(OfBands, background);
    run->startAndActivate();
    QSignalSpy posed(&run->window()->game(), &Game::questionPosed);
    const BackgroundPicture bandsBackground = run->background();
    const QString expected = run->text("Label2");

    run->answer(typed(expected));

    QCOMPARE(run->text("lblMessage"), message(expected));
    QCOMPARE(run->text("lblScore"), rightCount);
    QCOMPARE(run->text("lblScore1"), wrongCount);
    QCOMPARE(run->text("lblScore2"), u"1"_s);
    QVERIFY(bandsBackground.banded);
    QVERIFY(run->background() == background(bandsBackground));
    QVERIFY(run->find("cmdNext")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), run->find("cmdNext"));
    QCOMPARE(posed.size(), 0);

    // Enter again, even straight into the answer box, poses the next question
    // and never judges the answered one twice.
    QTest::keyClick(run->find("txtAnswer"), Qt::Key_Return);
    QCOMPARE(posed.size(), 1);
    QCOMPARE(run->text("lblScore2"), u"1"_s);
    QCOMPARE(run->text("lblMessage"), QString());
    QCOMPARE(run->box("txtAnswer"), QString());
    QVERIFY(!run->find("cmdNext")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), run->find("txtAnswer"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(run->text("lblScore2"), u"2"_s);
}

void TestTavola::aFocusedButtonTakesEnter()
{
    run->startAndActivate();
    run->answer(u"1"_s);
    auto *exit = run->find("cmdExit");
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Return);
    QCOMPARE(run->programEnd.exitCodes, QList<int>{0});
}

void TestTavola::altWithAKeyNeverTypes_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<int>("key");
    QTest::newRow("Alt+N, the disabled button's key") << QByteArray("txtAnswer") << int(Qt::Key_N);
    QTest::newRow("Alt+A, no one's key") << QByteArray("txtAnswer") << int(Qt::Key_A);
    QTest::newRow("Alt+5") << QByteArray("txtAnswer") << int(Qt::Key_5);
    QTest::newRow("Alt+N in a ladder box") << QByteArray("Text1(3)") << int(Qt::Key_N);
    QTest::newRow("Alt+N in the quantity") << QByteArray("Text6") << int(Qt::Key_N);
}

void TestTavola::altWithAKeyNeverTypes()
{
    QFETCH(QByteArray, box);
    QFETCH(int, key);
    run->startAndActivate();
    auto *lineEdit = run->find<QLineEdit>(box.constData());
    lineEdit->setFocus();
    const QString before = lineEdit->text();
    QTest::keyClick(lineEdit, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(lineEdit->text(), before);
    QCOMPARE(run->programEnd.exitCodes, QList<int>{});
    // The answer typed next is judged as typed.
    run->answer(run->text("Label2"));
    QCOMPARE(run->text("lblMessage"), DrillTexts::rightAnswer());
}

void TestTavola::altXStillEnds()
{
    run->startAndActivate();
    QTest::keyClick(run->find("txtAnswer"), Qt::Key_X, Qt::AltModifier);
    // An access key clicks its button a moment later, as the button shows the press.
    QTRY_COMPARE(run->programEnd.exitCodes, QList<int>{0});
}

void TestTavola::theFocusComesBackAfterNo_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QByteArray>("focused");
    QTest::newRow("a question open") << false << QByteArray("txtAnswer");
    QTest::newRow("after the verdict") << true << QByteArray("cmdNext");
}

void TestTavola::theFocusComesBackAfterNo()
{
    QFETCH(bool, answered);
    QFETCH(QByteArray, focused);
    run->startAndActivate();
    if (answered)
        run->answer(u"x"_s);
    // Opened from the keyboard, the menu bar holds the focus; the question
    // is a window of its own in front, which takes the focus while it is up.
    run->window()->menuBar()->setFocus(Qt::MenuBarFocusReason);
    QWidget question;
    run->dialogs.onCall = [&](const DialogCall &) {
        question.show();
        question.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&question));
        question.close();
    };
    run->menuEntry("Next")->trigger();
    run->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(run->window()));
    QCOMPARE(run->dialogs.calls.size(), 5); // the four at the start and the question
    QTRY_COMPARE(QApplication::focusWidget(), run->find(focused.constData()));
    QTest::keyClicks(QApplication::focusWidget(), u"12"_s);
    QCOMPARE(run->box("txtAnswer"), answered ? u"x"_s : u"12"_s);
}

void TestTavola::activationAndMinimizingKeepTheQuestion()
{
    run->startAndActivate();
    QSignalSpy posed(&run->window()->game(), &Game::questionPosed);
    const QString question = run->text("Label2");

    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(run->window(), &activate);
    run->window()->showMinimized();
    QTRY_VERIFY(run->window()->isMinimized());
    run->window()->showMaximized();
    QTRY_VERIFY(run->window()->isMaximized());
    // Whatever the state changes posted runs before the checks.
    QCoreApplication::processEvents();

    // Windows may report the restored state a moment after the maximize.
    QTRY_COMPARE(run->window()->windowTitle(), WindowTexts::windowCaption());
    QCOMPARE(posed.size(), 0);
    QCOMPARE(run->text("Label2"), question);
}

void TestTavola::restartAnsweredNoChangesNothing()
{
    run->startAndActivate();
    run->answer(run->text("Label2"));
    QPointer<Tavola> window = run->window();
    const QString question = run->text("Label2");
    run->dialogs.calls.clear();
    run->dialogs.confirmAnswers = {false};

    run->menuEntry("Next")->trigger();
    QCoreApplication::processEvents();

    QCOMPARE(run->dialogs.calls, (QList<DialogCall>{{u"confirm"_s, DrillTexts::restartQuestion(),
                                                     DrillTexts::restartTitle()}}));
    QCOMPARE(run->window(), window.data());
    QCOMPARE(run->text("lblScore"), u"1"_s);
    QCOMPARE(run->text("Label2"), question);
    QCOMPARE(run->text("lblMessage"), DrillTexts::rightAnswer());
}

void TestTavola::restartAnsweredYesStartsOver()
{
    run->startAndActivate();
    run->answer(run->text("Label2"));
    QPointer<Tavola> oldWindow = run->window();
    run->dialogs.calls.clear();
    run->dialogs.confirmAnswers = {true};
    run->dialogs.textAnswers = {u"Eva"_s, QString()};

    run->menuEntry("Next")->trigger();
    QTRY_VERIFY(oldWindow.isNull());

    QCOMPARE(run->dialogs.calls.size(), 5);
    QCOMPARE(run->dialogs.calls.at(1), (DialogCall{u"askText"_s, DrillTexts::askName(), u""_s}));
    QVERIFY(run->window()->isVisible());
    QCOMPARE(run->text("lblnome1"), u"Eva"_s);
    QCOMPARE(run->text("lblScore"), u"0"_s);
    QCOMPARE(run->text("lblScore2"), u"0"_s);
    QVERIFY(!run->text("Label2").isEmpty());
    QVERIFY(!run->find("cmdNext")->isEnabled());
}

void TestTavola::showsARichTextNameLiterally()
{
    run->dialogs.textAnswers = {u"<b>Ugo</b><img src=x>"_s, QString()};
    run->startAndActivate();
    auto *name = run->find<QLabel>("lblnome1");
    QCOMPARE(name->text(), u"<b>Ugo</b><img src=x>"_s);
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QCOMPARE(run->dialogs.calls.at(1).text,
             u" <b>Ugo</b><img src=x> vediamo se sei un vero campione  "_s);
}

void TestTavola::endsAtOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cmdExit clicked") << "click";
    QTest::newRow("window closed") << "close";
}

void TestTavola::endsAtOnce()
{
    QFETCH(QString, how);
    run->startAndActivate();
    run->answer(run->text("Label2"));
    run->dialogs.calls.clear();

    if (how == u"click"_s)
        QTest::mouseClick(run->find("cmdExit"), Qt::LeftButton);
    else
        run->window()->close();

    QCOMPARE(run->programEnd.exitCodes, QList<int>{0});
    QCOMPARE(run->dialogs.calls, QList<DialogCall>{});
}

void TestTavola::tabVisitsTheControlsInOrder()
{
    run->startAndActivate();
    run->find("cmdExit")->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 13; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    // cmdNext is disabled while a question is open, so Tab passes it by.
    const QStringList expected{u"cmdExit"_s,  u"txtAnswer"_s, u"Text1(0)"_s, u"Text1(1)"_s,
                               u"Text1(2)"_s, u"Text1(3)"_s,  u"Text1(4)"_s, u"Text1(5)"_s,
                               u"Text1(6)"_s, u"Text3"_s,     u"Text4"_s,    u"Text6"_s,
                               u"cmdExit"_s,  u"txtAnswer"_s};
    QCOMPARE(visited, expected);
}

void TestTavola::theClockRunsFromTheShowOn()
{
    QList<bool> timerActiveDuringDialog;
    run->dialogs.onCall = [&](const DialogCall &) {
        if (run->window())
            timerActiveDuringDialog.append(run->timer()->isActive());
    };
    run->startAndActivate();
    QVERIFY(!timerActiveDuringDialog.contains(true));
    QVERIFY(run->timer()->isActive());
    QCOMPARE(run->timer()->interval(), 1000);
    QCOMPARE(run->text("lblconto"), gameClockAfter(0));

    run->tick();
    QCOMPARE(run->text("lblconto"), gameClockAfter(1));
    // Answering and a restart answered No leave the clock alone.
    run->answer(run->text("Label2"));
    run->dialogs.confirmAnswers = {false};
    run->menuEntry("Next")->trigger();
    QVERIFY(run->timer()->isActive());
    QCOMPARE(run->text("lblconto"), gameClockAfter(1));
    run->tick();
    QCOMPARE(run->text("lblconto"), gameClockAfter(2));
}

void TestTavola::theMinimizedCaptionFollowsTheClock()
{
    run->startAndActivate();
    run->window()->showMinimized();
    QTRY_VERIFY(run->window()->isMinimized());
    QCOMPARE(run->window()->windowTitle(), gameClockAfter(0));
    run->tick(2);
    QCOMPARE(run->window()->windowTitle(), gameClockAfter(2));
    run->window()->showMaximized();
    QTRY_VERIFY(!run->window()->isMinimized());
    QCOMPARE(run->window()->windowTitle(), WindowTexts::windowCaption());
    run->tick();
    QCOMPARE(run->window()->windowTitle(), WindowTexts::windowCaption());
}

void TestTavola::theWindowEndsTheGameWhenTheClockRunsOut()
{
    run->startAndActivate();
    run->answer(run->text("Label2"));
    run->dialogs.calls.clear();

    run->tick(Countdown::gameSeconds);
    QCOMPARE(run->text("lblconto"), u"00:00:00"_s);
    QCOMPARE(run->programEnd.exitCodes, QList<int>{});
    run->tick();

    QVERIFY(!run->timer()->isActive());
    QCOMPARE(run->dialogs.calls.size(), 2);
    QCOMPARE(run->dialogs.calls.at(0).text, DrillTexts::farewell(0));
    QCOMPARE(run->dialogs.calls.at(1).text, DrillTexts::recordSaved());
    QCOMPARE(run->programEnd.exitCodes, QList<int>{0});
    QCOMPARE(testing::readFile(run->records.path() + u"eq.txt"_s), QByteArray("1\r\n"));
}

void TestTavola::theLayoutFollowsTheSurface_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("larger, height decides") << QSize(1920, 1080);
    QTest::newRow("larger, width decides") << QSize(1000, 1400);
    QTest::newRow("smaller") << QSize(600, 420);
}

void TestTavola::theLayoutFollowsTheSurface()
{
    QFETCH(QSize, window);
    run->startAndActivate();
    run->answer(u"?"_s);
    QWidget *answerBox = run->find("txtAnswer");
    const QString verdict = run->text("lblMessage");
    const QFont menuFont = run->window()->menuBar()->font();
    run->window()->showNormal();
    QWidget *surface = run->find("surface");

    for (QSize size : {window, run->window()->size()}) {
        run->window()->resize(size);
        QTRY_COMPARE(run->window()->size(), size);
        const LayoutScale scale = LayoutScale::forSurface(surface->size());
        QCOMPARE(answerBox->geometry(), scale.place(4560, 0, 4335, 1080));
        QCOMPARE(run->find("Shape1(0)")->geometry(), scale.place(10560, 0, 1215, 7335));
        QCOMPARE(answerBox->font().pointSizeF(), scale.points(36));
        QCOMPARE(run->find("cmdNext")->font().pointSizeF(), scale.points(8.25));
        // Auto-size labels fit their text again, from where the layout puts them.
        auto *count = run->find<QLabel>("lblScore1");
        QCOMPARE(count->pos(), scale.place(4830, 4080, 540, 885).topLeft());
        QCOMPARE(count->size(), count->sizeHint());
        // A tick repaints the clock alone: the picture beside it starts after it.
        QCOMPARE(run->find("lblconto")->geometry().right() + 1, run->find("Image1")->x());
        // The game goes on untouched, on the same controls; the menu grows with
        // the window as the layout does, never below the desktop's font.
        QCOMPARE(run->find("txtAnswer"), answerBox);
        QCOMPARE(run->text("lblMessage"), verdict);
        QCOMPARE(run->text("lblScore1"), u"1"_s);
        const double menuScale =
            std::max(1.0, LayoutScale::forSurface(run->window()->size()).factor());
        QCOMPARE(run->window()->menuBar()->font().pointSizeF(),
                 QApplication::font(run->window()->menuBar()).pointSizeF() * menuScale);
        QCOMPARE(run->window()->menuBar()->font().family(), menuFont.family());
        // The bar grows with its font: no entry goes to its overflow.
        QTRY_VERIFY_WITH_TIMEOUT(everyMenuEntryShows(run->window()->menuBar()), 60'000);
    }
}

void TestTavola::noTextIsClipped_data()
{
    // Screens the game is maximized on, the menu bar taking its share, and the
    // surface it was designed for.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("wholeSurface");
    for (QSize screen : {QSize(792, 554), QSize(1024, 600), QSize(1366, 768), QSize(1920, 1080),
                         QSize(3840, 2160)})
        QTest::addRow("%dx%d", screen.width(), screen.height()) << screen << false;
    QTest::newRow("design surface") << QSize(792, 554) << true;
}

// The texts of the visible controls that do not fit their room.
static QStringList clippedTexts(const QWidget *window)
{
    QStringList clipped;
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        QString text;
        QRect room;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            text = label->text();
            room = label->contentsRect();
        } else if (auto *line = qobject_cast<QLineEdit *>(widget)) {
            text = line->text();
            // The line edit's own margins, and the text margins.
            constexpr int own = tunables::lineEditHorizontalMargin;
            const QMargins margins = line->textMargins() + QMargins(own, 0, own, 0);
            room = line->contentsRect() - margins;
        } else if (auto *box = qobject_cast<QPlainTextEdit *>(widget)) {
            text = box->toPlainText();
            const int margin = qCeil(box->document()->documentMargin());
            room = box->viewport()->rect().adjusted(margin, margin, -margin, -margin);
        }
        if (!widget->isVisible() || text.trimmed().isEmpty())
            continue;
        // Line spacing may overhang a box a little; the glyphs themselves may not.
        const QFontMetrics metrics(widget->font());
        const QSize needed(metrics.size(0, text.trimmed()).width(),
                           metrics.tightBoundingRect(text.trimmed()).height());
        if (needed.width() > room.width() || needed.height() > room.height())
            clipped.append(u"%1 \"%2\": needs %3x%4, has %5x%6"_s.arg(widget->objectName(), text)
                               .arg(needed.width())
                               .arg(needed.height())
                               .arg(room.width())
                               .arg(room.height()));
    }
    return clipped;
}

void TestTavola::noTextIsClipped()
{
    QFETCH(QSize, window);
    QFETCH(bool, wholeSurface);
    // The longest texts the controls show in a game.
    run->dialogs.textAnswers = {u"Ugo"_s, QString()};
    QVERIFY(testing::writeFile(run->records.path() + u"eq.txt"_s, "12\r\n"));
    QVERIFY(testing::writeFile(run->records.path() + u"neq.txt"_s, "Ugo\r\n"));
    run->startAndActivate();
    run->window()->showNormal();
    QWidget *surface = run->find("surface");
    const int menuHeight = run->window()->height() - surface->height();
    run->window()->resize(wholeSurface ? window + QSize(0, menuHeight) : window);
    QTRY_COMPARE(run->window()->size(), wholeSurface ? window + QSize(0, menuHeight) : window);

    // Every ladder box, marked or not, with the question row at its widest.
    QSet<QString> marked;
    for (int question = 0; question < 200 && marked.size() < 7; ++question) {
        run->find<QLineEdit>("txtAnswer")->setText(u"20000000,0"_s);
        run->find<QLineEdit>("Text6")->setText(u"20"_s);
        run->find<QLineEdit>("Text3")->setText(u"dam"_s);
        run->find<QPlainTextEdit>("Text4")->setPlainText(u"dam"_s);
        run->find<QLabel>("lblconto")->setText(u"00:00:00"_s);
        run->find<QLabel>("lblMessage")->setText(u"Sbagliato!! 0,000001"_s);
        const QStringList clipped = clippedTexts(run->window());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u"; "_s)));

        for (int box = 0; box < 7; ++box) {
            auto *ladderBox = run->find<QLineEdit>(qPrintable(u"Text1(%1)"_s.arg(box)));
            if (ladderBox->palette().color(QPalette::Text) != QColor(Qt::black))
                marked.insert(ladderBox->text());
        }
        run->answer(u"?"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(marked.size(), 7);
}

void TestTavola::theStopwatchIsWhole_data()
{
    QTest::addColumn<QSize>("window");
    for (QSize window : {QSize(792, 554), QSize(1366, 768), QSize(1920, 1080)})
        QTest::addRow("%dx%d", window.width(), window.height()) << window;
}

// Where a picture's ink is, in device-independent pixels.
static QRectF inkBounds(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int left = argb.width(), top = argb.height(), right = -1, bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) < 128)
                continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    const qreal ratio = image.devicePixelRatio();
    return {QPointF(left, top) / ratio, QPointF(right, bottom) / ratio};
}

// Run at QT_SCALE_FACTOR 1.25, 1.5, 2 and 3 too, and under wine at Windows'
// 120 and 144 dpi: the picture is drawn for the screen's ratio once, not twice.
void TestTavola::theStopwatchIsWhole()
{
    QFETCH(QSize, window);
    run->startAndActivate();
    run->window()->showNormal();
    run->window()->resize(window);
    QTRY_COMPARE(run->window()->size(), window);

    auto *picture = run->find<QLabel>("Image1");
    const qreal ratio = picture->devicePixelRatioF();
    QCOMPARE(ratio, testing::runRatio());
    const QPixmap pixmap = picture->pixmap();
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QCOMPARE(pixmap.size(), (QSizeF(picture->size()) * ratio).toSize());
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), picture->size());

    // As shown, its ink comes as near each edge as in the design, within a
    // design pixel; a picture cut off reaches the right and bottom edges.
    // Rounded onto whole pixels, the place may be a pixel taller than wide
    // or wider than tall: the picture fills it, each way at its own scale.
    const qreal scaleX = picture->width() / 32.0;
    const qreal scaleY = picture->height() / 32.0;
    const QRectF design = inkBounds(artwork::picture("image1", QSize(32, 32), 1.0).toImage());
    const QRectF expected(QPointF(design.left() * scaleX, design.top() * scaleY),
                          QPointF(design.right() * scaleX, design.bottom() * scaleY));
    QImage shownImage((QSizeF(picture->size()) * ratio).toSize(),
                      QImage::Format_ARGB32_Premultiplied);
    shownImage.setDevicePixelRatio(ratio);
    shownImage.fill(Qt::transparent);
    // The label alone, without the background behind it.
    picture->render(&shownImage, {}, {}, QWidget::RenderFlags());
    const QRectF shown = inkBounds(shownImage);
    const auto near = [](qreal a, qreal b, qreal scale) { return std::abs(a - b) <= scale; };
    QVERIFY2(near(shown.left(), expected.left(), scaleX) &&
                 near(shown.top(), expected.top(), scaleY) &&
                 near(shown.right(), expected.right(), scaleX) &&
                 near(shown.bottom(), expected.bottom(), scaleY),
             qPrintable(u"ink at %1,%2 to %3,%4, the design's at %5,%6 to %7,%8"_s.arg(shown.left())
                            .arg(shown.top())
                            .arg(shown.right())
                            .arg(shown.bottom())
                            .arg(expected.left())
                            .arg(expected.top())
                            .arg(expected.right())
                            .arg(expected.bottom())));
}

void TestTavola::theCursorStopsBlinkingWhenLeftAlone()
{
    const int desktopFlashTime = 1000;
    QApplication::setCursorFlashTime(desktopFlashTime);
    run->startAndActivate();
    auto *timeout = run->window()->findChild<QTimer *>(u"cursorBlinkTimeout"_s);
    QVERIFY(timeout->isActive());
    QCOMPARE(QApplication::cursorFlashTime(), desktopFlashTime);

    QMetaObject::invokeMethod(timeout, "timeout");
    QCOMPARE(QApplication::cursorFlashTime(), 0);
    QTest::keyClick(run->find("txtAnswer"), Qt::Key_5);
    QCOMPARE(QApplication::cursorFlashTime(), desktopFlashTime);
    QVERIFY(timeout->isActive());

    QMetaObject::invokeMethod(timeout, "timeout");
    QTest::keyClick(run->find("txtAnswer"), Qt::Key_Return); // the verdict
    QTest::keyClick(run->find("cmdNext"), Qt::Key_Return);   // the next question
    QCOMPARE(QApplication::cursorFlashTime(), desktopFlashTime);

    // The next game, and whatever follows the program, blink as the desktop asks.
    QMetaObject::invokeMethod(timeout, "timeout");
    run.reset();
    QCOMPARE(QApplication::cursorFlashTime(), desktopFlashTime);
}

void TestTavola::theKeypadTypesTheLocalesSeparator_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("typed");
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    QTest::newRow("comma locale, keypad dot") << italian << int(Qt::Key_Period) << keypad << "0,5";
    QTest::newRow("comma locale, keypad comma") << italian << int(Qt::Key_Comma) << keypad << "0,5";
    QTest::newRow("dot locale, keypad dot") << english << int(Qt::Key_Period) << keypad << "0.5";
    QTest::newRow("dot locale, keypad comma") << english << int(Qt::Key_Comma) << keypad << "0.5";
    QTest::newRow("comma locale, the main keyboard's dot stays a dot")
        << italian << int(Qt::Key_Period) << Qt::KeyboardModifiers() << "0.5";
}

void TestTavola::theKeypadTypesTheLocalesSeparator()
{
    QFETCH(QLocale, locale);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, typed);
    run = std::make_unique<Run>(locale);
    run->dialogs.textAnswers = {u"Ugo"_s, QString()};
    run->startAndActivate();
    auto *answerBox = run->find<QLineEdit>("txtAnswer");
    QTest::keyClick(answerBox, Qt::Key_0);
    QTest::keyClick(answerBox, Qt::Key(key), modifiers);
    QTest::keyClick(answerBox, Qt::Key_5, modifiers);
    QCOMPARE(answerBox->text(), typed);

    // A fractional answer typed on the keypad is judged as typed, exactly.
    const QChar separator = locale.decimalPoint().front();
    for (int question = 0; question < 100 && !run->text("Label2").contains(separator); ++question) {
        run->answer(u"?"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    const QString expected = run->text("Label2");
    QVERIFY(expected.contains(separator));
    answerBox->clear();
    for (QChar c : expected) {
        if (c == separator)
            QTest::keyClick(answerBox, Qt::Key(key), modifiers);
        else
            QTest::keyClick(answerBox, c.toLatin1(), Qt::KeypadModifier);
    }
    QTest::keyClick(answerBox, Qt::Key_Enter, Qt::KeypadModifier);
    const bool keypad = modifiers & Qt::KeypadModifier;
    QCOMPARE(run->text("lblMessage"), keypad || separator == u'.'
                                          ? DrillTexts::rightAnswer()
                                          : DrillTexts::wrongAnswer(expected));
}

void TestTavola::withoutTouchTheWindowIsUnchanged()
{
    // A computer with neither a touch screen nor a pen, as the offscreen platform is.
    const TouchWatch watch;
    QVERIFY(!watch.inUse());
    QImage pictures[2];
    for (const TouchWatch *touch : {static_cast<const TouchWatch *>(nullptr), &watch}) {
        run = std::make_unique<Run>(QLocale(QLocale::Italian, QLocale::Italy), touch);
        run->dialogs.textAnswers = {u"Ugo"_s, u"5"_s};
        run->startAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(run->window()));
        QVERIFY(!run->window()->findChild<QWidget *>(u"answerPad"_s));
        const LayoutScale scale = LayoutScale::forSurface(run->find("surface")->size());
        QCOMPARE(run->find("txtAnswer")->geometry(), scale.place(4560, 0, 4335, 1080));
        QCOMPARE(run->find("Shape1(0)")->geometry(), scale.place(10560, 0, 1215, 7335));
        // Mouse clicks are no touch.
        QTest::mouseClick(run->find("Text6"), Qt::LeftButton);
        run->find("txtAnswer")->setFocus();
        QVERIFY(!watch.inUse());
        QApplication::setCursorFlashTime(0); // the caret lit, in both
        // A window just maximized lays its menu bar out for the new size at
        // the next event pass: the picture is the settled window's.
        QTRY_VERIFY_WITH_TIMEOUT(everyMenuEntryShows(run->window()->menuBar()), 60'000);
        pictures[touch ? 1 : 0] = run->window()->grab().toImage();
        run.reset();
    }
    QCOMPARE(testing::pixelDifferences(pictures[1], pictures[0]), QString());
}

QTEST_MAIN(TestTavola)
#include "tst_tavola.moc"
