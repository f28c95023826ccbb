// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// A caption that draws its text itself (large, or with an outline) draws it
// where QLabel draws it, as much of it, in every alignment and frame.

#include "artwork.h"
#include "captionlabel.h"
#include "glyphstore.h"
#include "paintcache.h"
#include "pixels.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QStyleFactory>
#include <QTest>
#include <utility>

using namespace metrolle;
using namespace Qt::StringLiterals;

namespace {

// Black text on white, with nothing behind the label that could show.
void giveLooks(QLabel *label, int pixelSize, Qt::Alignment alignment, bool framed)
{
    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setAlignment(alignment);
    if (framed)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->resize(560, 240);
}

QImage drawn(QWidget *widget)
{
    return widget->grab().toImage();
}

} // namespace

class TestCaptionLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsWhereQLabelDraws_data();
    void drawsWhereQLabelDraws();
};

void TestCaptionLabel::initTestCase()
{
    artwork::substituteFonts();
    // The game's own style.
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
}

void TestCaptionLabel::drawsWhereQLabelDraws_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("fromGlyphs"); // large text, laid down from the glyph store
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("framed"); // a frame keeps the text half an x from it
    // An outline the colour of the label's background adds no ink of its own.
    QTest::addColumn<bool>("outlined");
    const std::pair<const char *, Qt::Alignment> alignments[] = {
        {"left, top", Qt::AlignLeft | Qt::AlignTop},
        {"centred, top", Qt::AlignHCenter | Qt::AlignTop},
        {"right, top", Qt::AlignRight | Qt::AlignTop},
        {"left, middle", Qt::AlignLeft | Qt::AlignVCenter},
        {"centred, middle", Qt::AlignCenter},
        {"right, middle", Qt::AlignRight | Qt::AlignVCenter},
        {"left, bottom", Qt::AlignLeft | Qt::AlignBottom},
        {"centred, bottom", Qt::AlignHCenter | Qt::AlignBottom},
        {"right, bottom", Qt::AlignRight | Qt::AlignBottom},
    };
    // Large text, laid down from the glyph store; and text whose glyphs Qt
    // keeps, drawn into the outline's picture.
    for (const auto &[name, alignment] : alignments) {
        QTest::addRow("large, %s", name) << 120 << true << int(alignment) << false << false;
        QTest::addRow("large, framed, %s", name) << 120 << true << int(alignment) << true << false;
        QTest::addRow("outlined, %s", name) << 24 << false << int(alignment) << false << true;
        QTest::addRow("outlined, framed, %s", name)
            << 24 << false << int(alignment) << true << true;
    }
    QTest::newRow("large and outlined") << 120 << true << int(Qt::AlignCenter) << true << true;
}

void TestCaptionLabel::drawsWhereQLabelDraws()
{
    QFETCH(int, pixelSize);
    QFETCH(bool, fromGlyphs);
    QFETCH(int, alignment);
    QFETCH(bool, framed);
    QFETCH(bool, outlined);

    const QString text = u"00.14.59"_s;
    QWidget window;
    GlyphStore glyphs;
    CaptionLabel ours(text, QString(), glyphs, &window);
    QLabel theirs(text, &window);
    QLabel empty(&window);
    for (QLabel *label : {static_cast<QLabel *>(&ours), &theirs, &empty})
        giveLooks(label, pixelSize, Qt::Alignment(alignment), framed);
    // The outline's room, kept whether it is drawn or not.
    theirs.setMargin(ours.margin());
    empty.setMargin(ours.margin());
    if (outlined)
        ours.setHalo(QColor(Qt::white));
    const QImage fromUs = drawn(&ours);
    const QImage fromQt = drawn(&theirs);
    QCOMPARE(glyphs.keptGlyphs() > 0, fromGlyphs);
    const QImage background = drawn(&empty);
    testing::Ink ourInk = testing::inkOf(fromUs, background);
    const testing::Ink qtInk = testing::inkOf(fromQt, background);
    // Where text drawn into a transparent picture looks otherwise than text
    // drawn straight onto the label (Windows' font engine), outlined text is
    // held to where QLabel puts it, not to how dark.
    if (outlined && !PaintCache().keepsSeeThroughText())
        ourInk.amount = qtInk.amount;
    QCOMPARE(testing::inkDifference(ourInk, qtInk), QString());
}

QTEST_MAIN(TestCaptionLabel)
#include "tst_captionlabel.moc"
