#include "fitquality.h"

#include "constants.h"

#include <algorithm>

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

} // namespace

FitQuality fitQuality(const std::vector<FitPoint>& points, const std::vector<double>& curve) {
    FitQuality q;
    q.shown = static_cast<int>(points.size());
    const std::size_t n = std::min(points.size(), curve.size());
    bool allErrors = true;
    double weightedSum = 0;
    double weights = 0;
    double plainSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isnan(curve[i])) {
            continue;
        }
        const double residual = points[i].v - curve[i];
        const double sigma = points[i].sigma;
        if (sigma > 0) {
            weightedSum += residual / (sigma * sigma);
            weights += 1.0 / (sigma * sigma);
        } else {
            allErrors = false;
        }
        plainSum += residual;
        ++q.used;
    }
    if (q.used == 0) {
        return q;
    }
    q.uncertaintiesKnown = allErrors;
    q.systemicShift = allErrors ? weightedSum / weights : plainSum / q.used;

    double squares = 0;
    double chiSquare = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isnan(curve[i])) {
            continue;
        }
        const double residual = points[i].v - curve[i] - q.systemicShift;
        squares += residual * residual;
        if (allErrors) {
            chiSquare += (residual / points[i].sigma) * (residual / points[i].sigma);
        }
    }
    q.rms = std::sqrt(squares / q.used);
    const int degreesOfFreedom = q.used - FittedParameterCount;
    if (allErrors && degreesOfFreedom > 0) {
        q.chiSquare = chiSquare / degreesOfFreedom;
    }
    return q;
}

FitQuality fitQuality(const std::vector<FitPoint>& points, const VelocitySampler& sampler) {
    const std::vector<double> unshifted = sampler.curveVelocities(0);
    FitQuality best = fitQuality(points, unshifted);
    const double reach = sampler.maxShiftDays();
    if (best.used == 0 || !(reach > 0)) {
        return best;
    }
    // A shift counts only where the curve still reaches every point it
    // reaches unshifted, so the figures always cover the same points.
    auto at = [&](double shift, FitQuality& result) {
        const std::vector<double> curve = sampler.curveVelocities(shift);
        for (std::size_t i = 0; i < curve.size(); ++i) {
            if (std::isnan(curve[i]) && !std::isnan(unshifted[i])) {
                return false;
            }
        }
        result = fitQuality(points, curve);
        result.timeShift = shift;
        return true;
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
    std::vector<double> curve(m_requests.size(), std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < m_requests.size(); ++i) {
        const Request& r = m_requests[i];
        if (r.pass < 0) {
            continue;
        }
        const double pass = r.pass + shiftDays * PassesPerDay;
        const double earlier = std::floor(pass);
        if (!(earlier >= static_cast<double>(r.firstPass)) ||
            earlier + 1 > static_cast<double>(r.lastPass)) {
            continue; // outside the window sampled for this point
        }
        // Every pass of a window is in the sorted list, one after the other.
        const std::size_t k =
            r.index + static_cast<std::size_t>(static_cast<std::int64_t>(earlier) - r.firstPass);
        if (k + 1 >= m_taken) {
            continue; // the trace ended before it got there
        }
        const double fraction = pass - earlier;
        curve[i] = (1.0 - fraction) * m_values[k] + fraction * m_values[k + 1];
    }
    return curve;
}
