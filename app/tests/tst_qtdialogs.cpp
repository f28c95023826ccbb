// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "qtdialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace metrolle;

namespace {

// Runs `act` on the modal dialog as soon as it is up.
void whenModalShown(const std::function<void(QWidget *)> &act)
{
    // On the heap because this function returns before the dialog opens. The timer then fires
    // inside the dialog's nested event loop, which runs while the test itself is blocked in the
    // call.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before acting, so the action runs once. The timer is inside its own signal
            // here, so it is deleted later rather than at once.
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start(5);
}

// Qt's automatic format would take this for markup, so a test can tell plain display from rich.
QString richText()
{
    return QStringLiteral("<b>Ugo</b><img src=x>");
}

} // namespace

// Each test arms whenModalShown() first and then makes the blocking dialog call. The lambda only
// records or answers; most checks on what it saw follow once the call has returned.
class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void informShowsPlainText_data();
    void informShowsPlainText();
    void confirmDefaultsToNo_data();
    void confirmDefaultsToNo();
    void askTextReturnsEmptyWhenCancelled_data();
    void askTextReturnsEmptyWhenCancelled();

private:
    QtDialogs dialogs{QStringLiteral("Metrolle")};
};

void TestQtDialogs::informShowsPlainText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    // An empty title falls back to the one given to the dialogs member, so the two must agree.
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
    // Starts as a value the test rejects, so a format that was never read cannot pass.
    Qt::TextFormat seenFormat = Qt::AutoText;
    // Capturing locals by reference works because inform() returns only after this has closed the
    // box.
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
        // The Return key goes to the box and not to a button, so the answer comes from the default
        // button.
        if (pressYes)
            box->button(QMessageBox::Yes)->click();
        else
            QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(dialogs.confirm(QStringLiteral("INIZIAMO UNA NUOVA GARA  ?"),
                             QStringLiteral("INIZIARE NUOVA GARA")),
             answer);
    QCOMPARE(seen, (QStringList{"INIZIARE NUOVA GARA", "INIZIAMO UNA NUOVA GARA  ?", "Sì", "No"}));
}

void TestQtDialogs::askTextReturnsEmptyWhenCancelled_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("answer");
    QTest::newRow("OK") << true << "Ugo";
    // QString() compares equal to "", so this row accepts the null string of a cancelled dialog.
    QTest::newRow("Annulla") << false << "";
}

void TestQtDialogs::askTextReturnsEmptyWhenCancelled()
{
    QFETCH(bool, accept);
    QFETCH(QString, answer);
    QString seenTitle;
    QList<Qt::TextFormat> labelFormats;
    whenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        QVERIFY(dialog);
        seenTitle = dialog->windowTitle();
        for (QLabel *label : dialog->findChildren<QLabel *>())
            labelFormats.append(label->textFormat());
        // The text is typed in both rows, so the cancelled one shows that an entry already made is
        // dropped.
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), QStringLiteral("Ugo"));
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    QCOMPARE(dialogs.askText(QStringLiteral("Come ti chiami?")), answer);
    QCOMPARE(seenTitle, QStringLiteral("Metrolle"));
    // Without this check, an empty list would pass the next one, having no label to object to.
    QVERIFY(!labelFormats.isEmpty());
    QVERIFY(!labelFormats.contains(Qt::AutoText));
}

// Supplies main() with the application object the dialogs need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
