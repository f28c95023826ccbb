// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// Text is taken for filled as paths exactly where Qt's raster engine fills it
// so, at the glyph cache's limit whatever it is set to.

#include "artwork.h"
#include "devicepixels.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <cmath>
#include <cstdlib>

using namespace metrolle;
using namespace Qt::StringLiterals;

namespace {

QImage transparentPicture(QSize size, qreal ratio)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// How far the text as Qt draws it lies from its glyphs' outlines filled as
// paths, as a share of its ink. From its glyph cache Qt lays down glyphs that
// FreeType rendered, hinted and rounded to whole pixels: a few hundredths
// away; filled as paths, the same outlines: a few ten-thousandths.
double awayFromPaths(const QFont &font, qreal ratio)
{
    const QString text = u"Ag 20 km"_s;
    const QPointF origin(10.3, 10.6);
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QSize size(qCeil(line.naturalTextWidth() + 30), qCeil(line.height() + 30));

    QImage drawn = transparentPicture(size, ratio);
    {
        QPainter painter(&drawn);
        painter.setPen(Qt::black);
        line.draw(&painter, origin);
    }
    QPainterPath outlines;
    outlines.setFillRule(Qt::WindingFill);
    const QList<QGlyphRun> runs = line.glyphRuns();
    for (const QGlyphRun &run : runs) {
        const QRawFont rawFont = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            outlines.addPath(
                rawFont.pathForGlyph(glyphs.at(i)).translated(origin + positions.at(i)));
    }
    QImage filled = transparentPicture(size, ratio);
    {
        QPainter painter(&filled);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outlines, Qt::black);
    }
    qint64 away = 0;
    qint64 ink = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        const auto *to = reinterpret_cast<const QRgb *>(filled.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            away += std::abs(qAlpha(from[x]) - qAlpha(to[x]));
            ink += qAlpha(from[x]);
        }
    }
    return ink ? double(away) / double(ink) : 1;
}

} // namespace

class TestDevicePixels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textIsFilledAsPathsWhereQtFillsIt_data();
    void textIsFilledAsPathsWhereQtFillsIt();
};

void TestDevicePixels::initTestCase()
{
    artwork::substituteFonts();
}

void TestDevicePixels::textIsFilledAsPathsWhereQtFillsIt_data()
{
    // The font's pixels: the share of the limit, rounded down, and beyond it.
    QTest::addColumn<qreal>("share");
    QTest::addColumn<int>("beyond");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("asPaths");
    QTest::newRow("the limit") << 1.0 << 0 << 1.0 << false;
    QTest::newRow("a pixel beyond the limit") << 1.0 << 1 << 1.0 << true;
    QTest::newRow("half the limit in twice the pixels") << 0.5 << 0 << 2.0 << false;
    QTest::newRow("a pixel beyond half in twice the pixels") << 0.5 << 1 << 2.0 << true;
    QTest::newRow("within the limit at 1.25") << 0.8 << 0 << 1.25 << false;
    QTest::newRow("beyond the limit at 1.25") << 0.8 << 1 << 1.25 << true;
    QTest::newRow("far below the limit") << 0.25 << 0 << 1.0 << false;
    QTest::newRow("far beyond the limit") << 2.0 << 0 << 1.0 << true;
}

void TestDevicePixels::textIsFilledAsPathsWhereQtFillsIt()
{
    QFETCH(qreal, share);
    QFETCH(int, beyond);
    QFETCH(qreal, ratio);
    QFETCH(bool, asPaths);
    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(int(std::floor(share * largestCachedGlyph())) + beyond);

    QCOMPARE(drawsTextAsPaths(font, ratio), asPaths);
    const double away = awayFromPaths(font, ratio);
    QVERIFY2((away < 0.01) == asPaths,
             qPrintable(u"%1 px at %2: %3 of the ink away from the paths"_s.arg(font.pixelSize())
                            .arg(ratio)
                            .arg(away)));
}

QTEST_MAIN(TestDevicePixels)
#include "tst_devicepixels.moc"
