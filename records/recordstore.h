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

// What opening or updating the record came to.
struct RecordResult
{
    RecordTexts record; // open(): the record to show; UpdateRecord(): the one saved
    bool saved = false; // UpdateRecord() replaced the record
    QStringList errors; // one Italian message for each failure
};

// The number at the start of a text: "." as decimal separator, blanks, tabs
// and line feeds skipped wherever they stand, 0 when there is none.
double recordValue(const QString &text);

// The whole content of a file, in the system's 8-bit code page. On failure
// returns empty text and, when given, an Italian message naming the file.
QString Leggifiletxt(const QString &nomefile, QString *error = nullptr);

// The points a save passes, in order. Whatever instant the process dies at,
// the next open shows the old record or the new one, never half of each.
enum class SaveStep {
    Locked,            // nothing written yet
    HolderPrepared,    // the new name waits in a side file
    ScorePrepared,     // the new score too: the pair is complete and will be finished
    HolderReplaced,    // neq.txt holds the new name
    ScoreReplaced,     // eq.txt holds the new score
    HolderSideRemoved, // the side files go, the score's last
    ScoreSideRemoved,
};

// Told of each step as the store passes it: the tests end the process there.
class SaveSteps
{
public:
    SaveSteps() = default;
    SaveSteps(const SaveSteps &) = delete;
    SaveSteps &operator=(const SaveSteps &) = delete;
    virtual ~SaveSteps() = default;
    virtual void reached(SaveStep step) = 0;
};

// The best score and its holder, two one-line files in one directory. No file
// stays open between calls, and none is replaced while this process holds it open.
class RecordStore
{
public:
    explicit RecordStore(QString dataDir, SaveSteps *steps = nullptr);

    QString scorePath() const;
    QString holderPath() const;

    // Finishes a save that was cut short, creates a missing file empty and
    // reads both. Existing files are read even where nothing can be written.
    RecordResult open();

    // Replaces the record when the score is above zero and beats both the record
    // shown at startup and the one another copy of the game may have saved since.
    // The score and the holder are replaced together or not at all.
    RecordResult UpdateRecord(const QString &shownRecord, const QString &scoreText,
                              const QString &holderText);

private:
    QString path(const char *name) const;
    void reach(SaveStep step) const;
    bool prepare(const char *name, const QByteArray &bytes, QString *error) const;
    bool finishSave(QString *error, SaveStep *done) const;
    void undoSave(const QByteArray &oldHolder, bool holderReplaced) const;
    RecordTexts standingRecord(QStringList *errors) const;

    QString dataDir_;
    SaveSteps *steps_;
};

} // namespace metrolle
