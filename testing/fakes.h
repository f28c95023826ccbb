// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

// Stand-ins for the game's seams: scripted dialogs, a fixed clock, a scripted
// random source and a recorded program end.

#include "dialogs.h"
#include "game.h"
#include "programend.h"
#include "randomsource.h"
#include "recorddirectory.h"
#include "timeofday.h"

#include <QTemporaryDir>

#include <QList>
#include <QStringList>
#include <functional>

namespace metrolle::testing {

struct DialogCall
{
    QString kind; // "askText", "inform" or "confirm"
    QString text;
    QString title;
    bool operator==(const DialogCall &) const = default;
};

// How QCOMPARE prints a dialog call.
inline char *toString(const DialogCall &call)
{
    return qstrdup(QStringLiteral("%1(\"%2\", title \"%3\")")
                       .arg(call.kind, call.text, call.title)
                       .toUtf8()
                       .constData());
}

class ScriptedDialogs final : public Dialogs
{
public:
    QStringList textAnswers;    // taken in order; empty text once used up
    QList<bool> confirmAnswers; // taken in order; No once used up
    QList<DialogCall> calls;
    std::function<void(const DialogCall &)> onCall;

    QList<TextKind> textKinds; // of every askText, in order
    QString askText(const QString &prompt, TextKind kind) override
    {
        textKinds.append(kind);
        record({QStringLiteral("askText"), prompt, {}});
        return textAnswers.isEmpty() ? QString() : textAnswers.takeFirst();
    }
    void inform(const QString &text, const QString &title) override
    {
        record({QStringLiteral("inform"), text, title});
    }
    bool confirm(const QString &text, const QString &title) override
    {
        record({QStringLiteral("confirm"), text, title});
        return !confirmAnswers.isEmpty() && confirmAnswers.takeFirst();
    }

private:
    void record(const DialogCall &call)
    {
        calls.append(call);
        if (onCall)
            onCall(call);
    }
};

class FixedTimeOfDay final : public TimeOfDay
{
public:
    QDateTime moment{QDate(2026, 3, 2), QTime(9, 30, 15)};
    QDateTime now() const override { return moment; }
};

// Plays back the given draws and writes down every draw and reseed.
class ScriptedRandom final : public RandomSource
{
public:
    QList<float> draws;
    QStringList trace;

    float next() override
    {
        trace.append(QStringLiteral("draw"));
        return draws.isEmpty() ? 0.0f : draws.takeFirst();
    }
    void reseedFromTimeOfDay() override { trace.append(QStringLiteral("reseed")); }
};

class RecordedProgramEnd final : public ProgramEnd
{
public:
    QList<int> exitCodes;
    void endProgram(int exitCode) override { exitCodes.append(exitCode); }
};

// A fresh, empty record directory for each test.
class TemporaryRecordDirectory final : public RecordDirectory
{
public:
    QTemporaryDir directory;
    QString path() const override { return directory.path() + u'/'; }
};

// All the seams of one game, faked.
struct FakeServices
{
    ScriptedDialogs dialogs;
    FixedTimeOfDay clock;
    TimeMixedRandomSource random{clock, 42};
    TemporaryRecordDirectory records;
    RecordedProgramEnd programEnd;

    GameServices services(const QLocale &locale = QLocale(QLocale::Italian, QLocale::Italy))
    {
        return {dialogs, random, records, clock, programEnd, locale};
    }
};

} // namespace metrolle::testing
