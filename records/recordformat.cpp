// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recordformat.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace metrolle {

namespace {

QByteArray lineBytes(const QString &text)
{
    return text.toLocal8Bit() + recordLineEnd;
}

} // namespace

QByteArray scoreLine(int score)
{
    return lineBytes(QString::number(score));
}

QByteArray holderLine(const QString &holder)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString line = holder.left(maxRecordBytes + 1);
    line.replace(lineBreak, QStringLiteral(" "));
    QByteArray bytes = lineBytes(line);
    if (bytes.size() <= maxRecordBytes)
        return bytes;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
    characters.toEnd();
    do {
        bytes = lineBytes(line.left(characters.toPreviousBoundary()));
    } while (bytes.size() > maxRecordBytes);
    return bytes;
}

bool endsAsWritten(const QByteArray &bytes)
{
    return bytes.endsWith(recordLineEnd);
}

QString recordText(const QByteArray &bytes)
{
    return QString::fromLocal8Bit(bytes);
}

QString shownLine(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    return recordText(end < 0 ? bytes : bytes.first(end + 1));
}

double recordValue(const QString &text)
{
    QString kept;
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            kept += c;
    }

    qsizetype end = 0;
    auto skipDigits = [&] {
        const qsizetype start = end;
        while (end < kept.size() && kept.at(end).isDigit() && kept.at(end).unicode() < 128)
            ++end;
        return end - start;
    };
    if (end < kept.size() && (kept.at(end) == u'+' || kept.at(end) == u'-'))
        ++end;
    qsizetype mantissaDigits = skipDigits();
    if (end < kept.size() && kept.at(end) == u'.') {
        ++end;
        mantissaDigits += skipDigits();
    }
    if (mantissaDigits == 0)
        return 0.0;

    QString number = kept.left(end);
    if (end < kept.size() && QStringLiteral("eEdD").contains(kept.at(end))) {
        qsizetype exponentEnd = end + 1;
        if (exponentEnd < kept.size() &&
            (kept.at(exponentEnd) == u'+' || kept.at(exponentEnd) == u'-'))
            ++exponentEnd;
        const qsizetype exponentStart = exponentEnd;
        while (exponentEnd < kept.size() && kept.at(exponentEnd).isDigit() &&
               kept.at(exponentEnd).unicode() < 128)
            ++exponentEnd;
        if (exponentEnd > exponentStart)
            number += u'e' + kept.mid(end + 1, exponentEnd - end - 1);
    }
    // QString::toDouble reads "." whatever the locale; past the double range it
    // gives infinity, a record no score beats.
    return number.toDouble();
}

} // namespace metrolle
