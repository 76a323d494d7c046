#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// How well the drawn curve meets the measured points: the curve's velocity
// at each point's day is taken from the tracer's own passes while it draws,
// so the measure judges exactly the curve on the screen.

// A measured point in chart units.
struct FitPoint {
    double day = 0;                                          // chart day [day]
    double v = 0;                                            // chart velocity [km/s]
    double sigma = std::numeric_limits<double>::quiet_NaN(); // 1-sigma [km/s]; NaN where unknown
};

// Curve parameters a student sets by eye: period, eccentricity, omega,
// amplitude (mass and inclination act only through it) and time offset.
inline constexpr int FittedParameterCount = 5;

struct FitQuality {
    int shown = 0;                   // points of the chosen system on the chart
    int used = 0;                    // of those, points the curve reaches
    bool uncertaintiesKnown = false; // every used point has a published error
    double rms = std::numeric_limits<double>::quiet_NaN();       // [km/s]; NaN when used == 0
    double chiSquare = std::numeric_limits<double>::quiet_NaN(); // reduced; NaN when unavailable
};

// Residuals -> RMS and reduced chi-square. `curve[i]` is the curve's velocity
// at `points[i]`, NaN where the curve does not reach the point.
FitQuality fitQuality(const std::vector<FitPoint>& points, const std::vector<double>& curve);

// Collects the tracer's velocity at the passes that bracket each point's
// time, then interpolates linearly between them (passes are 0.1 day apart).
class VelocitySampler {
public:
    static constexpr bool enabled = true;
    static constexpr std::int64_t NoPass = std::numeric_limits<std::int64_t>::max();

    // Works out which passes are needed. A point at chart day d lies under
    // the curve's pass time t = d - offset / pixelsPerDay [day]; a point
    // before the curve's first pass (t < 0) is not reached.
    void prepare(const std::vector<FitPoint>& points, std::int32_t timeOffset, double pixelsPerDay);

    // Called by the tracer on every pass; inline because it runs per pass.
    std::int64_t nextPass() const { return m_nextPass; }
    void take(double radialVelocity) {
        m_values[m_taken] = radialVelocity;
        ++m_taken;
        m_nextPass = m_taken < m_passes.size() ? m_passes[m_taken] : NoPass;
    }

    // The curve's velocity at every prepared point (NaN where not reached,
    // or where the trace ended before the pass it needed).
    std::vector<double> curveVelocities() const;

private:
    struct Request {
        std::int64_t earlierPass = -1; // the pass just before the point; -1: not reached
        double fraction = 0;           // position between it and the next pass, 0..1
        std::size_t index = 0;         // of earlierPass in m_passes
    };
    std::vector<Request> m_requests;
    std::vector<std::int64_t> m_passes; // sorted, distinct
    std::vector<double> m_values;
    std::size_t m_taken = 0;
    std::int64_t m_nextPass = NoPass;
};

// The tracer's default: no sampling, and no cost in the pass loop.
struct NoSampling {
    static constexpr bool enabled = false;
    std::int64_t nextPass() const { return -1; }
    void take(double) {}
};
