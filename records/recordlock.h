// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "recordfiles.h"

#include <QString>
#include <QtGlobal>

namespace metrolle {

// The clock a save waits for another copy's lock by: the system's, or a test's
// that passes no real time.
class LockWait
{
public:
    LockWait() = default;
    virtual ~LockWait() = default;
    // An interface: held by pointer, never copied.
    Q_DISABLE_COPY_MOVE(LockWait)

    // Milliseconds from a fixed instant, never going back.
    virtual qint64 nowMs() const = 0;
    // Returns once about ms milliseconds have passed.
    virtual void pause(qint64 ms) const = 0;
};

// The system's monotonic clock, and sleeping.
class SystemLockWait final : public LockWait
{
public:
    SystemLockWait() = default;
    qint64 nowMs() const override;
    void pause(qint64 ms) const override;
};

// The advisory lock on the folder's record.lock through which the copies of
// the game take turns, held until destroyed. The system drops it when the copy
// holding it ends, however it ends.
class FolderLock
{
public:
    FolderLock(const FolderFiles &folder, const LockWait &wait) : folder_(folder), wait_(wait) {}
    ~FolderLock();
    Q_DISABLE_COPY_MOVE(FolderLock)

    // Takes the lock, trying again every lockPollMs for up to waitMs while
    // another copy holds it. A lock file that cannot be used fails at once,
    // saying why.
    bool take(qint64 waitMs, QString &error);

    static constexpr qint64 lockPollMs = 20;

private:
    // Else it is the folder that let no lock file be made, or be looked at.
    bool lockFileStands(const QString &lockPath) const;

    const FolderFiles &folder_;
    const LockWait &wait_;
    FileHandle lock_;
    bool held_ = false;
};

} // namespace metrolle
