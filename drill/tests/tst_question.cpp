// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "fakes.h"
#include "question.h"
#include "unit.h"

#include <QTest>
#include <map>

using namespace metrolle;
using namespace Qt::StringLiterals;

namespace {

// The expected answer computed independently of the game: integer scaling in
// millionths, then the digits written out.
QString exactText(int sourceUnit, int targetUnit, int quantity, QChar separator)
{
    qint64 millionths = quantity;
    for (int i = 0; i < sourceUnit - targetUnit + 6; ++i)
        millionths *= 10;
    QString fraction = u"%1"_s.arg(millionths % 1000000, 6, 10, QChar(u'0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    const QString integer = QString::number(millionths / 1000000);
    return fraction.isEmpty() ? integer : integer + separator + fraction;
}

} // namespace

class TestQuestion : public QObject
{
    Q_OBJECT

private slots:
    void writesTheExpectedText_data();
    void writesTheExpectedText();
    void everyConversionMatchesExactScaling_data();
    void everyConversionMatchesExactScaling();
    void drawsInTheGameOrder_data();
    void drawsInTheGameOrder();
    void drawsEveryUnitPairEvenly();
    void drawsTintAndQuantityInRange_data();
    void drawsTintAndQuantityInRange();
    void readsTheQuantityLimit_data();
    void readsTheQuantityLimit();
};

void TestQuestion::writesTheExpectedText_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");

    const QChar comma(u',');
    QTest::newRow("5 km in m") << 7 << 4 << 5 << comma << u"5000"_s;
    QTest::newRow("3 mm in cm") << 1 << 2 << 3 << comma << u"0,3"_s;
    QTest::newRow("3 mm in cm, dot locale") << 1 << 2 << 3 << QChar(u'.') << u"0.3"_s;
    QTest::newRow("7 dm in dam") << 3 << 5 << 7 << comma << u"0,07"_s;
    QTest::newRow("10 mm in cm, no bare separator") << 1 << 2 << 10 << comma << u"1"_s;
    QTest::newRow("20 cm in m, trailing zero dropped") << 2 << 4 << 20 << comma << u"0,2"_s;
    QTest::newRow("12 hm in dm") << 6 << 3 << 12 << comma << u"12000"_s;
    QTest::newRow("largest: 20 km in mm") << 7 << 1 << 20 << comma << u"20000000"_s;
    QTest::newRow("smallest: 1 mm in km, no exponent") << 1 << 7 << 1 << comma << u"0,000001"_s;
    QTest::newRow("9 mm in km, where a pow() rounds up") << 1 << 7 << 9 << comma << u"0,000009"_s;
    QTest::newRow("15 dm in hm") << 3 << 6 << 15 << comma << u"0,015"_s;
}

void TestQuestion::writesTheExpectedText()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(int, quantity);
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QCOMPARE(expectedTextFor(source, target, quantity, separator), text);
}

void TestQuestion::everyConversionMatchesExactScaling_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::newRow("comma") << QChar(u',');
    QTest::newRow("dot") << QChar(u'.');
}

void TestQuestion::everyConversionMatchesExactScaling()
{
    QFETCH(QChar, separator);
    int checked = 0;
    for (int source = 1; source <= unitCount; ++source) {
        for (int target = 1; target <= unitCount; ++target) {
            if (source == target)
                continue;
            for (int quantity = 1; quantity <= maxQuantity; ++quantity) {
                const QString rendered = expectedTextFor(source, target, quantity, separator);
                const QString exact = exactText(source, target, quantity, separator);
                if (rendered != exact)
                    QFAIL(qPrintable(u"%1 %2 in %3: %4, expected %5"_s.arg(quantity).arg(
                        QLatin1StringView(unitAt(source).symbol),
                        QLatin1StringView(unitAt(target).symbol), rendered, exact)));
                ++checked;
            }
        }
    }
    QCOMPARE(checked, 840);
}

void TestQuestion::drawsInTheGameOrder_data()
{
    QTest::addColumn<QList<float>>("draws");
    QTest::addColumn<int>("quantityLimit");
    QTest::addColumn<QStringList>("trace");
    QTest::addColumn<QList<int>>("fields"); // red, green, source, target, quantity
    QTest::addColumn<QString>("expectedText");

    const QString r = u"reseed"_s;
    const QString d = u"draw"_s;
    QTest::newRow("red redrawn while 0, units redrawn while equal")
        << QList<float>{0.05f, 0.55f, 0.31f, 0.5f, 0.5f, 0.0f, 0.99f, 0.2f} << 20
        << QStringList{r, d, d, d, r, d, d, d, d, d} << QList<int>{5, 3, 1, 7, 5} << u"0,000005"_s;
    QTest::newRow("draws just below 1 stay in range")
        << QList<float>{0.99999994f, 0.99999994f, 0.0f, 0.99999994f, 0.99999994f} << 20
        << QStringList{r, d, d, r, d, d, d} << QList<int>{9, 9, 1, 7, 20} << u"0,00002"_s;
    QTest::newRow("quantity bounded by the limit")
        << QList<float>{0.1f, 0.0f, 0.99f, 0.5f, 0.99999994f} << 3
        << QStringList{r, d, d, r, d, d, d} << QList<int>{1, 0, 7, 4, 3} << u"3000"_s;
}

void TestQuestion::drawsInTheGameOrder()
{
    QFETCH(QList<float>, draws);
    QFETCH(int, quantityLimit);
    QFETCH(QStringList, trace);
    QFETCH(QList<int>, fields);
    QFETCH(QString, expectedText);

    testing::ScriptedRandom random;
    random.draws = draws;
    const Question question = drawQuestion(random, quantityLimit, u',');

    QCOMPARE(random.trace, trace);
    QCOMPARE((QList<int>{question.tintRed, question.tintGreen, question.sourceUnit,
                         question.targetUnit, question.quantity}),
             fields);
    QCOMPARE(question.expectedText, expectedText);
}

void TestQuestion::drawsEveryUnitPairEvenly()
{
    // Every question reseeds twice from a clock that does not move: the draws
    // only spread if a reseed mixes the time into the state instead of resetting it.
    testing::FixedTimeOfDay frozenClock;
    TimeMixedRandomSource random(frozenClock, 20260302);
    constexpr int perPair = 1000;
    std::map<std::pair<int, int>, int> counts;
    for (int i = 0; i < 42 * perPair; ++i) {
        const Question question = drawQuestion(random, maxQuantity, u',');
        QVERIFY(question.sourceUnit != question.targetUnit);
        ++counts[{question.sourceUnit, question.targetUnit}];
    }
    QCOMPARE(counts.size(), std::size_t(42));
    for (const auto &[pair, count] : counts) {
        if (count < perPair * 8 / 10 || count > perPair * 12 / 10)
            QFAIL(qPrintable(u"pair %1 -> %2 drawn %3 times, expected about %4"_s.arg(pair.first)
                                 .arg(pair.second)
                                 .arg(count)
                                 .arg(perPair)));
    }
}

void TestQuestion::drawsTintAndQuantityInRange_data()
{
    QTest::addColumn<int>("quantityLimit");
    QTest::newRow("full range") << 20;
    QTest::newRow("up to 5") << 5;
    QTest::newRow("only 1") << 1;
}

void TestQuestion::drawsTintAndQuantityInRange()
{
    QFETCH(int, quantityLimit);
    testing::FixedTimeOfDay frozenClock;
    TimeMixedRandomSource random(frozenClock, 7);
    std::map<int, int> reds, greens, quantities;
    for (int i = 0; i < 5000; ++i) {
        const Question question = drawQuestion(random, quantityLimit, u',');
        ++reds[question.tintRed];
        ++greens[question.tintGreen];
        ++quantities[question.quantity];
    }
    QCOMPARE(reds.begin()->first, 1);
    QCOMPARE(reds.rbegin()->first, 9);
    QCOMPARE(reds.size(), std::size_t(9));
    QCOMPARE(greens.begin()->first, 0);
    QCOMPARE(greens.rbegin()->first, 9);
    QCOMPARE(greens.size(), std::size_t(10));
    QCOMPARE(quantities.begin()->first, 1);
    QCOMPARE(quantities.rbegin()->first, quantityLimit);
    QCOMPARE(quantities.size(), std::size_t(quantityLimit));
}

void TestQuestion::readsTheQuantityLimit_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("limit");
    QTest::newRow("5") << u"5"_s << 5;
    QTest::newRow("blanks around") << u"  7 "_s << 7;
    QTest::newRow("1") << u"1"_s << 1;
    QTest::newRow("20") << u"20"_s << 20;
    QTest::newRow("cancelled") << QString() << 20;
    QTest::newRow("0") << u"0"_s << 20;
    QTest::newRow("negative") << u"-3"_s << 20;
    QTest::newRow("above 20") << u"21"_s << 20;
    QTest::newRow("not a number") << u"dieci"_s << 20;
    QTest::newRow("decimal") << u"3,5"_s << 20;
    QTest::newRow("digits then letters") << u"5a"_s << 20;
}

void TestQuestion::readsTheQuantityLimit()
{
    QFETCH(QString, answer);
    QFETCH(int, limit);
    QCOMPARE(quantityLimitFromAnswer(answer), limit);
}

QTEST_GUILESS_MAIN(TestQuestion)
#include "tst_question.moc"
