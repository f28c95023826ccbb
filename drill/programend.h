// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

namespace metrolle {

// Ends the program: the window closes and no further game events run.
class ProgramEnd
{
public:
    virtual ~ProgramEnd() = default;
    virtual void endProgram(int exitCode) = 0;
};

} // namespace metrolle
