// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The floor of the game's start to its first question: the same 35 controls
// as Qt's stock widgets, with the layout table's texts, fonts, colours,
// geometry and pictures, in a maximized main window with the same menu. Like
// the game, it asks a name, builds the controls while the next dialog is up,
// asks the quantity limit and lays the controls out once the window has its
// maximized size; the probe ends it after the window's first paint, or after
// it has repainted the window as often as a game of that many questions does.

#include "artwork.h"
#include "drilltexts.h"
#include "layout.h"
#include "probe.h"
#include "scale.h"
#include "windowtexts.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <vector>

namespace {

using namespace metrolle;

QColor colourOf(Rgb rgb)
{
    return {rgb.red, rgb.green, rgb.blue};
}

QWidget *stockWidget(const layout::Control &entry, QWidget *parent)
{
    using layout::Kind;
    const QString text = layout::translated(entry.text);
    const Qt::Alignment aligned = entry.flags & layout::Centred ? Qt::AlignHCenter : Qt::AlignLeft;
    switch (entry.kind) {
    case Kind::TextBox: {
        auto *box = new QLineEdit(text, parent);
        if (entry.maxLength > 0)
            box->setMaxLength(entry.maxLength);
        box->setFrame(!(entry.flags & layout::Frameless));
        box->setAlignment(aligned | Qt::AlignVCenter);
        return box;
    }
    case Kind::MultiLineTextBox: {
        auto *box = new QPlainTextEdit(text, parent);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return box;
    }
    case Kind::Label: {
        auto *label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(aligned | Qt::AlignTop);
        if (entry.flags & layout::Bordered)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAutoFillBackground(entry.flags & layout::Opaque);
        return label;
    }
    case Kind::Button:
        return new QPushButton(text, parent);
    case Kind::Picture:
        return new QLabel(parent);
    case Kind::Shape: {
        auto *frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setAutoFillBackground(true);
        return frame;
    }
    }
    return nullptr;
}

void applyLooks(QWidget *widget, const layout::Control &entry)
{
    widget->setObjectName(QString::fromLatin1(entry.name));
    QFont font = widget->font();
    if (entry.fontFamily)
        font.setFamily(QString::fromLatin1(entry.fontFamily));
    font.setBold(entry.flags & layout::Bold);
    font.setItalic(entry.flags & layout::Italic);
    widget->setFont(font);
    QPalette palette = widget->palette();
    if (entry.back) {
        palette.setColor(QPalette::Base, colourOf(*entry.back));
        palette.setColor(QPalette::Window, colourOf(*entry.back));
        palette.setColor(QPalette::Button, colourOf(*entry.back));
    }
    if (entry.fore) {
        palette.setColor(QPalette::Text, colourOf(*entry.fore));
        palette.setColor(QPalette::WindowText, colourOf(*entry.fore));
    }
    widget->setPalette(palette);
    if (entry.flags & layout::Disabled)
        widget->setEnabled(false);
    widget->setVisible(!(entry.flags & layout::Hidden));
}

// The controls on the window's central widget, laid out anew for its size.
class StockControls : public QObject
{
    Q_OBJECT

public:
    explicit StockControls(QWidget *surface) : surface_(surface)
    {
        for (const layout::Control &entry : layout::controls()) {
            QWidget *widget = stockWidget(entry, surface);
            applyLooks(widget, entry);
            placed_.push_back(
                {widget, &entry,
                 entry.pointSize > 0 ? entry.pointSize : widget->font().pointSizeF()});
        }
        // The stacking the game gives them.
        surface->findChild<QWidget *>(QLatin1StringView(layout::name::ladderBackdrop))->lower();
        buttonOf(layout::name::coveredButton)->stackUnder(buttonOf(layout::name::nextButton));
        buttonOf(layout::name::nextButton)->setIcon(artwork::nextButtonIcon());
        buttonOf(layout::name::exitButton)->setIcon(artwork::exitButtonIcon());
        surface->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Once, at the maximized size: the window is first shown at its own
        // size, and the game need not lay its controls out for that one.
        if (watched == surface_ && event->type() == QEvent::Resize &&
            surface_->width() > layout::windowWidth / twipsPerPixel)
            layOut();
        return false;
    }

private:
    QPushButton *buttonOf(const char *name) const
    {
        return surface_->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    void layOut()
    {
        const LayoutScale scale = LayoutScale::forSurface(surface_->size());
        for (const Placed &placed : placed_) {
            const layout::Control &entry = *placed.entry;
            QFont font = placed.widget->font();
            font.setPointSizeF(scale.points(placed.points));
            placed.widget->setFont(font);
            placed.widget->setGeometry(
                scale.place(entry.left, entry.top, entry.width, entry.height));
            if (entry.kind == layout::Kind::Picture) {
                auto *picture = static_cast<QLabel *>(placed.widget);
                picture->setPixmap(
                    artwork::picture("image1", picture->size(), picture->devicePixelRatioF()));
            }
            if (entry.flags & layout::AutoSize)
                placed.widget->adjustSize();
        }
        const int iconSide = scale.pixels(24);
        buttonOf(layout::name::nextButton)->setIconSize({iconSide, iconSide});
        buttonOf(layout::name::exitButton)->setIconSize({iconSide, iconSide});
    }

    struct Placed
    {
        QWidget *widget;
        const layout::Control *entry;
        double points;
    };
    QWidget *surface_;
    std::vector<Placed> placed_;
};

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

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(artwork::windowIcon());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    artwork::substituteFonts();
    metrolle::bench::StartupProbe probe({QStringLiteral("Ugo"), QStringLiteral("20")}, repaint);
    QInputDialog::getText(nullptr, WindowTexts::applicationTitle(), DrillTexts::askName());
    QMainWindow window;
    window.setWindowTitle(WindowTexts::windowCaption());
    window.resize(layout::windowWidth / twipsPerPixel, layout::windowHeight / twipsPerPixel);
    auto *surface = new QWidget;
    window.setCentralWidget(surface);
    const StockControls controls(surface);
    window.menuBar()->addAction(WindowTexts::institutionEntry());
    window.menuBar()->addAction(WindowTexts::creditsEntry());
    window.menuBar()->addAction(WindowTexts::restartEntry());
    QInputDialog::getText(nullptr, WindowTexts::applicationTitle(), DrillTexts::askQuantityLimit());
    window.showMaximized();
    return QApplication::exec();
}

#include "floor_widgets.moc"
