// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "dialogs.h"
#include "programend.h"

namespace metrolle {

class QtDialogs final : public Dialogs
{
public:
    explicit QtDialogs(QString applicationTitle);

    QString askText(const QString &prompt) override;
    void inform(const QString &text, const QString &title) override;
    bool confirm(const QString &text, const QString &title) override;

private:
    QString applicationTitle_;
};

class QuitApplication final : public ProgramEnd
{
public:
    void endProgram(int exitCode) override;
};

} // namespace metrolle
