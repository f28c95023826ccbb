// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

namespace metrolle {

// Keeps a window that is not on screen quiet towards assistive technology:
// nothing it or its controls do is announced (but their showing, hiding and
// going away) until it shows. A screen reader that listens while the window
// is still hidden reads the state of whatever announces itself and keeps
// it: Qt tells it afterwards that the controls are showing, never that they
// are visible, so it would keep them as not visible for good. Once the
// window shows, the reader meets every control for the first time, as it is.
// For the whole process; call once.
void keepUnshownWindowsQuiet();

} // namespace metrolle
