// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/referencesystem.h"

#include <array>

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
