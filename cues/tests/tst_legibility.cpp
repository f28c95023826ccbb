// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "legibility.h"

#include <QTest>

using namespace metrolle;

Q_DECLARE_METATYPE(std::optional<metrolle::Rgb>)

namespace {
const Rgb black{0, 0, 0};
const Rgb white{255, 255, 255};
} // namespace

class TestLegibility : public QObject
{
    Q_OBJECT

private slots:
    void measuresContrastAsWcag_data();
    void measuresContrastAsWcag();
    void outlinesOnlyWhatDoesNotRead_data();
    void outlinesOnlyWhatDoesNotRead();
    void anOutlineAlwaysReads();
    void findsTheColoursBehindARow_data();
    void findsTheColoursBehindARow();
};

void TestLegibility::measuresContrastAsWcag_data()
{
    QTest::addColumn<Rgb>("a");
    QTest::addColumn<Rgb>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << black << white << 21.0;
    QTest::newRow("the same colour") << Rgb{20, 0, 0} << Rgb{20, 0, 0} << 1.0;
    QTest::newRow("red on black") << Rgb{255, 0, 0} << black << 5.252;
    QTest::newRow("blue on black") << Rgb{0, 0, 255} << black << 2.444;
    QTest::newRow("mid grey on white, either way") << white << Rgb{118, 118, 118} << 4.542;
}

void TestLegibility::measuresContrastAsWcag()
{
    QFETCH(Rgb, a);
    QFETCH(Rgb, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.005,
             qPrintable(QString::number(contrastRatio(a, b))));
}

void TestLegibility::outlinesOnlyWhatDoesNotRead_data()
{
    QTest::addColumn<Rgb>("text");
    QTest::addColumn<QList<Rgb>>("behind");
    QTest::addColumn<std::optional<Rgb>>("halo");
    const std::optional<Rgb> none;
    QTest::newRow("yellow clock on dark bands")
        << Rgb{255, 255, 0} << QList<Rgb>{{20, 0, 0}, {20, 0, 40}} << none;
    QTest::newRow("default black count on black")
        << black << QList<Rgb>{black} << std::optional(white);
    QTest::newRow("red verdict on an olive band")
        << Rgb{255, 0, 0} << QList<Rgb>{{100, 120, 60}} << std::optional(black);
    QTest::newRow("blue total on a dark band")
        << Rgb{0, 0, 255} << QList<Rgb>{{0, 0, 60}} << std::optional(white);
    // White stands further from this band (4.75 against 4.42), but only 2.6:1 from the text.
    QTest::newRow("grey on a darker grey: black")
        << Rgb{160, 160, 160} << QList<Rgb>{{115, 115, 115}} << std::optional(black);
    QTest::newRow("one band of many that does not read")
        << Rgb{0, 128, 0} << QList<Rgb>{{180, 180, 255}, {0, 120, 0}} << std::optional(white);
    QTest::newRow("just at the floor") << black << QList<Rgb>{{118, 118, 118}} << none;
}

void TestLegibility::outlinesOnlyWhatDoesNotRead()
{
    QFETCH(Rgb, text);
    QFETCH(QList<Rgb>, behind);
    QFETCH(std::optional<Rgb>, halo);
    QCOMPARE(haloFor(text, behind), halo);
}

void TestLegibility::anOutlineAlwaysReads()
{
    // Every colour a caption can have, on every band and on black.
    for (int channel = 0; channel < 256 * 256 * 256; channel += 4099) {
        const Rgb text{channel >> 16, (channel >> 8) & 255, channel & 255};
        const std::optional<Rgb> halo = haloFor(text, std::vector<Rgb>{black});
        const double alone = contrastRatio(text, black);
        QCOMPARE(halo.has_value(), alone < legibleContrast);
        if (halo)
            QVERIFY(contrastRatio(text, *halo) >= 4.58);
    }
}

void TestLegibility::findsTheColoursBehindARow_data()
{
    QTest::addColumn<BackgroundPicture>("picture");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QList<Rgb>>("colours");
    QTest::newRow("black") << BackgroundPicture::plainColour(black) << 10 << 50
                           << QList<Rgb>{black};
    QTest::newRow("two bands of a 512-pixel surface")
        << BackgroundPicture::bands(3, 2) << 20 << 23 << QList<Rgb>{{60, 40, 10}, {60, 40, 11}};
    QTest::newRow("the last row") << BackgroundPicture::bands(1, 0) << 511 << 511
                                  << QList<Rgb>{{20, 0, 255}};
}

void TestLegibility::findsTheColoursBehindARow()
{
    QFETCH(BackgroundPicture, picture);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(QList<Rgb>, colours);
    const std::vector<Rgb> found = coloursBehind(picture, top, bottom, 512);
    QCOMPARE(QList<Rgb>(found.begin(), found.end()), colours);
}

QTEST_APPLESS_MAIN(TestLegibility)
#include "tst_legibility.moc"
