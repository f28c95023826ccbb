// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "countdown.h"

#include <QTest>

using namespace metrolle;
using namespace Qt::StringLiterals;

class TestCountdown : public QObject
{
    Q_OBJECT

private slots:
    void startsAtFifteenMinutes();
    void countsDownOnceATick_data();
    void countsDownOnceATick();
    void endsOnTheTickAfterZeroAndOnlyOnce();
    void doesNothingBeforeItStarts();
};

void TestCountdown::startsAtFifteenMinutes()
{
    Countdown clock;
    clock.StartCountdown();
    clock.resetRemainingFromDisplay();
    QVERIFY(clock.isRunning());
    QCOMPARE(clock.text(), u"00:15:00"_s);
    QCOMPARE(clock.remainingSeconds(), 900);
}

void TestCountdown::countsDownOnceATick_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("remaining");
    QTest::newRow("first tick borrows a minute") << 1 << "00:15:00"
                                                 << "00:14:59" << 899;
    QTest::newRow("inside a minute") << 2 << "00:14:59"
                                     << "00:14:58" << 898;
    QTest::newRow("borrow at ten minutes") << 301 << "00:10:00"
                                           << "00:09:59" << 599;
    QTest::newRow("borrow at one minute") << 841 << "00:01:00"
                                          << "00:00:59" << 59;
    QTest::newRow("last second") << 900 << "00:00:01"
                                 << "00:00:00" << 0;
}

void TestCountdown::countsDownOnceATick()
{
    QFETCH(int, ticks);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, remaining);
    Countdown clock;
    clock.StartCountdown();
    for (int i = 1; i < ticks; ++i)
        QCOMPARE(clock.tick(), Countdown::Tick::Counted);
    QCOMPARE(clock.text(), before);
    QCOMPARE(clock.tick(), Countdown::Tick::Counted);
    QCOMPARE(clock.text(), after);
    QCOMPARE(clock.remainingSeconds(), remaining);
}

void TestCountdown::endsOnTheTickAfterZeroAndOnlyOnce()
{
    Countdown clock;
    clock.StartCountdown();
    for (int i = 0; i < 900; ++i)
        QCOMPARE(clock.tick(), Countdown::Tick::Counted);
    QCOMPARE(clock.text(), u"00:00:00"_s);

    QCOMPARE(clock.tick(), Countdown::Tick::Ended);
    QVERIFY(!clock.isRunning());
    QCOMPARE(clock.remainingSeconds(), 0);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(clock.tick(), Countdown::Tick::Idle);
    QCOMPARE(clock.text(), u"00:00:00"_s);
}

void TestCountdown::doesNothingBeforeItStarts()
{
    Countdown clock; // reads 00:00:00 but is off: no end before the start
    QCOMPARE(clock.tick(), Countdown::Tick::Idle);
    QVERIFY(!clock.isRunning());
}

QTEST_GUILESS_MAIN(TestCountdown)
#include "tst_countdown.moc"
