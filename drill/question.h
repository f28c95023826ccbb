// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QChar>
#include <QString>

namespace metrolle {

class RandomSource;

inline constexpr int maxQuantity = 20;

// One drawn conversion: "quantity sourceUnit = ... targetUnit".
struct Question
{
    qint16 tintRed = 0;   // 1 ... 9, red step of the background
    qint16 tintGreen = 0; // 0 ... 9, green step of the background
    qint16 sourceUnit = 0;
    qint16 targetUnit = 0;
    qint16 quantity = 0;
    QString expectedText; // the only thing an answer is compared with
};

// quantity expressed in targetUnit, written exactly: its digits with the
// separator moved, no grouping, no exponent, no trailing zeros, "0" before the
// separator below 1. No floating point, so the same on every platform.
QString expectedTextFor(int sourceUnit, int targetUnit, int quantity, QChar decimalSeparator);

// Draws in the game's fixed order: reseed, tint, reseed, unit pair, quantity.
// The quantity is 1 ... quantityLimit.
Question drawQuestion(RandomSource &random, int quantityLimit, QChar decimalSeparator);

// The answer to "Metrolle fino al numero?": a whole number from 1 to 20 bounds
// the quantity; anything else keeps the full range.
int quantityLimitFromAnswer(const QString &answer);

} // namespace metrolle
