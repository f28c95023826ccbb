// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

// How a control looks: its row of the layout table (layout.cpp) in, a placed
// and styled control out. What each kind and flag of a row makes of a
// control, how the controls follow the layout's scale and how they change
// with a question (the ladder's marks, the outlines) is decided here alone.

#include "cues.h"
#include "scale.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QAccessibleInterface;
class QLabel;
class QObject;

namespace metrolle {

class GlyphStore;
namespace layout {
struct Control;
}

// Which widgets the controls are.
enum class ControlWidgets : std::uint8_t {
    // The game's own: large text laid down from the glyph store, captions
    // and text boxes outlined where their colour alone would not read.
    Game,
    // Qt's stock widgets with the same texts, fonts, colours, places and
    // states, and none of the game's painting: the floor the benchmarks
    // measure the game against.
    Stock,
};

class ControlFactory
{
public:
    // The game's widgets use the store only while they paint.
    ControlFactory(ControlWidgets widgets, GlyphStore &glyphs);

    // Builds the controls of the layout table on the surface, in the table's
    // order, which is also their stacking order but where noted here.
    void build(QWidget *surface);
    // Every control, in the table's order.
    std::vector<QWidget *> controls() const;
    // The control of the given object name.
    template <typename T = QWidget> T *control(const char *name) const
    {
        return qobject_cast<T *>(find(name));
    }

    // Places every control where the table puts it at the scale, its font
    // sized for it, and sizes the captions that follow their text.
    void place(const LayoutScale &scale);
    // The ladder's boxes marked for a question.
    void showLadder(const LadderLooks &looks);
    // Outlines the captions whose colour would not read on the picture that
    // lies behind them on a surface of the given height.
    void outlineCaptions(const BackgroundPicture &behind, int surfaceHeight);
    // Outlines the text boxes' text where it would not read on the box itself.
    void outlineBoxes();

    // The interface a screen reader gets for the controls the factory makes
    // of their own class; for QAccessible::installFactory().
    static QAccessibleInterface *accessibleInterface(const QString &className, QObject *object);

private:
    struct Placed
    {
        QWidget *widget;
        const layout::Control *entry;
        double points; // the font's size at the design scale
    };
    QWidget *create(const layout::Control &entry, QWidget *parent) const;
    QWidget *find(const char *name) const;
    Placed &placedOf(const QWidget *widget);
    int haloWidth() const; // the outlines' width at the current scale

    ControlWidgets widgets_;
    GlyphStore &glyphs_;
    std::vector<Placed> placed_;
    LayoutScale scale_;
};

// A caption's new text; a label that sizes to its text is sized to it.
void showCaption(QLabel *label, const QString &caption);

} // namespace metrolle
