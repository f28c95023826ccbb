// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The game itself, started as main() starts it, with the probe watching: the
// player is "Ugo", the quantities go up to 20. Asked to play, it answers the
// questions through the window's own controls, right and wrong in the
// benchmarks' mix (answermix.h), and writes how many the game counted.
// Under callgrind (--collect-atstart=no) only the Enter presses of the last
// third of the questions are counted, once the look cache has filled.

#include "answermix.h"
#include "layout.h"
#include "playmetrolle.h"
#include "probe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <valgrind/callgrind.h>

namespace {

using metrolle::bench::StartupProbe;

void pressEnter(QWidget *window)
{
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : window->focusWidget(), Qt::Key_Return);
    StartupProbe::settle();
}

void play(QWidget *window, int questions)
{
    namespace name = metrolle::layout::name;
    const auto find = [window](const char *objectName) {
        return window->findChild<QWidget *>(QString::fromLatin1(objectName));
    };
    auto *answerBox = qobject_cast<QLineEdit *>(find(name::answerBox));
    auto *expected = qobject_cast<QLabel *>(find(name::expectedAnswerLabel));
    auto *total = qobject_cast<QLabel *>(find(name::totalCountLabel));
    if (!answerBox || !expected || !total)
        return;
    for (int question = 0; question < questions; ++question) {
        QTest::keyClicks(answerBox, metrolle::bench::answerOn(question, expected->text()));
        StartupProbe::settle();
        const bool counted = question >= questions - questions / 3;
        if (counted)
            CALLGRIND_TOGGLE_COLLECT;
        pressEnter(window); // the verdict
        pressEnter(window); // the next question
        if (counted)
            CALLGRIND_TOGGLE_COLLECT;
    }
    std::printf("answered %d\n", total->text().toInt());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    StartupProbe probe({QStringLiteral("Ugo"), QStringLiteral("20")}, play);
    return metrolle::playMetrolle();
}
