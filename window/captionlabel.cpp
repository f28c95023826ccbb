// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "captionlabel.h"

#include "controllooks.h"
#include "devicepixels.h"
#include "outline.h"
#include "windowtexts.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <utility>

namespace metrolle {

namespace {

// Read-only text of a label, so that what it shows stays readable whatever
// its name says.
class CaptionLabelInterface : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit CaptionLabelInterface(CaptionLabel *label) :
        QAccessibleWidget(label, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const QString &valueName = label()->valueName();
        if (valueName.isEmpty())
            return label()->accessibleName().isEmpty() ? label()->text()
                                                       : label()->accessibleName();
        return label()->text().isEmpty() ? valueName
                                         : WindowTexts::namedValue(valueName, label()->text());
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString shown = label()->text();
        if (endOffset < 0 || endOffset > shown.size())
            endOffset = int(shown.size());
        return shown.mid(startOffset, std::max(0, endOffset - startOffset));
    }
    int characterCount() const override { return int(label()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    CaptionLabel *label() const { return static_cast<CaptionLabel *>(widget()); }
};

// The coverage of a line of large text, laid out as QStyle::drawItemText has
// QPainter lay it (qt_format_text: the line's height unrounded, its advance
// with trailing spaces), in device pixels over the bounds its glyphs cover
// within the label's pixels; each glyph on a whole device pixel.
GlyphStore::LineCoverage largeTextCoverage(GlyphStore &glyphs, const QString &text,
                                           const QFont &font, const QRect &room, int flags,
                                           QSize pixels, qreal pixelRatio)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return {};
    }
    line.setLineWidth(1e6);
    layout.endLayout();
    QPointF origin(room.topLeft());
    const qreal width = line.horizontalAdvance();
    if (flags & Qt::AlignHCenter)
        origin.rx() += (room.width() - width) / 2;
    else if (flags & Qt::AlignRight)
        origin.rx() += room.width() - width;
    const qreal height = line.ascent() + line.descent();
    if (flags & Qt::AlignVCenter)
        origin.ry() += (room.height() - height) / 2;
    else if (flags & Qt::AlignBottom)
        origin.ry() += room.height() - height;
    return glyphs.coverageOf(line.glyphRuns(), origin, pixelRatio, QRect(QPoint(), pixels));
}

} // namespace

CaptionLabel::CaptionLabel(const QString &text, const QString &valueName, GlyphStore &glyphs,
                           QWidget *parent) :
    QLabel(parent), // the label, then what it shows and draws with
    valueName_(valueName), glyphs_(glyphs)
{
    setMargin(haloWidth_);
    setText(text);
}

void CaptionLabel::setHalo(const std::optional<QColor> &colour)
{
    if (colour == halo_)
        return;
    halo_ = colour;
    update();
}

void CaptionLabel::setHaloWidth(int pixels)
{
    // The outline needs room inside the label, whether it is drawn or not,
    // so that the text stays where it is when it comes and goes.
    haloWidth_ = pixels;
    setMargin(pixels);
}

qint64 CaptionLabel::lookDetail() const
{
    return Halo{halo_, haloWidth_}.lookDetail();
}

QAccessibleInterface *CaptionLabel::accessibleInterface(const QString &className, QObject *object)
{
    if (className != QLatin1StringView(staticMetaObject.className()))
        return nullptr;
    return new CaptionLabelInterface(static_cast<CaptionLabel *>(object));
}

// As QLabelPrivate::documentRect: the contents less the margin, and the
// indent (half an x beside a frame, by default) on the sides aligned to.
QRect CaptionLabel::textRoom() const
{
    QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int inset = indent();
    if (inset < 0 && frameWidth())
        inset = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
    if (inset > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + inset);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - inset);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + inset);
        if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - inset);
    }
    return room;
}

const QImage &CaptionLabel::outlinePicture(const Outline &outline)
{
    if (outline == outline_ && !outlinePicture_.isNull())
        return outlinePicture_;
    outline_ = outline;
    const qreal ratio = outline.pixelRatio;
    const QSize pixels = (QSizeF(outline.size) * ratio).toSize();
    const bool large = drawsTextAsPaths(outline.font, ratio);
    // The glyphs over the bounds they cover, in device pixels from here: each
    // ring one device pixel further out, so that no gap opens on a
    // high-density screen.
    QImage glyphs;
    QRect bounds;
    if (large) {
        GlyphStore::LineCoverage laid = largeTextCoverage(
            glyphs_, outline.text, outline.font, outline.room, outline.flags, pixels, ratio);
        glyphs = std::move(laid.image);
        bounds = QRect(laid.at, glyphs.size());
    } else {
        glyphs = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        glyphs.setDevicePixelRatio(ratio);
        glyphs.fill(Qt::transparent);
        {
            QPainter painter(&glyphs);
            painter.setFont(outline.font);
            style()->drawItemText(&painter, outline.room, outline.flags, palette(), outline.enabled,
                                  outline.text, foregroundRole());
        }
        bounds = visibleBounds(glyphs);
        if (!bounds.isEmpty())
            glyphs = glyphs.copy(bounds);
        glyphs.setDevicePixelRatio(1);
    }
    outlineOffset_ = {};
    if (glyphs.isNull() || bounds.isEmpty()) {
        outlinePicture_ = QImage(QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        outlinePicture_.fill(Qt::transparent);
        return outlinePicture_;
    }
    // The outline is the glyphs' coverage in its own colour, as the text
    // drawn in that colour would be.
    const int rings =
        outline.colour.isValid() ? Halo{outline.colour, outline.width}.rings(ratio) : 0;
    const QImage ring = rings > 0 ? recoloured(glyphs, outline.colour) : QImage();
    // Large text was laid down as its coverage alone.
    if (large)
        glyphs = recoloured(glyphs,
                            palette().color(outline.enabled ? QPalette::Active : QPalette::Disabled,
                                            foregroundRole()));
    QRect reach = bounds.adjusted(-rings, -rings, rings, rings) & QRect(QPoint(), pixels);
    // Starting on a whole logical pixel, where it is laid down.
    reach.setTopLeft(
        {wholeLogicalPixel(reach.left(), ratio), wholeLogicalPixel(reach.top(), ratio)});
    outlinePicture_ = QImage(reach.size(), QImage::Format_ARGB32_Premultiplied);
    outlinePicture_.fill(Qt::transparent);
    {
        QPainter painter(&outlinePicture_);
        const QPoint at = bounds.topLeft() - reach.topLeft();
        drawRings(painter, ring, at, rings);
        painter.drawImage(at, glyphs);
    }
    outlinePicture_.setDevicePixelRatio(ratio);
    outlineOffset_ = QPointF(QPointF(reach.topLeft()) / ratio).toPoint();
    return outlinePicture_;
}

void CaptionLabel::initStyleOption(QStyleOptionFrame *option) const
{
    QLabel::initStyleOption(option);
    if (framesItself_)
        option->frameShape = QFrame::NoFrame;
}

void CaptionLabel::drawFrameWhole()
{
    if (frameShape() == QFrame::NoFrame)
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    QPainter painter(this);
    drawWholeFrame(painter, *this, option);
}

void CaptionLabel::paintEvent(QPaintEvent *event)
{
    // Large text comes from a picture too, for Qt would fill it as paths.
    if (text().isEmpty() || (!halo_ && !drawsTextAsPaths(font(), devicePixelRatioF()))) {
        framesItself_ = true;
        QLabel::paintEvent(event);
        framesItself_ = false;
        drawFrameWhole();
        return;
    }
    drawFrameWhole();
    QPainter painter(this);
    const int flags = int(alignment()) | Qt::TextForceLeftToRight;
    const QImage &picture =
        outlinePicture({text(), font(), size(), devicePixelRatioF(), halo_.value_or(QColor()),
                        palette().cacheKey(), haloWidth_, flags, textRoom(), isEnabled()});
    painter.drawImage(outlineOffset_, picture);
}

} // namespace metrolle
