// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "judging.h"

#include <QTest>

using namespace metrolle;
using namespace Qt::StringLiterals;

class TestJudging : public QObject
{
    Q_OBJECT

private slots:
    void judgesByExactText_data();
    void judgesByExactText();
};

void TestJudging::judgesByExactText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("message");

    const QString bravo = u"Esatto, è incredibile!!!"_s;
    QTest::newRow("as written") << u"0,3"_s << u"0,3"_s << true << bravo;
    QTest::newRow("whole number") << u"5000"_s << u"5000"_s << true << bravo;
    QTest::newRow("dot for comma") << u"0.3"_s << u"0,3"_s << false << u"Sbagliato!! 0,3"_s;
    QTest::newRow("trailing zero") << u"0,30"_s << u"0,3"_s << false << u"Sbagliato!! 0,3"_s;
    QTest::newRow("fraction") << u"3/10"_s << u"0,3"_s << false << u"Sbagliato!! 0,3"_s;
    QTest::newRow("dot, no trailing zero") << u"0.5"_s << u"0,5"_s << false << u"Sbagliato!! 0,5"_s;
    QTest::newRow("comma, trailing zero") << u"0,50"_s << u"0,5"_s << false << u"Sbagliato!! 0,5"_s;
    // Blanks at the ends cannot be seen in the box: they do not count.
    QTest::newRow("leading blank") << u" 0,3"_s << u"0,3"_s << true << bravo;
    QTest::newRow("trailing blank") << u"0,06 "_s << u"0,06"_s << true << bravo;
    QTest::newRow("blanks both ends") << u"  5000  "_s << u"5000"_s << true << bravo;
    QTest::newRow("blank inside") << u"0, 3"_s << u"0,3"_s << false << u"Sbagliato!! 0,3"_s;
    QTest::newRow("blanks only") << u"   "_s << u"5000"_s << false << u"Sbagliato!! 5000"_s;
    QTest::newRow("empty") << QString() << u"5000"_s << false << u"Sbagliato!! 5000"_s;
}

void TestJudging::judgesByExactText()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, right);
    QFETCH(QString, message);
    const Verdict verdict = judgeAnswer(typed, expected);
    QCOMPARE(verdict.right, right);
    QCOMPARE(verdict.message, message);
}

QTEST_GUILESS_MAIN(TestJudging)
#include "tst_judging.moc"
