// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "cues.h"
#include "question.h"
#include "unit.h"

#include <QTest>

using namespace metrolle;

class TestCues : public QObject
{
    Q_OBJECT

private slots:
    void marksExactlyTheSourceAndTargetBoxes();
    void bandsTileAnyHeight_data();
    void bandsTileAnyHeight();
    void bandColoursFollowTheTint_data();
    void bandColoursFollowTheTint();
};

void TestCues::marksExactlyTheSourceAndTargetBoxes()
{
    for (int source = 1; source <= unitCount; ++source) {
        for (int target = 1; target <= unitCount; ++target) {
            if (source == target)
                continue;
            Question question;
            question.sourceUnit = qint16(source);
            question.targetUnit = qint16(target);
            const LadderLooks looks = ladderLooksFor(question);
            for (int box = 0; box < ladderBoxCount; ++box) {
                const LadderLook expected = box == 7 - source   ? LadderLook::Source
                                            : box == 7 - target ? LadderLook::Target
                                                                : LadderLook::Neutral;
                QCOMPARE(looks.at(std::size_t(box)), expected);
            }
        }
    }
    QCOMPARE(textColourOf(LadderLook::Source), (Rgb{255, 0, 0}));
    QCOMPARE(textColourOf(LadderLook::Target), (Rgb{0, 255, 0}));
    QCOMPARE(textColourOf(LadderLook::Neutral), (Rgb{0, 0, 0}));
    QCOMPARE(pointSizeOf(LadderLook::Source), 24.0);
    QCOMPARE(pointSizeOf(LadderLook::Neutral), 18.0);
}

void TestCues::bandsTileAnyHeight_data()
{
    QTest::addColumn<int>("height");
    for (int height : {1, 100, 255, 256, 257, 512, 555, 1037, 2160})
        QTest::addRow("%d pixels", height) << height;
}

void TestCues::bandsTileAnyHeight()
{
    QFETCH(int, height);
    QCOMPARE(bandTop(0, height), 0);
    QCOMPARE(bandTop(bandCount, height), height);
    for (int band = 0; band < bandCount; ++band)
        QVERIFY(bandTop(band, height) <= bandTop(band + 1, height));
    // Every row belongs to exactly the band whose rows contain it.
    for (int y = 0; y < height; ++y) {
        const int band = bandAt(y, height);
        QVERIFY2(bandTop(band, height) <= y && y < bandTop(band + 1, height),
                 qPrintable(QStringLiteral("row %1 in band %2").arg(y).arg(band)));
    }
    QCOMPARE(bandAt(height - 1, height), 255);
}

void TestCues::bandColoursFollowTheTint_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("tintRed");
    QTest::addColumn<int>("tintGreen");
    QTest::addColumn<Rgb>("colour");
    QTest::newRow("top, faintest") << 0 << 1 << 0 << Rgb{20, 0, 0};
    QTest::newRow("bottom, strongest") << 255 << 9 << 9 << Rgb{180, 180, 255};
    QTest::newRow("middle") << 128 << 5 << 3 << Rgb{100, 60, 128};
}

void TestCues::bandColoursFollowTheTint()
{
    QFETCH(int, band);
    QFETCH(int, tintRed);
    QFETCH(int, tintGreen);
    QFETCH(Rgb, colour);
    QCOMPARE(bandColour(band, tintRed, tintGreen), colour);
}

QTEST_GUILESS_MAIN(TestCues)
#include "tst_cues.moc"
