// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The game itself, started as main() starts it, with the probe watching: the
// player is "Ugo", the quantities go up to 20.

#include "playmetrolle.h"
#include "probe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    metrolle::bench::StartupProbe probe({QStringLiteral("Ugo"), QStringLiteral("20")});
    return metrolle::playMetrolle();
}
