// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#pragma once

#include "cues.h"

#include <QWidget>

class QPainter;

namespace metrolle {

// Paints the bands of the given tints that the exposed part of a surface of
// the given height reaches.
void paintBands(QPainter &painter, const QRect &exposed, int height, int tintRed, int tintGreen);

// The window's drawing surface behind every control. It keeps what was last
// drawn as a description, so repaints, covering, minimizing and resizing all
// show the same picture, scaled to the current size.
class Surface : public QWidget
{
    Q_OBJECT

public:
    explicit Surface(QWidget *parent = nullptr);

    // Wipes whatever was drawn and shows the plain colour.
    void setBackgroundColour(Rgb colour);
    void paintBands(int tintRed, int tintGreen);
    const BackgroundPicture &picture() const { return picture_; }

signals:
    // What lies behind the controls changed.
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BackgroundPicture picture_;
};

} // namespace metrolle
