// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The floor of a running game: a maximized window with a label the size of the
// game's clock, which one 1000 ms timer updates. Each tick repaints the label
// and the window behind it, as the game's tick does.

#include "probe.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    metrolle::bench::StartupProbe probe({});
    QMainWindow window;
    auto *surface = new QWidget;
    window.setCentralWidget(surface);
    // The clock's place and look at the design size: 105 x 33 pixels, bold,
    // 12 points, with a sunken panel.
    auto *label = new QLabel(QStringLiteral("00:15:00"), surface);
    label->setGeometry(0, 152, 105, 33);
    QFont font = label->font();
    font.setPointSize(12);
    font.setBold(true);
    label->setFont(font);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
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
