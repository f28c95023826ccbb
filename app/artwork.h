// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace metrolle::artwork {

QPixmap picture(const char *name, int size = 32);
QIcon windowIcon();
QCursor gamePointer();
// Normal and disabled pictures of the "new question" button.
QIcon nextButtonIcon();
QIcon nextButtonPressedIcon();
QIcon exitButtonIcon();
// The layout names Windows fonts; map the ones fontconfig has no metric twin for.
void substituteFonts();

} // namespace metrolle::artwork
