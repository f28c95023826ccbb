// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace metrolle::artwork {

// One picture of the artwork by its name ("next", "exit", ...), drawn sharp at
// every size and scale. Every other picture below comes through here.
QIcon icon(const char *name);

// `size` in device-independent pixels, rendered for the screens' scale.
QPixmap picture(const char *name, int size = 32);
// Exactly `size` device-independent pixels on a screen of `pixelRatio`, whatever
// sizes the picture is stored at.
QPixmap picture(const char *name, QSize size, qreal pixelRatio);
QIcon windowIcon();
QCursor gamePointer();
// Normal and disabled pictures of the "new question" button.
QIcon nextButtonIcon();
QIcon nextButtonPressedIcon();
QIcon exitButtonIcon();
// The layout names Windows fonts; map them to what this platform has.
void substituteFonts();

} // namespace metrolle::artwork
