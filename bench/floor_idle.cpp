// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The floor of a running game: a maximized window whose label one 1000 ms timer
// updates.

#include "probe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    metrolle::bench::StartupProbe probe({});
    QMainWindow window;
    auto *label = new QLabel(QStringLiteral("00:15:00"));
    window.setCentralWidget(label);
    int secondsLeft = 900;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, label, [&] {
        --secondsLeft;
        label->setText(QStringLiteral("00:%1:%2")
                           .arg(secondsLeft / 60, 2, 10, QLatin1Char('0'))
                           .arg(secondsLeft % 60, 2, 10, QLatin1Char('0')));
    });
    timer.start(1000);
    window.showMaximized();
    return QApplication::exec();
}
