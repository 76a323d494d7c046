// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of rendering the six pictures at start-up (four charts, two pages).

#include "assets/charts.h"
#include "assets/pages.h"
#include "assets/pictures.h"
#include "assets/resources.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// The whole start-up cost after the first call (fonts registered, data parsed).
void BM_RenderPictures(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderPictures());
    }
}
BENCHMARK(BM_RenderPictures)->Unit(benchmark::kMillisecond);

void BM_RenderChartBH1(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderChart(SystemId::GaiaBH1));
    }
}
BENCHMARK(BM_RenderChartBH1)->Unit(benchmark::kMillisecond);

void BM_RenderIntroPage(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderIntroPage());
    }
}
BENCHMARK(BM_RenderIntroPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
