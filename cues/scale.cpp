// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "scale.h"

#include <QtMath>
#include <algorithm>

namespace metrolle {

LayoutScale LayoutScale::forSurface(QSize surface)
{
    return forSurface(surface, 0);
}

LayoutScale LayoutScale::forSurface(QSize surface, int besideTwips)
{
    if (surface.width() <= 0 || surface.height() <= 0)
        return LayoutScale();
    return LayoutScale(
        std::min(double(surface.width()) * twipsPerPixel / (designWidthTwips + besideTwips),
                 double(surface.height()) * twipsPerPixel / designHeightTwips));
}

QRect LayoutScale::place(int left, int top, int width, int height) const
{
    const auto edge = [this](int twips) { return qRound(twips * factor_ / twipsPerPixel); };
    return QRect(QPoint(edge(left), edge(top)),
                 QPoint(edge(left + width) - 1, edge(top + height) - 1));
}

int LayoutScale::pixels(int designPixels) const
{
    return qRound(designPixels * factor_);
}

} // namespace metrolle
