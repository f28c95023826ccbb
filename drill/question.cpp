// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "question.h"

#include "randomsource.h"
#include "unit.h"

#include <cmath>

namespace metrolle {

namespace {

// floor(r * n + k), computed in double so that r just below 1 never reaches n + k.
int drawBetween(RandomSource &random, int n, int k)
{
    return static_cast<int>(std::floor(static_cast<double>(random.next()) * n + k));
}

} // namespace

QString expectedTextFor(int sourceUnit, int targetUnit, int quantity, QChar decimalSeparator)
{
    QString digits = QString::number(quantity);
    const int shift = sourceUnit - targetUnit; // places the separator moves to the right
    if (shift >= 0)
        return digits + QString(shift, u'0');
    const qsizetype integerDigits = digits.size() + shift;
    if (integerDigits <= 0)
        digits = QString(1 - integerDigits, u'0') + digits;
    QString integerPart = digits.left(digits.size() + shift);
    QString fraction = digits.right(-shift);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    return fraction.isEmpty() ? integerPart : integerPart + decimalSeparator + fraction;
}

Question drawQuestion(RandomSource &random, int quantityLimit, QChar decimalSeparator)
{
    Question question;

    random.reseedFromTimeOfDay();
    do {
        question.tintRed = static_cast<qint16>(drawBetween(random, 10, 0));
    } while (question.tintRed == 0);
    question.tintGreen = static_cast<qint16>(drawBetween(random, 10, 0));

    random.reseedFromTimeOfDay();
    do {
        question.sourceUnit = static_cast<qint16>(drawBetween(random, unitCount, 1));
        question.targetUnit = static_cast<qint16>(drawBetween(random, unitCount, 1));
    } while (question.sourceUnit == question.targetUnit);
    question.quantity = static_cast<qint16>(drawBetween(random, quantityLimit, 1));

    question.expectedText = expectedTextFor(question.sourceUnit, question.targetUnit,
                                            question.quantity, decimalSeparator);
    return question;
}

int quantityLimitFromAnswer(const QString &answer)
{
    bool isNumber = false;
    const int limit = answer.trimmed().toInt(&isNumber);
    return isNumber && limit >= 1 && limit <= maxQuantity ? limit : maxQuantity;
}

} // namespace metrolle
