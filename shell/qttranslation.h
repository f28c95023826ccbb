// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

class QTranslator;

namespace metrolle {

// Loads Qt's own Italian texts (the text boxes' context menus, the dialogs'
// standard buttons) into `translator`, whatever the system's language, since
// the game speaks Italian only. False when Qt's translations are not
// installed; Qt then shows its English texts.
bool loadQtItalian(QTranslator &translator);

} // namespace metrolle
