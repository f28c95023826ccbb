/*
 * Sets up the Qt application, builds the services the game works with, starts the game and runs
 * the event loop until exit() is called. The application object comes first because icons, fonts
 * and widgets depend on it. The game is declared last, so it is destroyed before its services.
 */
#include "artwork.h"
#include "buildinfo.h"
#include "metrolleapp.h"
#include "qtdialogs.h"
#include "randomsource.h"
#include "recorddirectory.h"
#include "timeofday.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QRandomGenerator>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("metrolle"));
    QApplication::setApplicationVersion(QString::fromLatin1(metrolle::buildinfo::version));
    QApplication::setWindowIcon(metrolle::artwork::windowIcon());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The window ends the game itself; a restart briefly has no window at all.
    QApplication::setQuitOnLastWindowClosed(false);
    // Registered before the game exists, so its first font lookup already finds the substitutes.
    metrolle::artwork::substituteFonts();

    metrolle::SystemTimeOfDay timeOfDay;
    metrolle::TimeMixedRandomSource random(timeOfDay, QRandomGenerator::system()->generate64());
    metrolle::QtDialogs dialogs(QStringLiteral("Metrolle"));
    metrolle::QuitApplication programEnd;
    metrolle::SystemRecordDirectory recordDirectory;

    metrolle::MetrolleApp game(
        {dialogs, random, recordDirectory, timeOfDay, programEnd, QLocale::system()},
        {QString::fromUtf8(metrolle::buildinfo::institution),
         QString::fromUtf8(metrolle::buildinfo::credits)});
    game.start();
    // The code passed to exit() becomes the program's exit status.
    return application.exec();
}
