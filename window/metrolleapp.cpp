// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "metrolleapp.h"

#include "programend.h"

namespace metrolle {

MetrolleApp::MetrolleApp(const GameServices &services, MenuTexts texts, const TouchWatch *touch) :
    MetrolleApp(services, std::move(texts), TavolaOptions{.touch = touch})
{}

MetrolleApp::MetrolleApp(const GameServices &services, MenuTexts texts, TavolaOptions options) :
    services_(services), menuTexts_(std::move(texts)), options_(options)
{}

MetrolleApp::~MetrolleApp() = default;

void MetrolleApp::start()
{
    window_ = std::make_unique<Tavola>(services_, menuTexts_, nullptr, options_);
    // Queued: the window that asks for the restart is still on the call stack.
    connect(window_.get(), &Tavola::restartRequested, this, &MetrolleApp::restart,
            Qt::QueuedConnection);
    connect(window_.get(), &Tavola::exitRequested, this,
            [this] { services_.programEnd.endProgram(0); });
    window_->load();
    window_->showMaximized();
}

void MetrolleApp::restart()
{
    window_.reset();
    start();
}

} // namespace metrolle
