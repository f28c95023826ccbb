// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers
// Google Benchmark registers each benchmark in a static object, by design.
// clazy:excludeall=non-pod-global-static

// What one repaint of the window's background costs at full-HD size: the 256
// bands, one plain fill, and copying a stored full-window image instead.

#include "surface.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int width = 1920;
constexpr int height = 1080;

void paintBands(QPainter &painter)
{
    metrolle::paintBands(painter, QRect(0, 0, width, height), height, 5, 3);
}

void bandsFilled(benchmark::State &state)
{
    QImage target(width, height, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        paintBands(painter);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void plainFill(benchmark::State &state)
{
    QImage target(width, height, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.fillRect(target.rect(), Qt::black);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void storedImageCopied(benchmark::State &state)
{
    QImage stored(width, height, QImage::Format_RGB32);
    {
        QPainter painter(&stored);
        paintBands(painter);
    }
    QImage target(width, height, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(0, 0, stored);
        benchmark::DoNotOptimize(target.constBits());
    }
}

BENCHMARK(bandsFilled)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(storedImageCopied)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
