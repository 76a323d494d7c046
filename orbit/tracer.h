// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cpustate.h"
#include "fitquality.h"
#include "orbitmodel.h"
#include "portablemath.h"
#include "systems/constants.h"

#include <cmath>
#include <cstdint>

// The velocity curve tracer: follows the visible star along its Kepler
// ellipse in steps of 0.1 day and turns each step into a chart pixel.
//
// The angle is advanced by an explicit step of Kepler's second law and never
// reduced modulo 2 pi; the column grows with elapsed time alone, so the number
// of passes depends only on the offset and the chart's scale.

struct TraceInput {
    double period = 0;           // T [s]
    double eccentricity = 0;     // e [1]
    double omega = 0;            // [rad]
    double amplitude = 0;        // K [m/s]
    double rootFactorCubed = 0;  // (1 - e^2)^(3/2)
    std::int32_t timeOffset = 0; // [px]
    std::int32_t zeroLineY = 0;  // [px]
    double pixelsPerDay = 0;     // [px/day]
    double pixelsPerKmS = 0;     // [px/(km/s)]
};

TraceInput traceInput(const OrbitQuantities& q, const OrbitState& calibration);

struct TraceSummary {
    std::int64_t passes = 0;
    double lastRadialVelocity = 0; // [km/s]
};

// Rounds to the nearest integer, halves to the even neighbour (the default
// rounding mode; rint, unlike nearbyint, does not save and restore the
// floating-point environment on every call).
inline std::int32_t roundHalfEven(double value) {
    return static_cast<std::int32_t>(std::rint(value));
}

// Runs the trace and reports it to `canvas`, which needs
//   moveTo(x, y)                   - the start point, pen not drawing
//   lineTo(x, y, bool solid)       - a line to the next distinct point;
//                                    solid is false left of the time origin
// Only the arithmetic is here, so a benchmark or a test can run the same
// loop without drawing. `sampler` sees the velocity of the passes it asks for
// (nextPass() / take(v)); pass n lies n x 0.1 day after the curve's start.
template <class Canvas, class Sampler>
TraceSummary traceCurve(const TraceInput& in, Canvas& canvas, Sampler& sampler) {
    using namespace constants;
    clearUpperVectorState();
    const std::int32_t originX = in.timeOffset + ChartOriginX;
    canvas.moveTo(originX,
                  roundHalfEven(in.zeroLineY + StartPointFactor * in.amplitude * in.pixelsPerKmS));

    const double stepRate = 2.0 * Pi / in.period * TimeStep; // (2 pi / T) x dt
    const double cosOmegaTerm = in.eccentricity * portable::cos(in.omega);
    double trueAnomaly = -Pi; // start at apastron
    double elapsed = 0;       // [s]
    std::int32_t previousX = 0;
    std::int32_t previousY = 0;
    bool first = true;
    TraceSummary summary;
    for (;;) {
        // The next angle first: it is the chain from pass to pass, and each
        // cosine of a long trace's large angles takes hundreds of cycles. Left
        // to the end of the pass, the compiler placed its cosine first in some
        // instantiations of this loop and last in others, and the drawing one
        // ran up to a quarter slower than the same loop without drawing.
        const double bracket = 1.0 + in.eccentricity * portable::cos(trueAnomaly);
        const double nextAnomaly = trueAnomaly + bracket * bracket * stepRate / in.rootFactorCubed;
        const double radialVelocity = (portable::cos(trueAnomaly + in.omega) + cosOmegaTerm) *
                                      KilometresPerMetre * in.amplitude;
        const std::int32_t x = originX + roundHalfEven(in.pixelsPerDay * elapsed / SecondsPerDay);
        const std::int32_t y = roundHalfEven(in.zeroLineY - radialVelocity * in.pixelsPerKmS);
        if constexpr (Sampler::enabled) {
            if (summary.passes == sampler.nextPass()) {
                sampler.take(radialVelocity);
            }
        }
        if (first || x != previousX || y != previousY) {
            canvas.lineTo(x, y, x >= ChartOriginX);
        }
        first = false;
        previousX = x;
        previousY = y;
        summary.lastRadialVelocity = radialVelocity;
        ++summary.passes;

        trueAnomaly = nextAnomaly;
        elapsed += TimeStep;
        if (x > ChartWidth) {
            break; // the first pass at column 941 or beyond ends the trace
        }
    }
    return summary;
}

template <class Canvas> TraceSummary traceCurve(const TraceInput& in, Canvas& canvas) {
    NoSampling none;
    return traceCurve(in, canvas, none);
}
