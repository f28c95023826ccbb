// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "onscreenkeys.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

namespace metrolle {

namespace {

// Black on white, white on navy once pressed: 21:1 and 16:1.
constexpr QColor faceColour(255, 255, 255);
constexpr QColor captionColour(0, 0, 0);
constexpr QColor pressedFaceColour(0, 0, 128);
constexpr QColor pressedCaptionColour(255, 255, 255);
constexpr QColor edgeColour(64, 64, 64);

// Keys a sixth of their side apart.
int gapFor(int side)
{
    return std::max(1, side / 6);
}

ScreenKey letterKey(QChar letter, int row, int column)
{
    // Qt names a letter's key by its capital, as a keyboard's event does.
    return {
        letter.toUpper().unicode(), QString(letter), QString(letter), QString(letter), row, column};
}

// Seven to nine over four to six over one to three, as on a calculator; the
// row of zero is the caller's.
void addDigitRows(std::vector<ScreenKey> &keys)
{
    for (int digit = 1; digit <= 9; ++digit) {
        const QString text = QString::number(digit);
        keys.push_back({Qt::Key_0 + digit, text, text, text, 2 - (digit - 1) / 3, (digit - 1) % 3});
    }
}

ScreenKey zeroKey(int columns)
{
    return {Qt::Key_0, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), 3, 0,
            columns};
}

} // namespace

std::vector<ScreenKey> ScreenKeys::answerPad(QChar decimalSeparator)
{
    std::vector<ScreenKey> keys;
    addDigitRows(keys);
    keys.push_back(zeroKey(2));
    const QString separator(decimalSeparator);
    if (decimalSeparator == u',')
        keys.push_back({Qt::Key_Comma, separator, separator, tr("Virgola"), 3, 2});
    else if (decimalSeparator == u'.')
        keys.push_back({Qt::Key_Period, separator, separator, tr("Punto"), 3, 2});
    else
        keys.push_back({Qt::Key_unknown, separator, separator, separator, 3, 2});
    keys.push_back({Qt::Key_Backspace, {}, tr("Cancella"), tr("Cancella"), 4, 0, 3});
    keys.push_back({Qt::Key_Return, QStringLiteral("\r"), tr("Invio"), tr("Invio"), 5, 0, 3});
    return keys;
}

std::vector<ScreenKey> ScreenKeys::numberKeys()
{
    std::vector<ScreenKey> keys;
    addDigitRows(keys);
    keys.push_back(zeroKey(3));
    keys.push_back({Qt::Key_Backspace, {}, tr("Cancella"), tr("Cancella"), 4, 0, 3});
    keys.push_back({Qt::Key_Return, QStringLiteral("\r"), tr("OK"), tr("OK"), 5, 0, 3});
    return keys;
}

std::vector<ScreenKey> ScreenKeys::nameKeys()
{
    std::vector<ScreenKey> keys;
    // The Italian keyboard's rows; é, a shifted è there, beside it, and the
    // apostrophe and ì, at the end of its digit row there, after m.
    const std::array<QString, 3> rows{QStringLiteral(u"qwertyuiopèé"),
                                      QStringLiteral(u"asdfghjklòàù"),
                                      QStringLiteral(u"zxcvbnm'ì")};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (qsizetype column = 0; column < rows.at(row).size(); ++column)
            keys.push_back(letterKey(rows.at(row).at(column), int(row), int(column)));
    }
    const auto apostrophe = std::find_if(keys.begin(), keys.end(),
                                         [](const ScreenKey &key) { return key.text == u"'"; });
    apostrophe->key = Qt::Key_Apostrophe;
    apostrophe->name = tr("Apostrofo");
    keys.push_back({Qt::Key_Backspace, {}, tr("Cancella"), tr("Cancella"), 2, 9, 3});
    keys.push_back({Qt::Key_Space, QStringLiteral(" "), tr("Spazio"), tr("Spazio"), 3, 2, 7});
    keys.push_back({Qt::Key_Return, QStringLiteral("\r"), tr("OK"), tr("OK"), 3, 9, 3});
    return keys;
}

bool ScreenKeys::startsAWord(const QString &text, int position)
{
    if (position <= 0)
        return true;
    const QChar before = text.at(position - 1);
    return before == u' ' || before == u'\'';
}

void typeKey(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

KeyButton::KeyButton(const QString &caption, QWidget *parent) : QAbstractButton(parent)
{
    setText(caption);
    // The focus stays where the typing goes.
    setFocusPolicy(Qt::NoFocus);
    setAutoRepeat(false);
    setCursor(Qt::PointingHandCursor);
}

QSize KeyButton::sizeHint() const
{
    return {48, 48};
}

void KeyButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool pressed = isDown();
    const qreal edge = std::max(1.0, height() / 24.0);
    const QRectF face = QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
    const qreal radius = height() / 8.0;
    painter.setPen(QPen(edgeColour, edge));
    painter.setBrush(pressed ? pressedFaceColour : faceColour);
    painter.drawRoundedRect(face, radius, radius);

    // The caption as large as the key allows: nearly half its height, less
    // where a word would not fit its width.
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(std::max(1, int(height() * 0.45)));
    const int room = int(width() * 0.85);
    const int wide = QFontMetrics(font).horizontalAdvance(text());
    if (wide > room)
        font.setPixelSize(std::max(1, font.pixelSize() * room / wide));
    painter.setFont(font);
    painter.setPen(pressed ? pressedCaptionColour : captionColour);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

KeyGrid::KeyGrid(std::vector<ScreenKey> keys, QWidget *parent) :
    QWidget(parent), keys_(std::move(keys))
{
    setObjectName(QStringLiteral("screenKeys"));
    buttons_.reserve(keys_.size());
    for (const ScreenKey &key : keys_) {
        auto *button = new KeyButton(key.caption, this);
        button->setAccessibleName(key.name);
        connect(button, &KeyButton::clicked, this,
                [this, index = buttons_.size()] { emit struck(keys_.at(index)); });
        buttons_.push_back(button);
    }
}

int KeyGrid::columnCount() const
{
    int columns = 0;
    for (const ScreenKey &key : keys_)
        columns = std::max(columns, key.column + key.columns);
    return columns;
}

int KeyGrid::rowCount() const
{
    int rows = 0;
    for (const ScreenKey &key : keys_)
        rows = std::max(rows, key.row + 1);
    return rows;
}

void KeyGrid::setMinimumKeySide(int pixels)
{
    minimumKeySide_ = pixels;
    updateGeometry();
}

QSize KeyGrid::sizeForKeySide(int side) const
{
    const int gap = gapFor(side);
    return {columnCount() * (side + gap) - gap, rowCount() * (side + gap) - gap};
}

int KeyGrid::keySideFor(QSize size) const
{
    // The largest side whose grid fits; the gap grows with the side.
    int side = std::max(1, std::min(size.width() / columnCount(), size.height() / rowCount()));
    while (side > 1) {
        const QSize needed = sizeForKeySide(side);
        if (needed.width() <= size.width() && needed.height() <= size.height())
            break;
        --side;
    }
    return side;
}

QSize KeyGrid::sizeHint() const
{
    return sizeForKeySide(std::max(minimumKeySide_, 1));
}

QSize KeyGrid::minimumSizeHint() const
{
    return sizeHint();
}

void KeyGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int side = keySideFor(size());
    const int gap = gapFor(side);
    for (std::size_t index = 0; index < keys_.size(); ++index) {
        const ScreenKey &key = keys_.at(index);
        buttons_.at(index)->setGeometry(key.column * (side + gap), key.row * (side + gap),
                                        key.columns * (side + gap) - gap, side);
    }
}

} // namespace metrolle
