// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "fileoperations.h"

#include <QSet>
#include <QStringList>

namespace metrolle::testing {

using namespace Qt::StringLiterals;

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

    struct Faults
    {
        int failing = 0;   // this call fails
        int endBefore = 0; // the process ends before this call
        int endAfter = 0;  // or after this one
    };

    explicit NumberedFiles(Faults faults = {}) : faults_(faults) {}
    ~NumberedFiles() override { releaseHeld(); }

    int calls() const { return calls_; }
    // What each call was, by number from 1: its name and the files' names.
    const QStringList &trace() const { return trace_; }
    bool ended() const { return ended_; }

    void releaseHeld()
    {
        SystemError unused = 0;
        for (const qintptr value : std::as_const(held_))
            system_.close({value}, unused);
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
        return opened(call(u"openToRead "_s + name(path), error,
                           [&] { return system_.openToRead(path, file, error); }),
                      file);
    }
    bool createNew(const QString &path, FileHandle &file, SystemError &error) const override
    {
        return opened(call(u"createNew "_s + name(path), error,
                           [&] { return system_.createNew(path, file, error); }),
                      file);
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
        return call(u"close"_s, error, [&] {
            held_.remove(file.value);
            return system_.close(file, error);
        });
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
        if (opened(call(u"lock "_s + name(path), error,
                        [&] {
                            outcome = system_.lock(path, lock, error);
                            return outcome == LockOutcome::Taken;
                        }),
                   lock))
            return LockOutcome::Taken;
        return outcome;
    }

private:
    static QString name(const QString &path) { return path.section(u'/', -1); }

    template <typename Real> bool call(const QString &what, SystemError &error, Real real) const
    {
        const int number = ++calls_;
        trace_.append(what);
        if (number == faults_.endBefore)
            end();
        if (number == faults_.failing) {
            error = ioError();
            return false;
        }
        const bool succeeded = real();
        if (number == faults_.endAfter)
            end();
        return succeeded;
    }

    void end() const
    {
        ended_ = true;
        throw CutShort{};
    }

    bool opened(bool succeeded, FileHandle file) const
    {
        if (succeeded)
            held_.insert(file.value);
        return succeeded;
    }

    Faults faults_;
    SystemFileOperations system_;
    mutable int calls_ = 0;
    mutable QStringList trace_;
    mutable QSet<qintptr> held_;
    mutable bool ended_ = false;
};

} // namespace metrolle::testing
