// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "recordlock.h"

#include "recordmessages.h"

#include <QThread>
#include <chrono>

namespace metrolle {

namespace {

constexpr const char *lockName = "record.lock";

} // namespace

qint64 SystemLockWait::nowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SystemLockWait::pause(qint64 ms) const
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

FolderLock::~FolderLock()
{
    SystemError unused = 0;
    if (held_)
        folder_.files().close(lock_, unused);
}

bool FolderLock::take(qint64 waitMs, QString &error)
{
    const QString lockPath = folder_.path(lockName);
    const qint64 start = wait_.nowMs();
    forever
    {
        SystemError code = 0;
        switch (folder_.files().lock(lockPath, lock_, code)) {
        case LockOutcome::Taken:
            held_ = true;
            return true;
        case LockOutcome::Failed:
            error = lockFileStands(lockPath)
                        ? RecordMessages::cannotLock(lockPath, folder_.reasonAt(lockPath, code))
                        : RecordMessages::cannotSaveIn(folder_.directory(), reasonFor(code));
            return false;
        case LockOutcome::Busy:
            break;
        }
        const qint64 waited = wait_.nowMs() - start;
        if (waited >= waitMs) {
            error = RecordMessages::directoryBusy(folder_.directory());
            return false;
        }
        wait_.pause(qMin(lockPollMs, waitMs - waited));
    }
}

bool FolderLock::lockFileStands(const QString &lockPath) const
{
    EntryStatus status;
    SystemError unused = 0;
    return folder_.files().status(lockPath, false, status, unused) &&
           status.kind != EntryKind::Missing;
}

} // namespace metrolle
