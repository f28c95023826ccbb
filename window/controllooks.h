// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "scale.h"

#include <QFont>
#include <functional>

class QColor;
class QPainter;
class QRect;
class QSizeF;
class QStyleOptionFrame;
class QWidget;

namespace metrolle {

// Sets the style the game's controls and dialogs are drawn in on every
// platform, Fusion: its text box frames lie whole on a box's pixels at any
// pixel ratio, where Windows' own style draws them through the desktop
// theme. Whatever builds the game's controls sets it first.
void useGameStyle();

// A font for what the layout table does not place (the menu, the dialogs):
// the base font grown with the layout's scale for a window of the given
// size, never smaller than the base.
QFont fontAtScale(QFont base, QSize window);

// Makes the painter of a widget of the given size paint in device pixels,
// and returns the ones Qt gives the widget, its corners rounded.
QRect paintInDevicePixels(QPainter &painter, QSizeF size);
// Lines along the four edges of pixels, line pixels wide: upper at the top
// and left, lower at the bottom and right.
void drawEdges(QPainter &painter, const QRect &pixels, int line, const QColor &upper,
               const QColor &lower);

// Paints through `paint` with the widget's rectangle stretched, by less than
// a pixel, onto the device pixels Qt gives the widget.
void paintFitted(QPainter &painter, QSizeF size, const std::function<void()> &paint);

// Draws a frame through the widget's style onto the device pixels the
// widget covers, as Qt rounds them: at a fractional pixel ratio the style's
// own lines at the bottom and right edges can fall past the widget's last
// whole pixel, and the frame loses a side. The painter paints the widget,
// with no transform of its own.
void drawWholeFrame(QPainter &painter, const QWidget &widget, const QStyleOptionFrame &option);

} // namespace metrolle
