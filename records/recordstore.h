// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "fileoperations.h"
#include "recordformat.h"
#include "recordlock.h"

#include <QString>
#include <QStringList>
#include <cstdint>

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

// The best score and its holder, two one-line files in one directory
// (recordformat.h), replaced as a pair under the folder's lock. No file stays
// open between calls, and none is replaced while this process holds it open.
class RecordStore
{
public:
    // How long a save at the end of a game waits for another copy's save; at
    // start-up the record is read as it stands instead.
    static constexpr qint64 saveLockWaitMs = 5000;

    // The system's files and clock, or those given (the tests fail file calls
    // at will and wait no real time).
    explicit RecordStore(QString dataDir, SaveSteps *steps = nullptr,
                         const FileOperations *files = nullptr, const LockWait *wait = nullptr);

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
    // saving at the same moment is waited for up to saveLockWaitMs.
    RecordResult updateRecord(const QString &shownRecord, int score, const QString &holder);

private:
    QString dataDir_;
    SaveSteps *steps_;
    SystemFileOperations systemFiles_;
    const FileOperations &files_;
    SystemLockWait systemWait_;
    const LockWait &wait_;
};

} // namespace metrolle
