// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "textbox.h"

#include "glyphstore.h"
#include "paintcache.h"

#include <QDragMoveEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace metrolle {

namespace {

// QLineEdit's own room between its text margins and its text.
constexpr int horizontalMargin = 2;
constexpr int verticalMargin = 1;

} // namespace

TextBox::TextBox(const QString &text, GlyphStore &glyphs, QWidget *parent) :
    QLineEdit(text, parent), // the box, then what it draws with
    glyphs_(glyphs)
{}

void TextBox::paintEvent(QPaintEvent *event)
{
    if (!paintFromGlyphs())
        QLineEdit::paintEvent(event);
}

// A drag over the box shows where the text would be dropped.
void TextBox::dragEnterEvent(QDragEnterEvent *event)
{
    QLineEdit::dragEnterEvent(event);
    showsDropCursor_ = event->isAccepted();
}

void TextBox::dragMoveEvent(QDragMoveEvent *event)
{
    QLineEdit::dragMoveEvent(event);
    showsDropCursor_ = event->isAccepted();
}

void TextBox::dragLeaveEvent(QDragLeaveEvent *event)
{
    showsDropCursor_ = false;
    QLineEdit::dragLeaveEvent(event);
}

void TextBox::dropEvent(QDropEvent *event)
{
    showsDropCursor_ = false;
    QLineEdit::dropEvent(event);
}

// As QLineEdit::paintEvent lays out and draws a line that fits, with no
// cursor, selection, preedit text or placeholder.
bool TextBox::paintFromGlyphs()
{
    const qreal ratio = devicePixelRatioF();
    const QFont &font = this->font();
    const QString shown = displayText();
    if (shown.isEmpty() || !drawsTextAsPaths(font, ratio))
        return false;
    // What else QLineEdit may draw, or lay out otherwise: a cursor (with
    // the focus or under a drag), a selection, an input mask, lines through
    // the text, text right to left, style-sheet colours, or widgets at its
    // sides, which take their share of the text margins.
    if ((hasFocus() && !isReadOnly()) || showsDropCursor_ || hasSelectedText() ||
        !inputMask().isEmpty() || font.underline() || font.overline() || font.strikeOut() ||
        layoutDirection() != Qt::LeftToRight || shown.isRightToLeft() || !actions().isEmpty() ||
        testAttribute(Qt::WA_StyleSheet))
        return false;

    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect room =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this) - textMargins();
    const QFontMetrics metrics = fontMetrics();
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    int top = room.y() + (room.height() - metrics.height() + 1) / 2;
    switch (align & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom:
        top = room.y() + room.height() - metrics.height() - verticalMargin;
        break;
    case Qt::AlignTop:
        top = room.y() + verticalMargin;
        break;
    default:
        break;
    }
    const QRect lineRect(room.x() + horizontalMargin, top, room.width() - 2 * horizontalMargin,
                         metrics.height());

    QTextLayout layout(shown, font);
    QTextOption option = layout.textOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // Wider than its room, the text scrolls with the cursor.
    const int widthUsed = qRound(line.naturalTextWidth()) + 1;
    if (!line.isValid() || widthUsed > lineRect.width())
        return false;
    int scroll = 0;
    switch (align & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
    case Qt::AlignRight:
        scroll = widthUsed - lineRect.width() + 1;
        break;
    case Qt::AlignHCenter:
        scroll = (widthUsed - lineRect.width()) / 2;
        break;
    default:
        break;
    }
    const QPoint topLeft =
        lineRect.topLeft() - QPoint(scroll, qRound(line.ascent()) - metrics.ascent());

    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setClipRect(room);
    const QRect pixels =
        QRectF(QPointF(room.topLeft()) * ratio, QSizeF(room.size()) * ratio).toAlignedRect();
    const GlyphStore::LineCoverage laid =
        glyphs_.coverageOf(line.glyphRuns(), topLeft, ratio, pixels);
    if (!laid.image.isNull()) {
        QImage ink = recoloured(laid.image, palette().color(QPalette::Text));
        ink.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(laid.at) / ratio, ink);
    }
    return true;
}

} // namespace metrolle
