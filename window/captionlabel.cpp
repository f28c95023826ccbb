// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "captionlabel.h"

#include "windowtexts.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>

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

} // namespace

CaptionLabel::CaptionLabel(const QString &text, const QString &valueName, QWidget *parent) :
    QLabel(parent), valueName_(valueName)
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
    if (!halo_)
        return 0;
    return qint64(1) << 48 | qint64(haloWidth_ & 0x7fff) << 32 | halo_->rgba();
}

QAccessibleInterface *CaptionLabel::accessibleInterface(const QString &className, QObject *object)
{
    if (className != QLatin1StringView(staticMetaObject.className()))
        return nullptr;
    return new CaptionLabelInterface(static_cast<CaptionLabel *>(object));
}

// Where QLabel lays out a single line of plain text.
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
    const QSize pixels = (QSizeF(outline.size) * outline.pixelRatio).toSize();
    // The outline is the text itself drawn around it, so it follows every glyph.
    QImage glyphs(pixels, QImage::Format_ARGB32_Premultiplied);
    glyphs.setDevicePixelRatio(outline.pixelRatio);
    glyphs.fill(Qt::transparent);
    {
        QPalette haloPalette = palette();
        haloPalette.setColor(foregroundRole(), outline.colour);
        QPainter painter(&glyphs);
        painter.setFont(outline.font);
        style()->drawItemText(&painter, outline.room, outline.flags, haloPalette, outline.enabled,
                              outline.text, foregroundRole());
    }
    outlinePicture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    outlinePicture_.setDevicePixelRatio(outline.pixelRatio);
    outlinePicture_.fill(Qt::transparent);
    QPainter painter(&outlinePicture_);
    // Each ring one device pixel further out, so that no gap opens on a
    // high-density screen.
    const qreal pixel = 1 / outline.pixelRatio;
    const int rings = qRound(outline.width * outline.pixelRatio);
    for (int ring = 1; ring <= rings; ++ring) {
        for (int dx : {-ring, 0, ring}) {
            for (int dy : {-ring, 0, ring}) {
                if (dx || dy)
                    painter.drawImage(QPointF(dx * pixel, dy * pixel), glyphs);
            }
        }
    }
    return outlinePicture_;
}

void CaptionLabel::paintEvent(QPaintEvent *event)
{
    if (!halo_ || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = textRoom();
    const int flags = int(alignment()) | Qt::TextForceLeftToRight;
    painter.drawImage(0, 0,
                      outlinePicture({text(), font(), size(), devicePixelRatioF(), *halo_,
                                      haloWidth_, flags, room, isEnabled()}));
    style()->drawItemText(&painter, room, flags, palette(), isEnabled(), text(), foregroundRole());
}

} // namespace metrolle
