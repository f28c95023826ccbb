// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "countdown.h"

#include <QTest>

using namespace metrolle;
using namespace Qt::StringLiterals;

// Checks the countdown by calling tick() directly, so no test waits for real seconds. Two of the
// tests are driven by data rows that give the clock's length, which lets one body cover the game's
// 900 seconds and other lengths. Together they follow the clock through its states: off before
// start(), counting down to zero, still on at zero, then off for good after a single Ended.
class TestCountdown : public QObject
{
    Q_OBJECT

private slots:
    void startsAtFifteenMinutes();
    void countsDownOnceATick_data();
    void countsDownOnceATick();
    void endsOnTheTickAfterZeroAndOnlyOnce_data();
    void endsOnTheTickAfterZeroAndOnlyOnce();
    void doesNothingBeforeItStarts();
};

void TestCountdown::startsAtFifteenMinutes()
{
    Countdown clock;
    clock.start();
    QVERIFY(clock.isRunning());
    QCOMPARE(clock.text(), u"00:15:00"_s);
    QCOMPARE(clock.remainingSeconds(), 900);
}

void TestCountdown::countsDownOnceATick_data()
{
    // "before" is the display just ahead of the tick numbered "ticks", while "after" and
    // "remaining" describe the clock just behind it.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("remaining");

    QTest::newRow("game: first tick borrows a minute")
        << 900 << 1 << u"00:15:00"_s << u"00:14:59"_s << 899;
    QTest::newRow("game: inside a minute") << 900 << 2 << u"00:14:59"_s << u"00:14:58"_s << 898;
    // 300 ticks leave 600 seconds, shown as 00:10:00; tick 301 leaves 599, which is 9 minutes and
    // 59 seconds.
    QTest::newRow("game: borrow at ten minutes")
        << 900 << 301 << u"00:10:00"_s << u"00:09:59"_s << 599;
    QTest::newRow("game: borrow at one minute")
        << 900 << 841 << u"00:01:00"_s << u"00:00:59"_s << 59;
    QTest::newRow("game: last second") << 900 << 900 << u"00:00:01"_s << u"00:00:00"_s << 0;

    QTest::newRow("ten minutes: first tick borrows a minute")
        << 600 << 1 << u"00:10:00"_s << u"00:09:59"_s << 599;
    QTest::newRow("ten minutes: inside a minute")
        << 600 << 2 << u"00:09:59"_s << u"00:09:58"_s << 598;
    QTest::newRow("ten minutes: borrow at one minute")
        << 600 << 541 << u"00:01:00"_s << u"00:00:59"_s << 59;
    QTest::newRow("ten minutes: last second") << 600 << 600 << u"00:00:01"_s << u"00:00:00"_s << 0;

    // The one row where the hours change: 3599 / 3600 is 0, and 3599 / 60 % 60 is 59.
    QTest::newRow("one hour: first tick borrows an hour")
        << 3600 << 1 << u"01:00:00"_s << u"00:59:59"_s << 3599;
}

void TestCountdown::countsDownOnceATick()
{
    QFETCH(int, length);
    QFETCH(int, ticks);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, remaining);
    Countdown clock(length);
    clock.start();
    // Starting at 1 makes one tick fewer than the row names, leaving the last for the checks
    // below; with ticks at 1 the loop does not run.
    for (int i = 1; i < ticks; ++i)
        QCOMPARE(clock.tick(), Countdown::Tick::Counted);
    QCOMPARE(clock.text(), before);
    QCOMPARE(clock.tick(), Countdown::Tick::Counted);
    QCOMPARE(clock.text(), after);
    QCOMPARE(clock.remainingSeconds(), remaining);
}

void TestCountdown::endsOnTheTickAfterZeroAndOnlyOnce_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("game") << 900;
    QTest::newRow("ten minutes") << 600;
}

void TestCountdown::endsOnTheTickAfterZeroAndOnlyOnce()
{
    QFETCH(int, length);
    Countdown clock(length);
    clock.start();
    for (int i = 0; i < length; ++i)
        QCOMPARE(clock.tick(), Countdown::Tick::Counted);
    QCOMPARE(clock.text(), u"00:00:00"_s);
    // Reaching zero does not switch the clock off; that takes one more tick.
    QVERIFY(clock.isRunning());

    QCOMPARE(clock.tick(), Countdown::Tick::Ended);
    QVERIFY(!clock.isRunning());
    QCOMPARE(clock.remainingSeconds(), 0);
    // Further ticks must neither report a second end nor take the remaining seconds below zero.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(clock.tick(), Countdown::Tick::Idle);
    QCOMPARE(clock.text(), u"00:00:00"_s);
    QCOMPARE(clock.remainingSeconds(), 0);
}

void TestCountdown::doesNothingBeforeItStarts()
{
    Countdown clock; // reads 00:00:00 but is off: no end before the start
    QCOMPARE(clock.text(), u"00:00:00"_s);
    // Zero seconds remain here too, so tick() has to look at the running state before it tests for
    // zero, or this would be Ended.
    QCOMPARE(clock.tick(), Countdown::Tick::Idle);
    QVERIFY(!clock.isRunning());
    QCOMPARE(clock.remainingSeconds(), 0);
}

QTEST_GUILESS_MAIN(TestCountdown)
#include "tst_countdown.moc"
