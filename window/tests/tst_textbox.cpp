// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// A text box that lays its large text down from kept glyphs draws it where
// QLineEdit draws it, as much of it, and leaves to QLineEdit what it cannot
// draw the same.

#include "artwork.h"
#include "devicepixels.h"
#include "glyphstore.h"
#include "tavolarun.h"
#include "textbox.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTest>
#include <cstdlib>
#include <utility>

using namespace metrolle;
using namespace Qt::StringLiterals;

namespace {

// A box of the game's window copied: what QLineEdit draws depends on.
void copyLooks(const QLineEdit *from, QLineEdit *to)
{
    to->setStyle(from->style());
    to->setFont(from->font());
    to->setPalette(from->palette());
    to->resize(from->size());
    to->setFrame(from->hasFrame());
    to->setAlignment(from->alignment());
    to->setTextMargins(from->textMargins());
}

// The ink of a box's text: how far each pixel lies from the box drawn
// without text, all channels added, and where it lies.
struct Ink
{
    QRect bounds;
    qint64 amount = 0;
};

Ink inkOf(const QImage &drawn, const QImage &empty)
{
    const QImage a = drawn.convertToFormat(QImage::Format_RGB32);
    const QImage b = empty.convertToFormat(QImage::Format_RGB32);
    Ink ink;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int darkness = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                 std::abs(qBlue(p) - qBlue(q));
            ink.amount += darkness;
            // The faintest edges are left to rounding.
            if (darkness > 3 * 8)
                ink.bounds |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

QImage drawn(QWidget *widget)
{
    return widget->grab().toImage();
}

} // namespace

class TestTextBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsWhereQLineEditDraws_data();
    void drawsWhereQLineEditDraws();
};

void TestTextBox::initTestCase()
{
    artwork::substituteFonts();
    // The game's own style.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
}

void TestTextBox::drawsWhereQLineEditDraws_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QMargins>("moreMargins"); // text margins beyond the game's
    QTest::addColumn<bool>("fromGlyphs");      // else QLineEdit draws it, the same pixels
    // Screens up to 3840x2160 device pixels.
    const qreal ratio = qApp->devicePixelRatio();
    for (QSize window : {QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160)}) {
        if (window.width() * ratio > 3840)
            continue;
        const std::pair<const char *, QString> boxes[] = {
            {"Text6", u"20"_s}, {"Text3", u"dam"_s}, {"txtAnswer", u"20000000,0"_s}};
        for (const auto &[box, text] : boxes)
            QTest::addRow("%s at %dx%d", box, window.width(), window.height())
                << window << QByteArray(box) << text << false << QMargins() << true;
    }
    // Centred in a frameless box, its text margins taken back.
    if (ratio == 1)
        QTest::newRow("ladder box at 3840x2160") << QSize(3840, 2160) << QByteArray("Text1(2)")
                                                 << u"dam"_s << false << QMargins() << true;
    QTest::newRow("text margins at 1920x1080") << QSize(1920, 1080) << QByteArray("Text6")
                                               << u"20"_s << false << QMargins(12, 4, 0, 0) << true;
    QTest::newRow("too wide for its box, scrolled to the cursor")
        << QSize(1920, 1080) << QByteArray("Text6") << u"12345678901234567890"_s << false
        << QMargins() << false;
    QTest::newRow("with a selection")
        << QSize(1920, 1080) << QByteArray("Text3") << u"dam"_s << true << QMargins() << false;
}

void TestTextBox::drawsWhereQLineEditDraws()
{
    QFETCH(QSize, window);
    QFETCH(QByteArray, box);
    QFETCH(QString, text);
    QFETCH(bool, selected);
    QFETCH(QMargins, moreMargins);
    QFETCH(bool, fromGlyphs);

    testing::Run run;
    run.dialogs.textAnswers = {u"Ugo"_s, u"5"_s};
    run.startAndActivate();
    run.window()->showNormal();
    run.window()->resize(window);
    QTRY_COMPARE(run.window()->size(), window);
    const auto *game = run.find<QLineEdit>(box.constData());
    QVERIFY(drawsTextAsPaths(game->font(), game->devicePixelRatioF()));

    // Beside the game's box, so on its screen, and hidden.
    GlyphStore glyphs;
    TextBox ours(text, glyphs, game->parentWidget());
    QLineEdit theirs(text, game->parentWidget());
    QLineEdit empty(game->parentWidget());
    for (QLineEdit *edit : {static_cast<QLineEdit *>(&ours), &theirs, &empty}) {
        copyLooks(game, edit);
        edit->setTextMargins(edit->textMargins() + moreMargins);
    }
    if (selected) {
        ours.setSelection(0, 2);
        theirs.setSelection(0, 2);
    }
    const QImage fromUs = drawn(&ours);
    const QImage fromQt = drawn(&theirs);
    if (!fromGlyphs) {
        QCOMPARE(glyphs.keptGlyphs(), 0);
        QCOMPARE(fromUs, fromQt);
        return;
    }
    QVERIFY(glyphs.keptGlyphs() > 0);
    const QImage panel = drawn(&empty);
    const Ink ourInk = inkOf(fromUs, panel);
    const Ink qtInk = inkOf(fromQt, panel);
    QVERIFY(!qtInk.bounds.isEmpty());
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    const QString bounds = u"(%1,%2 %3x%4) against (%5,%6 %7x%8)"_s.arg(ourInk.bounds.x())
                               .arg(ourInk.bounds.y())
                               .arg(ourInk.bounds.width())
                               .arg(ourInk.bounds.height())
                               .arg(qtInk.bounds.x())
                               .arg(qtInk.bounds.y())
                               .arg(qtInk.bounds.width())
                               .arg(qtInk.bounds.height());
    QVERIFY2(near(ourInk.bounds.left(), qtInk.bounds.left()) &&
                 near(ourInk.bounds.right(), qtInk.bounds.right()) &&
                 near(ourInk.bounds.top(), qtInk.bounds.top()) &&
                 near(ourInk.bounds.bottom(), qtInk.bounds.bottom()),
             qPrintable(bounds));
    const double share = double(ourInk.amount) / double(qtInk.amount);
    QVERIFY2(std::abs(share - 1) <= 0.01, qPrintable(u"ink %1 of Qt's"_s.arg(share)));
}

QTEST_MAIN(TestTextBox)
#include "tst_textbox.moc"
