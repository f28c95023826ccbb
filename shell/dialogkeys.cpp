// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "dialogkeys.h"

#include "onscreenkeys.h"
#include "touchwatch.h"

#include <QBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>

namespace metrolle {

namespace {

// A finger's width: 12 mm on the dialog's screen, and never under 48 pixels.
int fingerSide(const QWidget &dialog)
{
    const QScreen *screen = dialog.screen();
    const double dotsPerInch = screen ? screen->logicalDotsPerInch() : 96.0;
    return std::max(48, qRound(dotsPerInch * 12.0 / 25.4));
}

bool isLetter(const ScreenKey &key)
{
    return key.text.size() == 1 && key.text.front().isLetter();
}

// The letters show the case they type: a capital where a word begins.
void showLetterCase(KeyGrid &grid, const QLineEdit &box)
{
    const bool capital = ScreenKeys::startsAWord(box.text(), box.cursorPosition());
    for (std::size_t index = 0; index < grid.keys().size(); ++index) {
        const ScreenKey &key = grid.keys().at(index);
        if (isLetter(key))
            grid.button(index)->setText(capital ? key.text.toUpper() : key.text);
    }
}

void addScreenKeys(QInputDialog &dialog, TextKind kind)
{
    auto *box = dialog.findChild<QLineEdit *>();
    // The dialog lays itself out only once asked for its size.
    (void)dialog.minimumSizeHint();
    auto *column = qobject_cast<QBoxLayout *>(dialog.layout());
    if (!box || !column || dialog.findChild<KeyGrid *>())
        return;
    auto *grid = new KeyGrid(
        kind == TextKind::Name ? ScreenKeys::nameKeys() : ScreenKeys::numberKeys(), &dialog);
    grid->setMinimumKeySide(fingerSide(dialog));
    column->insertWidget(column->indexOf(box) + 1, grid, 0, Qt::AlignHCenter);
    QObject::connect(grid, &KeyGrid::struck, box, [box](const ScreenKey &key) {
        const bool capital =
            isLetter(key) && ScreenKeys::startsAWord(box->text(), box->cursorPosition());
        typeKey(box, key.key, capital ? key.text.toUpper() : key.text);
    });
    if (kind == TextKind::Name) {
        const auto follow = [grid, box] { showLetterCase(*grid, *box); };
        QObject::connect(box, &QLineEdit::cursorPositionChanged, grid, follow);
        QObject::connect(box, &QLineEdit::textChanged, grid, follow);
        follow();
    }
    grid->show();
}

} // namespace

void offerScreenKeys(QInputDialog &dialog, TextKind kind, const TouchWatch &touch)
{
    if (touch.inUse())
        addScreenKeys(dialog, kind);
    else
        QObject::connect(&touch, &TouchWatch::cameIntoUse, &dialog,
                         [&dialog, kind] { addScreenKeys(dialog, kind); });
}

} // namespace metrolle
