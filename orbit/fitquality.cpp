#include "fitquality.h"

#include "constants.h"

#include <algorithm>

FitQuality fitQuality(const std::vector<FitPoint>& points, const std::vector<double>& curve) {
    FitQuality q;
    q.shown = static_cast<int>(points.size());
    double squares = 0;
    double chiSquare = 0;
    bool allErrors = true;
    for (std::size_t i = 0; i < points.size() && i < curve.size(); ++i) {
        if (std::isnan(curve[i])) {
            continue;
        }
        const double residual = points[i].v - curve[i];
        squares += residual * residual;
        const double sigma = points[i].sigma;
        if (sigma > 0) {
            chiSquare += (residual / sigma) * (residual / sigma);
        } else {
            allErrors = false;
        }
        ++q.used;
    }
    if (q.used == 0) {
        return q;
    }
    q.rms = std::sqrt(squares / q.used);
    q.uncertaintiesKnown = allErrors;
    q.degreesOfFreedom = q.used - FittedParameterCount;
    if (allErrors && q.degreesOfFreedom > 0) {
        q.chiSquare = chiSquare / q.degreesOfFreedom;
    }
    return q;
}

void VelocitySampler::prepare(const std::vector<FitPoint>& points, std::int32_t timeOffset,
                              double pixelsPerDay) {
    m_requests.assign(points.size(), Request{});
    m_passes.clear();
    m_taken = 0;
    m_nextPass = NoPass;
    if (!(pixelsPerDay > 0)) {
        m_values.clear();
        return; // no calibration yet: no point can be placed under the curve
    }
    const double passesPerDay = constants::SecondsPerDay / constants::TimeStep;
    const double startDay = timeOffset / pixelsPerDay; // chart day of the curve's first pass
    std::vector<std::int64_t> wanted;
    wanted.reserve(2 * points.size());
    std::vector<std::int64_t> first(points.size(), -1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double pass = (points[i].day - startDay) * passesPerDay;
        if (!(pass >= 0) || pass > 1e15) {
            continue; // before the curve starts (or not a number)
        }
        const auto earlier = static_cast<std::int64_t>(std::floor(pass));
        first[i] = earlier;
        m_requests[i].fraction = pass - static_cast<double>(earlier);
        m_requests[i].reached = true;
        wanted.push_back(earlier);
        wanted.push_back(earlier + 1);
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    m_passes = std::move(wanted);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (m_requests[i].reached) {
            m_requests[i].pass = static_cast<std::size_t>(
                std::lower_bound(m_passes.begin(), m_passes.end(), first[i]) - m_passes.begin());
        }
    }
    m_values.assign(m_passes.size(), std::numeric_limits<double>::quiet_NaN());
    m_nextPass = m_passes.empty() ? NoPass : m_passes.front();
}

std::vector<double> VelocitySampler::curveVelocities() const {
    std::vector<double> curve(m_requests.size(), std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < m_requests.size(); ++i) {
        const Request& r = m_requests[i];
        // The later pass sits right after the earlier one in the sorted list.
        if (!r.reached || r.pass + 1 >= m_taken) {
            continue;
        }
        curve[i] = (1.0 - r.fraction) * m_values[r.pass] + r.fraction * m_values[r.pass + 1];
    }
    return curve;
}
