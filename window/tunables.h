// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

// The window's tunables: the numbers chosen once for the whole window, each
// with why it is what it is.

namespace metrolle::tunables {

// The clock's tick, in milliseconds: the clock shows whole seconds.
inline constexpr int tickMs = 1000;

// How long the text cursor blinks after the pupil's last key, in
// milliseconds; then it stays lit, as on the common desktops, and a game left
// alone wakes only for its clock.
inline constexpr int blinkMs = 10'000;

// The side of the buttons' icons, in design pixels.
inline constexpr int iconSide = 24;

// The outlines' width, in design pixels: thin, but never thinner than a pixel
// (whole pixels are taken on every scale).
inline constexpr double haloWidth = 0.75;

// The room QLineEdit leaves on either side between its text margins and its
// text, in pixels (QLineEditPrivate's horizontal margin), and above and below.
inline constexpr int lineEditHorizontalMargin = 2;
inline constexpr int lineEditVerticalMargin = 1;

// The look cache's caps are its own defaults (PaintCache::Limits, measured
// for this window): the cache's tests hold it to them, and the cache, a
// library below the window, cannot read this header.

// The room a message box leaves beside its title's text, in pixels: the
// title bar's icon and buttons, so that a long title (the farewell's date)
// is not cut off.
inline constexpr int titleSlack = 140;

} // namespace metrolle::tunables
