// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The curve the program draws with a system's stored best fit, column by
// column, and the least-squares placement of the measurements against it.

#include "../fakewindow.h"
#include "orbit/measuredpoints.h"
#include "systems/constants.h"
#include "systems/measurements.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

struct TracedCurve {
    // Rows of the drawn curve in each column, top..bottom; top > bottom where
    // the column has no curve pixel.
    std::array<int, constants::ChartWidth> top{};
    std::array<int, constants::ChartWidth> bottom{};

    bool has(int column) const {
        return column >= 0 && column < constants::ChartWidth && top[column] <= bottom[column];
    }
    double middle(int column) const { return (top[column] + bottom[column]) / 2.0; }
    // Rows between `row` and the nearest curve pixel of the column.
    double distance(int column, double row) const {
        if (row < top[column]) {
            return top[column] - row;
        }
        return row > bottom[column] ? row - bottom[column] : 0.0;
    }
};

// Runs the program's redraw with the stored best fit over a white chart and
// reads the black pixels back.
inline TracedCurve traceBestFit(SystemId system) {
    QImage white(constants::ChartWidth, constants::ChartHeight, QImage::Format_RGB32);
    white.fill(qRgb(255, 255, 255));
    OrbitProgram program;
    program.chooseSystem(referenceSystem(system), {}); // the curve alone: no points
    FakeWindow window(system, referenceSystem(system).BestFit, white);
    program.createCurveBitmap(rasterView(white));
    DrawCurve(program, window);
    TracedCurve curve;
    for (int x = 0; x < constants::ChartWidth; ++x) {
        curve.top[x] = constants::ChartHeight;
        curve.bottom[x] = -1;
        for (int y = 0; y < constants::ChartHeight; ++y) {
            if (window.shown.pixel(x, y) == qRgb(0, 0, 0)) {
                curve.top[x] = std::min(curve.top[x], y);
                curve.bottom[x] = std::max(curve.bottom[x], y);
            }
        }
    }
    return curve;
}

struct Placement {
    double t0 = 0;
    double gamma = 0;
    double rms = std::numeric_limits<double>::infinity(); // [km/s]
    int used = 0;                                         // points inside the curve's columns
};

// Velocity of the drawn curve at a fractional column, from the middle rows of
// the two neighbouring columns; NaN where the curve is missing.
inline double curveVelocity(SystemId system, const TracedCurve& curve, double column) {
    const int left = static_cast<int>(std::floor(column));
    if (!curve.has(left) || !curve.has(left + 1)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double f = column - left;
    const double row = (1 - f) * curve.middle(left) + f * curve.middle(left + 1);
    const ReferenceSystem& s = referenceSystem(system);
    return (s.ZeroLineY - row) / s.PixelsPerKmS;
}

// Least squares weighted with the published errors (1 / sigma^2; equal
// weights where a set has none): the points of one system range from
// 0.02 km/s (SOPHIE) to several km/s (MagE, Gaia RVS), and equal weights would
// let the many rough points pull gamma far off the few precise ones. For a
// given t0 the best gamma is the weighted mean difference, so only t0 is
// searched; `rms` is the weighted RMS of the differences.
inline Placement placementFor(const MeasurementSet& set, const TracedCurve& curve, double t0) {
    double weights = 0;
    double weightedSum = 0;
    std::vector<std::pair<double, double>> diffs; // difference, weight
    for (const Measurement& m : set.points) {
        const double day = m.epoch - t0;
        if (day < 0) {
            continue; // before the chart's day 0: not shown, not fitted
        }
        const double v = curveVelocity(set.system, curve, chartColumn(set.system, day));
        if (!std::isnan(v)) {
            const double w = std::isnan(m.rvError) ? 1.0 : 1.0 / (m.rvError * m.rvError);
            diffs.emplace_back(m.rv - v, w);
            weights += w;
            weightedSum += w * (m.rv - v);
        }
    }
    Placement p;
    p.t0 = t0;
    p.used = static_cast<int>(diffs.size());
    if (diffs.empty()) {
        return p;
    }
    p.gamma = weightedSum / weights;
    double squares = 0;
    for (const auto& [d, w] : diffs) {
        squares += w * (d - p.gamma) * (d - p.gamma);
    }
    p.rms = std::sqrt(squares / weights);
    return p;
}

// The least-squares placement with t0 within `window` days of `guess`, on a
// grid of 0.01 day. Only placements that keep every point of the stored
// placement count, so that no point escapes the fit by leaving the chart.
inline Placement bestPlacement(const MeasurementSet& set, const TracedCurve& curve, double guess,
                               double window) {
    const int required = placementFor(set, curve, guess).used;
    Placement best;
    const int steps = static_cast<int>(std::lround(window / 0.01));
    for (int i = -steps; i <= steps; ++i) {
        const Placement p = placementFor(set, curve, guess + i * 0.01);
        if (p.used == required && p.rms < best.rms) {
            best = p;
        }
    }
    return best;
}
