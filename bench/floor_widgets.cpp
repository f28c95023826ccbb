// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The floor of the game's start to its first question: the same 35 controls
// as Qt's stock widgets, built by the game's control factory, in a maximized
// main window with the same menu. Like
// the game, it asks a name, builds the controls while the next dialog is up,
// asks the quantity limit and lays the controls out once the window has its
// maximized size; the probe ends it after the window's first paint, or after
// it has repainted the window as often as a game of that many questions does.

#include "artwork.h"
#include "controlfactory.h"
#include "controllooks.h"
#include "drilltexts.h"
#include "glyphstore.h"
#include "layout.h"
#include "probe.h"
#include "scale.h"
#include "windowtexts.h"

#include <QApplication>
#include <QEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

namespace {

using namespace metrolle;

// Per question an answer typed, then the whole window repainted twice, for
// the verdict and the next question, on a background of another colour.
void repaint(QWidget *window, int questions)
{
    auto *answerBox = window->findChild<QLineEdit *>(QString::fromLatin1(layout::name::answerBox));
    auto *surface = qobject_cast<QMainWindow *>(window)->centralWidget();
    if (!answerBox || !surface)
        return;
    surface->setAutoFillBackground(true);
    for (int question = 0; question < questions; ++question) {
        QTest::keyClicks(answerBox, QStringLiteral("10"));
        bench::StartupProbe::settle();
        for (int paint = 0; paint < 2; ++paint) {
            QPalette palette = surface->palette();
            palette.setColor(QPalette::Window,
                             QColor::fromHsv((question * 2 + paint) % 360, 90, 200));
            surface->setPalette(palette);
            answerBox->clear();
            window->update();
            bench::StartupProbe::settle();
        }
    }
}

// Lays the controls out as the surface grows past the window's own size: a
// window shown maximized is first shown at its own size, and the game lays
// its controls out once for the size it is shown at.
class FollowsMaximized : public QObject
{
    Q_OBJECT

public:
    FollowsMaximized(QWidget *surface, ControlFactory &controls) :
        surface_(surface), controls_(controls)
    {
        surface->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == surface_ && event->type() == QEvent::Resize &&
            surface_->width() > layout::windowWidth / twipsPerPixel)
            controls_.place(LayoutScale::forSurface(surface_->size()));
        return false;
    }

private:
    QWidget *surface_;
    ControlFactory &controls_;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(artwork::windowIcon());
    useGameStyle();
    artwork::substituteFonts();
    metrolle::bench::StartupProbe probe({QStringLiteral("Ugo"), QStringLiteral("20")}, repaint);
    QInputDialog::getText(nullptr, WindowTexts::applicationTitle(), DrillTexts::askName());
    QMainWindow window;
    window.setWindowTitle(WindowTexts::windowCaption());
    window.resize(layout::windowWidth / twipsPerPixel, layout::windowHeight / twipsPerPixel);
    auto *surface = new QWidget;
    window.setCentralWidget(surface);
    GlyphStore glyphs; // the stock widgets draw none
    ControlFactory controls(ControlWidgets::Stock, glyphs);
    controls.build(surface);
    const FollowsMaximized follows(surface, controls);
    window.menuBar()->addAction(WindowTexts::institutionEntry());
    window.menuBar()->addAction(WindowTexts::creditsEntry());
    window.menuBar()->addAction(WindowTexts::restartEntry());
    QInputDialog::getText(nullptr, WindowTexts::applicationTitle(), DrillTexts::askQuantityLimit());
    window.showMaximized();
    return QApplication::exec();
}

#include "floor_widgets.moc"
