// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "stockcontrols.h"

#include "artwork.h"
#include "controllooks.h"
#include "layout.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace metrolle::bench {

namespace {

QWidget *stockWidget(const layout::Control &entry, QWidget *parent)
{
    using layout::Kind;
    const QString text = layout::translated(entry.text);
    const Qt::Alignment aligned = entry.flags & layout::Centred ? Qt::AlignHCenter : Qt::AlignLeft;
    switch (entry.kind) {
    case Kind::TextBox: {
        auto *box = new QLineEdit(text, parent);
        if (entry.maxLength > 0)
            box->setMaxLength(entry.maxLength);
        box->setFrame(!(entry.flags & layout::Frameless));
        box->setAlignment(aligned | Qt::AlignVCenter);
        return box;
    }
    case Kind::MultiLineTextBox: {
        auto *box = new QPlainTextEdit(text, parent);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return box;
    }
    case Kind::Label: {
        auto *label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(aligned | Qt::AlignTop);
        if (entry.flags & layout::Bordered)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAutoFillBackground(entry.flags & layout::Opaque);
        return label;
    }
    case Kind::Button:
        return new QPushButton(text, parent);
    case Kind::Picture:
        return new QLabel(parent);
    case Kind::Shape: {
        auto *frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setAutoFillBackground(true);
        return frame;
    }
    }
    return nullptr;
}

} // namespace

StockControls::StockControls(QWidget *surface, Following following) :
    surface_(surface), following_(following)
{
    for (const layout::Control &entry : layout::controls()) {
        QWidget *widget = stockWidget(entry, surface);
        applyLooks(widget, entry);
        placed_.push_back(
            {widget, &entry, entry.pointSize > 0 ? entry.pointSize : widget->font().pointSizeF()});
    }
    // The stacking the game gives them.
    control(layout::name::ladderBackdrop)->lower();
    control(layout::name::equalsSign)->stackUnder(control(layout::name::sourceUnitBox));
    control<QPushButton>(layout::name::nextButton)->setIcon(artwork::nextButtonIcon());
    control<QPushButton>(layout::name::exitButton)->setIcon(artwork::exitButtonIcon());
    surface->installEventFilter(this);
}

bool StockControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == surface_ && event->type() == QEvent::Resize &&
        (following_ == Following::EveryResize ||
         surface_->width() > layout::windowWidth / twipsPerPixel))
        layOut();
    return false;
}

void StockControls::layOut()
{
    scale_ = LayoutScale::forSurface(surface_->size());
    for (const Placed &placed : placed_) {
        const layout::Control &entry = *placed.entry;
        placeAtScale(placed.widget, entry, placed.points, scale_);
        if (entry.kind == layout::Kind::Picture) {
            auto *picture = static_cast<QLabel *>(placed.widget);
            picture->setPixmap(
                artwork::picture("image1", picture->size(), picture->devicePixelRatioF()));
        }
        if (entry.flags & layout::AutoSize)
            placed.widget->adjustSize();
    }
    const int iconSide = scale_.pixels(24);
    control<QPushButton>(layout::name::nextButton)->setIconSize({iconSide, iconSide});
    control<QPushButton>(layout::name::exitButton)->setIconSize({iconSide, iconSide});
}

std::size_t StockControls::indexOf(const QWidget *widget) const
{
    const auto found = std::find_if(placed_.begin(), placed_.end(),
                                    [&](const Placed &placed) { return placed.widget == widget; });
    Q_ASSERT(found != placed_.end());
    return std::size_t(found - placed_.begin());
}

double StockControls::scaledPoints(QWidget *widget, double designPoints)
{
    placed_.at(indexOf(widget)).points = designPoints;
    return scale_.points(designPoints);
}

} // namespace metrolle::bench
