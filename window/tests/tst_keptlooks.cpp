// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The window through the look cache shows, pixel for pixel, what it shows with
// every control drawn live, through a game.

#include "artwork.h"
#include "controllooks.h"
#include "fakes.h"
#include "pixels.h"
#include "tavola.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace metrolle;
using namespace Qt::StringLiterals;

namespace {

// One game in a window of its own; both games draw the same questions.
struct Played : testing::FakeServices
{
    explicit Played(bool keepLooks) :
        window(services(), {u"Scuola Rodari"_s, u"Crediti"_s}, nullptr, {keepLooks})
    {
        dialogs.textAnswers = {u"Ugo"_s, u"5"_s};
        window.load();
        window.showMaximized();
        // Its ticks come from the test, so that both clocks show the same.
        find<QTimer>("Timer1")->stop();
    }
    Tavola window;

    template <typename T = QWidget> T *find(const char *name) const
    {
        auto *widget = window.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    void answer(const QString &typed) const
    {
        auto *answerBox = find<QLineEdit>("txtAnswer");
        QTest::keyClicks(answerBox, typed);
        QTest::keyClick(answerBox, Qt::Key_Return);
    }
    QString expected() const { return find<QLabel>("Label2")->text(); }
    // Text from another program dragged over the quantity's box, near its
    // left end, or away from it.
    void drag(QEvent::Type type) const
    {
        auto *box = find<QLineEdit>("Text6");
        QMimeData text;
        text.setText(u"7"_s);
        const QPoint at(box->width() / 8, box->height() / 2);
        if (type == QEvent::DragLeave) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(box, &leave);
            return;
        }
        QDragEnterEvent enter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
    }
};

// The whole window, every control painted as it paints now: live, or put
// back from the cache.
QImage shown(Tavola &window)
{
    // A move to another screen repaints in steps.
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    return window.grab().toImage();
}

QString differences(const QImage &kept, const QImage &live)
{
    return testing::pixelDifferences(kept, live);
}

// A screen of another pixel ratio than the given one's; none where the
// platform has one screen (Windows under wine).
QScreen *otherScreen(const QScreen *screen)
{
    const QList<QScreen *> screens = QApplication::screens();
    const auto other = std::find_if(screens.begin(), screens.end(), [&](const QScreen *candidate) {
        return candidate->devicePixelRatio() != screen->devicePixelRatio();
    });
    return other == screens.end() ? nullptr : *other;
}

using Step = std::function<void(Played &)>;

struct Scene
{
    const char *name;
    Step step;
    bool showsChange = true; // on the window drawn live: that the scene checks something
    bool onOtherScreen = false;
};

} // namespace

class TestKeptLooks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsWhatTheLiveWindowShows();
};

void TestKeptLooks::initTestCase()
{
    artwork::substituteFonts();
    useGameStyle();
    // A steady cursor: both windows show it alike whenever they are grabbed.
    QApplication::setCursorFlashTime(0);
}

void TestKeptLooks::showsWhatTheLiveWindowShows()
{
    const Scene scenes[] = {
        {"the first question", [](Played &) {}, false},
        {"a wrong answer", [](Played &p) { p.answer(p.expected() + u'1'); }},
        {"the focus on Exit", [](Played &p) { p.find("cmdExit")->setFocus(); }},
        {"the focus back on Next", [](Played &p) { p.find("cmdNext")->setFocus(); }},
        {"the focus moved by Tab",
         [](Played &p) { QTest::keyClick(p.find("cmdNext"), Qt::Key_Tab); }},
        {"the next question",
         [](Played &p) { QTest::keyClick(p.find("cmdNext"), Qt::Key_Return); }},
        {"a tick",
         [](Played &p) { QMetaObject::invokeMethod(p.find<QTimer>("Timer1"), "timeout"); }},
        {"a right answer", [](Played &p) { p.answer(p.expected()); }},
        {"Enter on the quantity",
         [](Played &p) { QTest::keyClick(p.find("Text6"), Qt::Key_Return); }},
        {"a smaller window",
         [](Played &p) {
             p.window.showNormal();
             p.window.resize(700, 500);
         }},
        {"text margins on a box",
         [](Played &p) { p.find<QLineEdit>("Text6")->setTextMargins(12, 4, 0, 0); }},
        {"a caption too long for its place",
         [](Played &p) { p.find<QLabel>("Label11")->setText(u"Tempo restante della gara"_s); }},
        {"the caption wrapped", [](Played &p) { p.find<QLabel>("Label11")->setWordWrap(true); }},
        {"another wrong answer", [](Played &p) { p.answer(u"0"_s); }},
        {"text dragged over the quantity", [](Played &p) { p.drag(QEvent::DragMove); }},
        {"the drag gone without a drop", [](Played &p) { p.drag(QEvent::DragLeave); }},
        {"a screen of other pixels",
         [](Played &p) {
             QScreen *other = otherScreen(p.window.screen());
             p.window.setGeometry(
                 QRect(other->geometry().topLeft() + QPoint(10, 10), p.window.size()));
         },
         true, true},
        {"the next question there",
         [](Played &p) { QTest::keyClick(p.find("cmdNext"), Qt::Key_Return); }, true, true},
        {"maximized there", [](Played &p) { p.window.showMaximized(); }, true, true},
    };

    const bool twoScreens = otherScreen(QApplication::primaryScreen()) != nullptr;
    if (!twoScreens)
        qInfo("One screen only: the scenes on another screen are left out");
    // One window at a time, so that each is the active window when it is
    // grabbed (wine activates a second window late). The first game, in a
    // window thrown away, settles the first few paints of a large glyph,
    // which differ from the later ones at its edges.
    QList<QImage> live;
    QList<QImage> kept;
    double keptPixelRatio = 0;
    for (QList<QImage> *images : {static_cast<QList<QImage> *>(nullptr), &live, &kept}) {
        Played played(images == &kept);
        for (const Scene &scene : scenes) {
            if (scene.onOtherScreen && !twoScreens)
                continue;
            // The focus and the default button show only in the active window.
            played.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&played.window));
            scene.step(played);
            const QImage image = shown(played.window);
            if (images)
                images->append(image);
        }
        keptPixelRatio = played.window.devicePixelRatioF();
    }
    QImage before;
    qsizetype i = 0;
    for (const Scene &scene : scenes) {
        if (scene.onOtherScreen && !twoScreens)
            continue;
        QVERIFY2(differences(kept.at(i), live.at(i)).isEmpty(),
                 qPrintable(u"%1: %2"_s.arg(QLatin1StringView(scene.name),
                                            differences(kept.at(i), live.at(i)))));
        if (scene.showsChange)
            QVERIFY2(!differences(live.at(i), before).isEmpty(), scene.name);
        before = live.at(i);
        ++i;
    }
    // The last scenes were on the other screen, in twice the pixels.
    if (twoScreens)
        QCOMPARE(keptPixelRatio, 2.0);
}

QTEST_MAIN(TestKeptLooks)
#include "tst_keptlooks.moc"
