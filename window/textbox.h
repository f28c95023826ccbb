// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QLineEdit>

namespace metrolle {

class GlyphStore;

// A line edit whose large text is laid down from the glyphs kept in the
// store, where Qt would shape it and fill it as paths on every paint. It does
// so while it shows its text alone (no cursor, selection or placeholder) and
// the text fits, drawn where QLineEdit draws it; otherwise QLineEdit paints.
// A screen reader gets QLineEdit's interface.
class TextBox : public QLineEdit
{
    Q_OBJECT

public:
    // The box uses the store only while it paints.
    TextBox(const QString &text, GlyphStore &glyphs, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Paints the box from the glyphs where that shows what QLineEdit would;
    // false, painting nothing, where it would not.
    bool paintFromGlyphs();

    GlyphStore &glyphs_;
    bool showsDropCursor_ = false;
};

} // namespace metrolle
