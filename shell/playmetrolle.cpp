// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "playmetrolle.h"

#include "artwork.h"
#include "buildinfo.h"
#include "controllooks.h"
#include "metrolleapp.h"
#include "qtdialogs.h"
#include "qttranslation.h"
#include "randomsource.h"
#include "recorddirectory.h"
#include "timeofday.h"
#include "touchwatch.h"
#include "windowtexts.h"

#include <QApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QTranslator>

namespace metrolle {

int playMetrolle()
{
    QApplication::setApplicationName(QStringLiteral("metrolle"));
    QApplication::setApplicationVersion(QString::fromLatin1(buildinfo::version));
    // Lets Wayland compositors and docks match the window to its menu entry and icon.
    QApplication::setDesktopFileName(QString::fromLatin1(buildinfo::appId));
    QApplication::setWindowIcon(artwork::windowIcon());
    useGameStyle();
    // The window ends the game itself; a restart briefly has no window at all.
    QApplication::setQuitOnLastWindowClosed(false);
    artwork::substituteFonts();
    QTranslator qtItalian;
    if (loadQtItalian(qtItalian))
        QApplication::installTranslator(&qtItalian);

    // The end-to-end tests play by pointer alone on a desktop without a touch
    // screen: this seam of theirs shows the on-screen keys as a touch would.
    TouchWatch touch(qEnvironmentVariableIsSet("METROLLE_TEST_TOUCH"));
    SystemTimeOfDay timeOfDay;
    TimeMixedRandomSource random(timeOfDay, QRandomGenerator::system()->generate64());
    QtDialogs dialogs(WindowTexts::applicationTitle(), &touch);
    QuitApplication programEnd;
    SystemRecordDirectory recordDirectory;

    const auto schoolText = [](const char *configured, QString own) {
        return *configured ? QString::fromUtf8(configured) : std::move(own);
    };
    MetrolleApp game({dialogs, random, recordDirectory, timeOfDay, programEnd, QLocale::system()},
                     {schoolText(buildinfo::institution, WindowTexts::institutionEntry()),
                      schoolText(buildinfo::credits, WindowTexts::creditsEntry())},
                     &touch);
    game.start();
    return QApplication::exec();
}

} // namespace metrolle
