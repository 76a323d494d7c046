// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fit report of a redraw without a window (needs rvassets).

#include "fakewindow.h"

#include "orbit/measuredpoints.h"
#include "systems/measurements.h"

// What one full redraw of `system` at `positions` reports, with the system's
// measured points as the window gives them (needs rvassets).
inline FitReport redrawReport(SystemId system, const SliderPositions& positions) {
    OrbitProgram program;
    chooseSystem(program, system);
    FakeWindow window(system, positions, patternChart());
    program.createCurveBitmap(rasterView(window.chart));
    DrawCurve(program, window);
    QTEST_ASSERT(window.reports == 1);
    return *window.report;
}
