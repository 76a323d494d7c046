// SPDX-License-Identifier: GPL-3.0-or-later
// The core's portable cosine (orbit/portablemath) against the system's
// std::cos, over the angles the tracer takes: the recurrence of each redraw
// case of bench_drawcurve, two cosines per pass. BM_PortableOverStdCos times
// both in turn within each iteration and reports their ratio (counter
// `ratio`, below 1 where the portable one is faster). BM_CosByMagnitude
// does the same for arguments of one decade each, from 1 to 10^15, so that
// the reduction of every size shows: fixed multiples of pi/2, the medium one
// (up to 2^20 pi/2, about 1.65 x 10^6), the general one specialised up to
// 2^47 (about 1.4 x 10^14) and the general one beyond.

#include "cases.h"

#include "orbit/portablemath.h"
#include "orbit/tracer.h"
#include "systems/constants.h"

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The arguments of the cosines of one trace, in the order the tracer takes them.
std::vector<double> traceAngles(int index) {
    using namespace constants;
    const BenchCase c = benchCase(index);
    OrbitState calibration;
    setCalibration(calibration, referenceSystem(c.system));
    const TraceInput in =
        traceInput(computeOrbit(c.positions, referenceSystem(c.system).StarMass), calibration);
    const double stepRate = 2.0 * Pi / in.period * TimeStep;
    std::vector<double> angles;
    double trueAnomaly = -Pi;
    double elapsed = 0;
    for (;;) {
        angles.push_back(trueAnomaly);
        angles.push_back(trueAnomaly + in.omega);
        const double bracket = 1.0 + in.eccentricity * portable::cos(trueAnomaly);
        trueAnomaly += bracket * bracket * stepRate / in.rootFactorCubed;
        const double x = in.timeOffset + ChartOriginX + in.pixelsPerDay * elapsed / SecondsPerDay;
        elapsed += TimeStep;
        if (x > ChartWidth + 0.5) {
            break;
        }
    }
    return angles;
}

template <double (*Cos)(double)> double sumOfCosines(const std::vector<double>& angles) {
    double sum = 0;
    for (double a : angles) {
        sum += Cos(a);
    }
    return sum;
}

double stdCos(double x) {
    return std::cos(x);
}
double portableCos(double x) {
    return portable::cos(x);
}

void label(benchmark::State& state, std::size_t count) {
    state.SetLabel(benchCase(static_cast<int>(state.range(0))).label);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

void BM_StdCos(benchmark::State& state) {
    const std::vector<double> angles = traceAngles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sumOfCosines<stdCos>(angles));
    }
    label(state, angles.size());
}

void BM_PortableCos(benchmark::State& state) {
    const std::vector<double> angles = traceAngles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sumOfCosines<portableCos>(angles));
    }
    label(state, angles.size());
}

using Clock = std::chrono::steady_clock;

// The portable and the C library's cosine over the same arguments, in turn
// within each iteration, so that a drift of the machine hits both alike.
struct InTurn {
    Clock::duration portable{};
    Clock::duration standard{};
};

InTurn timeInTurn(benchmark::State& state, const std::vector<double>& angles) {
    InTurn t;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(sumOfCosines<portableCos>(angles));
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(sumOfCosines<stdCos>(angles));
        t.standard += Clock::now() - middle;
        t.portable += middle - start;
    }
    return t;
}

void BM_PortableOverStdCos(benchmark::State& state) {
    const std::vector<double> angles = traceAngles(static_cast<int>(state.range(0)));
    const InTurn t = timeInTurn(state, angles);
    state.counters["ratio"] = std::chrono::duration<double>(t.portable).count() /
                              std::chrono::duration<double>(t.standard).count();
    label(state, angles.size());
}

// 4096 arguments spread evenly over the exponents of [10^k, 10^(k+1)).
std::vector<double> decade(int k) {
    std::mt19937_64 random(20270127 + static_cast<unsigned>(k));
    std::uniform_real_distribution<double> exponent(k, k + 1);
    std::vector<double> angles(4096);
    for (double& a : angles) {
        a = std::pow(10.0, exponent(random));
    }
    return angles;
}

void BM_CosByMagnitude(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const std::vector<double> angles = decade(k);
    const InTurn t = timeInTurn(state, angles);
    const auto nsPerCos = [&](Clock::duration d) {
        return std::chrono::duration<double, std::nano>(d).count() /
               static_cast<double>(state.iterations() * angles.size());
    };
    state.counters["portable_ns"] = nsPerCos(t.portable);
    state.counters["std_ns"] = nsPerCos(t.standard);
    state.counters["ratio"] = nsPerCos(t.portable) / nsPerCos(t.standard);
    state.SetLabel("|x| 1e" + std::to_string(k) + " .. 1e" + std::to_string(k + 1));
}

} // namespace

BENCHMARK(BM_CosByMagnitude)->DenseRange(0, 15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdCos)->DenseRange(0, BenchCaseCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PortableCos)->DenseRange(0, BenchCaseCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PortableOverStdCos)->DenseRange(0, BenchCaseCount - 1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
