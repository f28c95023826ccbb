// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "qtdialogs.h"
#include "qttranslation.h"
#include "scale.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <functional>
#include <memory>

using namespace metrolle;
using namespace Qt::StringLiterals;

namespace {

// Runs `act` on the modal dialog as soon as it is up.
void whenModalShown(const std::function<void(QWidget *)> &act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start(5);
}

QString richText()
{
    return u"<b>Ugo</b><img src=x>"_s;
}

} // namespace

class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textBoxMenuIsItalian_data();
    void textBoxMenuIsItalian();
    void informShowsPlainText_data();
    void informShowsPlainText();
    void confirmDefaultsToNo_data();
    void confirmDefaultsToNo();
    void askTextReturnsEmptyWhenCancelled_data();
    void askTextReturnsEmptyWhenCancelled();
    void dialogsGrowWithTheScreen_data();
    void dialogsGrowWithTheScreen();

private:
    QtDialogs dialogs{u"Metrolle"_s};
    QTranslator qtItalian;
};

void TestQtDialogs::initTestCase()
{
    // The package depends on Qt's translations; without them every test below
    // would see Qt's English texts.
    QVERIFY(loadQtItalian(qtItalian));
    QVERIFY(QCoreApplication::installTranslator(&qtItalian));
}

void TestQtDialogs::textBoxMenuIsItalian_data()
{
    QTest::addColumn<QString>("entry");
    for (const char *entry :
         {"Annulla", "Rifai", "Taglia", "Copia", "Incolla", "Elimina", "Seleziona tutto"})
        QTest::newRow(entry) << QString::fromUtf8(entry);
}

void TestQtDialogs::textBoxMenuIsItalian()
{
    QFETCH(QString, entry);
    QLineEdit box;
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList shown;
    const auto actions = menu->actions();
    for (const QAction *action : actions) {
        // "Ann&ulla\tCtrl+Z" is shown as "Annulla", with its shortcut beside it.
        if (!action->isSeparator())
            shown.append(action->text().section(u'\t', 0, 0).remove(u'&'));
    }
    QVERIFY2(shown.contains(entry), qPrintable(shown.join(u'|')));
}

void TestQtDialogs::informShowsPlainText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::newRow("untitled: the application's title") << ""
                                                       << "Metrolle";
    QTest::newRow("titled") << "Data 02/03/26 09:30"
                            << "Data 02/03/26 09:30";
}

void TestQtDialogs::informShowsPlainText()
{
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    QString seenTitle, seenText;
    Qt::TextFormat seenFormat = Qt::AutoText;
    whenModalShown([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenFormat = box->textFormat();
        QCOMPARE(box->buttons().size(), 1);
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.inform(richText(), title);
    QCOMPARE(seenTitle, shownTitle);
    QCOMPARE(seenText, richText());
    QCOMPARE(seenFormat, Qt::PlainText);
}

void TestQtDialogs::confirmDefaultsToNo_data()
{
    QTest::addColumn<bool>("pressYes");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Enter takes the default, No") << false << false;
    QTest::newRow("Yes") << true << true;
}

void TestQtDialogs::confirmDefaultsToNo()
{
    QFETCH(bool, pressYes);
    QFETCH(bool, answer);
    QStringList seen;
    whenModalShown([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        seen = {box->windowTitle(), box->text(), box->button(QMessageBox::Yes)->text(),
                box->button(QMessageBox::No)->text()};
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        if (pressYes)
            box->button(QMessageBox::Yes)->click();
        else
            QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(dialogs.confirm(u"INIZIAMO UNA NUOVA GARA  ?"_s, u"INIZIARE NUOVA GARA"_s), answer);
    // Qt's Italian texts, with their access keys Alt+S and Alt+N.
    QCOMPARE(seen, (QStringList{u"INIZIARE NUOVA GARA"_s, u"INIZIAMO UNA NUOVA GARA  ?"_s, u"&Sì"_s,
                                u"&No"_s}));
}

void TestQtDialogs::askTextReturnsEmptyWhenCancelled_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("answer");
    QTest::newRow("OK") << true << "Ugo";
    QTest::newRow("Annulla") << false << "";
}

void TestQtDialogs::askTextReturnsEmptyWhenCancelled()
{
    QFETCH(bool, accept);
    QFETCH(QString, answer);
    QString seenTitle;
    QStringList seenButtons;
    QList<Qt::TextFormat> labelFormats;
    whenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        QVERIFY(dialog);
        seenTitle = dialog->windowTitle();
        const auto buttons = dialog->findChildren<QPushButton *>();
        for (const QPushButton *button : buttons)
            seenButtons.append(button->text());
        const auto labels = dialog->findChildren<QLabel *>();
        for (QLabel *label : labels)
            labelFormats.append(label->textFormat());
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), u"Ugo"_s);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    QCOMPARE(dialogs.askText(u"Come ti chiami?"_s, TextKind::Name), answer);
    QCOMPARE(seenTitle, u"Metrolle"_s);
    seenButtons.sort();
    QCOMPARE(seenButtons, (QStringList{u"Annulla"_s, u"OK"_s}));
    QVERIFY(!labelFormats.isEmpty());
    QVERIFY(!labelFormats.contains(Qt::AutoText));
}

void TestQtDialogs::dialogsGrowWithTheScreen_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"askText", "inform", "confirm"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestQtDialogs::dialogsGrowWithTheScreen()
{
    QFETCH(QString, kind);
    // The layout's scale on this screen, the window maximized on it.
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    const double scale = std::max(1.0, LayoutScale::forSurface(screen).factor());
    QList<QWidget *> shown;
    double basePoints = 0;
    QStringList sizes;
    whenModalShown([&](QWidget *modal) {
        basePoints = QApplication::font(modal).pointSizeF();
        const auto labels = modal->findChildren<QLabel *>();
        const auto buttons = modal->findChildren<QPushButton *>();
        for (QWidget *widget : labels)
            shown.append(widget);
        for (QWidget *widget : buttons)
            shown.append(widget);
        for (QWidget *widget : std::as_const(shown)) {
            if (widget->isVisible() && widget->font().pointSizeF() < basePoints * scale * 0.999)
                sizes.append(widget->objectName() + u' ' + widget->font().toString());
        }
        qInfo("%s on %dx%d at ratio %.2f: text of %.1f points, %d device pixels high",
              qPrintable(kind), screen.width(), screen.height(), modal->devicePixelRatioF(),
              modal->font().pointSizeF(),
              qRound(QFontMetricsF(modal->font()).height() * modal->devicePixelRatioF()));
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->buttons().constFirst()->click();
        else
            qobject_cast<QDialog *>(modal)->reject();
    });
    if (kind == u"askText")
        dialogs.askText(u"Come ti chiami?"_s, TextKind::Name);
    else if (kind == u"inform")
        dialogs.inform(u" Inserisci il numero"_s, {});
    else
        dialogs.confirm(u"INIZIAMO UNA NUOVA GARA  ?"_s, u"INIZIARE NUOVA GARA"_s);
    QVERIFY(!shown.isEmpty());
    QVERIFY2(sizes.isEmpty(), qPrintable(sizes.join(u", "_s)));
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
