/*
 * Asks the player for text, shows notices, puts yes/no questions and ends the program, all through
 * Qt. Each dialog is modal and blocks its caller in a nested event loop until it closes. Texts are
 * set to plain format, so markup in them appears as typed.
 */
#include "qtdialogs.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace metrolle {

QtDialogs::QtDialogs(QString applicationTitle) : applicationTitle_(std::move(applicationTitle))
{
}

QString QtDialogs::askText(const QString &prompt)
{
    QInputDialog dialog;
    dialog.setWindowTitle(applicationTitle_);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annulla"));
    // QInputDialog has no text format of its own, so it is set on the labels inside, after
    // setLabelText() so that the prompt's label exists.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    // Cancelling gives a null string; isEmpty() does not tell it from a blank entry that was
    // accepted.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

void QtDialogs::inform(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? applicationTitle_ : title, text,
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtDialogs::confirm(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, title.isEmpty() ? applicationTitle_ : title, text,
                    QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
    box.button(QMessageBox::No)->setText(QStringLiteral("No"));
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    return box.exec() != QMessageBox::No;
}

void QuitApplication::endProgram(int exitCode)
{
    // Leaves every event loop, modal dialogs' included.
    QCoreApplication::exit(exitCode);
}

} // namespace metrolle
