// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "textbox.h"

#include "controllooks.h"
#include "devicepixels.h"
#include "glyphstore.h"
#include "outline.h"
#include "tunables.h"

#include <QDragMoveEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace metrolle {

namespace {

// QLineEdit's own room between its text margins and its text.
constexpr int horizontalMargin = tunables::lineEditHorizontalMargin;
constexpr int verticalMargin = tunables::lineEditVerticalMargin;

} // namespace

TextBox::TextBox(const QString &text, GlyphStore &glyphs, QWidget *parent) :
    QLineEdit(text, parent), // the box, then what it draws with
    glyphs_(glyphs)
{}

void TextBox::setHalo(const Halo &halo)
{
    if (halo == halo_)
        return;
    halo_ = halo;
    update();
}

qint64 TextBox::lookDetail() const
{
    return halo_.lookDetail();
}

void TextBox::initStyleOption(QStyleOptionFrame *option) const
{
    QLineEdit::initStyleOption(option);
    // The panel is drawn already, the outline over it.
    if (underOutline_) {
        option->palette.setBrush(QPalette::Base, Qt::transparent);
        option->lineWidth = 0;
    }
}

void TextBox::paintEvent(QPaintEvent *event)
{
    const qreal ratio = devicePixelRatioF();
    QTextLayout layout(displayText(), font());
    QRect room;
    QPoint topLeft;
    const bool laidOut = layOutLine(layout, room, topLeft);
    const bool fromGlyphs = laidOut && showsTextAlone() && drawsTextAsPaths(font(), ratio);
    const bool outlined = laidOut && halo_.colour;
    if (!fromGlyphs && !outlined) {
        QLineEdit::paintEvent(event);
        return;
    }
    {
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
        if (outlined)
            painter.drawImage(QPointF(), outlineOf(layout, topLeft, room, size(), ratio, halo_));
        if (fromGlyphs) {
            drawGlyphs(painter, layout.lineAt(0), room, topLeft);
            return;
        }
    }
    // QLineEdit draws the text, and a cursor, over the outline.
    underOutline_ = true;
    QLineEdit::paintEvent(event);
    underOutline_ = false;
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

// What else QLineEdit may draw, which the glyphs cannot: a cursor (with the
// focus or under a drag), a selection, or lines through the text.
bool TextBox::showsTextAlone() const
{
    const QFont &font = this->font();
    return !(hasFocus() && !isReadOnly()) && !showsDropCursor_ && !hasSelectedText() &&
           !font.underline() && !font.overline() && !font.strikeOut();
}

// As QLineEdit::paintEvent lays out a line of plain text that fits its room;
// false where it would lay it out otherwise: an input mask, text right to
// left, style-sheet colours, or widgets at its sides, which take their share
// of the text margins.
bool TextBox::layOutLine(QTextLayout &layout, QRect &room, QPoint &topLeft) const
{
    const QString shown = displayText();
    if (shown.isEmpty() || !inputMask().isEmpty() || layoutDirection() != Qt::LeftToRight ||
        shown.isRightToLeft() || !actions().isEmpty() || testAttribute(Qt::WA_StyleSheet))
        return false;

    QStyleOptionFrame panel;
    initStyleOption(&panel);
    room = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this) - textMargins();
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = std::max(metrics.boundingRect(shown).height(), metrics.height());
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    int top = room.y() + (room.height() - lineHeight + 1) / 2;
    switch (align & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom:
        top = room.y() + room.height() - lineHeight - verticalMargin;
        break;
    case Qt::AlignTop:
        top = room.y() + verticalMargin;
        break;
    default:
        break;
    }
    const QRect lineRect(room.x() + horizontalMargin, top, room.width() - 2 * horizontalMargin,
                         lineHeight);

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
    topLeft = lineRect.topLeft() - QPoint(scroll, qRound(line.ascent()) - metrics.ascent());
    return true;
}

void TextBox::drawGlyphs(QPainter &painter, const QTextLine &line, const QRect &room,
                         QPoint topLeft)
{
    const qreal ratio = devicePixelRatioF();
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
}

void MultiLineTextBox::setHalo(const Halo &halo)
{
    if (halo == halo_)
        return;
    halo_ = halo;
    viewport()->update();
}

qint64 MultiLineTextBox::lookDetail() const
{
    return halo_.lookDetail();
}

void MultiLineTextBox::initStyleOption(QStyleOptionFrame *option) const
{
    QPlainTextEdit::initStyleOption(option);
    if (framesItself_)
        option->frameShape = QFrame::NoFrame;
}

bool MultiLineTextBox::event(QEvent *event)
{
    if (event->type() != QEvent::Paint || frameShape() == QFrame::NoFrame)
        return QPlainTextEdit::event(event);
    framesItself_ = true;
    const bool handled = QPlainTextEdit::event(event);
    framesItself_ = false;
    QStyleOptionFrame option;
    initStyleOption(&option);
    QPainter painter(this);
    drawWholeFrame(painter, *this, option);
    return handled;
}

void MultiLineTextBox::paintEvent(QPaintEvent *event)
{
    // The viewport has its background already; the outline goes over it, the
    // text over the outline, block by block as QPlainTextEdit lays them down.
    if (halo_.colour) {
        QPainter painter(viewport());
        const QRect shown = viewport()->rect();
        QPointF offset = contentOffset();
        for (QTextBlock block = firstVisibleBlock();
             block.isValid() && offset.y() <= shown.bottom(); block = block.next()) {
            const QRectF bounds = blockBoundingRect(block).translated(offset);
            if (block.isVisible() && block.layout() && !block.text().isEmpty())
                painter.drawImage(QPointF(),
                                  outlineOf(*block.layout(), offset, shown, viewport()->size(),
                                            viewport()->devicePixelRatioF(), halo_));
            offset.ry() += bounds.height();
        }
    }
    QPlainTextEdit::paintEvent(event);
}

} // namespace metrolle
