// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "cues.h"
#include "scale.h"

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace metrolle {

namespace layout {
struct Control;
}

// Everything of a control's look the layout table gives but its size, which
// follows the scale: object name, font, colours, tooltip, cursor, state.
void applyLooks(QWidget *widget, const layout::Control &entry);
// Places the control where the layout table puts it at the scale, its font
// the given design size scaled.
void placeAtScale(QWidget *widget, const layout::Control &entry, double designPoints,
                  const LayoutScale &scale);
// Whether the control grows and shrinks with its text.
bool sizesToText(const QWidget *widget);
// A caption's new text; a label that sizes to its text is sized to it.
void showCaption(QLabel *label, const QString &caption);
// A ladder box's mark: its colour, and its font at the given point size,
// bold and underlined as the mark says.
void showLadderLook(QLineEdit *box, LadderLook look, double points);

} // namespace metrolle
