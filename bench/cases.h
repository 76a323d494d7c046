// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/referencesystem.h"

#include <array>
#include <cstdio>
#include <string>

// The three redraws both benchmarks time, so that their figures compare:
// from a short trace to the worst one the sliders allow.
struct BenchCase {
    const char* label;
    SystemId system;
    SliderPositions positions;
};

inline BenchCase benchCase(int index) {
    switch (index) {
    case 0: // about 5,600 passes
        return {"BH1 best fit", SystemId::GaiaBH1, referenceSystem(SystemId::GaiaBH1).BestFit};
    case 1: { // about 88,000 passes
        SliderPositions p = referenceSystem(SystemId::GaiaBH3).BestFit;
        p.offset = -800;
        return {"BH3 best fit offset -800", SystemId::GaiaBH3, p};
    }
    default: // nearly every pass a line across the chart
        return {"BH3 degenerate corner",
                SystemId::GaiaBH3,
                {.period = 1,
                 .eccentricity = 999,
                 .omega = 0,
                 .mass = 4000,
                 .offset = -800,
                 .inclination = 900}};
    }
}

inline constexpr int BenchCaseCount = 3;

// A sweep over Gaia BH3's period and eccentricity at the longest trace
// (offset -800), the other sliders at its best fit: from traces whose angle
// stays below a million radians to the degenerate corner, where it passes
// 10^11. The speed goal is its worst case, every slider event within one
// 60 Hz frame (16.7 ms).
inline constexpr std::array<int, 9> SweepPeriods = {1,     3,      10,     100,   1000,
                                                    10000, 100000, 425310, 500000};
inline constexpr std::array<int, 5> SweepEccentricities = {0, 500, 900, 990, 999};
inline constexpr int SweepCaseCount =
    static_cast<int>(SweepPeriods.size() * SweepEccentricities.size());

inline SliderPositions sweepPositions(int index) {
    SliderPositions p = referenceSystem(SystemId::GaiaBH3).BestFit;
    p.period = SweepPeriods[static_cast<std::size_t>(index) / SweepEccentricities.size()];
    p.eccentricity =
        SweepEccentricities[static_cast<std::size_t>(index) % SweepEccentricities.size()];
    p.offset = -800;
    return p;
}

// "P 0.01 d, e 0.999" for a sweep position (the sliders' own scales).
inline std::string sweepLabel(const SliderPositions& p) {
    char text[64];
    std::snprintf(text, sizeof text, "P %g d, e %g", p.period * 0.01,
                  p.eccentricity * 0.001 + 0.0003);
    return text;
}
