// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "playmetrolle.h"

#include "artwork.h"
#include "buildinfo.h"
#include "metrolleapp.h"
#include "qtdialogs.h"
#include "randomsource.h"
#include "recorddirectory.h"
#include "timeofday.h"

#include <QApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QStyleFactory>

namespace metrolle {

// Needs a QApplication that the caller has already created, since none is made here and the icon
// and widgets depend on one. The call blocks until exit() ends the event loop. The name, icon,
// style and quit setting are application-wide and stay in force after it returns.
int playMetrolle()
{
    QApplication::setApplicationName(QStringLiteral("metrolle"));
    QApplication::setApplicationVersion(QString::fromLatin1(buildinfo::version));
    QApplication::setWindowIcon(artwork::windowIcon());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The window ends the game itself; a restart briefly has no window at all.
    QApplication::setQuitOnLastWindowClosed(false);
    artwork::substituteFonts();

    SystemTimeOfDay timeOfDay;
    TimeMixedRandomSource random(timeOfDay, QRandomGenerator::system()->generate64());
    QtDialogs dialogs(QStringLiteral("Metrolle"));
    QuitApplication programEnd;
    SystemRecordDirectory recordDirectory;

    // Declared after its services, so it is destroyed before them when the function returns, while
    // the caller's QApplication lives on.
    MetrolleApp game(
        {dialogs, random, recordDirectory, timeOfDay, programEnd, QLocale::system()},
        {QString::fromUtf8(buildinfo::institution), QString::fromUtf8(buildinfo::credits)});
    game.start();
    return QApplication::exec();
}

} // namespace metrolle
