// SPDX-License-Identifier: GPL-3.0-or-later
// A teacher's large file: 100,000 measurements of a known orbit read, and
// read and fitted by least squares (goal: both together well under 0.5 s),
// and loaded as a system of its own, its orbit searched for.

#include "lesson/datasystems.h"
#include "orbit/kepler.h"
#include "orbit/leastsquares.h"
#include "systems/constants.h"
#include "systems/datafile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int Points = 100000;
constexpr double FirstEpoch = 2459000.5; // [JD]
constexpr double Error = 0.5;            // [km/s]

// A Gaia BH1-like orbit, in chart days from the first epoch.
OrbitElements knownOrbit() {
    OrbitElements orbit;
    orbit.period = 185.6;
    orbit.eccentricity = 0.45;
    orbit.omega = 12.8 * constants::Pi / 180;
    orbit.amplitude = 66.7;
    orbit.periastronDay = 40.3;
    orbit.gamma = 46.6;
    return orbit;
}

enum class Dialect { Own, LibreOfficeGerman };

// The points as a file: the program's own layout (',' and points), or as
// LibreOffice saves a German sheet (a title, decimal commas in quotes).
std::string syntheticFile(Dialect dialect) {
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> day(0, 1500);
    std::normal_distribution<double> noise(0, Error);
    const OrbitElements orbit = knownOrbit();
    std::string file =
        dialect == Dialect::Own
            ? "# name: synthetic\nepoch_jd,rv_km_s,rv_err_km_s,instrument\n"
            : "\"Messwerte, synthetisch\",,,\nEpoche (JD),RV (km/s),Fehler,Instrument\n";
    char line[128];
    for (int i = 0; i < Points; ++i) {
        const double d = day(random);
        const double v = orbitVelocity(orbit, d) + noise(random);
        if (dialect == Dialect::Own) {
            std::snprintf(line, sizeof line, "%.5f,%.3f,%.1f,FEROS\n", FirstEpoch + d, v, Error);
        } else {
            std::snprintf(line, sizeof line, "\"%.5f\",\"%.3f\",\"%.1f\",FEROS\n", FirstEpoch + d,
                          v, Error);
            for (char* c = line; *c != '\0'; ++c) {
                *c = *c == '.' ? ',' : *c;
            }
        }
        file += line;
    }
    return file;
}

void BM_ReadDataFile(benchmark::State& state) {
    const std::string file = syntheticFile(static_cast<Dialect>(state.range(0)));
    for (auto _ : state) {
        const DataFile read = parseDataFile(file, "synthetic.csv");
        if (!read.ok() || read.rows.size() != Points) {
            state.SkipWithError("file not read");
            break;
        }
        benchmark::DoNotOptimize(read.rows.back().rv);
    }
    state.counters["points"] = Points;
    state.counters["MiB"] = static_cast<double>(file.size()) / (1 << 20);
    state.SetLabel(state.range(0) == 0 ? "own layout" : "LibreOffice German");
}

// Read, then fit from a start a little off the known orbit, as a slider
// start would be; the fit must find the orbit again.
void BM_ReadAndFit(benchmark::State& state) {
    const std::string file = syntheticFile(Dialect::LibreOfficeGerman);
    OrbitElements start = knownOrbit();
    start.period *= 1.01;
    start.eccentricity += 0.03;
    start.omega += 5 * constants::Pi / 180;
    start.amplitude *= 0.95;
    start.gamma = 0;
    int steps = 0;
    for (auto _ : state) {
        const DataFile read = parseDataFile(file, "synthetic.csv");
        std::vector<FitPoint> points;
        points.reserve(read.rows.size());
        for (const Measurement& m : read.rows) {
            points.push_back({m.epoch - FirstEpoch, m.rv, m.rvError});
        }
        const OrbitFit fit = fitOrbit(points, start, 0.93 * constants::SolarMass);
        if (!fit.ok() || std::abs(fit.elements.period - knownOrbit().period) > 0.01) {
            state.SkipWithError("the fit did not find the known orbit");
            break;
        }
        steps = fit.iterations;
        benchmark::DoNotOptimize(fit.elements.period);
    }
    state.counters["points"] = Points;
    state.counters["LM steps"] = steps;
}

// What "Messwerte laden ..." does with such a file: read it, find its orbit
// from the points alone (periodogram and fits on a thinned subset, the last
// fit on every point), and make the system with its chart.
void BM_LoadAsSystem(benchmark::State& state) {
    const std::string file = "# star_mass: 0.93\n" + syntheticFile(Dialect::LibreOfficeGerman);
    for (auto _ : state) {
        const LoadOutcome outcome = loadDataSystem(file, "synthetic.csv", Language::German);
        if (!outcome.loaded || !outcome.orbitFound) {
            state.SkipWithError("the file did not load with its orbit");
            break;
        }
        benchmark::DoNotOptimize(referenceSystem(SystemId::Loaded).BestFit.period);
    }
    state.counters["points"] = Points;
    state.counters["P [d]"] =
        referenceSystem(SystemId::Loaded).BestFit.period / constants::PeriodPositionsPerDay;
}

BENCHMARK(BM_ReadDataFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAsSystem)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
