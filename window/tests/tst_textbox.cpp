// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// A text box that lays its large text down from kept glyphs draws it where
// QLineEdit draws it, as much of it, and leaves to QLineEdit what it cannot
// draw the same.

#include "artwork.h"
#include "controllooks.h"
#include "devicepixels.h"
#include "glyphstore.h"
#include "pixels.h"
#include "tavolarun.h"
#include "textbox.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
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
    useGameStyle();
}

void TestTextBox::drawsWhereQLineEditDraws_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QMargins>("moreMargins"); // text margins beyond the game's
    QTest::addColumn<bool>("fromGlyphs");      // else QLineEdit draws it, the same pixels
    QTest::addColumn<int>("alignment");        // 0: the game's box's
    QTest::addColumn<int>("taller");           // pixels beyond the game's box
    // Screens up to 3840x2160 device pixels.
    const qreal ratio = qApp->devicePixelRatio();
    for (QSize window : {QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160)}) {
        if (window.width() * ratio > 3840)
            continue;
        const std::pair<const char *, QString> boxes[] = {
            {"Text6", u"20"_s}, {"Text3", u"dam"_s}, {"txtAnswer", u"20000000,0"_s}};
        for (const auto &[box, text] : boxes)
            QTest::addRow("%s at %dx%d", box, window.width(), window.height())
                << window << QByteArray(box) << text << false << QMargins() << true << 0 << 0;
    }
    // Centred in a frameless box, its text margins taken back.
    if (ratio == 1)
        QTest::newRow("ladder box at 3840x2160")
            << QSize(3840, 2160) << QByteArray("Text1(2)") << u"dam"_s << false << QMargins()
            << true << 0 << 0;
    QTest::newRow("text margins at 1920x1080")
        << QSize(1920, 1080) << QByteArray("Text6") << u"20"_s << false << QMargins(12, 4, 0, 0)
        << true << 0 << 0;
    QTest::newRow("too wide for its box, scrolled to the cursor")
        << QSize(1920, 1080) << QByteArray("Text6") << u"12345678901234567890"_s << false
        << QMargins() << false << 0 << 0;
    QTest::newRow("with a selection") << QSize(1920, 1080) << QByteArray("Text3") << u"dam"_s
                                      << true << QMargins() << false << 0 << 0;
    // The alignments the game leaves out, in a box taller than its text.
    const std::pair<const char *, Qt::Alignment> alignments[] = {
        {"right, at the top", Qt::AlignRight | Qt::AlignTop},
        {"left, at the bottom", Qt::AlignLeft | Qt::AlignBottom},
        {"centred, at the bottom", Qt::AlignHCenter | Qt::AlignBottom},
        {"right, in the middle", Qt::AlignRight | Qt::AlignVCenter}};
    for (const auto &[name, alignment] : alignments)
        QTest::newRow(name) << QSize(1920, 1080) << QByteArray("Text6") << u"20"_s << false
                            << QMargins() << true << int(alignment) << 60;
}

void TestTextBox::drawsWhereQLineEditDraws()
{
    QFETCH(QSize, window);
    QFETCH(QByteArray, box);
    QFETCH(QString, text);
    QFETCH(bool, selected);
    QFETCH(QMargins, moreMargins);
    QFETCH(bool, fromGlyphs);
    QFETCH(int, alignment);
    QFETCH(int, taller);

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
        if (alignment)
            edit->setAlignment(Qt::Alignment(alignment));
        edit->resize(edit->width(), edit->height() + taller);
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
    QCOMPARE(testing::inkDifference(testing::inkOf(fromUs, panel), testing::inkOf(fromQt, panel)),
             QString());
}

QTEST_MAIN(TestTextBox)
#include "tst_textbox.moc"
