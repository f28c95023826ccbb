// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QString>
#include <cstdint>

namespace metrolle {

// What a text prompt asks for, so that on-screen keys can offer the right keys.
enum class TextKind : std::uint8_t { Name, Number };

// The game's modal dialogs. Every text is shown as plain text; an empty title
// means the application's title.
class Dialogs
{
public:
    Dialogs() = default;
    virtual ~Dialogs() = default;
    // An interface: held by reference, never copied.
    Q_DISABLE_COPY_MOVE(Dialogs)

    // Returns the typed text, empty when cancelled.
    virtual QString askText(const QString &prompt, TextKind kind) = 0;
    // OK only.
    virtual void inform(const QString &text, const QString &title = {}) = 0;
    // Yes and No with the question icon, No the default; true for Yes.
    virtual bool confirm(const QString &text, const QString &title) = 0;
};

} // namespace metrolle
