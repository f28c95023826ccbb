// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "fileoperations.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace metrolle::testing {

using namespace Qt::StringLiterals;

// Where a run of numbered file calls goes wrong; 0 for never.
struct CallFaults
{
    int failing = 0;   // this call fails
    int endBefore = 0; // the process ends before this call
    int endAfter = 0;  // or after this one
};

// The system's files with every call numbered from 1. One call may fail (an
// I/O error, nothing done), and the process may end just before a call or
// just after it: CutShort is thrown there and every later call is refused, so
// that the files stand as a killed process leaves them. releaseHeld() then
// closes what the process held open, as the system does when a process ends.
class NumberedFiles final : public FileOperations
{
public:
    struct CutShort
    {
    };

    explicit NumberedFiles(CallFaults faults = CallFaults()) : faults_(faults) {}
    ~NumberedFiles() override { releaseHeld(); }

    int calls() const { return calls_; }
    // What each call was, by number from 1: its name and the files' names.
    const QStringList &trace() const { return trace_; }

    void releaseHeld()
    {
        SystemError unused = 0;
        for (auto file = held_.keyBegin(); file != held_.keyEnd(); ++file)
            system_.close({*file}, unused);
        held_.clear();
    }

    bool status(const QString &path, bool followLink, EntryStatus &status,
                SystemError &error) const override
    {
        return call(u"status "_s + name(path), error,
                    [&] { return system_.status(path, followLink, status, error); });
    }
    bool openToRead(const QString &path, FileHandle &file, SystemError &error) const override
    {
        return call(u"openToRead "_s + name(path), error,
                    [&] { return opened(system_.openToRead(path, file, error), file, path); });
    }
    bool createNew(const QString &path, FileHandle &file, SystemError &error) const override
    {
        return call(u"createNew "_s + name(path), error,
                    [&] { return opened(system_.createNew(path, file, error), file, path); });
    }
    bool statusOf(FileHandle file, EntryStatus &status, SystemError &error) const override
    {
        return call(u"statusOf"_s, error, [&] { return system_.statusOf(file, status, error); });
    }
    bool read(FileHandle file, qsizetype maxBytes, QByteArray &bytes,
              SystemError &error) const override
    {
        return call(u"read"_s, error, [&] { return system_.read(file, maxBytes, bytes, error); });
    }
    bool write(FileHandle file, const QByteArray &bytes, SystemError &error) const override
    {
        return call(u"write"_s, error, [&] { return system_.write(file, bytes, error); });
    }
    bool setMode(FileHandle file, unsigned mode, SystemError &error) const override
    {
        return call(u"setMode"_s, error, [&] { return system_.setMode(file, mode, error); });
    }
    bool sync(FileHandle file, SystemError &error) const override
    {
        return call(u"sync"_s, error, [&] { return system_.sync(file, error); });
    }
    bool close(FileHandle file, SystemError &error) const override
    {
        // Once the process has ended, the system closes what it held.
        if (ended_)
            return true;
        // Letting go of the lock is the last thing a part does, from a
        // destructor: a process that ends there ends with nothing left to do.
        const bool lastCall = locks_.contains(file.value);
        return call(
            u"close "_s + held_.value(file.value), error,
            [&] {
                held_.remove(file.value);
                locks_.remove(file.value);
                return system_.close(file, error);
            },
            lastCall);
    }
    bool rename(const QString &from, const QString &to, SystemError &error) const override
    {
        return call(u"rename "_s + name(from) + u" "_s + name(to), error,
                    [&] { return system_.rename(from, to, error); });
    }
    bool remove(const QString &path, SystemError &error) const override
    {
        return call(u"remove "_s + name(path), error, [&] { return system_.remove(path, error); });
    }
    bool syncDirectory(const QString &directory, SystemError &error) const override
    {
        return call(u"syncDirectory"_s, error,
                    [&] { return system_.syncDirectory(directory, error); });
    }
    bool list(const QString &directory, QStringList &names, SystemError &error) const override
    {
        return call(u"list"_s, error, [&] { return system_.list(directory, names, error); });
    }
    LockOutcome lock(const QString &path, FileHandle &lock, SystemError &error) const override
    {
        LockOutcome outcome = LockOutcome::Failed;
        const bool taken = call(u"lock "_s + name(path), error, [&] {
            outcome = system_.lock(path, lock, error);
            if (!opened(outcome == LockOutcome::Taken, lock, path))
                return false;
            locks_.insert(lock.value);
            return true;
        });
        return taken ? LockOutcome::Taken : outcome;
    }

private:
    // The file's name, a temporary's random letters as XXXXXX.
    static QString name(const QString &path)
    {
        static const QRegularExpression temporary(u"\\.[A-Za-z]{6}$"_s);
        return path.section(u'/', -1).replace(temporary, u".XXXXXX"_s);
    }

    template <typename Real>
    bool call(const QString &what, SystemError &error, Real real, bool lastCall = false) const
    {
        if (ended_)
            throw CutShort{};
        const int number = ++calls_;
        trace_.append(what);
        if (number == faults_.endBefore)
            end(lastCall);
        if (number == faults_.failing) {
            error = ioError();
            return false;
        }
        const bool succeeded = real();
        if (number == faults_.endAfter)
            end(lastCall);
        return succeeded;
    }

    // A call made from a destructor cannot throw: the process ends there
    // with nothing left to do, and the system does what the call would have.
    void end(bool lastCall) const
    {
        ended_ = true;
        if (!lastCall)
            throw CutShort{};
    }

    bool opened(bool succeeded, FileHandle file, const QString &path) const
    {
        if (succeeded)
            held_.insert(file.value, name(path));
        return succeeded;
    }

    CallFaults faults_;
    SystemFileOperations system_;
    mutable int calls_ = 0;
    mutable QStringList trace_;
    mutable QHash<qintptr, QString> held_; // by handle, the file's name
    mutable QSet<qintptr> locks_;
    mutable bool ended_ = false;
};

} // namespace metrolle::testing
