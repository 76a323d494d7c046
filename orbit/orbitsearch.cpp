// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbitsearch.h"

#include "kepler.h"
#include "portablemath.h"
#include "systems/constants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

using constants::Pi;

namespace {

// Strongest periodogram peaks taken; each brings twice and half its period
// (an eccentric orbit's strongest sine is often its second harmonic, and
// two of its swings can look like one).
constexpr int PeakCount = 5;
// Besides them, the strongest peak of every octave of periods (a factor
// OctaveRatio): a few points scattered in time give many aliases of similar
// strength at short periods, which must not crowd out the long ones.
constexpr double OctaveRatio = 2.0;
// The start grid at each trial period: eccentricities, and periastron times
// spread over the period (an eccentric curve's swing is narrow).
constexpr std::array<double, 5> TrialEccentricities = {0.0, 0.25, 0.5, 0.7, 0.85};
constexpr int PeriastronSteps = 16;
// Of the grid, the best few starts per period go on to least squares, for
// the periods whose best start meets the points best. Few points (up to
// SparsePoints) leave many periods about as good as the true one on the grid
// (a very eccentric orbit's swing falls between them): there every period is
// fitted, from more starts; many points single out the period, and fewer
// fits bound the cost.
constexpr std::size_t SparsePoints = 100;
constexpr std::size_t StartsPerPeriod = 3;
constexpr std::size_t FittedPeriods = 8;
constexpr std::size_t SparseStartsPerPeriod = 6;
// The cosines and sines of the periodogram advance by rotation from one
// frequency to the next; recomputed every so many steps against drift.
constexpr int RotationRestart = 256;

// Far beyond any group number that leaves two points per group.
constexpr int MaximumGroup = std::numeric_limits<int>::max() / 4;

bool usable(const FitPoint& p) {
    return std::isfinite(p.day) && std::isfinite(p.v);
}

// The points with a finite day and velocity, and whether each of them has an
// error (else all weigh the same, as in fitOrbit).
struct SearchPoints {
    std::vector<FitPoint> points;
    bool weighted = true;
    int groups = 1; // zero-point groups 0 .. groups - 1

    double weight(const FitPoint& p) const { return weighted ? 1.0 / (p.sigma * p.sigma) : 1.0; }
};

SearchPoints searchPoints(const std::vector<FitPoint>& points) {
    SearchPoints s;
    for (const FitPoint& p : points) {
        if (usable(p)) {
            s.points.push_back(p);
            s.weighted = s.weighted && std::isfinite(p.sigma) && p.sigma > 0;
            // Clamped so that a huge number cannot overflow; groupsUsable refuses it.
            s.groups = std::max(s.groups, std::min(p.zeroPoint, MaximumGroup) + 1);
        }
    }
    return s;
}

// Whether fitOrbit would take these groups: none below 0, two points each.
bool groupsUsable(const SearchPoints& s) {
    if (s.points.size() < 2 * static_cast<std::size_t>(s.groups)) {
        return false;
    }
    std::vector<int> counts(static_cast<std::size_t>(s.groups), 0);
    for (const FitPoint& p : s.points) {
        if (p.zeroPoint < 0) {
            return false;
        }
        ++counts[static_cast<std::size_t>(p.zeroPoint)];
    }
    return std::all_of(counts.begin(), counts.end(), [](int n) { return n >= 2; });
}

// At most MaximumSearchPoints of the points, evenly spaced in time within
// each group (every group keeps at least two).
std::vector<FitPoint> thinned(const SearchPoints& s) {
    if (s.points.size() <= MaximumSearchPoints) {
        return s.points;
    }
    std::vector<FitPoint> sorted = s.points;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FitPoint& a, const FitPoint& b) { return a.day < b.day; });
    const double share = static_cast<double>(MaximumSearchPoints) / sorted.size();
    std::vector<FitPoint> kept;
    for (int g = 0; g < s.groups; ++g) {
        std::vector<const FitPoint*> group;
        for (const FitPoint& p : sorted) {
            if (p.zeroPoint == g) {
                group.push_back(&p);
            }
        }
        const std::size_t n = group.size();
        const std::size_t keep =
            std::min(n, std::max<std::size_t>(2, static_cast<std::size_t>(share * n)));
        for (std::size_t j = 0; j < keep; ++j) {
            kept.push_back(*group[keep > 1 ? j * (n - 1) / (keep - 1) : 0]);
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const FitPoint& a, const FitPoint& b) { return a.day < b.day; });
    return kept;
}

bool validRange(double minPeriod, double maxPeriod) {
    return std::isfinite(minPeriod) && std::isfinite(maxPeriod) && minPeriod > 0 &&
           maxPeriod > minPeriod;
}

Periodogram periodogramOf(const SearchPoints& s, double minPeriod, double maxPeriod) {
    Periodogram result;
    const std::size_t n = s.points.size();
    if (n < 3 || !validRange(minPeriod, maxPeriod)) {
        return result;
    }
    const auto [first, last] =
        std::minmax_element(s.points.begin(), s.points.end(),
                            [](const FitPoint& a, const FitPoint& b) { return a.day < b.day; });
    const double span = last->day - first->day;
    if (!(span > 0)) {
        return result;
    }
    const double middle = 0.5 * (first->day + last->day);

    // Weights summing to 1, and each group's weighted mean taken off.
    std::vector<double> w(n), y(n), t(n);
    std::vector<double> groupSum(static_cast<std::size_t>(s.groups), 0.0);
    std::vector<double> groupWeight(groupSum.size(), 0.0);
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        w[i] = s.weight(s.points[i]);
        total += w[i];
        const auto g = static_cast<std::size_t>(s.points[i].zeroPoint);
        groupSum[g] += w[i] * s.points[i].v;
        groupWeight[g] += w[i];
    }
    double yy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto g = static_cast<std::size_t>(s.points[i].zeroPoint);
        w[i] /= total;
        y[i] = s.points[i].v - groupSum[g] / groupWeight[g];
        t[i] = s.points[i].day - middle;
        yy += w[i] * y[i] * y[i];
    }
    if (!(yy > 0)) {
        return result;
    }

    const double lowest = 1.0 / maxPeriod;
    const double highest = 1.0 / minPeriod;
    double step = 1.0 / (PeriodogramOversampling * span);
    auto count = static_cast<std::size_t>((highest - lowest) / step) + 1;
    if (count > MaximumPeriodogramFrequencies) {
        count = MaximumPeriodogramFrequencies;
        step = (highest - lowest) / static_cast<double>(count - 1);
    }
    result.frequency.resize(count);
    result.power.resize(count);
    std::vector<double> c(n), sn(n), rc(n), rs(n);
    for (std::size_t i = 0; i < n; ++i) {
        rc[i] = portable::cos(2 * Pi * step * t[i]);
        rs[i] = portable::sin(2 * Pi * step * t[i]);
    }
    for (std::size_t j = 0; j < count; ++j) {
        const double f = lowest + static_cast<double>(j) * step;
        if (j % RotationRestart == 0) {
            for (std::size_t i = 0; i < n; ++i) {
                c[i] = portable::cos(2 * Pi * f * t[i]);
                sn[i] = portable::sin(2 * Pi * f * t[i]);
            }
        }
        double Y = 0, C = 0, S = 0, YC = 0, YS = 0, CC = 0, CS = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double wc = w[i] * c[i];
            const double ws = w[i] * sn[i];
            Y += w[i] * y[i];
            C += wc;
            S += ws;
            YC += wc * y[i];
            YS += ws * y[i];
            CC += wc * c[i];
            CS += wc * sn[i];
            const double next = c[i] * rc[i] - sn[i] * rs[i];
            sn[i] = sn[i] * rc[i] + c[i] * rs[i];
            c[i] = next;
        }
        const double ss = 1.0 - CC - S * S; // sum of w sin^2 = 1 - sum of w cos^2
        const double cc = CC - C * C;
        const double cs = CS - C * S;
        const double yc = YC - Y * C;
        const double ys = YS - Y * S;
        const double d = cc * ss - cs * cs;
        result.frequency[j] = f;
        result.power[j] =
            d > 1e-12 ? (ss * yc * yc + cc * ys * ys - 2 * cs * yc * ys) / ((yy - Y * Y) * d) : 0.0;
    }
    return result;
}

// The periods to try: the strongest local maxima of the periodogram (its
// ends too: a period longer than the span rises towards the lowest
// frequency), refined by a parabola through the peak, with twice and half
// of each; periods closer than half a frequency step count once.
std::vector<double> trialPeriods(const Periodogram& p, double minPeriod, double maxPeriod) {
    const std::size_t n = p.power.size();
    std::vector<std::size_t> peaks;
    for (std::size_t j = 0; j < n; ++j) {
        const bool left = j == 0 || p.power[j] >= p.power[j - 1];
        const bool right = j + 1 == n || p.power[j] > p.power[j + 1];
        if (left && right && p.power[j] > 0) {
            peaks.push_back(j);
        }
    }
    std::sort(peaks.begin(), peaks.end(),
              [&p](std::size_t a, std::size_t b) { return p.power[a] > p.power[b]; });
    // The strongest of each octave (the list is sorted: the first one seen).
    std::vector<std::size_t> octaveBest;
    std::vector<long> octaves;
    for (std::size_t j : peaks) {
        const long octave =
            std::lround(std::floor(std::log2(p.frequency[j] * maxPeriod) / std::log2(OctaveRatio)));
        if (std::find(octaves.begin(), octaves.end(), octave) == octaves.end()) {
            octaves.push_back(octave);
            octaveBest.push_back(j);
        }
    }
    peaks.resize(std::min<std::size_t>(peaks.size(), PeakCount));
    const double step = n > 1 ? p.frequency[1] - p.frequency[0] : 0.0;
    std::vector<double> periods;
    auto add = [&](double period) {
        if (!(period >= minPeriod && period <= maxPeriod)) {
            return;
        }
        for (double known : periods) {
            if (std::abs(1.0 / known - 1.0 / period) < 0.5 * step) {
                return;
            }
        }
        periods.push_back(period);
    };
    auto peakPeriod = [&](std::size_t j) {
        double f = p.frequency[j];
        if (j > 0 && j + 1 < n) {
            const double a = p.power[j - 1], b = p.power[j], c = p.power[j + 1];
            const double curvature = a - 2 * b + c;
            if (curvature < 0) {
                f += 0.5 * (a - c) / curvature * step;
            }
        }
        return 1.0 / f;
    };
    for (std::size_t j : peaks) {
        add(peakPeriod(j));
    }
    for (std::size_t j : peaks) {
        add(2 * peakPeriod(j));
        add(0.5 * peakPeriod(j));
    }
    for (std::size_t j : octaveBest) {
        add(peakPeriod(j));
    }
    return periods;
}

// A start for the fit: the curve of period P, eccentricity e and periastron
// T_p that meets the points best, with K, omega and every group's gamma
// solved linearly, v = gamma_g + A (cos nu + e) - B sin nu with A = K cos
// omega, B = K sin omega; its chi-square (sum of squares when unweighted).
struct Start {
    OrbitElements elements;
    double chiSquare = std::numeric_limits<double>::infinity();
};

Start gridStart(const SearchPoints& s, double period, double e, double periastron) {
    const std::size_t groups = static_cast<std::size_t>(s.groups);
    struct Sums {
        double w = 0, u = 0, z = 0, y = 0;
    };
    std::vector<Sums> group(groups);
    double uu = 0, uz = 0, zz = 0, uy = 0, zy = 0, yy = 0;
    const double root = std::sqrt(1.0 - e * e);
    for (const FitPoint& p : s.points) {
        const double E = eccentricAnomaly(2 * Pi * (p.day - periastron) / period, e);
        const double cosE = portable::cos(E);
        const double den = 1.0 - e * cosE;
        const double u = (cosE - e) / den + e;
        const double z = -root * portable::sin(E) / den;
        const double w = s.weight(p);
        Sums& g = group[static_cast<std::size_t>(p.zeroPoint)];
        g.w += w;
        g.u += w * u;
        g.z += w * z;
        g.y += w * p.v;
        uu += w * u * u;
        uz += w * u * z;
        zz += w * z * z;
        uy += w * u * p.v;
        zy += w * z * p.v;
        yy += w * p.v * p.v;
    }
    // About each group's own means: its gamma takes the rest.
    for (const Sums& g : group) {
        uu -= g.u * g.u / g.w;
        uz -= g.u * g.z / g.w;
        zz -= g.z * g.z / g.w;
        uy -= g.u * g.y / g.w;
        zy -= g.z * g.y / g.w;
        yy -= g.y * g.y / g.w;
    }
    Start start;
    const double det = uu * zz - uz * uz;
    if (!(det > 1e-12 * uu * zz)) {
        return start;
    }
    const double A = (uy * zz - zy * uz) / det;
    const double B = (zy * uu - uy * uz) / det;
    start.elements.period = period;
    start.elements.eccentricity = e;
    start.elements.omega = std::atan2(B, A);
    start.elements.amplitude = std::hypot(A, B);
    start.elements.periastronDay = periastron;
    const Sums& zero = group.front();
    start.elements.gamma = (zero.y - A * zero.u - B * zero.z) / zero.w;
    start.chiSquare = std::max(0.0, yy - A * uy - B * zy);
    return start;
}

// The best `count` starts of the grid at `period`.
std::vector<Start> bestStarts(const SearchPoints& s, double period, std::size_t count) {
    const double first =
        std::min_element(s.points.begin(), s.points.end(),
                         [](const FitPoint& a, const FitPoint& b) { return a.day < b.day; })
            ->day;
    std::vector<Start> starts;
    for (double e : TrialEccentricities) {
        for (int k = 0; k < PeriastronSteps; ++k) {
            const Start start = gridStart(s, period, e, first + period * k / PeriastronSteps);
            if (std::isfinite(start.chiSquare) && start.elements.amplitude > 0) {
                starts.push_back(start);
            }
        }
    }
    const std::size_t keep = std::min(starts.size(), count);
    std::partial_sort(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(keep),
                      starts.end(),
                      [](const Start& a, const Start& b) { return a.chiSquare < b.chiSquare; });
    starts.resize(keep);
    return starts;
}

// What the search minimises over accepted fits.
double objective(const OrbitFit& fit) {
    return fit.unweighted ? fit.rms : fit.chiSquare;
}

} // namespace

Periodogram periodogram(const std::vector<FitPoint>& points, double minPeriodDays,
                        double maxPeriodDays) {
    const SearchPoints s = searchPoints(points);
    if (!groupsUsable(s)) {
        return {};
    }
    return periodogramOf(s, minPeriodDays, maxPeriodDays);
}

OrbitFit searchOrbit(const std::vector<FitPoint>& points, double starMass, double minPeriodDays,
                     double maxPeriodDays) {
    const SearchPoints all = searchPoints(points);
    if (!groupsUsable(all) ||
        all.points.size() < static_cast<std::size_t>(minimumFitPoints(all.groups))) {
        // fitOrbit refuses these before it starts, with its reason.
        OrbitElements any;
        any.period = 1;
        return fitOrbit(points, any, starMass);
    }
    if (!validRange(minPeriodDays, maxPeriodDays)) {
        OrbitFit fit;
        fit.failure = FitFailure::InvalidStart;
        fit.points = static_cast<int>(all.points.size());
        fit.unweighted = !all.weighted;
        return fit;
    }
    SearchPoints subset = all;
    subset.points = thinned(all);
    const std::vector<double> periods = trialPeriods(
        periodogramOf(subset, minPeriodDays, maxPeriodDays), minPeriodDays, maxPeriodDays);

    std::vector<OrbitFit> accepted;
    std::optional<OrbitFit> bestFailure;
    // The periods whose grid meets the points best go on to least squares.
    const bool sparse = subset.points.size() <= SparsePoints;
    std::vector<std::vector<Start>> starts;
    for (double period : periods) {
        std::vector<Start> best =
            bestStarts(subset, period, sparse ? SparseStartsPerPeriod : StartsPerPeriod);
        if (!best.empty()) {
            starts.push_back(std::move(best));
        }
    }
    const std::size_t fitted = sparse ? starts.size() : std::min(starts.size(), FittedPeriods);
    std::partial_sort(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(fitted),
                      starts.end(), [](const std::vector<Start>& a, const std::vector<Start>& b) {
                          return a.front().chiSquare < b.front().chiSquare;
                      });
    starts.resize(fitted);
    for (const std::vector<Start>& ofPeriod : starts) {
        for (const Start& start : ofPeriod) {
            OrbitFit fit = fitOrbit(subset.points, start.elements, starMass);
            if (fit.ok()) {
                accepted.push_back(std::move(fit));
            } else if (!bestFailure || (fit.failure == FitFailure::NoMatch &&
                                        (bestFailure->failure != FitFailure::NoMatch ||
                                         objective(fit) < objective(*bestFailure)))) {
                bestFailure = std::move(fit);
            }
        }
    }
    std::sort(accepted.begin(), accepted.end(),
              [](const OrbitFit& a, const OrbitFit& b) { return objective(a) < objective(b); });
    if (subset.points.size() == all.points.size() && !accepted.empty()) {
        return accepted.front();
    }
    // The subset's best, taken to the optimum of all the points.
    for (const OrbitFit& candidate : accepted) {
        OrbitFit fit = fitOrbit(points, candidate.elements, starMass);
        if (fit.ok()) {
            return fit;
        }
    }
    if (bestFailure) {
        return *bestFailure;
    }
    // No period to try (the points do not vary, or all lie on one day).
    OrbitFit fit;
    fit.failure = FitFailure::SingularJacobian;
    fit.points = static_cast<int>(all.points.size());
    fit.unweighted = !all.weighted;
    return fit;
}
