// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QtGlobal>

namespace metrolle {

// Ends the program: the window closes and no further game events run.
class ProgramEnd
{
public:
    ProgramEnd() = default;
    virtual ~ProgramEnd() = default;
    // An interface: held by reference, never copied.
    Q_DISABLE_COPY_MOVE(ProgramEnd)
    virtual void endProgram(int exitCode) = 0;
};

} // namespace metrolle
