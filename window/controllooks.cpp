// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "controllooks.h"

#include "colour.h"
#include "layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace metrolle {

namespace {

constexpr const char *autoSizeProperty = "metrolleAutoSize";

} // namespace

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
    const bool isTextBox =
        qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget);
    if (entry.back) {
        palette.setColor(isTextBox ? QPalette::Base : QPalette::Window, toQColor(*entry.back));
        palette.setColor(QPalette::Button, toQColor(*entry.back));
    }
    if (entry.fore) {
        palette.setColor(QPalette::Text, toQColor(*entry.fore));
        palette.setColor(QPalette::WindowText, toQColor(*entry.fore));
    }
    widget->setPalette(palette);

    if (entry.toolTip)
        widget->setToolTip(layout::translated(entry.toolTip));
    if (entry.flags & layout::HandPointer)
        widget->setCursor(Qt::PointingHandCursor);
    if (entry.flags & layout::Disabled)
        widget->setEnabled(false);
    if (entry.flags & layout::AutoSize)
        widget->setProperty(autoSizeProperty, true);
    widget->setVisible(!(entry.flags & layout::Hidden));
}

void placeAtScale(QWidget *widget, const layout::Control &entry, double designPoints,
                  const LayoutScale &scale)
{
    QFont font = widget->font();
    font.setPointSizeF(scale.points(designPoints));
    widget->setFont(font);
    widget->setGeometry(scale.place(entry.left, entry.top, entry.width, entry.height));
}

bool sizesToText(const QWidget *widget)
{
    return widget->property(autoSizeProperty).toBool();
}

void showCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    if (sizesToText(label))
        label->adjustSize();
}

void showLadderLook(QLineEdit *box, LadderLook look, double points)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, toQColor(textColourOf(look)));
    box->setPalette(palette);
    QFont font = box->font();
    font.setPointSizeF(points);
    font.setBold(isBold(look));
    font.setUnderline(isUnderlined(look));
    box->setFont(font);
}

} // namespace metrolle
