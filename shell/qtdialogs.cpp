// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "qtdialogs.h"

#include "controllooks.h"
#include "dialogkeys.h"
#include "tunables.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

namespace metrolle {

namespace {

// A message box sizes itself to its text only; a longer title (the farewell's
// date) would be cut off in the title bar.
void makeRoomForTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int titleWidth =
        box.fontMetrics().horizontalAdvance(box.windowTitle()) + tunables::titleSlack;
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The dialogs' text grows with the screen, as the window's layout does on it.
void growWithTheScreen(QDialog &dialog)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dialog.setFont(fontAtScale(QApplication::font(&dialog), screen->availableSize()));
}

} // namespace

QtDialogs::QtDialogs(QString applicationTitle, const TouchWatch *touch) :
    applicationTitle_(std::move(applicationTitle)), touch_(touch)
{}

QString QtDialogs::askText(const QString &prompt, TextKind kind)
{
    QInputDialog dialog;
    dialog.setWindowTitle(applicationTitle_);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    const auto labels = dialog.findChildren<QLabel *>();
    for (QLabel *label : labels)
        label->setTextFormat(Qt::PlainText);
    growWithTheScreen(dialog);
    if (touch_)
        offerScreenKeys(dialog, kind, *touch_);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

void QtDialogs::inform(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? applicationTitle_ : title, text,
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    growWithTheScreen(box);
    makeRoomForTitle(box);
    box.exec();
}

bool QtDialogs::confirm(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Question, title.isEmpty() ? applicationTitle_ : title, text,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    growWithTheScreen(box);
    return box.exec() == QMessageBox::Yes;
}

void QuitApplication::endProgram(int exitCode)
{
    // Leaves every event loop, modal dialogs' included.
    QCoreApplication::exit(exitCode);
}

} // namespace metrolle
