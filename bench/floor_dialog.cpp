// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The floor of a start that asks first: one text-input dialog, then an empty
// maximized main window, ended by the probe after its first paint.

#include "probe.h"

#include <QApplication>
#include <QInputDialog>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    metrolle::bench::StartupProbe probe({QStringLiteral("Ugo")});
    QInputDialog::getText(nullptr, QStringLiteral("Metrolle"), QStringLiteral("Come ti chiami?"));
    QMainWindow window;
    window.showMaximized();
    return QApplication::exec();
}
