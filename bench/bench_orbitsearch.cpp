// SPDX-License-Identifier: GPL-3.0-or-later
// The orbit search from the points alone: the prepared data files, and a
// teacher's file of 100,000 points (the search runs on a thinned subset, the
// final fit on all of them).

#include "orbit/kepler.h"
#include "orbit/orbitsearch.h"
#include "systems/constants.h"
#include "systems/datafile.h"
#include "systems/embeddeddata.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr double MinimumPeriod = 1;     // [day]
constexpr double MaximumPeriod = 10000; // [day]

constexpr std::array<std::string_view, 4> PreparedFiles = {"j0553-1349.csv", "j0639-3655.csv",
                                                           "hd114762.csv", "gaia4.csv"};

// A file's points in days from its first epoch, one zero-point group per
// instrument where the file asks for it.
std::vector<FitPoint> filePoints(const DataFile& file) {
    std::map<std::string, int> groups;
    std::vector<FitPoint> points;
    for (const Measurement& m : file.rows) {
        int group = 0;
        if (file.description.zeroPoints == ZeroPoints::PerInstrument) {
            group = groups.emplace(m.instrument, static_cast<int>(groups.size())).first->second;
        }
        points.push_back({m.epoch - file.rows.front().epoch, m.rv, m.rvError, group});
    }
    return points;
}

void BM_SearchPreparedFile(benchmark::State& state) {
    const std::string_view name = PreparedFiles[static_cast<std::size_t>(state.range(0))];
    const DataFile file = parseDataFile(*embeddedDataFile(name), std::string(name));
    const std::vector<FitPoint> points = filePoints(file);
    const double starMass = file.description.starMass.value * constants::SolarMass;
    double period = 0;
    for (auto _ : state) {
        const OrbitFit fit = searchOrbit(points, starMass, MinimumPeriod, MaximumPeriod);
        if (!fit.ok()) {
            state.SkipWithError("no orbit found");
            break;
        }
        benchmark::DoNotOptimize(fit.elements.period);
        period = fit.elements.period;
    }
    state.counters["points"] = static_cast<double>(points.size());
    state.counters["P [d]"] = period;
    state.SetLabel(std::string(name));
}

// 100,000 points of a Gaia BH1-like orbit over 1500 days, from two
// instruments 3 km/s apart.
void BM_SearchSynthetic(benchmark::State& state) {
    OrbitElements orbit;
    orbit.period = 185.6;
    orbit.eccentricity = 0.45;
    orbit.omega = 12.8 * constants::Pi / 180;
    orbit.amplitude = 66.7;
    orbit.periastronDay = 40.3;
    orbit.gamma = 46.6;
    constexpr int Points = 100000;
    constexpr double Error = 0.5; // [km/s]
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> day(0, 1500);
    std::normal_distribution<double> noise(0, Error);
    std::vector<FitPoint> points;
    points.reserve(Points);
    for (int i = 0; i < Points; ++i) {
        const double d = day(random);
        const int group = i % 2;
        points.push_back({d, orbitVelocity(orbit, d) + 3.0 * group + noise(random), Error, group});
    }
    double period = 0;
    for (auto _ : state) {
        const OrbitFit fit =
            searchOrbit(points, 0.93 * constants::SolarMass, MinimumPeriod, MaximumPeriod);
        if (!fit.ok() || std::abs(fit.elements.period - orbit.period) > 0.01) {
            state.SkipWithError("the search did not find the known orbit");
            break;
        }
        benchmark::DoNotOptimize(fit.elements.period);
        period = fit.elements.period;
    }
    state.counters["points"] = Points;
    state.counters["P [d]"] = period;
}

BENCHMARK(BM_SearchPreparedFile)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSynthetic)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
