// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "cues.h"
#include "question.h"
#include "unit.h"

#include <QTest>
#include <algorithm>

using namespace metrolle;
using namespace Qt::StringLiterals;

class TestCues : public QObject
{
    Q_OBJECT

private slots:
    void marksTheQuestionsUnits_data();
    void marksTheQuestionsUnits();
    void everyPairMarksOneSourceAndOneTarget();
    void marksStandOutFromTheRest();
    void marksDifferInTypeAsWell_data();
    void marksDifferInTypeAsWell();
    void bandsTileAnyHeight_data();
    void bandsTileAnyHeight();
    void bandColoursFollowTheTint_data();
    void bandColoursFollowTheTint();
};

void TestCues::marksTheQuestionsUnits_data()
{
    QTest::addColumn<int>("sourceUnit");
    QTest::addColumn<int>("targetUnit");
    QTest::addColumn<int>("sourceBox"); // the ladder reads km, hm, dam, m, dm, cm, mm from the top
    QTest::addColumn<int>("targetBox");
    QTest::newRow("km to m") << 7 << 4 << 0 << 3;
    QTest::newRow("mm to km, the two ends") << 1 << 7 << 6 << 0;
    QTest::newRow("dam to hm, neighbours") << 5 << 6 << 2 << 1;
    QTest::newRow("cm to mm") << 2 << 1 << 5 << 6;
    QTest::newRow("dm to dam") << 3 << 5 << 4 << 2;
}

void TestCues::marksTheQuestionsUnits()
{
    QFETCH(int, sourceUnit);
    QFETCH(int, targetUnit);
    QFETCH(int, sourceBox);
    QFETCH(int, targetBox);
    Question question;
    question.sourceUnit = qint16(sourceUnit);
    question.targetUnit = qint16(targetUnit);
    const LadderLooks looks = ladderLooksFor(question);
    for (int box = 0; box < ladderBoxCount; ++box) {
        const LadderLook expected = box == sourceBox   ? LadderLook::Source
                                    : box == targetBox ? LadderLook::Target
                                                       : LadderLook::Neutral;
        QCOMPARE(looks.at(std::size_t(box)), expected);
    }
}

void TestCues::everyPairMarksOneSourceAndOneTarget()
{
    for (int source = 1; source <= unitCount; ++source) {
        for (int target = 1; target <= unitCount; ++target) {
            if (source == target)
                continue;
            Question question;
            question.sourceUnit = qint16(source);
            question.targetUnit = qint16(target);
            const LadderLooks looks = ladderLooksFor(question);
            QCOMPARE(std::count(looks.begin(), looks.end(), LadderLook::Source), 1);
            QCOMPARE(std::count(looks.begin(), looks.end(), LadderLook::Target), 1);
        }
    }
}

void TestCues::marksStandOutFromTheRest()
{
    // The source is red, the target green, the rest plain dark text; the marks are larger.
    const Rgb source = textColourOf(LadderLook::Source);
    const Rgb target = textColourOf(LadderLook::Target);
    const Rgb neutral = textColourOf(LadderLook::Neutral);
    QVERIFY(source.red > 200 && source.green < 60 && source.blue < 60);
    QVERIFY(target.green > 150 && target.red < 60 && target.blue < 60);
    QVERIFY(neutral.red < 60 && neutral.green < 60 && neutral.blue < 60);
    QVERIFY(pointSizeOf(LadderLook::Source) > pointSizeOf(LadderLook::Neutral));
    QCOMPARE(pointSizeOf(LadderLook::Target), pointSizeOf(LadderLook::Source));
}

void TestCues::marksDifferInTypeAsWell_data()
{
    QTest::addColumn<LadderLook>("look");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underlined");
    QTest::newRow("source") << LadderLook::Source << true << false;
    QTest::newRow("target") << LadderLook::Target << false << true;
    QTest::newRow("neutral") << LadderLook::Neutral << false << false;
}

void TestCues::marksDifferInTypeAsWell()
{
    QFETCH(LadderLook, look);
    QFETCH(bool, bold);
    QFETCH(bool, underlined);
    QCOMPARE(isBold(look), bold);
    QCOMPARE(isUnderlined(look), underlined);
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
                 qPrintable(u"row %1 in band %2"_s.arg(y).arg(band)));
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
