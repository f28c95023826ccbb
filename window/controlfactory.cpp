// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "controlfactory.h"

#include "artwork.h"
#include "captionlabel.h"
#include "colour.h"
#include "controllooks.h"
#include "layout.h"
#include "legibility.h"
#include "textbox.h"
#include "tunables.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <string_view>

namespace metrolle {

namespace {

constexpr const char *autoSizeProperty = "metrolleAutoSize";

// The backdrop of the ladder: base colour, one-pixel outline in the text colour.
class Backdrop : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // On whole device pixels, so that no side of the outline falls past
        // the widget's last one at a fractional ratio.
        QPainter painter(this);
        const int line = std::max(1, qRound(painter.deviceTransform().m11()));
        const QRect pixels = paintInDevicePixels(painter, size());
        painter.fillRect(pixels, palette().color(QPalette::Base));
        const QColor outline = palette().color(QPalette::Text);
        drawEdges(painter, pixels, line, outline, outline);
    }
};

// The backdrop as a stock frame: the same fill and outline, drawn by QFrame.
QWidget *stockBackdrop(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
    frame->setPalette(palette);
    return frame;
}

// A label whose text only the game reads (the expected answer). Its
// accessible interface has no name and no text, so an assistive-technology
// client cannot read it, nor hear it change.
class UnannouncedLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// Everything of a control's look the row gives but its size, which follows
// the scale: object name, font, colours, tooltip, cursor, state.
void applyRow(QWidget *widget, const layout::Control &entry)
{
    widget->setObjectName(QString::fromLatin1(entry.name));

    QFont font = widget->font();
    if (entry.fontFamily)
        font.setFamily(QString::fromLatin1(entry.fontFamily));
    font.setBold(entry.flags & layout::Bold);
    font.setItalic(entry.flags & layout::Italic);
    widget->setFont(font);

    QPalette palette = widget->palette();
    const bool isTextBox =
        entry.kind == layout::Kind::TextBox || entry.kind == layout::Kind::MultiLineTextBox;
    if (entry.back) {
        palette.setColor(isTextBox ? QPalette::Base : QPalette::Window, toQColor(*entry.back));
        palette.setColor(QPalette::Button, toQColor(*entry.back));
    }
    if (entry.fore) {
        palette.setColor(QPalette::Text, toQColor(*entry.fore));
        palette.setColor(QPalette::WindowText, toQColor(*entry.fore));
    }
    widget->setPalette(palette);

    if (entry.toolTip)
        widget->setToolTip(layout::translated(entry.toolTip));
    if (entry.flags & layout::HandPointer)
        widget->setCursor(Qt::PointingHandCursor);
    if (entry.flags & layout::Disabled)
        widget->setEnabled(false);
    if (entry.flags & layout::AutoSize)
        widget->setProperty(autoSizeProperty, true);
    widget->setVisible(!(entry.flags & layout::Hidden));
}

bool sizesToText(const QWidget *widget)
{
    return widget->property(autoSizeProperty).toBool();
}

} // namespace

ControlFactory::ControlFactory(ControlWidgets widgets, GlyphStore &glyphs) :
    widgets_(widgets), glyphs_(glyphs)
{}

QWidget *ControlFactory::create(const layout::Control &entry, QWidget *parent) const
{
    using layout::Kind;
    const bool stock = widgets_ == ControlWidgets::Stock;
    const QString text = layout::translated(entry.text);
    switch (entry.kind) {
    case Kind::TextBox: {
        auto *box = stock ? new QLineEdit(text, parent) : new TextBox(text, glyphs_, parent);
        if (entry.maxLength > 0)
            box->setMaxLength(entry.maxLength);
        box->setFrame(!(entry.flags & layout::Frameless));
        // A borderless box gives its text the whole width, as the ladder's
        // marked "dam" needs: the line edit's own margin is taken back.
        if (entry.flags & layout::Frameless) {
            constexpr int margin = tunables::lineEditHorizontalMargin;
            box->setTextMargins(-margin, 0, -margin, 0);
        }
        if (entry.flags & layout::Centred)
            box->setAlignment(Qt::AlignCenter);
        return box;
    }
    case Kind::MultiLineTextBox: {
        auto *box = stock ? new QPlainTextEdit(text, parent) : new MultiLineTextBox(text, parent);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setTabChangesFocus(true);
        return box;
    }
    case Kind::Label: {
        QLabel *label = nullptr;
        if (entry.flags & layout::Unannounced)
            label = new UnannouncedLabel(text, parent);
        else if (stock || (entry.flags & layout::Opaque))
            label = new QLabel(text, parent);
        else
            label = new CaptionLabel(text, layout::translated(layout::valueNameOf(entry.name)),
                                     glyphs_, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(entry.flags & layout::Centred ? Qt::AlignHCenter | Qt::AlignTop
                                                          : Qt::AlignLeft | Qt::AlignTop);
        if (entry.flags & layout::Bordered)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (entry.flags & layout::Opaque)
            label->setAutoFillBackground(true);
        return label;
    }
    case Kind::Button: {
        auto *button = new QPushButton(text, parent);
        // A focused button takes Enter itself, as on a dialog.
        button->setAutoDefault(true);
        return button;
    }
    case Kind::Picture: {
        auto *picture = new QLabel(parent);
        picture->setPixmap(artwork::picture("image1"));
        return picture;
    }
    case Kind::Shape:
        return stock ? stockBackdrop(parent) : new Backdrop(parent);
    }
    return nullptr;
}

void ControlFactory::build(QWidget *surface)
{
    for (const layout::Control &entry : layout::controls()) {
        QWidget *widget = create(entry, surface);
        applyRow(widget, entry);
        placed_.push_back(
            {widget, &entry, entry.pointSize > 0 ? entry.pointSize : widget->font().pointSizeF()});
    }

    using namespace layout::name;
    // Stacking the table's order cannot express. The source unit's frame
    // stays whole over the equals sign, which overlaps it by a design pixel.
    control(ladderBackdrop)->lower();
    control(equalsSign)->stackUnder(control(sourceUnitBox));

    auto *next = control<QPushButton>(nextButton);
    next->setIcon(artwork::nextButtonIcon());
    control<QPushButton>(exitButton)->setIcon(artwork::exitButtonIcon());
    // Built once: pressing and releasing only swap them.
    QObject::connect(next, &QPushButton::pressed, next,
                     [next, icon = artwork::nextButtonPressedIcon()] { next->setIcon(icon); });
    QObject::connect(next, &QPushButton::released, next,
                     [next, icon = next->icon()] { next->setIcon(icon); });
}

std::vector<QWidget *> ControlFactory::controls() const
{
    std::vector<QWidget *> widgets;
    widgets.reserve(placed_.size());
    for (const Placed &placed : placed_)
        widgets.push_back(placed.widget);
    return widgets;
}

QWidget *ControlFactory::find(const char *name) const
{
    const auto found = std::find_if(placed_.begin(), placed_.end(), [&](const Placed &placed) {
        return std::string_view(placed.entry->name) == name;
    });
    Q_ASSERT(found != placed_.end());
    return found == placed_.end() ? nullptr : found->widget;
}

ControlFactory::Placed &ControlFactory::placedOf(const QWidget *widget)
{
    const auto found = std::find_if(placed_.begin(), placed_.end(),
                                    [&](const Placed &placed) { return placed.widget == widget; });
    Q_ASSERT(found != placed_.end());
    return *found;
}

void ControlFactory::place(const LayoutScale &scale)
{
    scale_ = scale;
    for (const Placed &placed : placed_) {
        QFont font = placed.widget->font();
        font.setPointSizeF(scale.points(placed.points));
        placed.widget->setFont(font);
        const layout::Control &entry = *placed.entry;
        placed.widget->setGeometry(scale.place(entry.left, entry.top, entry.width, entry.height));
    }
    using namespace layout::name;
    const int iconSide = scale.pixels(tunables::iconSide);
    control<QPushButton>(nextButton)->setIconSize({iconSide, iconSide});
    control<QPushButton>(exitButton)->setIconSize({iconSide, iconSide});
    // The picture overlaps the clock by a design pixel, more once scaled: the
    // clock stops where the picture begins, so that a tick repaints it alone.
    auto *clock = control(clockLabel);
    auto *picture = control<QLabel>(clockPicture);
    QRect clockPlace = clock->geometry();
    clockPlace.setRight(std::min(clockPlace.right(), picture->x() - 1));
    clock->setGeometry(clockPlace);
    picture->setPixmap(artwork::picture("image1", picture->size(), picture->devicePixelRatioF()));
    for (const Placed &placed : placed_) {
        if (auto *caption = qobject_cast<CaptionLabel *>(placed.widget))
            caption->setHaloWidth(haloWidth());
        if (sizesToText(placed.widget))
            placed.widget->adjustSize();
    }
}

int ControlFactory::haloWidth() const
{
    // Whole on the largest scales.
    return std::max(1, qRound(tunables::haloWidth * scale_.factor()));
}

void ControlFactory::showLadder(const LadderLooks &looks)
{
    for (std::size_t box = 0; box < looks.size(); ++box) {
        auto *ladderBox = control<QLineEdit>(layout::name::ladderBoxes.at(box));
        const LadderLook look = looks.at(box);
        Placed &placed = placedOf(ladderBox);
        placed.points = pointSizeOf(look);
        QPalette palette = ladderBox->palette();
        palette.setColor(QPalette::Text, toQColor(textColourOf(look)));
        ladderBox->setPalette(palette);
        QFont font = ladderBox->font();
        font.setPointSizeF(scale_.points(placed.points));
        font.setBold(isBold(look));
        font.setUnderline(isUnderlined(look));
        ladderBox->setFont(font);
    }
    outlineBoxes();
}

void ControlFactory::outlineCaptions(const BackgroundPicture &behind, int surfaceHeight)
{
    for (const Placed &placed : placed_) {
        auto *caption = qobject_cast<CaptionLabel *>(placed.widget);
        if (!caption)
            continue;
        // A row more each side: on a high-density screen a band may begin inside a pixel.
        const QRect area = caption->geometry().adjusted(0, -1, 0, 1);
        const std::vector<Rgb> colours =
            coloursBehind(behind, area.top(), area.bottom(), surfaceHeight);
        const std::optional<Rgb> halo =
            haloFor(toRgb(caption->palette().color(caption->foregroundRole())), colours);
        caption->setHalo(halo ? std::optional(toQColor(*halo)) : std::nullopt);
    }
}

void ControlFactory::outlineBoxes()
{
    // A text box's text lies on the box's own background.
    for (const Placed &placed : placed_) {
        auto *box = qobject_cast<TextBox *>(placed.widget);
        auto *area = qobject_cast<MultiLineTextBox *>(placed.widget);
        if (!box && !area)
            continue;
        const QPalette &palette = placed.widget->palette();
        const std::array behind{toRgb(palette.color(QPalette::Base))};
        const std::optional<Rgb> colour = haloFor(toRgb(palette.color(QPalette::Text)), behind);
        const Halo halo{colour ? std::optional(toQColor(*colour)) : std::nullopt, haloWidth()};
        if (box)
            box->setHalo(halo);
        else
            area->setHalo(halo);
    }
}

QAccessibleInterface *ControlFactory::accessibleInterface(const QString &className, QObject *object)
{
    if (className != QLatin1StringView(UnannouncedLabel::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StaticText);
}

void showCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    if (sizesToText(label))
        label->adjustSize();
}

} // namespace metrolle

#include "controlfactory.moc"
