// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QString>
#include <QStringList>

namespace metrolle {

// The record as the files hold it, line end included.
struct RecordTexts
{
    QString score;  // eq.txt
    QString holder; // neq.txt
};

// The number at the start of a text: "." as decimal separator, blanks, tabs
// and line feeds skipped wherever they stand, 0 when there is none.
double recordValue(const QString &text);

// The whole content of a file, in the system's 8-bit code page. On failure
// returns empty text and, when given, an Italian message naming the file.
QString Leggifiletxt(const QString &nomefile, QString *error = nullptr);

// The best score and its holder, two one-line files in one directory.
class RecordStore
{
public:
    enum class Outcome { NotBeaten, Saved, Failed };
    struct Update
    {
        Outcome outcome = Outcome::NotBeaten;
        QString error; // an Italian message when Failed
    };

    explicit RecordStore(QString dataDir);

    const QString &dataDir() const { return dataDir_; }
    QString scorePath() const;
    QString holderPath() const;

    // Creates a missing file empty and reads both. A file that cannot be
    // created or read shows as empty; each failure adds one Italian message.
    RecordTexts open(QStringList *errors);

    // Replaces the record when the score beats both the record shown at startup
    // and the one another copy of the game may have saved since. Each file is
    // replaced whole or not at all.
    Update UpdateRecord(const QString &shownRecord, const QString &scoreText,
                        const QString &holderText);

private:
    QString dataDir_;
};

} // namespace metrolle
