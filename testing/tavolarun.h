// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

// The whole program on the offscreen platform, with every seam faked.

#include "fakes.h"
#include "metrolleapp.h"
#include "surface.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace metrolle::testing {

// One run of the program with scripted dialogs and a recorded end.
struct Run : testing::FakeServices
{
    // touchWatch: the on-screen keys show while it is in use; none: never.
    explicit Run(const QLocale &locale = QLocale(QLocale::Italian, QLocale::Italy),
                 const TouchWatch *touchWatch = nullptr) :
        Run(locale, TavolaOptions{.touch = touchWatch})
    {}
    // The window built with the given options.
    Run(const QLocale &locale, const TavolaOptions &options) :
        app{services(locale), {QStringLiteral("Scuola Rodari"), QStringLiteral("Crediti")}, options}
    {}
    MetrolleApp app;

    Tavola *window() const { return app.window(); }
    template <typename T = QWidget> T *find(const char *name) const
    {
        auto *widget = window()->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QString text(const char *name) const { return find<QLabel>(name)->text(); }
    QString box(const char *name) const { return find<QLineEdit>(name)->text(); }
    const BackgroundPicture &background() const { return find<Surface>("surface")->picture(); }

    void startAndActivate()
    {
        app.start();
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }
    void answer(const QString &typed)
    {
        auto *answerBox = find<QLineEdit>("txtAnswer");
        QTest::keyClicks(answerBox, typed);
        QTest::keyClick(answerBox, Qt::Key_Return);
    }
    QTimer *timer() const { return window()->findChild<QTimer *>(QStringLiteral("Timer1")); }
    // One timeout of the window's one-second timer, without waiting for it.
    void tick(int times = 1) const
    {
        for (int i = 0; i < times; ++i)
            QMetaObject::invokeMethod(timer(), "timeout");
    }
    QAction *menuEntry(const char *name) const
    {
        return window()->menuBar()->findChild<QAction *>(QString::fromLatin1(name));
    }
};

inline bool anyGameWindowVisible()
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](QWidget *w) { return qobject_cast<Tavola *>(w) && w->isVisible(); });
}

} // namespace metrolle::testing
