// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// How well the drawn curve meets the measured points: the curve's velocity
// at each point's day is taken from the tracer's own passes while it draws,
// so the measure judges exactly the curve on the screen.
//
// Two things a student cannot set are chosen for them: the systemic velocity
// (the chart's zero line was fitted to the stored curve, and no slider moves
// it) and a time shift of at most half an offset pixel (the offset slider
// moves in whole pixels). Without them a hand fit as good as a published
// orbit could score many times worse than the stored one.

// A measured point in chart units.
struct FitPoint {
    double day = 0;                                          // chart day [day]
    double v = 0;                                            // chart velocity [km/s]
    double sigma = std::numeric_limits<double>::quiet_NaN(); // 1-sigma [km/s]; NaN where unknown
    // Its zero-point group: 0 for every point where the system has one
    // systemic velocity; 0 .. G-1 where each of G instruments has its own.
    int zeroPoint = 0;
};

// Parameters of the measured curve: period, eccentricity, omega, amplitude
// (mass and inclination act only through it), time offset and the
// systemic velocity chosen for the student (one of them per zero-point
// group beyond the first: each group adds one).
inline constexpr int FittedParameterCount = 6;

struct FitQuality {
    int shown = 0;                   // points of the chosen system on the chart
    int used = 0;                    // of those, points the curve reaches
    bool uncertaintiesKnown = false; // every used point has a published error
    double rms = std::numeric_limits<double>::quiet_NaN();       // [km/s]; NaN when used == 0
    double chiSquare = std::numeric_limits<double>::quiet_NaN(); // reduced; NaN when unavailable
    double systemicShift = 0; // velocity added to the curve for group 0's points [km/s]
    double timeShift = 0;     // days added to every point's time for the measure [day]
    int zeroPoints = 1;       // zero-point groups among the used points, each with its own shift
};

// Residuals against a fixed curve, with the systemic velocity chosen best for
// each zero-point group: the weighted mean residual of its points when every
// used point has an error, else the plain mean. The reduced chi-square counts
// one fitted parameter more for every group beyond the first (groups without
// a used point do not count). `curve[i]` is the curve's velocity at
// `points[i]`, NaN where the curve does not reach the point.
FitQuality fitQuality(const std::vector<FitPoint>& points, const std::vector<double>& curve);

class VelocitySampler;

// As above, with the time shift within the sampler's window chosen too
// (least chi-square, or least squares where errors are missing). The points
// counted are those the unshifted curve reaches.
FitQuality fitQuality(const std::vector<FitPoint>& points, const VelocitySampler& sampler);

// Collects the tracer's velocity at the passes around each point's time, so
// that the curve can be read there and up to half an offset pixel to either
// side, interpolating linearly between passes (0.1 day apart).
class VelocitySampler {
public:
    static constexpr bool enabled = true;
    static constexpr std::int64_t NoPass = std::numeric_limits<std::int64_t>::max();

    // Works out which passes are needed. A point at chart day d lies under
    // the curve's pass time t = d - offset / pixelsPerDay [day]; a point
    // before the curve's first pass (t < 0) is not reached. The window is
    // half an offset pixel, 0.5 / pixelsPerDay days, to either side.
    void prepare(const std::vector<FitPoint>& points, std::int32_t timeOffset, double pixelsPerDay);

    // Called by the tracer on every pass; inline because it runs per pass.
    std::int64_t nextPass() const { return m_nextPass; }
    void take(double radialVelocity) {
        m_values[m_taken] = radialVelocity;
        ++m_taken;
        m_nextPass = m_taken < m_passes.size() ? m_passes[m_taken] : NoPass;
    }

    // The curve's velocity at every prepared point, its time moved by
    // `shiftDays` (NaN where not reached, or where the trace ended or began
    // outside the passes it needed).
    std::vector<double> curveVelocities(double shiftDays = 0) const;

    // The same for one point, the shift given in passes; inline because the
    // shift search asks for every point about a hundred times per redraw.
    std::size_t pointCount() const { return m_requests.size(); }
    double shiftInPasses(double shiftDays) const { return shiftDays * PassesPerDay; }
    double velocityAt(std::size_t point, double shiftPasses) const {
        const Request& r = m_requests[point];
        if (!(r.pass >= 0)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const double pass = r.pass + shiftPasses;
        // floor(pass), in integers: pass numbers are far below 2^53, and
        // std::floor without SSE4.1 costs a dozen instructions here.
        auto first = static_cast<std::int64_t>(pass);
        first -= static_cast<double>(first) > pass ? 1 : 0;
        const auto earlier = static_cast<double>(first);
        // Every pass of a window is in the sorted list, one after the other.
        const std::int64_t k = static_cast<std::int64_t>(r.index) + (first - r.firstPass);
        if (first < r.firstPass || first + 1 > r.lastPass ||
            k + 1 >= static_cast<std::int64_t>(m_taken)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const double fraction = pass - earlier;
        const auto at = static_cast<std::size_t>(k);
        return (1.0 - fraction) * m_values[at] + fraction * m_values[at + 1];
    }

    // How far the time may be moved either way [day].
    double maxShiftDays() const { return m_maxShiftPasses / PassesPerDay; }

private:
    static constexpr double PassesPerDay = 10.0; // one pass per 0.1 day

    struct Request {
        double pass = -1;           // the point's time in passes; < 0: not reached
        std::int64_t firstPass = 0; // first sampled pass of its window
        std::size_t index = 0;      // of firstPass in m_passes
        std::int64_t lastPass = -1; // last sampled pass of its window
    };
    std::vector<Request> m_requests;
    std::vector<std::int64_t> m_passes; // sorted, distinct
    std::vector<double> m_values;
    std::size_t m_taken = 0;
    std::int64_t m_nextPass = NoPass;
    double m_maxShiftPasses = 0;
};

// The tracer's default: no sampling, and no cost in the pass loop.
struct NoSampling {
    static constexpr bool enabled = false;
    std::int64_t nextPass() const { return -1; }
    void take(double) {}
};
