// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QObject>

class QEvent;
class QInputDevice;

namespace metrolle {

// Whether the pupil may have no keyboard at hand: the computer has a touch
// screen or a pen, or one has touched the program. Then the window and the
// dialogs show their on-screen keys.
class TouchWatch : public QObject
{
    Q_OBJECT

public:
    // forced: in use from the start, whatever the computer has (the tests' seam).
    explicit TouchWatch(bool forced = false, QObject *parent = nullptr);
    ~TouchWatch() override;

    bool inUse() const { return inUse_; }
    static bool isTouchOrPen(const QInputDevice *device);
    // A touch, a pen, or a mouse press that one of them made.
    static bool isTouchOrPen(const QEvent *event);

signals:
    // The first touch or pen, on a computer that did not list one.
    void cameIntoUse();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopWatching();

    bool inUse_ = false;
    bool watching_ = false;
};

} // namespace metrolle
