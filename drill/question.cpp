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

double expectedValueFor(int sourceUnit, int targetUnit, int quantity)
{
    if (sourceUnit > targetUnit)
        return std::pow(10.0, static_cast<double>(sourceUnit - targetUnit)) * quantity;
    if (sourceUnit < targetUnit)
        return quantity * std::pow(0.1, static_cast<double>(targetUnit - sourceUnit));
    return quantity;
}

QString renderExpected(double value, QChar decimalSeparator)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0.0)
        return QStringLiteral("0");

    // "d.dddddddddddddde+XX": the value rounded to 15 significant digits,
    // always with '.', whatever the C locale says.
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = scientific.indexOf(u'e');
    QString digits = scientific.left(1) + scientific.mid(2, ePos - 2);
    const int exponent = scientific.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    const qsizetype integerDigits = exponent + 1;
    QString integerPart;
    QString fraction;
    if (integerDigits <= 0) {
        integerPart = QStringLiteral("0");
        fraction = QString(-integerDigits, u'0') + digits;
    } else if (integerDigits >= digits.size()) {
        integerPart = digits + QString(integerDigits - digits.size(), u'0');
    } else {
        integerPart = digits.left(integerDigits);
        fraction = digits.mid(integerDigits);
    }

    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += integerPart;
    if (!fraction.isEmpty())
        text += decimalSeparator + fraction;
    return text;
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

    question.expectedValue =
        expectedValueFor(question.sourceUnit, question.targetUnit, question.quantity);
    question.expectedText = renderExpected(question.expectedValue, decimalSeparator);
    return question;
}

int quantityLimitFromAnswer(const QString &answer)
{
    bool isNumber = false;
    const int limit = answer.trimmed().toInt(&isNumber);
    return isNumber && limit >= 1 && limit <= maxQuantity ? limit : maxQuantity;
}

} // namespace metrolle
