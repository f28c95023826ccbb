// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include <QDateTime>

namespace metrolle {

// The wall clock, behind an interface so that tests can fix the moment.
class TimeOfDay
{
public:
    TimeOfDay() = default;
    virtual ~TimeOfDay() = default;
    // An interface: held by reference, never copied.
    Q_DISABLE_COPY_MOVE(TimeOfDay)
    virtual QDateTime now() const = 0;
};

class SystemTimeOfDay final : public TimeOfDay
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace metrolle
