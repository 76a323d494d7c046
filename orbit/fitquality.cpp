// SPDX-License-Identifier: GPL-3.0-or-later
#include "fitquality.h"

#include "systems/constants.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Largest pass number taken seriously; beyond it a point is out of reach of
// any trace (and the conversion to an integer would overflow).
constexpr double FarthestPass = 1e15;

// Steps of the coarse search over the time shift, before the fine one.
constexpr int ShiftGridSteps = 32;
// Halvings of the bracket in the fine search (golden section).
constexpr int ShiftRefinements = 30;

// The value the measure minimises: chi-square where every point has an
// error, else the squares (BH2's computed points have none).
double objective(const FitQuality& q) {
    return q.uncertaintiesKnown ? q.chiSquare : q.rms;
}

// The measure of one curve, in the arithmetic of fitQuality(points, curve)
// operation for operation and sum for sum in the same order, so that both
// give the same bits. The shift search runs it about a hundred times per
// redraw: what does not change between curves is worked out once, and
// nothing is allocated.
class CurveMeasure {
public:
    explicit CurveMeasure(const std::vector<FitPoint>& points)
        : m_points(points), m_terms(points.size()), m_residual(points.size()),
          m_sigma(points.size()) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double sigma = points[i].sigma;
            m_terms[i] = {points[i].v, sigma, sigma * sigma, 1.0 / (sigma * sigma), sigma > 0};
        }
    }

    // False (and `q` untouched) when `mustReach` is given and the curve
    // misses a point that it reaches. `curveAt(i)` is the curve's velocity at
    // point i of `count`, NaN where not reached.
    template <class CurveAt>
    bool measure(std::size_t count, CurveAt curveAt, const std::vector<char>* mustReach,
                 FitQuality& q) {
        const std::size_t n = std::min(m_points.size(), count);
        const char* const reached = mustReach != nullptr ? mustReach->data() : nullptr;
        const Terms* const terms = m_terms.data();
        double* const residuals = m_residual.data();
        double* const sigmas = m_sigma.data();
        bool allErrors = true;
        double weightedSum = 0;
        double weights = 0;
        double plainSum = 0;
        std::size_t used = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double c = curveAt(i);
            if (std::isnan(c)) {
                if (reached != nullptr && reached[i] != 0) {
                    return false;
                }
                continue;
            }
            if (i >= n) {
                continue;
            }
            const Terms& t = terms[i];
            const double residual = t.v - c;
            if (t.hasError) {
                weightedSum += residual / t.sigmaSquared;
                weights += t.weight;
            } else {
                allErrors = false;
            }
            plainSum += residual;
            residuals[used] = residual;
            sigmas[used] = t.sigma;
            ++used;
        }
        q = FitQuality{};
        q.shown = static_cast<int>(m_points.size());
        q.used = static_cast<int>(used);
        if (used == 0) {
            return true;
        }
        q.uncertaintiesKnown = allErrors;
        q.systemicShift = allErrors ? weightedSum / weights : plainSum / q.used;

        const double shift = q.systemicShift;
        double squares = 0;
        double chiSquare = 0;
        for (std::size_t j = 0; j < used; ++j) {
            const double residual = residuals[j] - shift;
            squares += residual * residual;
            if (allErrors) {
                const double normalised = residual / sigmas[j];
                chiSquare += normalised * normalised;
            }
        }
        q.rms = std::sqrt(squares / q.used);
        const int degreesOfFreedom = q.used - FittedParameterCount;
        if (allErrors && degreesOfFreedom > 0) {
            q.chiSquare = chiSquare / degreesOfFreedom;
        }
        return true;
    }

private:
    struct Terms {
        double v;
        double sigma;
        double sigmaSquared;
        double weight; // 1 / sigma^2
        bool hasError;
    };
    const std::vector<FitPoint>& m_points;
    std::vector<Terms> m_terms;
    // Of the used points, in order:
    std::vector<double> m_residual;
    std::vector<double> m_sigma;
};

} // namespace

FitQuality fitQuality(const std::vector<FitPoint>& points, const std::vector<double>& curve) {
    CurveMeasure measure(points);
    FitQuality q;
    measure.measure(
        curve.size(), [&curve](std::size_t i) { return curve[i]; }, nullptr, q);
    return q;
}

FitQuality fitQuality(const std::vector<FitPoint>& points, const VelocitySampler& sampler) {
    CurveMeasure measure(points);
    const std::size_t count = sampler.pointCount();
    // The curve is read straight from the sampler at every shift tried; a
    // vector per shift cost as much as the measure itself.
    auto curveAt = [&sampler](double shiftDays) {
        const double shiftPasses = sampler.shiftInPasses(shiftDays);
        return
            [&sampler, shiftPasses](std::size_t i) { return sampler.velocityAt(i, shiftPasses); };
    };
    std::vector<char> unshifted(count);
    for (std::size_t i = 0; i < count; ++i) {
        unshifted[i] = std::isnan(sampler.velocityAt(i, 0)) ? 0 : 1;
    }
    FitQuality best;
    measure.measure(count, curveAt(0), nullptr, best);
    const double reach = sampler.maxShiftDays();
    if (best.used == 0 || !(reach > 0)) {
        return best;
    }
    // A shift counts only where the curve still reaches every point it
    // reaches unshifted, so the figures always cover the same points.
    // The golden section's new inner point is the old one in exact
    // arithmetic; where rounding leaves it the same to the last bit (about
    // one step in seven), the answer just measured is used again.
    struct Remembered {
        std::uint64_t shiftBits = 0;
        bool valid = false;
        bool ok = false;
        FitQuality quality;
    };
    std::array<Remembered, 4> remembered{};
    std::size_t nextSlot = 0;
    auto at = [&](double shift, FitQuality& result) {
        std::uint64_t bits = 0; // the shift's bits (memcpy: libc++ 13 has no std::bit_cast)
        std::memcpy(&bits, &shift, sizeof bits);
        for (const Remembered& r : remembered) {
            if (r.valid && r.shiftBits == bits) {
                if (r.ok) {
                    result = r.quality;
                }
                return r.ok;
            }
        }
        Remembered& slot = remembered[nextSlot];
        nextSlot = (nextSlot + 1) % remembered.size();
        slot.valid = true;
        slot.shiftBits = bits;
        slot.ok = measure.measure(count, curveAt(shift), &unshifted, slot.quality);
        if (slot.ok) {
            slot.quality.timeShift = shift;
            result = slot.quality;
        }
        return slot.ok;
    };
    const double step = 2 * reach / ShiftGridSteps;
    for (int k = 0; k <= ShiftGridSteps; ++k) {
        FitQuality candidate;
        if (at(-reach + k * step, candidate) && objective(candidate) < objective(best)) {
            best = candidate;
        }
    }
    // The measure is smooth between passes: refine around the best grid point.
    const double invPhi = (std::sqrt(5.0) - 1) / 2;
    double low = std::max(-reach, best.timeShift - step);
    double high = std::min(reach, best.timeShift + step);
    for (int k = 0; k < ShiftRefinements; ++k) {
        const double a = high - invPhi * (high - low);
        const double b = low + invPhi * (high - low);
        FitQuality qa;
        FitQuality qb;
        const bool okA = at(a, qa);
        const bool okB = at(b, qb);
        if (okA && objective(qa) < objective(best)) {
            best = qa;
        }
        if (okB && objective(qb) < objective(best)) {
            best = qb;
        }
        if (okA && (!okB || objective(qa) < objective(qb))) {
            high = b;
        } else {
            low = a;
        }
    }
    return best;
}

void VelocitySampler::prepare(const std::vector<FitPoint>& points, std::int32_t timeOffset,
                              double pixelsPerDay) {
    m_requests.assign(points.size(), Request{});
    m_passes.clear();
    m_taken = 0;
    m_maxShiftPasses = 0;
    // Without a calibration no point can be placed under the curve.
    if (pixelsPerDay > 0) {
        const double passesPerDay = constants::SecondsPerDay / constants::TimeStep;
        m_maxShiftPasses = 0.5 / pixelsPerDay * passesPerDay; // half an offset pixel
        const double startDay = timeOffset / pixelsPerDay;    // chart day of the curve's first pass
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double pass = (points[i].day - startDay) * passesPerDay;
            if (!(pass >= 0) || pass > FarthestPass) {
                continue; // before the curve starts (or not a number)
            }
            Request& r = m_requests[i];
            r.pass = pass;
            r.firstPass = std::max<std::int64_t>(
                0, static_cast<std::int64_t>(std::floor(pass - m_maxShiftPasses)));
            r.lastPass = static_cast<std::int64_t>(std::floor(pass + m_maxShiftPasses)) + 1;
            for (std::int64_t p = r.firstPass; p <= r.lastPass; ++p) {
                m_passes.push_back(p);
            }
        }
        std::sort(m_passes.begin(), m_passes.end());
        m_passes.erase(std::unique(m_passes.begin(), m_passes.end()), m_passes.end());
        for (Request& r : m_requests) {
            if (r.pass >= 0) {
                r.index = static_cast<std::size_t>(
                    std::lower_bound(m_passes.begin(), m_passes.end(), r.firstPass) -
                    m_passes.begin());
            }
        }
    }
    m_values.assign(m_passes.size(), std::numeric_limits<double>::quiet_NaN());
    m_nextPass = m_passes.empty() ? NoPass : m_passes.front();
}

std::vector<double> VelocitySampler::curveVelocities(double shiftDays) const {
    const double shiftPasses = shiftInPasses(shiftDays);
    std::vector<double> curve(m_requests.size());
    for (std::size_t i = 0; i < curve.size(); ++i) {
        curve[i] = velocityAt(i, shiftPasses);
    }
    return curve;
}
