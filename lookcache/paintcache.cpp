// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "paintcache.h"

#include "devicepixels.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace metrolle {

namespace {

// The scroll area a viewport shows the contents of; the widget itself otherwise.
QWidget *ownerOf(QWidget *widget)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget ? area : widget;
}

enum State : std::uint16_t {
    Enabled = 1u << 0,
    Focused = 1u << 1,
    Hovered = 1u << 2,
    ActiveWindow = 1u << 3,
    Down = 1u << 4,
    Default = 1u << 5,
    Checked = 1u << 6,
    ReadOnly = 1u << 7,
    Framed = 1u << 8,
    Filled = 1u << 9,
    Flat = 1u << 10,
    AutoDefault = 1u << 11,
    Menu = 1u << 12,
    Placeholder = 1u << 13,
    ScaledContents = 1u << 14,
    KeyboardFocus = 1u << 15,
};

qint64 packed(QSize size)
{
    return qint64(size.width()) << 32 | quint32(size.height());
}

// What a CachedLook adds to the look it shows, looked up once per widget.
const CachedLook *cachedLookOf(QWidget *widget)
{
    return dynamic_cast<const CachedLook *>(ownerOf(widget));
}

PaintCache::Look lookOf(QWidget *widget, const CachedLook *own)
{
    QWidget *owner = ownerOf(widget);
    PaintCache::Look look;
    look.size = widget->size();
    look.pixelRatio = widget->devicePixelRatioF();
    look.font = widget->font();
    look.palette = widget->palette();
    look.style = widget->style();
    look.margins = owner->contentsMargins();
    look.layout = qint64(owner->layoutDirection()) << 16 | qint64(owner->backgroundRole()) << 8 |
                  qint64(owner->foregroundRole());
    if (auto *frame = qobject_cast<QFrame *>(owner))
        look.frame = qint64(frame->frameStyle()) << 32 | (frame->lineWidth() & 0xffff) << 16 |
                     (frame->midLineWidth() & 0xffff);
    if (own)
        look.own = own->lookDetail();
    unsigned states = 0;
    if (widget->isEnabled())
        states |= Enabled;
    if (widget->autoFillBackground())
        states |= Filled;
    if (owner->hasFocus())
        states |= Focused;
    // A focus that came by the keyboard (Tab, a shortcut) is shown by the
    // styles, Fusion's among them, on the control that has it only.
    if (owner->hasFocus() && owner->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        states |= KeyboardFocus;
    if (owner->testAttribute(Qt::WA_Hover) && owner->underMouse())
        states |= Hovered;
    // Qt repaints on activation only where the active and inactive colours
    // differ, so that is when activation counts.
    if (widget->isActiveWindow() && !look.palette.isEqual(QPalette::Active, QPalette::Inactive))
        states |= ActiveWindow;
    if (auto *button = qobject_cast<QAbstractButton *>(owner)) {
        if (button->isDown())
            states |= Down;
        if (button->isChecked())
            states |= Checked;
        if (auto *push = qobject_cast<QPushButton *>(button)) {
            if (push->isDefault())
                states |= Default;
            if (push->autoDefault())
                states |= AutoDefault;
            if (push->isFlat())
                states |= Flat;
            if (push->menu())
                states |= Menu;
        }
        look.text = button->text();
        look.picture = button->icon().cacheKey();
        look.detail = packed(button->iconSize());
    } else if (auto *label = qobject_cast<QLabel *>(owner)) {
        look.text = label->text();
        look.picture = label->pixmap().cacheKey();
        look.detail = qint64(label->alignment()) << 32 | (label->margin() & 0xffff) << 16 |
                      (label->indent() & 0xffff);
        look.layout = look.layout << 8 | qint64(label->textFormat()) << 1 | label->wordWrap();
        if (label->hasScaledContents())
            states |= ScaledContents;
    } else if (auto *box = qobject_cast<QLineEdit *>(owner)) {
        if (box->isReadOnly())
            states |= ReadOnly;
        if (box->hasFrame())
            states |= Framed;
        if (box->displayText().isEmpty())
            states |= Placeholder;
        look.text = box->displayText().isEmpty() ? box->placeholderText() : box->displayText();
        // Where the cursor is decides which part of a long text shows.
        look.detail = qint64(box->alignment()) << 32 | box->cursorPosition();
        look.selection = qint64(box->selectionStart()) << 32 | quint32(box->selectionLength());
        look.margins += box->textMargins();
    } else if (auto *bar = qobject_cast<QMenuBar *>(owner)) {
        const QList<QAction *> actions = bar->actions();
        for (const QAction *action : actions)
            look.text += action->text() + (action->isEnabled() ? u'\n' : u'\t');
        // The entry under the pointer or opened is highlighted.
        look.detail = actions.indexOf(bar->activeAction());
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(owner)) {
        if (edit->isReadOnly())
            states |= ReadOnly;
        look.text = edit->toPlainText();
        look.detail = qint64(edit->horizontalScrollBar()->value()) << 32 |
                      quint32(edit->verticalScrollBar()->value());
        look.layout =
            look.layout << 8 | qint64(edit->lineWrapMode()) << 4 | qint64(edit->wordWrapMode());
    }
    look.states = states;
    return look;
}

// A text box being typed in shows a blinking cursor, which no look holds.
bool isBeingTypedIn(QWidget *widget)
{
    QWidget *owner = ownerOf(widget);
    return owner->hasFocus() && owner->testAttribute(Qt::WA_InputMethodEnabled);
}

// A label with no background of its own or a flat button: its text lies on
// transparent pixels of its picture.
bool showsSeeThroughText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return !label->autoFillBackground();
    auto *button = qobject_cast<QPushButton *>(widget);
    return button && button->isFlat();
}

// Text box frames, kept as pictures by size, state and colours.
class FrameStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;

    // The one kept frame the widget lays down between the two calls, and
    // where, in device pixels; none if it lays down none or more than one,
    // or one off whole device pixels.
    void startWatching(const QWidget *widget);
    struct Laid
    {
        QPixmap frame;
        QPoint at;
    };
    Laid stopWatching();

private:
    mutable QHash<QString, QPixmap> frames_;
    const QWidget *watched_ = nullptr;
    mutable Laid laid_;
    mutable int laidFrames_ = 0;
};

void FrameStyle::startWatching(const QWidget *widget)
{
    watched_ = widget;
    laid_ = {};
    laidFrames_ = 0;
}

FrameStyle::Laid FrameStyle::stopWatching()
{
    watched_ = nullptr;
    Laid laid = laidFrames_ == 1 ? laid_ : Laid();
    laid_ = {};
    return laid;
}

void FrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    // A box without a frame only fills its base, which costs no more than a copy.
    const bool kept = frame && frame->lineWidth > 0 &&
                      (element == PE_PanelLineEdit || element == PE_Frame) &&
                      painter->transform().type() <= QTransform::TxTranslate;
    if (!kept) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal pixelRatio = painter->device()->devicePixelRatio();
    const QString key = QStringLiteral("%1 %2x%3 %4 %5 %6 %7 %8 %9")
                            .arg(element)
                            .arg(option->rect.width())
                            .arg(option->rect.height())
                            .arg(uint(option->state))
                            .arg(option->palette.cacheKey())
                            .arg(pixelRatio)
                            .arg(frame->lineWidth)
                            .arg(frame->midLineWidth)
                            .arg(uint(frame->features) | uint(frame->frameShape) << 8);
    auto found = frames_.find(key);
    if (found == frames_.end()) {
        // A handful of boxes in a few states each; a screen change starts afresh.
        if (frames_.size() > 64)
            frames_.clear();
        QImage image((QSizeF(option->rect.size()) * pixelRatio).toSize(),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::transparent);
        {
            QPainter framePainter(&image);
            QStyleOptionFrame atOrigin(*frame);
            atOrigin.rect.moveTopLeft(QPoint());
            QProxyStyle::drawPrimitive(element, &atOrigin, &framePainter, widget);
        }
        found = frames_.insert(key, QPixmap::fromImage(std::move(image)));
    }
    painter->drawPixmap(option->rect.topLeft(), *found);
    if (widget && widget == watched_) {
        const QPointF at = painter->deviceTransform().map(QPointF(option->rect.topLeft()));
        ++laidFrames_;
        laid_ = QPointF(at.toPoint()) == at ? Laid{*found, at.toPoint()} : Laid();
    }
}

// Whether text drawn into a transparent picture, laid over an opaque
// background, looks as the same text drawn straight onto it. Windows' font
// engine corrects gamma only on opaque surfaces, so there it looks lighter.
bool textKeepsOnTransparent()
{
    const QSize size(64, 32);
    QImage direct(size, QImage::Format_RGB32);
    direct.fill(Qt::white);
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    for (QImage *image : {&direct, &layer}) {
        QPainter painter(image);
        painter.setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
        painter.drawText(QRect(QPoint(), size), Qt::AlignCenter, QStringLiteral("Ag"));
    }
    QImage composed(size, QImage::Format_RGB32);
    composed.fill(Qt::white);
    QPainter(&composed).drawImage(0, 0, layer);
    return composed == direct;
}

qint64 bytesOf(const QPixmap &picture)
{
    return qint64(picture.width()) * picture.height() * picture.depth() / 8;
}

// Which of two looks goes first: the one last shown again longest ago, so
// that a look never shown again goes before any that was, and a look shown
// again and again stays; between two of the same, the one shown longest ago.
template <typename Kept> bool goesBefore(const Kept &one, const Kept &other)
{
    return one.shownBefore != other.shownBefore ? one.shownBefore < other.shownBefore
                                                : one.shown < other.shown;
}

// Which look of a control goes first, of those drawn if asked; never the one
// shown now. 0 when there is none.
template <typename Looks> std::size_t firstToDrop(const Looks &looks, bool drawnOnly)
{
    std::size_t found = 0;
    for (std::size_t i = 1; i < looks.size(); ++i) {
        if ((!drawnOnly || looks[i].drawn) && (!found || goesBefore(looks[i], looks[found])))
            found = i;
    }
    return found;
}

} // namespace

PaintCache::PaintCache(const Limits &limits, QObject *parent) :
    QObject(parent), limits_(limits), keepsSeeThroughText_(textKeepsOnTransparent())
{}

PaintCache::~PaintCache()
{
    for (auto it = entries_.keyBegin(); it != entries_.keyEnd(); ++it) {
        QWidget *widget = *it;
        widget->removeEventFilter(this);
        // The frame style goes with the cache.
        if (frameStyle_ && widget->style() == frameStyle_)
            widget->setStyle(nullptr);
    }
    for (QWidget *window : std::as_const(windows_))
        window->removeEventFilter(this);
}

bool PaintCache::paintsLive(QWidget *widget) const
{
    return isBeingTypedIn(widget) || ownerOf(widget) == draggedOver_ ||
           (!keepsSeeThroughText_ && showsSeeThroughText(widget));
}

void PaintCache::followDrag(QWidget *widget, QEvent::Type type)
{
    if (!entries_.contains(widget))
        return; // a window, watched for its repaints
    QWidget *owner = ownerOf(widget);
    if (type == QEvent::DragEnter || type == QEvent::DragMove) {
        draggedOver_ = owner;
        return;
    }
    if (owner != draggedOver_)
        return;
    draggedOver_ = nullptr;
    // What showed under the drag was painted live; what shows after it is
    // drawn anew.
    auto *area = qobject_cast<QAbstractScrollArea *>(owner);
    for (QWidget *part : {owner, area ? area->viewport() : nullptr}) {
        const auto found = entries_.find(part);
        if (found != entries_.end())
            drop(found->looks.front());
    }
}

void PaintCache::keep(QWidget *widget)
{
    if (!keepsSeeThroughText_ && showsSeeThroughText(widget))
        return;
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)) {
        if (!frameStyle_) {
            // Over whatever style the application has; owned by the cache, which
            // outlives the controls it keeps.
            frameStyle_ = new FrameStyle(QApplication::style()->name());
            frameStyle_->setParent(this);
        }
        widget->setStyle(frameStyle_);
    }
    watch(widget);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        watch(area->viewport());
    QWidget *window = widget->window();
    if (!windows_.contains(window)) {
        windows_.append(window);
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this, window] { windows_.removeOne(window); });
    }
}

void PaintCache::forget(QWidget *widget)
{
    unwatch(widget);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        unwatch(area->viewport());
}

void PaintCache::watch(QWidget *widget)
{
    if (entries_.contains(widget))
        return;
    Entry entry;
    entry.own = cachedLookOf(widget);
    entries_.insert(widget, entry);
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this, [this, widget] { unwatch(widget); });
}

void PaintCache::unwatch(QWidget *widget)
{
    const auto found = entries_.find(widget);
    if (found == entries_.end())
        return;
    for (Kept &kept : found->looks)
        drop(kept);
    entries_.remove(widget);
    if (draggedOver_ == widget)
        draggedOver_ = nullptr;
    widget->removeEventFilter(this);
    disconnect(widget, &QObject::destroyed, this, nullptr);
}

int PaintCache::keptLooks(QWidget *widget) const
{
    const auto found = entries_.constFind(widget);
    if (found == entries_.constEnd())
        return 0;
    return int(std::count_if(found->looks.begin(), found->looks.end(),
                             [](const Kept &kept) { return kept.drawn; }));
}

bool PaintCache::eventFilter(QObject *watched, QEvent *event)
{
    // A window about to repaint what changed: first the looks worth keeping
    // are drawn into the cache, for a widget cannot be drawn anew from inside
    // a paint event.
    if (event->type() == QEvent::UpdateRequest) {
        for (QWidget *window : std::as_const(windows_)) {
            if (window == watched)
                refresh(window);
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        followDrag(static_cast<QWidget *>(watched), event->type());
        return false;
    default:
        break;
    }
    // While a look is drawn into the cache, the widget's paint event goes through.
    if (event->type() != QEvent::Paint || drawing_)
        return false;
    auto *widget = static_cast<QWidget *>(watched); // only widgets are watched for paints
    const auto found = entries_.find(widget);
    if (found == entries_.end() || paintsLive(widget))
        return false;
    Kept &kept = found->looks.front();
    Look look = lookOf(widget, found->own);
    if (!(kept.look == look)) {
        // Painted before the window asked to repaint it (its first showing):
        // a look new to it is drawn into the cache after the paint like any
        // other. Otherwise it changed since the window asked: painted live.
        const auto &looks = found->looks;
        if (kept.drawn || kept.paints > 0 || kept.shownBefore ||
            std::any_of(looks.begin() + 1, looks.end(),
                        [&look](const Kept &other) { return other.look == look; }))
            return false;
        kept.look = std::move(look);
        kept.shown = ++showings_;
    }
    ++kept.paints;
    if (!kept.drawn) {
        // Painted live now; drawn into the cache once the window is painted.
        if (!found->fleeting && !keepingScheduled_) {
            keepingScheduled_ = true;
            QTimer::singleShot(0, this, &PaintCache::keepShownLooks);
        }
        return false;
    }
    if (!kept.picture.isNull() || !kept.frame.isNull() || kept.fill) {
        QPainter painter(widget);
        const qreal ratio = kept.look.pixelRatio;
        if (!kept.frame.isNull())
            painter.drawPixmap(QPointF(kept.frameAt) / ratio, kept.frame);
        else if (kept.fill)
            painter.fillRect(QRect(QPoint(), kept.look.size), QColor::fromRgba(kept.fill));
        if (!kept.picture.isNull())
            painter.drawPixmap(QPointF(kept.offset) / ratio, kept.picture);
    }
    ++kept.putBacks;
    ++putBacks_;
    return true;
}

void PaintCache::keepShownLooks()
{
    keepingScheduled_ = false;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        QWidget *widget = it.key();
        Kept &kept = it->looks.front();
        if (kept.drawn || kept.paints == 0 || it->fleeting || !widget->isVisible() ||
            paintsLive(widget) || !(kept.look == lookOf(widget, it->own)))
            continue;
        keepDrawn(widget, kept);
    }
}

void PaintCache::refresh(QWidget *window)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        QWidget *widget = it.key();
        if (!widget->isVisible() || widget->window() != window || paintsLive(widget))
            continue;
        Entry &entry = *it;
        std::vector<Kept> &looks = entry.looks;
        Look look = lookOf(widget, entry.own);
        if (looks.front().look == look) {
            // Painted live and still the same: from now on it is put back.
            if (!looks.front().drawn && looks.front().paints > 0)
                keepDrawn(widget, looks.front());
            continue;
        }
        if (looks.front().drawn)
            entry.fleeting = looks.front().putBacks == 0;
        else if (!looks.front().shownBefore)
            looks.erase(looks.begin()); // never drawn nor shown again: nothing to keep
        const auto same = std::find_if(looks.begin(), looks.end(),
                                       [&look](const Kept &kept) { return kept.look == look; });
        if (same != looks.end()) {
            // A look shown before: put back as it was, or drawn again if its
            // picture went.
            same->shownBefore = same->shown;
            std::rotate(looks.begin(), same, same + 1);
        } else {
            Kept fresh;
            fresh.look = std::move(look);
            looks.insert(looks.begin(), std::move(fresh));
        }
        looks.front().shown = ++showings_;
        trim(entry);
        // Qt keeps no glyph this large in its cache: text at that size is
        // shaped and filled as paths on every paint, which costs more than
        // drawing the look into the cache first and putting it back.
        if (!looks.front().drawn && !entry.fleeting &&
            drawsTextAsPaths(widget->font(), widget->devicePixelRatioF()))
            keepDrawn(widget, looks.front());
    }
}

void PaintCache::trim(Entry &entry)
{
    while (int(entry.looks.size()) > std::max(1, limits_.looksPerControl)) {
        const std::size_t first = firstToDrop(entry.looks, false);
        drop(entry.looks[first]);
        entry.looks.erase(entry.looks.begin() + std::ptrdiff_t(first));
    }
}

qint64 PaintCache::bytesAllowed() const
{
    qint64 allowed = limits_.bytes > 0 ? limits_.bytes : std::numeric_limits<qint64>::max();
    if (limits_.windowFulls > 0) {
        qint64 largest = 0;
        for (const QWidget *window : windows_) {
            const qreal ratio = window->devicePixelRatioF();
            largest = std::max(largest, qint64(qRound(window->width() * ratio)) *
                                            qRound(window->height() * ratio) * 4);
        }
        allowed = std::min(
            allowed, std::max(limits_.leastBytes, qint64(limits_.windowFulls * double(largest))));
    }
    return allowed;
}

void PaintCache::trimBytes()
{
    const qint64 allowed = bytesAllowed();
    while (keptBytes_ > allowed) {
        // Of every control's first picture to go, the first of all. The look
        // stays known without it, so that when it is shown again it counts
        // as shown again.
        Kept *chosen = nullptr;
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            const std::size_t first = firstToDrop(it->looks, true);
            if (first && (!chosen || goesBefore(it->looks[first], *chosen)))
                chosen = &it->looks[first];
        }
        if (!chosen)
            return;
        drop(*chosen);
    }
}

void PaintCache::drop(Kept &kept)
{
    keptBytes_ -= bytesOf(kept.picture);
    kept.picture = {};
    kept.frame = {};
    kept.fill = 0;
    kept.drawn = false;
}

void PaintCache::keepDrawn(QWidget *widget, Kept &kept)
{
    draw(widget, kept);
    kept.drawn = true;
    keptBytes_ += bytesOf(kept.picture);
    trimBytes();
}

void PaintCache::draw(QWidget *widget, Kept &kept)
{
    const QSizeF exactPixels = QSizeF(kept.look.size) * kept.look.pixelRatio;
    const QSize pixels = exactPixels.toSize();
    kept.picture = {};
    kept.offset = {};
    kept.frame = {};
    kept.fill = 0;
    if (pixels.isEmpty())
        return; // nothing to show
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kept.look.pixelRatio);
    image.fill(Qt::transparent);
    auto *frames = static_cast<FrameStyle *>(frameStyle_);
    const bool framed = frames && widget->style() == frames;
    if (framed)
        frames->startWatching(widget);
    drawing_ = true;
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    drawing_ = false;
    ++drawings_;
    const FrameStyle::Laid laid = framed ? frames->stopWatching() : FrameStyle::Laid();
    // A look keeps only what it adds to its base, where what it adds is
    // opaque (and so hides the base where it lies): to the frame it laid
    // down, which the frame store keeps already, or to the one colour it
    // shows everywhere else. Transparent pixels leave what lies behind them
    // as it is, so a see-through look keeps only the rest, which is all a put
    // back blends.
    QRect bounds;
    const QRgb corner = image.pixel(0, 0);
    const auto showsOneColour = [&] {
        return qAlpha(corner) == 0xff && exactPixels == QSizeF(pixels) &&
               image.pixel(pixels.width() - 1, 0) == corner &&
               image.pixel(0, pixels.height() - 1) == corner &&
               image.pixel(pixels.width() - 1, pixels.height() - 1) == corner;
    };
    if (!laid.frame.isNull()) {
        // An opaque frame may be kept as RGB32: the same bits as its
        // premultiplied pixels, so compared as it is.
        QImage frame = laid.frame.toImage();
        if (frame.format() != QImage::Format_RGB32)
            frame.convertTo(QImage::Format_ARGB32_Premultiplied);
        bounds = boundsUnlike(image, frame, laid.at);
        if (isOpaqueWithin(image, bounds)) {
            kept.frame = laid.frame;
            kept.frameAt = laid.at;
        }
    } else if (showsOneColour()) {
        bounds = boundsUnlike(image, corner);
        if (isOpaqueWithin(image, bounds))
            kept.fill = corner;
    }
    if (kept.frame.isNull() && !kept.fill)
        bounds = visibleBounds(image);
    if (bounds.isEmpty())
        return;
    if (bounds.size() != pixels) {
        image = image.copy(bounds);
        image.setDevicePixelRatio(kept.look.pixelRatio);
        kept.offset = bounds.topLeft();
    }
    // Opaque looks become opaque pixmaps, which are copied rather than blended.
    kept.picture = QPixmap::fromImage(std::move(image));
}

} // namespace metrolle

#include "paintcache.moc"
