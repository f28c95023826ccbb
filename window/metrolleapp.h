// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "tavola.h"

#include <QObject>
#include <memory>

namespace metrolle {

// Loads and shows the window, and on a restart discards it with its game and
// loads a fresh one.
class MetrolleApp : public QObject
{
    Q_OBJECT

public:
    // touch: the on-screen keys show while it is in use; none: never.
    MetrolleApp(const GameServices &services, MenuTexts texts, const TouchWatch *touch = nullptr);
    // Each window built with the given options.
    MetrolleApp(const GameServices &services, MenuTexts texts, TavolaOptions options);
    ~MetrolleApp() override;

    void start();
    Tavola *window() const { return window_.get(); }

private:
    void restart();

    GameServices services_;
    MenuTexts menuTexts_;
    TavolaOptions options_;
    std::unique_ptr<Tavola> window_;
};

} // namespace metrolle
