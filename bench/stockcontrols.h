// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

// The window's 35 controls as Qt's stock widgets (QLineEdit, QPlainTextEdit,
// QLabel, QPushButton, QFrame) with the layout table's texts, fonts, colours,
// geometry and pictures, and none of the game's painting: the floors the game
// is measured against are built from them.

#include "scale.h"

#include <QFont>
#include <QObject>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <vector>

class QLabel;

namespace metrolle::layout {
struct Control;
}

namespace metrolle::bench {

// The controls on a window's central widget, laid out for its size.
class StockControls : public QObject
{
    Q_OBJECT

public:
    // When the controls follow the surface's size.
    enum class Following : std::uint8_t {
        // At sizes wider than designed only: a window shown maximized is first
        // shown at its own size, and the game need not lay its controls out for it.
        Maximized,
        EveryResize,
    };
    StockControls(QWidget *surface, Following following);

    // Places every control and sizes its font for the surface's current size.
    void layOut();
    template <typename T = QWidget> T *control(const char *name) const
    {
        return surface_->findChild<T *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }
    // The control's point size at the current scale for the given one at the
    // design size, which later layouts keep.
    double scaledPoints(QWidget *widget, double designPoints);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Placed
    {
        QWidget *widget;
        const layout::Control *entry;
        double points;
    };
    std::size_t indexOf(const QWidget *widget) const;

    QWidget *surface_;
    Following following_;
    LayoutScale scale_;
    std::vector<Placed> placed_;
};

} // namespace metrolle::bench
