// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "glyphstore.h"
#include "paintcache.h"

#include <QImage>
#include <QLabel>
#include <optional>

class QAccessibleInterface;

namespace metrolle {

// A transparent label over the bands. Where its colour alone would not read
// against what lies behind, it draws its text with an outline of the given
// colour around every glyph. Its own text (outlined, or large) goes where
// QLabel::paintEvent puts a line of plain text (Qt 6.4 to 6.8): in the room of
// QLabelPrivate::documentRect, placed there as QStyle::drawItemText places it.
//
// A screen reader hears what the label is followed by what it shows (for
// example "Punteggio: 3") when it is given a value name, else its
// accessible name or its text; the text itself can be read on its own.
class CaptionLabel : public QLabel, public CachedLook
{
    Q_OBJECT

public:
    // Large text is drawn from the glyphs kept in the store, which the label
    // uses only while it paints.
    CaptionLabel(const QString &text, const QString &valueName, GlyphStore &glyphs,
                 QWidget *parent = nullptr);

    void setHalo(const std::optional<QColor> &colour);
    std::optional<QColor> halo() const { return halo_; }
    // How far the outline reaches beyond the glyphs, in pixels; the label
    // keeps that margin around its text.
    void setHaloWidth(int pixels);
    const QString &valueName() const { return valueName_; }
    // The outline: its colour and width, or 0 without one.
    qint64 lookDetail() const override;

    // The interface a screen reader gets for a CaptionLabel; for installFactory().
    static QAccessibleInterface *accessibleInterface(const QString &className, QObject *object);

protected:
    // While QLabel paints, no frame: the label draws it whole (drawWholeFrame()).
    void initStyleOption(QStyleOptionFrame *option) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    void drawFrameWhole();
    QRect textRoom() const;
    // The outlined text as one picture, drawn again only when what it shows
    // changes: the text drawn once, its outline laid down from it at every
    // offset of every ring, over the glyphs' bounds only.
    struct Outline
    {
        QString text;
        QFont font;
        QSize size;
        qreal pixelRatio = 0;
        QColor colour;
        qint64 palette = 0;
        int width = 0;
        int flags = 0;
        QRect room;
        bool enabled = true;
        bool operator==(const Outline &) const = default;
    };
    const QImage &outlinePicture(const Outline &outline);

    QString valueName_;
    GlyphStore &glyphs_;
    std::optional<QColor> halo_;
    int haloWidth_ = 1;
    Outline outline_;
    QImage outlinePicture_;
    QPoint outlineOffset_;      // of the picture in the label, in whole logical pixels
    bool framesItself_ = false; // while QLabel would draw the frame
};

} // namespace metrolle
