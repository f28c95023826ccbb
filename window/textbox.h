// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "outline.h"
#include "paintcache.h"

#include <QLineEdit>
#include <QPlainTextEdit>

class QTextLayout;
class QTextLine;

namespace metrolle {

class GlyphStore;

// A line edit whose large text is laid down from the glyphs kept in the
// store, where Qt would shape it and fill it as paths on every paint. It does
// so while it shows its text alone (no cursor, selection or placeholder) and
// the text fits, drawn where QLineEdit draws it; otherwise QLineEdit paints.
// Where the text goes follows QLineEdit::paintEvent (Qt 6.4 to 6.8): the
// panel's SE_LineEditContents less the text margins, QLineEdit's 2 pixels at
// either side (and 1 above or below, aligned to the top or the bottom), the
// line's height, and the alignment for text that fits.
// Where its colour alone would not stand out from its background, it draws
// an outline under its text, wherever that text fits. A screen reader gets
// QLineEdit's interface.
class TextBox : public QLineEdit, public CachedLook
{
    Q_OBJECT

public:
    // The box uses the store only while it paints.
    TextBox(const QString &text, GlyphStore &glyphs, QWidget *parent = nullptr);

    void setHalo(const Halo &halo);
    const Halo &halo() const { return halo_; }
    qint64 lookDetail() const override;

protected:
    void initStyleOption(QStyleOptionFrame *option) const override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool showsTextAlone() const;
    // The one line of text as QLineEdit lays it out, where it fits: its room
    // in the box and the top left of the text; false where it does not.
    bool layOutLine(QTextLayout &layout, QRect &room, QPoint &topLeft) const;
    void drawGlyphs(QPainter &painter, const QTextLine &line, const QRect &room, QPoint topLeft);

    GlyphStore &glyphs_;
    Halo halo_;
    bool showsDropCursor_ = false;
    bool underOutline_ = false; // while QLineEdit paints over the outline
};

// A plain text edit that, where its colour alone would not stand out from
// its background, draws an outline under its text.
class MultiLineTextBox : public QPlainTextEdit, public CachedLook
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

    void setHalo(const Halo &halo);
    const Halo &halo() const { return halo_; }
    qint64 lookDetail() const override;

protected:
    // While QFrame paints, no frame: the box draws it whole (drawWholeFrame()).
    void initStyleOption(QStyleOptionFrame *option) const override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Halo halo_;
    bool framesItself_ = false; // while QFrame would draw the frame
};

} // namespace metrolle
