// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "dialogs.h"

class QInputDialog;

namespace metrolle {

class TouchWatch;

// Gives a text prompt on-screen keys under its text box, the letters for a
// name and the digits for a number, while the touch watch is in use or from
// its first touch on. The keys type into the box as its keyboard does, OK
// included; typing on a keyboard still works beside them.
void offerScreenKeys(QInputDialog &dialog, TextKind kind, const TouchWatch &touch);

} // namespace metrolle
