// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

#include "harness.h"

#include "devicepixels.h"

#include <QApplication>
#include <QMenuBar>

namespace metrolle::bench {

double microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

void settle()
{
    // The frame, then what it queued, then what that queued.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QSize sizeOf(const benchmark::State &state)
{
    return {int(state.range(0)), int(state.range(1))};
}

std::vector<KeptPicture> keptPictures(const QWidget &window)
{
    QList<QWidget *> controls{window.findChild<QMenuBar *>()};
    const auto *surface = window.findChild<QWidget *>(QStringLiteral("surface"));
    for (QObject *child : surface->children()) {
        if (child->isWidgetType())
            controls.append(static_cast<QWidget *>(child));
    }
    std::vector<KeptPicture> pictures;
    for (QWidget *control : std::as_const(controls)) {
        if (!control->isVisible())
            continue;
        const qreal ratio = control->devicePixelRatioF();
        QImage image((QSizeF(control->size()) * ratio).toSize(),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        control->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        const QRect visible = visibleBounds(image);
        if (visible.isEmpty())
            continue;
        QImage cropped = image.copy(visible);
        cropped.setDevicePixelRatio(ratio);
        pictures.push_back(
            {QPointF(control->mapTo(&window, QPoint())) + QPointF(visible.topLeft()) / ratio,
             QPixmap::fromImage(std::move(cropped))});
    }
    return pictures;
}

} // namespace metrolle::bench
