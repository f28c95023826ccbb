// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "dialogs.h"
#include "programend.h"

namespace metrolle {

class TouchWatch;

class QtDialogs final : public Dialogs
{
public:
    // touch: the text prompts offer on-screen keys while it is in use; none: never.
    explicit QtDialogs(QString applicationTitle, const TouchWatch *touch = nullptr);

    QString askText(const QString &prompt, TextKind kind) override;
    void inform(const QString &text, const QString &title) override;
    bool confirm(const QString &text, const QString &title) override;

private:
    QString applicationTitle_;
    const TouchWatch *touch_;
};

class QuitApplication final : public ProgramEnd
{
public:
    void endProgram(int exitCode) override;
};

} // namespace metrolle
