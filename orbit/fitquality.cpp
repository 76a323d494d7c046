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
    const int degreesOfFreedom = q.used - FittedParameterCount;
    if (allErrors && degreesOfFreedom > 0) {
        q.chiSquare = chiSquare / degreesOfFreedom;
    }
    return q;
}

void VelocitySampler::prepare(const std::vector<FitPoint>& points, std::int32_t timeOffset,
                              double pixelsPerDay) {
    m_requests.assign(points.size(), Request{});
    m_passes.clear();
    m_taken = 0;
    // Without a calibration no point can be placed under the curve.
    if (pixelsPerDay > 0) {
        const double passesPerDay = constants::SecondsPerDay / constants::TimeStep;
        const double startDay = timeOffset / pixelsPerDay; // chart day of the curve's first pass
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double pass = (points[i].day - startDay) * passesPerDay;
            if (!(pass >= 0) || pass > 1e15) {
                continue; // before the curve starts (or not a number)
            }
            Request& r = m_requests[i];
            r.earlierPass = static_cast<std::int64_t>(std::floor(pass));
            r.fraction = pass - static_cast<double>(r.earlierPass);
            m_passes.push_back(r.earlierPass);
            m_passes.push_back(r.earlierPass + 1);
        }
        std::sort(m_passes.begin(), m_passes.end());
        m_passes.erase(std::unique(m_passes.begin(), m_passes.end()), m_passes.end());
        for (Request& r : m_requests) {
            if (r.earlierPass >= 0) {
                r.index = static_cast<std::size_t>(
                    std::lower_bound(m_passes.begin(), m_passes.end(), r.earlierPass) -
                    m_passes.begin());
            }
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
        if (r.earlierPass < 0 || r.index + 1 >= m_taken) {
            continue;
        }
        curve[i] = (1.0 - r.fraction) * m_values[r.index] + r.fraction * m_values[r.index + 1];
    }
    return curve;
}
