// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recordstore.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace metrolle {

namespace {

constexpr int lockTimeoutMs = 5000;

QString reasonOf(const QFileDevice &file)
{
    if (QFileInfo(file.fileName()).isDir())
        return QStringLiteral("al suo posto c'è una cartella");
    QString reason;
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        reason = QStringLiteral("permesso negato");
        break;
    case QFileDevice::ReadError:
        reason = QStringLiteral("errore di lettura");
        break;
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        reason = QStringLiteral("errore di scrittura, forse il disco è pieno");
        break;
    default:
        reason = QStringLiteral("il file non si apre");
        break;
    }
    return reason + QStringLiteral(" (") + file.errorString() + u')';
}

QString missingDirectoryMessage()
{
    return QStringLiteral("Non trovo la cartella in cui tenere il record.");
}

// Creates the file empty when it is missing; leaves an existing one unchanged.
bool touch(const QString &path, QString *error)
{
    QFile file(path);
    if (file.open(QIODevice::Append))
        return true;
    *error =
        QStringLiteral("Non riesco a creare il file del record %1: %2.").arg(path, reasonOf(file));
    return false;
}

// Writes the text as one line, ending in CR LF; the old file stays until commit().
bool writeLine(QSaveFile &file, const QString &text)
{
    return file.open(QIODevice::WriteOnly) && file.write(text.toLocal8Bit() + "\r\n") >= 0;
}

} // namespace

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

QString Leggifiletxt(const QString &nomefile, QString *error)
{
    QFile file(nomefile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Non riesco ad aprire il file del record %1: %2.")
                         .arg(nomefile, reasonOf(file));
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Non riesco a leggere il file del record %1: %2.")
                         .arg(nomefile, reasonOf(file));
        return {};
    }
    return QString::fromLocal8Bit(bytes);
}

RecordStore::RecordStore(QString dataDir) : dataDir_(std::move(dataDir)) {}

QString RecordStore::scorePath() const
{
    return dataDir_ + QStringLiteral("eq.txt");
}

QString RecordStore::holderPath() const
{
    return dataDir_ + QStringLiteral("neq.txt");
}

RecordTexts RecordStore::open(QStringList *errors)
{
    if (dataDir_.isEmpty()) {
        errors->append(missingDirectoryMessage());
        return {};
    }
    auto readOne = [errors](const QString &path) {
        QString error;
        QString text;
        if (touch(path, &error))
            text = Leggifiletxt(path, &error);
        if (!error.isEmpty())
            errors->append(error);
        return text;
    };
    RecordTexts record;
    record.score = readOne(scorePath());
    record.holder = readOne(holderPath());
    return record;
}

RecordStore::Update RecordStore::UpdateRecord(const QString &shownRecord, const QString &scoreText,
                                              const QString &holderText)
{
    if (dataDir_.isEmpty())
        return {Outcome::Failed, missingDirectoryMessage()};

    // Another copy of the game may compare and write at the same moment.
    QLockFile lock(dataDir_ + QStringLiteral("record.lock"));
    if (!lock.tryLock(lockTimeoutMs))
        return {Outcome::Failed,
                QStringLiteral("Non riesco a salvare il record: la cartella %1 è occupata o non "
                               "si può scrivere.")
                    .arg(dataDir_)};

    double record = recordValue(shownRecord);
    QFile current(scorePath());
    if (current.open(QIODevice::ReadOnly))
        record = std::max(record, recordValue(QString::fromLocal8Bit(current.readAll())));
    if (record >= scoreText.toInt())
        return {};

    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString holder = holderText;
    holder.replace(lineBreak, QStringLiteral(" "));

    QSaveFile scoreFile(scorePath());
    QSaveFile holderFile(holderPath());
    for (auto [file, text] : {std::pair{&scoreFile, scoreText}, std::pair{&holderFile, holder}}) {
        if (!writeLine(*file, text))
            return {Outcome::Failed,
                    QStringLiteral("Non riesco a salvare il record nel file %1: %2. Il record di "
                                   "prima resta com'era.")
                        .arg(file->fileName(), reasonOf(*file))};
    }
    for (QSaveFile *file : {&scoreFile, &holderFile}) {
        if (!file->commit())
            return {Outcome::Failed,
                    QStringLiteral("Non riesco a salvare il record nel file %1: %2.")
                        .arg(file->fileName(), reasonOf(*file))};
    }
    return {Outcome::Saved, {}};
}

} // namespace metrolle
