// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QIcon>

// How the artwork is stored differs by platform: SVG where there is Qt Svg
// (artwork_svg.cpp), PNGs rendered at build time elsewhere (artwork_png.cpp).
// Each of those files also defines artwork::substituteFonts().
namespace metrolle::artwork::storage {

// The one place that knows how a picture is stored.
void addPicture(QIcon &icon, const char *name, QIcon::Mode mode);

} // namespace metrolle::artwork::storage
