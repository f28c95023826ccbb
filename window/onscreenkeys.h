// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <vector>

namespace metrolle {

// One key of an on-screen keyboard: the key it types and where it sits.
struct ScreenKey
{
    int key;         // a Qt::Key
    QString text;    // what the key types, as a keyboard's key event carries it
    QString caption; // what the key shows
    QString name;    // what a screen reader calls it
    int row = 0;
    int column = 0;
    int columns = 1; // how many cells wide
};

// The on-screen keys' sets and their texts. Italian is the catalogue's source.
class ScreenKeys
{
    Q_DECLARE_TR_FUNCTIONS(metrolle::ScreenKeys)

public:
    // The answer pad: the ten digits, the separator the answers are written
    // with, Cancella and Invio.
    static std::vector<ScreenKey> answerPad(QChar decimalSeparator);
    // A name: the letters in the order of the Italian keyboard, the accented
    // vowels, the apostrophe, space, Cancella and OK.
    static std::vector<ScreenKey> nameKeys();
    // A whole number: the digits, Cancella and OK.
    static std::vector<ScreenKey> numberKeys();
    // A name's letter is a capital at the start of a word: after nothing, a
    // space or an apostrophe (Nicolò D'Amico).
    static bool startsAWord(const QString &text, int position);
};

// Sends the key to the widget as the keyboard sends it to the focused one:
// a press and a release, through the event filters, so length limits,
// Enter's meaning and the caret all work as they do for typed keys.
void typeKey(QWidget *target, int key, const QString &text);

// A key of the on-screen keyboards, large and plain: the focus never comes to
// it, it never repeats, and it shows pressed as long as it is held.
class KeyButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit KeyButton(const QString &caption, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A grid of keys that fill the widget's rectangle, their gaps a sixth of a
// key. A touched key emits struck(); the grid types nothing by itself.
class KeyGrid : public QWidget
{
    Q_OBJECT

public:
    explicit KeyGrid(std::vector<ScreenKey> keys, QWidget *parent = nullptr);

    const std::vector<ScreenKey> &keys() const { return keys_; }
    KeyButton *button(std::size_t index) const { return buttons_.at(index); }
    // The smallest key the grid asks for when a layout sizes it.
    void setMinimumKeySide(int pixels);
    // The width and height of the grid whose keys are the given side.
    QSize sizeForKeySide(int side) const;
    // The side of the keys in a grid of the given size.
    int keySideFor(QSize size) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void struck(const metrolle::ScreenKey &key);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int columnCount() const;
    int rowCount() const;

    std::vector<ScreenKey> keys_;
    std::vector<KeyButton *> buttons_;
    int minimumKeySide_ = 0;
};

} // namespace metrolle
