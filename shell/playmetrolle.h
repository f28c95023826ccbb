// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

namespace metrolle {

// Sets the application up and plays games until the player leaves; returns the
// exit code. Needs a QApplication.
int playMetrolle();

} // namespace metrolle
