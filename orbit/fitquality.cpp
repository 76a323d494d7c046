// SPDX-License-Identifier: GPL-3.0-or-later
#include "fitquality.h"

#include "systems/constants.h"

#include <algorithm>
#include <cstdint>

namespace {

// Largest pass number taken seriously; beyond it a point is out of reach of
// any trace (and the conversion to an integer would overflow).
constexpr double FarthestPass = 1e15;

// Steps of the coarse search over the time shift, before the fine one.
constexpr int ShiftGridSteps = 32;
// Points measured in the fine search (golden section): each narrows the
// bracket, two grid steps wide, by a factor 0.618, to about 1e-4 of a grid
// step at the end (0.2 s for Gaia BH1). There the chi-square is flat to far
// below the digits shown; the RMS beside it, of a curve far off the points,
// can still move in its last digit if the search goes on (30 points: half
// as much time again, over 5 % of the redraw).
constexpr int ShiftRefinements = 20;

// The value the measure minimises: chi-square where every point has an
// error, else the squares (BH2's computed points have none).
double objective(const FitQuality& q) {
    return q.uncertaintiesKnown ? q.chiSquare : q.rms;
}

// The measure of one curve, in the arithmetic of fitQuality(points, curve)
// operation for operation and sum for sum in the same order, so that both
// give the same bits. The shift search runs it about 50 times per redraw:
// what does not change between curves is worked out once (the reciprocals of
// the errors among it: a division per point costs more than the rest of the
// point's work), and nothing is allocated.
class CurveMeasure {
public:
    explicit CurveMeasure(const std::vector<FitPoint>& points)
        : m_points(points), m_terms(points.size()), m_residual(points.size()),
          m_inverseSigma(points.size()), m_usedGroup(points.size()) {
        const std::vector<int> groups = denseGroups(points);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double sigma = points[i].sigma;
            m_terms[i] = {points[i].v, 1.0 / sigma, 1.0 / (sigma * sigma), sigma > 0, groups[i]};
        }
        m_sums.resize(m_groups.size());
    }

    // False (and `q` untouched) when `mustReach` is given and the curve
    // misses a point that it reaches. `curveAt(i)` is the curve's velocity at
    // point i of `count`, NaN where not reached.
    template <class CurveAt>
    bool measure(std::size_t count, CurveAt curveAt, const std::vector<char>* mustReach,
                 FitQuality& q) {
        return m_sums.size() > 1 ? measureGroups<true>(count, curveAt, mustReach, q)
                                 : measureGroups<false>(count, curveAt, mustReach, q);
    }

private:
    // One systemic velocity (the common case, run about 50 times per redraw)
    // sums in locals, as the measure always did; several sum per group.
    template <bool Grouped, class CurveAt>
    bool measureGroups(std::size_t count, CurveAt curveAt, const std::vector<char>* mustReach,
                       FitQuality& q) {
        const std::size_t n = std::min(m_points.size(), count);
        const char* const reached = mustReach != nullptr ? mustReach->data() : nullptr;
        const Terms* const terms = m_terms.data();
        double* const residuals = m_residual.data();
        double* const inverseSigmas = m_inverseSigma.data();
        bool allErrors = true;
        std::fill(m_sums.begin(), m_sums.end(), GroupSums{});
        GroupSums* const sums = m_sums.data();
        int* const usedGroup = m_usedGroup.data();
        double weightedSum = 0;
        double weights = 0;
        double plainSum = 0;
        std::size_t used = 0;
        // Beyond the points (a longer curve) only whether it misses one.
        for (std::size_t i = n; i < count; ++i) {
            if (reached != nullptr && reached[i] != 0 && std::isnan(curveAt(i))) {
                return false;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            const double c = curveAt(i);
            if (std::isnan(c)) {
                if (reached != nullptr && reached[i] != 0) {
                    return false;
                }
                continue;
            }
            const Terms& t = terms[i];
            const double residual = t.v - c;
            if constexpr (Grouped) {
                GroupSums& group = sums[t.group];
                if (t.hasError) {
                    group.weightedSum += residual * t.weight;
                    group.weights += t.weight;
                } else {
                    allErrors = false;
                }
                group.plainSum += residual;
                ++group.used;
                usedGroup[used] = t.group;
            } else {
                if (t.hasError) {
                    weightedSum += residual * t.weight;
                    weights += t.weight;
                } else {
                    allErrors = false;
                }
                plainSum += residual;
            }
            residuals[used] = residual;
            inverseSigmas[used] = t.inverseSigma;
            ++used;
        }
        if constexpr (!Grouped) {
            sums[0] = {weightedSum, weights, plainSum, static_cast<int>(used), 0.0};
        }
        q = FitQuality{};
        q.shown = static_cast<int>(m_points.size());
        q.used = static_cast<int>(used);
        if (used == 0) {
            return true;
        }
        q.uncertaintiesKnown = allErrors;
        q.zeroPoints = 0;
        for (std::size_t g = 0; g < m_sums.size(); ++g) {
            GroupSums& group = sums[g];
            if (group.used > 0) {
                group.shift =
                    allErrors ? group.weightedSum / group.weights : group.plainSum / group.used;
                ++q.zeroPoints;
            }
        }
        q.systemicShift = m_groupZero >= 0 ? sums[m_groupZero].shift : 0.0;

        double squares = 0;
        double chiSquare = 0;
        const double commonShift = sums[0].shift;
        for (std::size_t j = 0; j < used; ++j) {
            const double residual =
                residuals[j] - (Grouped ? sums[usedGroup[j]].shift : commonShift);
            squares += residual * residual;
            if (allErrors) {
                const double normalised = residual * inverseSigmas[j];
                chiSquare += normalised * normalised;
            }
        }
        q.rms = std::sqrt(squares / q.used);
        const int degreesOfFreedom = q.used - (FittedParameterCount - 1 + q.zeroPoints);
        if (allErrors && degreesOfFreedom > 0) {
            q.chiSquare = chiSquare / degreesOfFreedom;
        }
        return true;
    }

    struct Terms {
        double v;
        double inverseSigma; // 1 / sigma
        double weight;       // 1 / sigma^2
        bool hasError;
        int group; // 0 .. m_groups.size() - 1
    };

    // Each point's group numbered 0, 1, ... in the order of the points'
    // zeroPoint values (m_groups lists those), whatever values they have.
    std::vector<int> denseGroups(const std::vector<FitPoint>& points) {
        std::vector<int> groups(points.size(), 0);
        const bool common = std::all_of(points.begin(), points.end(),
                                        [](const FitPoint& p) { return p.zeroPoint == 0; });
        if (common) {
            m_groups = {0};
        } else {
            for (const FitPoint& p : points) {
                m_groups.push_back(p.zeroPoint);
            }
            std::sort(m_groups.begin(), m_groups.end());
            m_groups.erase(std::unique(m_groups.begin(), m_groups.end()), m_groups.end());
            for (std::size_t i = 0; i < points.size(); ++i) {
                groups[i] = static_cast<int>(
                    std::lower_bound(m_groups.begin(), m_groups.end(), points[i].zeroPoint) -
                    m_groups.begin());
            }
        }
        const auto zero = std::lower_bound(m_groups.begin(), m_groups.end(), 0);
        m_groupZero =
            zero != m_groups.end() && *zero == 0 ? static_cast<int>(zero - m_groups.begin()) : -1;
        return groups;
    }

    const std::vector<FitPoint>& m_points;
    std::vector<int> m_groups; // the zeroPoint values, sorted, distinct
    int m_groupZero = -1;      // the group of zeroPoint 0; -1 where none has it
    std::vector<Terms> m_terms;
    // Of the used points, in order:
    std::vector<double> m_residual;
    std::vector<double> m_inverseSigma;
    std::vector<int> m_usedGroup;
    // Per group, for one curve:
    struct GroupSums {
        double weightedSum = 0;
        double weights = 0;
        double plainSum = 0;
        int used = 0;
        double shift = 0; // the systemic velocity chosen for it
    };
    std::vector<GroupSums> m_sums;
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
    auto at = [&](double shift, FitQuality& result) {
        const bool ok = measure.measure(count, curveAt(shift), &unshifted, result);
        if (ok) {
            result.timeShift = shift;
        }
        return ok;
    };
    auto better = [&best](bool ok, const FitQuality& q) {
        if (ok && objective(q) < objective(best)) {
            best = q;
        }
    };
    const double step = 2 * reach / ShiftGridSteps;
    for (int k = 0; k <= ShiftGridSteps; ++k) {
        if (2 * k == ShiftGridSteps) {
            continue; // shift 0 (exactly), measured above
        }
        FitQuality candidate;
        better(at(-reach + k * step, candidate), candidate);
    }
    // The measure is smooth between passes: refine around the best grid
    // point by golden section, which keeps one inner point of the bracket
    // and measures one new point per step.
    const double invPhi = (std::sqrt(5.0) - 1) / 2;
    double low = std::max(-reach, best.timeShift - step);
    double high = std::min(reach, best.timeShift + step);
    double a = high - invPhi * (high - low);
    double b = low + invPhi * (high - low);
    FitQuality qa;
    FitQuality qb;
    bool okA = at(a, qa);
    bool okB = at(b, qb);
    better(okA, qa);
    better(okB, qb);
    for (int k = 1; k < ShiftRefinements; ++k) {
        if (okA && (!okB || objective(qa) < objective(qb))) {
            high = b; // the minimum lies left of b: a becomes the right inner point
            b = a;
            qb = qa;
            okB = okA;
            a = high - invPhi * (high - low);
            okA = at(a, qa);
            better(okA, qa);
        } else {
            low = a;
            a = b;
            qa = qb;
            okA = okB;
            b = low + invPhi * (high - low);
            okB = at(b, qb);
            better(okB, qb);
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
