// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "scale.h"

#include <QTest>

using namespace metrolle;

class TestScale : public QObject
{
    Q_OBJECT

private slots:
    void followsTheTighterSide_data();
    void followsTheTighterSide();
    void placesTwipsOnPixels_data();
    void placesTwipsOnPixels();
    void touchingControlsStillTouch_data();
    void touchingControlsStillTouch();
};

void TestScale::followsTheTighterSide_data()
{
    QTest::addColumn<QSize>("surface");
    QTest::addColumn<double>("factor");
    QTest::newRow("design surface") << QSize(792, 554) << 1.0;
    QTest::newRow("800x600 screen below a menu bar") << QSize(800, 530) << 530.0 / 554;
    QTest::newRow("netbook 1024x600") << QSize(1024, 570) << 570.0 / 554;
    QTest::newRow("1920x1080, height decides") << QSize(1920, 1030) << 1030.0 / 554;
    QTest::newRow("tall window, width decides") << QSize(792, 2000) << 1.0;
    QTest::newRow("half the design") << QSize(396, 277) << 0.5;
    QTest::newRow("4K") << QSize(3840, 2110) << 2110.0 / 554;
    QTest::newRow("no surface yet") << QSize(0, 0) << 1.0;
    QTest::newRow("collapsed to no height") << QSize(792, 0) << 1.0;
}

void TestScale::followsTheTighterSide()
{
    QFETCH(QSize, surface);
    QFETCH(double, factor);
    QCOMPARE(LayoutScale::forSurface(surface).factor(), factor);
}

void TestScale::placesTwipsOnPixels_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QRect>("pixels");
    QTest::newRow("design: 15 twips a pixel")
        << 1.0 << QRect(4560, 0, 4335, 1080) << QRect(304, 0, 289, 72);
    QTest::newRow("twice") << 2.0 << QRect(4560, 0, 4335, 1080) << QRect(608, 0, 578, 144);
    QTest::newRow("half, edges rounded")
        << 0.5 << QRect(4830, 4080, 540, 885) << QRect(161, 136, 18, 30);
    QTest::newRow("1080p") << 1030.0 / 554 << QRect(10560, 0, 1215, 7335)
                           << QRect(1309, 0, 150, 909);
}

void TestScale::placesTwipsOnPixels()
{
    QFETCH(double, factor);
    QFETCH(QRect, twips);
    QFETCH(QRect, pixels);
    QCOMPARE(LayoutScale(factor).place(twips.x(), twips.y(), twips.width(), twips.height()),
             pixels);
}

void TestScale::touchingControlsStillTouch_data()
{
    QTest::addColumn<double>("factor");
    for (double factor : {0.37, 0.9, 1.0, 1.3, 1.86, 2.0, 3.81})
        QTest::addRow("x%g", factor) << factor;
}

void TestScale::touchingControlsStillTouch()
{
    QFETCH(double, factor);
    const LayoutScale scale(factor);
    // The question row: each box ends where the next begins, or overlaps it.
    const QRect quantity = scale.place(120, 0, 2295, 1095);
    const QRect source = scale.place(2400, 0, 1575, 1095);
    const QRect equals = scale.place(3960, 0, 615, 1095);
    QVERIFY(quantity.right() >= source.left() - 1);
    QVERIFY(source.right() >= equals.left() - 1);
    // Rectangles that share an edge in twips share it in pixels.
    for (int left = 0; left < 3000; left += 97) {
        const QRect a = scale.place(left, 0, 1001, 500);
        const QRect b = scale.place(left + 1001, 0, 700, 500);
        QCOMPARE(a.right() + 1, b.left());
    }
}

QTEST_APPLESS_MAIN(TestScale)
#include "tst_scale.moc"
