// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "fileoperations.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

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
    RecordTexts record; // open(): the record to show; updateRecord(): the one saved
    bool saved = false; // updateRecord() replaced the record
    QStringList errors; // one Italian message for each failure
};

// The number at the start of a text: "." as decimal separator, blanks, tabs
// and line feeds skipped wherever they stand, 0 when there is none.
double recordValue(const QString &text);

// How a file that does not open is reported: a side file the store has just
// found there is one it cannot read.
enum class OpenFailure : std::uint8_t { CannotOpen, CannotRead };

// The most a record file holds: the game writes no longer line, its line end
// included, and reads no more than this.
inline constexpr qsizetype maxRecordBytes = 1024;

// The whole content of a file, its bytes as they are (the record's text is in
// the system's 8-bit code page), the file closed again before anything replaces
// it. Only a regular file of at most maxRecordBytes is read, a link followed; the
// file is looked at before it is opened, so a pipe or a device never blocks. On
// failure nothing, and an Italian message naming the file in error.
std::optional<QByteArray> readRecordFile(const QString &path, QString &error,
                                         OpenFailure reported = OpenFailure::CannotOpen);

// Replaces the file whole with a regular file in the same folder: a crash leaves
// the old bytes or the new ones, and true means that the new ones are on disk. A
// link standing there is replaced itself, never written through. On failure an
// Italian message naming the file.
bool writeRecordFile(const QString &path, const QByteArray &bytes, QString &error);

// What the record shows of a file's bytes: the first line, its line end kept.
QString shownLine(const QByteArray &bytes);

// The points a save passes, in order. Whatever instant the process dies at,
// the next open shows the old record or the new one, never half of each.
enum class SaveStep : std::uint8_t {
    Locked,         // nothing written yet
    HolderPrepared, // the new name waits in a side file
    ScorePrepared,  // the new score too: the pair is complete and will be finished
    HolderReplaced, // the name's side file is now neq.txt
    ScoreReplaced,  // the score's side file is now eq.txt
};

// Told of each step as the store passes it: the tests end the process there.
class SaveSteps
{
public:
    SaveSteps() = default;
    virtual ~SaveSteps() = default;
    // An interface: held by pointer, never copied.
    Q_DISABLE_COPY_MOVE(SaveSteps)
    virtual void reached(SaveStep step) = 0;
};

// The best score and its holder, two one-line files in one directory. No file
// stays open between calls, and none is replaced while this process holds it open.
class RecordStore
{
public:
    // The system's files, or those given (the tests fail their calls at will).
    explicit RecordStore(QString dataDir, SaveSteps *steps = nullptr,
                         const FileOperations *files = nullptr);

    QString scorePath() const;
    QString holderPath() const;

    // Finishes or undoes a save that was cut short and removes what one left
    // behind when the lock is free at once, creates a missing file empty and
    // reads both. Never waits for another copy; existing files are read even
    // where nothing can be written.
    RecordResult open();

    // Replaces the record when the score is above zero and beats both the record
    // shown at startup and the one another copy of the game may have saved since.
    // The score and the holder are replaced together or not at all; another copy
    // saving at the same moment is waited for a few seconds.
    RecordResult updateRecord(const QString &shownRecord, int score, const QString &holder);

private:
    QString dataDir_;
    SaveSteps *steps_;
    SystemFileOperations system_;
    const FileOperations &files_;
};

} // namespace metrolle
