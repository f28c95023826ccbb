// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// The window built of Qt's stock widgets, the benchmarks' floor, shows what
// the game's window shows: every control in the same place, with the same
// text, font, colours, state and the settings of its kind, through a question
// and a wrong verdict.

#include "artwork.h"
#include "controllooks.h"
#include "layout.h"
#include "tavolarun.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace metrolle;
using namespace Qt::StringLiterals;
using testing::Run;

namespace {

// The moments the controls are compared at.
enum class Moment : std::uint8_t { Question, WrongVerdict };

std::unique_ptr<Run> startedWith(ControlWidgets widgets, Moment moment)
{
    auto run = std::make_unique<Run>(QLocale(QLocale::Italian, QLocale::Italy),
                                     TavolaOptions{.keepLooks = false, .widgets = widgets});
    run->dialogs.textAnswers = {u"Ugo"_s, u"5"_s};
    run->startAndActivate();
    run->window()->showNormal();
    // Within every test screen (wine's is 1280x800), and waited for: a window
    // manager may still be restoring the maximized window.
    const QSize size(1024, 640);
    run->window()->resize(size);
    // The tests compare the two windows' sizes before anything else.
    [[maybe_unused]] const bool resized =
        QTest::qWaitFor([&run, size] { return run->window()->size() == size; }, 60'000);
    QApplication::processEvents();
    if (moment == Moment::WrongVerdict)
        run->answer(run->text(layout::name::expectedAnswerLabel) + u"1"_s);
    QApplication::processEvents();
    return run;
}

QString placeOf(const QRect &rect)
{
    return u"%1,%2 %3x%4"_s.arg(QString::number(rect.x()), QString::number(rect.y()),
                                QString::number(rect.width()), QString::number(rect.height()));
}

QString colours(const QWidget *widget, std::initializer_list<QPalette::ColorRole> roles)
{
    QStringList said;
    for (const QPalette::ColorRole role : roles)
        said << widget->palette().color(role).name();
    return said.join(u' ');
}

QString number(double value)
{
    return QString::number(value);
}

// What the pupil sees of a control, as text: where it is and how it is set.
QString lookOf(const QWidget *widget, bool placedAsTable)
{
    const QFont &font = widget->font();
    QStringList said{
        placeOf(placedAsTable ? widget->geometry() : QRect(widget->pos(), QSize())),
        font.family(),
        number(font.pointSizeF()),
        u"bold italic underline %1 %2 %3"_s.arg(number(font.bold()), number(font.italic()),
                                                number(font.underline())),
        u"shown enabled %1 %2"_s.arg(number(widget->isVisible()), number(widget->isEnabled())),
        u"cursor %1 tip '%2'"_s.arg(number(widget->cursor().shape()), widget->toolTip()),
    };
    if (const auto *box = qobject_cast<const QLineEdit *>(widget)) {
        const QMargins margins = box->textMargins();
        said << u"box '%1' frame %2 margins %3,%4"_s.arg(box->text(), number(box->hasFrame()),
                                                         number(margins.left()),
                                                         number(margins.right()))
             << u"aligned %1 max %2"_s.arg(number(box->alignment()), number(box->maxLength()))
             << colours(widget, {QPalette::Base, QPalette::Text});
    } else if (const auto *area = qobject_cast<const QPlainTextEdit *>(widget)) {
        said << u"area '%1' tab %2"_s.arg(area->toPlainText(), number(area->tabChangesFocus()))
             << colours(widget, {QPalette::Base, QPalette::Text});
    } else if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        said << u"label '%1' aligned %2 frame %3 filled %4"_s.arg(
                    label->text(), number(label->alignment()), number(label->frameStyle()),
                    number(label->autoFillBackground()))
             << colours(widget, {label->foregroundRole()});
        if (label->autoFillBackground())
            said << colours(widget, {label->backgroundRole()});
    } else if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        said << u"button '%1' autodefault %2 icon %3"_s.arg(button->text(),
                                                            number(button->autoDefault()),
                                                            number(button->iconSize().width()))
             << colours(widget, {QPalette::Button});
    }
    return said.join(u' ');
}

} // namespace

class TestControlFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theStockWidgetsShowWhatTheGameShows_data();
    void theStockWidgetsShowWhatTheGameShows();
    void theStockBackdropIsTheGames();
};

void TestControlFactory::initTestCase()
{
    artwork::substituteFonts();
    useGameStyle();
}

void TestControlFactory::theStockWidgetsShowWhatTheGameShows_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::newRow("a question") << Moment::Question;
    QTest::newRow("a wrong verdict") << Moment::WrongVerdict;
}

void TestControlFactory::theStockWidgetsShowWhatTheGameShows()
{
    QFETCH(Moment, moment);
    const auto game = startedWith(ControlWidgets::Game, moment);
    const auto stock = startedWith(ControlWidgets::Stock, moment);
    QCOMPARE(stock->window()->size(), game->window()->size());
    for (const layout::Control &entry : layout::controls()) {
        // A caption that follows its text keeps room for its outline in the
        // game: only where it begins is the table's.
        const bool placedAsTable = !(entry.flags & layout::AutoSize);
        QCOMPARE(lookOf(stock->find(entry.name), placedAsTable),
                 lookOf(game->find(entry.name), placedAsTable));
    }
}

void TestControlFactory::theStockBackdropIsTheGames()
{
    const auto game = startedWith(ControlWidgets::Game, Moment::Question);
    const auto stock = startedWith(ControlWidgets::Stock, Moment::Question);
    QCOMPARE(stock->window()->size(), game->window()->size());
    const QImage games = game->find(layout::name::ladderBackdrop)->grab().toImage();
    const QImage stocks = stock->find(layout::name::ladderBackdrop)->grab().toImage();
    QCOMPARE(stocks.convertToFormat(QImage::Format_RGB32),
             games.convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestControlFactory)
#include "tst_controlfactory.moc"
