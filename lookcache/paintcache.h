// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QEvent>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QRgb>
#include <vector>

class QStyle;
class QWidget;

namespace metrolle {

// A control whose look depends on more than its Qt class shows (a caption's
// outline) tells the cache what that is: a change of lookDetail() draws the
// look again.
class CachedLook
{
public:
    virtual qint64 lookDetail() const = 0;

protected:
    CachedLook() = default;
    ~CachedLook() = default;
    Q_DISABLE_COPY_MOVE(CachedLook)
};

// Keeps each control's look as a picture in device pixels, with its
// transparency, and puts it back when the surface behind it repaints, instead
// of drawing the control again through the style. A look is drawn again only
// when what it shows changes: text, picture, font, colours, frame, margins,
// wrapping, size, pixel ratio, style, what a CachedLook adds, or the enabled,
// focus (and whether it came by the keyboard), hover, pressed or default
// state. A new look is painted live, which costs less than
// drawing it into the cache and then copying it, and is drawn into the cache
// right after that paint, while the pupil reads it; one with text too large
// for Qt's glyph cache, which Qt fills as paths, is drawn into the cache first
// and put back, so that its text is filled once per look. A control whose looks
// change faster than they are put back (a clock) stops being drawn ahead. A
// text box being typed in paints itself, for its cursor blinks, and so does a
// control while something is dragged over it.
//
// Each control keeps its last looks, up to a number per control and a total
// of bytes for all (a fixed number, or half a window-full where that is
// less, but no less than a smaller fixed number), so that the texts and
// colours that come back (a unit, a verdict) are put back rather than drawn
// again. The looks shown now stay whatever the bytes; of the others, the one
// last shown again longest ago goes first: a look never shown again (a count
// that only grows, a typed answer) before any that was, and a look shown
// again and again last. A look whose picture went stays known, so that when
// it comes back it counts as shown again.
// A look keeps only what it adds to its base: to the text box's frame, to
// the one colour it shows around that, or to transparency.
//
// The controls stay ordinary widgets: only their paint events are answered
// from the cache.
class PaintCache : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        int looksPerControl = 32;
        // The bytes of all looks, whatever the screen, when above 0: as few
        // as keep the looks that recur at 3840x2160, measured beside the
        // composition floor. With 8 MiB a new question there takes 39 to
        // 63 % longer to paint and a verdict 14 to 31 %; with 16 MiB both
        // paint as fast as with 28.
        qint64 bytes = qint64(16) << 20;
        // And at most these many pictures the size of the largest window
        // kept (its device pixels, 4 bytes each), when above 0: on a smaller
        // screen the looks are smaller, and half a window-full holds those
        // that recur there, where the fixed bytes would keep many never shown
        // again. Half a window-full paints as fast as a whole one at
        // 1920x1080 and holds 4 MiB less.
        double windowFulls = 0.5;
        // But the window-fulls allow no fewer bytes than these (2.5 MiB): at
        // 1366x768 half a window-full (2 MiB) lost the looks of the two
        // sizes a maximized window goes between, and a maximize painted 9 to
        // 14 % slower than with these.
        qint64 leastBytes = qint64(5) << 19;
    };
    explicit PaintCache(QObject *parent = nullptr) : PaintCache(Limits(), parent) {}
    explicit PaintCache(const Limits &limits, QObject *parent = nullptr);
    ~PaintCache() override;

    // Starts keeping the look of the widget, and of its viewport if it is a
    // scroll area; a text box also draws its frame from a picture kept once,
    // for it paints itself while typed in and after each change of its text.
    // forget() draws it live again (its frame still from the picture).
    void keep(QWidget *widget);
    void forget(QWidget *widget);
    // How many looks have been drawn into the cache so far.
    int drawings() const { return drawings_; }
    // How many paints have been answered from the cache so far.
    int putBacks() const { return putBacks_; }
    // The bytes of every picture kept, and how many looks of the widget are kept.
    qint64 keptBytes() const { return keptBytes_; }
    // The most bytes the pictures may take, now: the lesser of the limits.
    qint64 bytesAllowed() const;
    int keptLooks(QWidget *widget) const;
    // Whether see-through text (a label with no background of its own, a flat
    // button) is kept: not where a picture would show it otherwise (Windows).
    bool keepsSeeThroughText() const { return keepsSeeThroughText_; }

    // What a look depends on.
    struct Look
    {
        QSize size;
        qreal pixelRatio = 1;
        QFont font;
        QPalette palette;
        const QStyle *style = nullptr;
        unsigned states = 0;
        QString text;
        qint64 picture = 0; // icon or pixmap
        qint64 detail = 0;  // alignment, indent, icon size, scrolling
        qint64 selection = 0;
        qint64 frame = 0;  // shape, shadow and widths
        QMargins margins;  // contents, and a text box's text margins
        qint64 layout = 0; // wrapping, text format, direction, roles
        qint64 own = 0;    // a CachedLook's lookDetail()
        bool operator==(const Look &) const = default;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Kept
    {
        Look look;
        // What the look adds to its base, or all of it; null where it adds
        // nothing (an empty or wholly transparent widget).
        QPixmap picture;
        QPoint offset; // of the picture in the widget, in device pixels
        // The base laid down first: the text box's frame as the frame store
        // keeps it (shared with it), or one opaque colour over the whole look.
        QPixmap frame;
        QPoint frameAt; // in device pixels
        QRgb fill = 0;  // transparent: none
        bool drawn = false;
        int paints = 0;          // of this look, live or put back
        int putBacks = 0;        // of this look
        quint64 shown = 0;       // when it last became the look shown
        quint64 shownBefore = 0; // when it had been shown before that; 0: never
    };
    // The look shown now first, then the looks drawn before it, the one shown
    // last first.
    struct Entry
    {
        std::vector<Kept> looks{1};
        // Its last look drawn into the cache was replaced before it was ever
        // put back (a clock): its looks are not drawn ahead.
        bool fleeting = false;
        const CachedLook *own = nullptr;
    };
    // A text box being typed in, a control under a drag (a text box shows
    // where the text would go), or see-through text where pictures would
    // show it otherwise: painted by the widget itself.
    bool paintsLive(QWidget *widget) const;
    // Follows a drag over a kept control; when it leaves or drops, the look
    // shown is drawn anew.
    void followDrag(QWidget *widget, QEvent::Type type);
    void refresh(QWidget *window);
    void keepShownLooks();
    void keepDrawn(QWidget *widget, Kept &kept);
    void draw(QWidget *widget, Kept &kept);
    // Drops the looks beyond the limits, those never shown again first.
    void trim(Entry &entry);
    void trimBytes();
    void drop(Kept &kept);
    void watch(QWidget *widget);
    void unwatch(QWidget *widget);

    QStyle *frameStyle_ = nullptr; // text box frames, kept as pictures
    QHash<QWidget *, Entry> entries_;
    const Limits limits_;
    qint64 keptBytes_ = 0;
    quint64 showings_ = 0;
    QList<QWidget *> windows_;
    QWidget *draggedOver_ = nullptr; // the control a drag is over, if kept
    const bool keepsSeeThroughText_;
    bool drawing_ = false;
    bool keepingScheduled_ = false;
    int drawings_ = 0;
    int putBacks_ = 0;
};

} // namespace metrolle
