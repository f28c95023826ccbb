// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The floor of a start: an empty maximized main window, ended by the probe on
// the event-loop turn after its first paint.

#include "probe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    metrolle::bench::StartupProbe probe({});
    QMainWindow window;
    window.showMaximized();
    return QApplication::exec();
}
