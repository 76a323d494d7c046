// SPDX-License-Identifier: GPL-3.0-or-later
// The least-squares orbit, start to result, on the largest data set (Gaia
// NS1, 59 points) and on the eccentric Gaia BH3: it must feel instant when a
// button starts it (goal: under 20 ms).

#include "orbit/leastsquares.h"
#include "orbit/measuredpoints.h"
#include "systems/constants.h"
#include "systems/measurements.h"

#include <benchmark/benchmark.h>

namespace {

// Fits `points` from `start` once per iteration; returns the steps a fit took.
int timeFits(benchmark::State& state, const std::vector<FitPoint>& points,
             const OrbitElements& start, double starMass) {
    int iterations = 0;
    for (auto _ : state) {
        const OrbitFit fit = fitOrbit(points, start, starMass);
        if (!fit.ok()) {
            state.SkipWithError("fit failed");
            break;
        }
        iterations = fit.iterations;
        benchmark::DoNotOptimize(fit.elements.period);
    }
    return iterations;
}

void BM_FitBestFitStart(benchmark::State& state) {
    const SystemId system = static_cast<SystemId>(state.range(0));
    const ReferenceSystem& s = referenceSystem(system);
    const std::vector<FitPoint> points = fitPoints(measurements(system));
    const OrbitElements start = startElements(s.BestFit, system, s.StarMass);
    const int iterations = timeFits(state, points, start, s.StarMass);
    state.counters["points"] = static_cast<double>(points.size());
    state.counters["LM steps"] = iterations;
    state.SetLabel(std::string(s.Caption));
}

// A start 5 % off in period, 0.1 in e and 30 degrees in omega: more steps.
void BM_FitPoorStart(benchmark::State& state) {
    const SystemId system = SystemId::GaiaNS1;
    const ReferenceSystem& s = referenceSystem(system);
    const std::vector<FitPoint> points = fitPoints(measurements(system));
    OrbitElements start = startElements(s.BestFit, system, s.StarMass);
    start.period *= 1.05;
    start.eccentricity += 0.1;
    start.omega += 30 * constants::Pi / 180;
    const int iterations = timeFits(state, points, start, s.StarMass);
    state.counters["LM steps"] = iterations;
}

BENCHMARK(BM_FitBestFitStart)
    ->Arg(static_cast<int>(SystemId::GaiaNS1))
    ->Arg(static_cast<int>(SystemId::GaiaBH3))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitPoorStart)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
