// SPDX-License-Identifier: GPL-3.0-or-later
#include "leastsquares.h"

#include "companion.h"
#include "portablemath.h"
#include "systems/constants.h"
#include "texts/numberformat.h"
#include "tracer.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/NonLinearOptimization>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace constants;

namespace {

constexpr int N = OrbitParameterCount;
// Index of the first gamma in the solver's vector; one more per further group.
constexpr int FirstGamma = N - 1;
using Vector = Eigen::VectorXd;
using Matrix = Eigen::MatrixXd;

// Trial steps beyond this eccentricity are refused (the step is retried
// shorter); the optimum itself must stay within MaximumFitEccentricity.
constexpr double TrialEccentricityLimit = 0.999;
// A refused trial step: residuals far beyond any real misfit.
constexpr double RefusedResidual = 1e10;
// Columns of the Jacobian scaled to unit length: below this ratio of the
// smallest to the largest singular value (J^T J conditioned worse than
// 1e18) the elements are not determined.
constexpr double SingularRatio = 1e-9;
// Eigen's own limit on residual evaluations, per allowed iteration: far more
// than an iteration needs, so that MaximumFitIterations decides.
constexpr int EvaluationsPerIteration = 100;

// The solver's vector: the six elements, then the gammas of groups 1 .. G-1
// (all starting from start.gamma).
Vector toVector(const OrbitElements& o, int groups) {
    Vector x(FirstGamma + groups);
    x.setConstant(o.gamma);
    x.head(N) << o.period, o.eccentricity, o.omega, o.amplitude, o.periastronDay, o.gamma;
    return x;
}

OrbitElements toElements(const Vector& x) {
    return {x[0], x[1], x[2], x[3], x[4], x[5]};
}

bool isUsable(const Vector& x) {
    return x.allFinite() && x[0] > 0 && std::abs(x[1]) < TrialEccentricityLimit;
}

// Weighted residuals w (v_model - v) and their Jacobian, analytic; one gamma
// column per zero-point group.
struct Residuals {
    std::vector<double> day, v, weight;
    std::vector<int> group; // of each point, 0 .. groups - 1
    int groups = 1;

    int values() const { return static_cast<int>(day.size()); }
    int inputs() const { return FirstGamma + groups; }

    // The model's velocity at point k for the elements `o` of `x`.
    double model(const OrbitElements& o, const Vector& x, std::size_t k) const {
        if (groups == 1) {
            return orbitVelocity(o, day[k]);
        }
        OrbitElements own = o;
        own.gamma = x[FirstGamma + group[k]];
        return orbitVelocity(own, day[k]);
    }

    int operator()(const Vector& x, Vector& r) const {
        if (!isUsable(x)) {
            r.setConstant(values(), RefusedResidual);
            return 0;
        }
        const OrbitElements o = toElements(x);
        for (int i = 0; i < values(); ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            r[i] = weight[k] * (model(o, x, k) - v[k]);
        }
        return 0;
    }

    int df(const Vector& x, Matrix& jacobian) const {
        const double P = x[0], e = x[1], omega = x[2], K = x[3], Tp = x[4];
        const double cosOmega = portable::cos(omega), sinOmega = portable::sin(omega);
        const double oneMinusE2 = 1.0 - e * e;
        const double root = std::sqrt(oneMinusE2);
        for (int i = 0; i < values(); ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            const double M = 2.0 * Pi * (day[k] - Tp) / P;
            const double E = eccentricAnomaly(M, e);
            const double cosE = portable::cos(E), sinE = portable::sin(E);
            const double den = 1.0 - e * cosE;
            const double cosNu = (cosE - e) / den;
            const double sinNu = root * sinE / den;
            const double c = cosNu * cosOmega - sinNu * sinOmega; // cos(nu + omega)
            const double s = sinNu * cosOmega + cosNu * sinOmega; // sin(nu + omega)
            const double bracket = 1.0 + e * cosNu;
            const double dNuDM = bracket * bracket / (oneMinusE2 * root);
            const double dNuDe = sinNu * (2.0 + e * cosNu) / oneMinusE2;
            const double w = weight[k];
            jacobian(i, 0) = w * K * s * dNuDM * M / P;
            jacobian(i, 1) = w * K * (cosOmega - s * dNuDe);
            jacobian(i, 2) = -w * K * (s + e * sinOmega);
            jacobian(i, 3) = w * (c + e * cosOmega);
            jacobian(i, 4) = w * K * s * dNuDM * 2.0 * Pi / P;
            for (int g = 0; g < groups; ++g) {
                jacobian(i, FirstGamma + g) = g == group[k] ? w : 0.0;
            }
        }
        return 0;
    }
};

// The same curve with K >= 0, e >= 0, 0 <= omega < 2 pi and the periastron of
// the cycle nearest `middleDay`: (-K, omega) is (K, omega + pi), and
// (-e, omega, T_p) is (e, omega + pi, T_p + P/2).
Vector normalised(Vector x, double middleDay) {
    if (x[3] < 0) {
        x[3] = -x[3];
        x[2] += Pi;
    }
    if (x[1] < 0) {
        x[1] = -x[1];
        x[2] += Pi;
        x[4] += 0.5 * x[0];
    }
    x[2] = std::fmod(x[2], 2.0 * Pi);
    if (x[2] < 0) {
        x[2] += 2.0 * Pi;
    }
    x[4] += std::nearbyint((middleDay - x[4]) / x[0]) * x[0];
    return x;
}

OrbitFit failed(OrbitFit fit, FitFailure failure) {
    fit.failure = failure;
    fit.sigma = {};
    fit.covariance = {};
    fit.massFunction = fit.massFunctionSigma = fit.minimumMass = fit.minimumMassSigma = 0;
    fit.gammas.clear();
    fit.gammaSigmas.clear();
    return fit;
}

// The points the fit takes (finite day and velocity), weighted with their
// errors; all with weight 1 where any point has none.
struct PreparedPoints {
    Residuals residuals;
    bool unweighted = false;
    // A group with fewer than two points (or a number below 0), if any.
    std::optional<int> shortGroup;
};

PreparedPoints preparePoints(const std::vector<FitPoint>& points) {
    PreparedPoints prepared;
    Residuals& f = prepared.residuals;
    bool allErrors = true;
    int highestGroup = 0;
    for (const FitPoint& p : points) {
        if (std::isfinite(p.day) && std::isfinite(p.v)) {
            f.day.push_back(p.day);
            f.v.push_back(p.v);
            f.group.push_back(p.zeroPoint);
            const bool known = std::isfinite(p.sigma) && p.sigma > 0;
            allErrors = allErrors && known;
            f.weight.push_back(known ? 1.0 / p.sigma : 1.0);
            if (p.zeroPoint < 0 && !prepared.shortGroup) {
                prepared.shortGroup = p.zeroPoint;
            }
            highestGroup = std::max(highestGroup, p.zeroPoint);
        }
    }
    prepared.unweighted = !allErrors;
    if (prepared.unweighted) {
        std::fill(f.weight.begin(), f.weight.end(), 1.0);
    }
    if (prepared.shortGroup || highestGroup == 0) {
        return prepared;
    }
    // Two points per group at least: more groups than half the points leave
    // one short (the highest, whatever the others have).
    if (static_cast<std::size_t>(highestGroup) >= f.day.size() / 2) {
        prepared.shortGroup = highestGroup;
        return prepared;
    }
    std::vector<int> counts(static_cast<std::size_t>(highestGroup) + 1, 0);
    for (int g : f.group) {
        ++counts[static_cast<std::size_t>(g)];
    }
    const auto tooFew = std::find_if(counts.begin(), counts.end(), [](int n) { return n < 2; });
    if (tooFew != counts.end()) {
        prepared.shortGroup = static_cast<int>(tooFew - counts.begin());
    } else {
        f.groups = highestGroup + 1;
    }
    return prepared;
}

// Halfway between the first and the last point [day].
double middleDayOf(const Residuals& f) {
    const auto [first, last] = std::minmax_element(f.day.begin(), f.day.end());
    return 0.5 * (*first + *last);
}

// Each further group's gamma started at start.gamma plus its points' mean
// offset from the start curve (weighted as the fit weighs them): the
// instruments' zero points can lie far apart.
void startGammas(const Residuals& f, Vector& x) {
    if (f.groups == 1) {
        return;
    }
    const OrbitElements o = toElements(x);
    std::vector<double> sums(static_cast<std::size_t>(f.groups), 0.0);
    std::vector<double> weights(sums.size(), 0.0);
    for (std::size_t k = 0; k < f.day.size(); ++k) {
        const double w = f.weight[k] * f.weight[k];
        const auto g = static_cast<std::size_t>(f.group[k]);
        sums[g] += w * (f.v[k] - orbitVelocity(o, f.day[k]));
        weights[g] += w;
    }
    for (std::size_t g = 0; g < sums.size(); ++g) {
        const double offset = sums[g] / weights[g];
        if (std::isfinite(offset)) {
            x[FirstGamma + static_cast<int>(g)] = o.gamma + offset;
        }
    }
}

// The solver's start from the elements; nothing where no fit can start.
std::optional<Vector> startVector(const OrbitElements& start, const Residuals& f,
                                  double middleDay) {
    Vector x = toVector(start, f.groups);
    // A start just beyond the fit's range (the slider reaches e = 0.9993)
    // is still a fine start.
    x[1] = std::clamp(x[1], 0.0, MaximumFitEccentricity);
    if (!isUsable(x)) {
        return std::nullopt;
    }
    // The same curve with its periastron in the cycle nearest the points: a
    // change of the period then moves the points' phases least.
    x[4] += std::nearbyint((middleDay - x[4]) / x[0]) * x[0];
    startGammas(f, x);
    return x;
}

struct SolverRun {
    int iterations = 0;
    bool converged = false;
};

// Levenberg-Marquardt from `x` to its end, at most MaximumFitIterations steps;
// `x` is where it stopped.
SolverRun runLevenbergMarquardt(Residuals& f, Vector& x) {
    Eigen::LevenbergMarquardt<Residuals> lm(f);
    lm.parameters.maxfev = EvaluationsPerIteration * MaximumFitIterations;
    auto status = lm.minimizeInit(x);
    int iterations = 0;
    while (status == Eigen::LevenbergMarquardtSpace::NotStarted ||
           status == Eigen::LevenbergMarquardtSpace::Running) {
        if (iterations == MaximumFitIterations) {
            break;
        }
        status = lm.minimizeOneStep(x);
        ++iterations;
    }
    using namespace Eigen::LevenbergMarquardtSpace;
    const bool converged = status == RelativeReductionTooSmall || status == RelativeErrorTooSmall ||
                           status == RelativeErrorAndReductionTooSmall ||
                           status == CosinusTooSmall || status == FtolTooSmall ||
                           status == XtolTooSmall || status == GtolTooSmall;
    return {iterations, converged};
}

// Whether the run ended at an optimum the fit may report, normalised in
// place; the failure otherwise, with the eccentricity that left the range.
std::optional<FitFailure> checkOptimum(const SolverRun& run, Vector& x, double middleDay,
                                       double& eccentricityReached) {
    if (!run.converged && std::abs(x[1]) > MaximumFitEccentricity) {
        // Stuck against the eccentricity limit: that, not the iteration count, is the reason.
        eccentricityReached = std::abs(x[1]);
        return FitFailure::EccentricityOutOfRange;
    }
    if (!run.converged || !isUsable(x)) {
        return FitFailure::NoConvergence;
    }
    x = normalised(x, middleDay);
    if (x[1] > MaximumFitEccentricity) {
        eccentricityReached = x[1];
        return FitFailure::EccentricityOutOfRange;
    }
    return std::nullopt;
}

// (J^T W J)^-1 from the Jacobian at `x`, its columns scaled to unit length
// first so that the test for singularity does not depend on units; nothing
// when the points do not determine all elements (and gammas).
std::optional<Matrix> covarianceAt(const Residuals& f, const Vector& x) {
    const int n = f.inputs();
    Matrix J(f.values(), n);
    f.df(x, J);
    const Eigen::ArrayXd norms = J.colwise().norm().transpose().array();
    if (!(norms > 0).all() || !norms.allFinite()) {
        return std::nullopt;
    }
    const Matrix scaled = J * norms.inverse().matrix().asDiagonal();
    const Eigen::JacobiSVD<Matrix> svd(scaled, Eigen::ComputeThinV);
    const Vector& s = svd.singularValues();
    if (!(s[n - 1] > SingularRatio * s[0])) {
        return std::nullopt;
    }
    const Matrix inverse = svd.matrixV() * s.array().square().inverse().matrix().asDiagonal() *
                           svd.matrixV().transpose();
    return norms.inverse().matrix().asDiagonal() * inverse * norms.inverse().matrix().asDiagonal();
}

// The chi-square of the weighted residuals at `x` into `fit`, and the
// covariance scaled by the reduced chi-square where that is above 1 (by the
// scatter where the points have no errors).
Matrix scaledCovariance(Matrix covariance, const Residuals& f, const Vector& x, OrbitFit& fit) {
    Vector r(fit.points);
    f(x, r);
    const double sumSquares = r.squaredNorm();
    const int freedom = fit.points - f.inputs();
    if (fit.unweighted) {
        covariance *= sumSquares / freedom; // the scatter stands in for the errors
    } else {
        fit.chiSquare = sumSquares;
        fit.reducedChiSquare = sumSquares / freedom;
        covariance *= std::max(1.0, fit.reducedChiSquare);
    }
    return covariance;
}

// RMS of the plain residuals at `x` [km/s].
double rmsOf(const Residuals& f, const Vector& x) {
    const OrbitElements o = toElements(x);
    double squares = 0;
    for (int i = 0; i < f.values(); ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const double d = f.model(o, x, k) - f.v[k];
        squares += d * d;
    }
    return std::sqrt(squares / f.values());
}

// A side minimum far from the points: chi-square too large, or without
// errors a scatter too large for the velocities' range (with several zero
// points, the range of the velocities less their group's gamma: the
// instruments' offsets are no part of the orbit's swing).
bool missesPoints(const OrbitFit& fit, const Residuals& f, const Vector& x) {
    std::vector<double> v = f.v;
    if (f.groups > 1) {
        for (std::size_t k = 0; k < v.size(); ++k) {
            v[k] -= x[FirstGamma + f.group[k]];
        }
    }
    const auto [lowest, highest] = std::minmax_element(v.begin(), v.end());
    return fit.unweighted ? fit.rms > MaximumUnweightedScatter * (*highest - *lowest)
                          : fit.reducedChiSquare > MaximumReducedChiSquare;
}

// f(M) and the minimum mass with their uncertainties, with the helpers the
// fit panel uses.
void setMassFigures(OrbitFit& fit, const Matrix& covariance, double starMass) {
    const OrbitElements& o = fit.elements;
    OrbitQuantities q;
    q.period = o.period * SecondsPerDay;
    q.amplitude = MetresPerKilometre * o.amplitude;
    q.rootFactor = std::sqrt(1.0 - o.eccentricity * o.eccentricity);
    q.rootFactorCubed = q.rootFactor * q.rootFactor * q.rootFactor;
    fit.massFunction = massFunction(q);
    // Linear propagation: d ln f = dP / P + 3 dK / K - 3 e de / (1 - e^2).
    Vector gradient = Vector::Zero(N);
    gradient[0] = fit.massFunction / o.period;
    gradient[1] =
        -3.0 * fit.massFunction * o.eccentricity / (1.0 - o.eccentricity * o.eccentricity);
    gradient[3] = o.amplitude > 0 ? 3.0 * fit.massFunction / o.amplitude : 0.0;
    fit.massFunctionSigma = std::sqrt(std::max(0.0, gradient.dot(covariance * gradient)));
    const double star = starMass / SolarMass;
    fit.minimumMass = minimumCompanionMass(fit.massFunction, star);
    if (fit.minimumMass > 0) {
        // m^3 / (M + m)^2 = f  =>  dm / df = (M + m)^3 / (m^2 (3M + m)).
        const double m = fit.minimumMass;
        const double total = star + m;
        fit.minimumMassSigma =
            total * total * total / (m * m * (3.0 * star + m)) * fit.massFunctionSigma;
    }
}

// The fitted orbit at `x` with everything that follows from it into `fit`;
// `covariance` covers the elements and every gamma.
void setResult(OrbitFit& fit, const Vector& x, const Matrix& covariance, const Residuals& f,
               double starMass) {
    const OrbitElements o = toElements(x);
    fit.elements = o;
    fit.phaseCoverage = phaseCoverage(f.day, o.period);
    const Vector sigma = covariance.diagonal().cwiseMax(0.0).cwiseSqrt();
    fit.sigma = toElements(sigma);
    for (int g = 0; g < f.groups; ++g) {
        fit.gammas.push_back(x[FirstGamma + g]);
        fit.gammaSigmas.push_back(sigma[FirstGamma + g]);
    }
    const Matrix elements = covariance.topLeftCorner(N, N);
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            fit.covariance[static_cast<std::size_t>(i * N + j)] = elements(i, j);
        }
    }
    setMassFigures(fit, elements, starMass);
}

} // namespace

bool closerStartMayHelp(FitFailure failure) {
    switch (failure) {
    case FitFailure::NoConvergence:
    case FitFailure::EccentricityOutOfRange:
    case FitFailure::SingularJacobian:
    case FitFailure::NoMatch:
        return true;
    case FitFailure::None:
    case FitFailure::TooFewPoints:
    case FitFailure::InvalidStart:
        return false;
    }
    return false;
}

double phaseCoverage(const std::vector<double>& days, double period) {
    if (!(period > 0) || !std::isfinite(period)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    std::vector<double> phases;
    phases.reserve(days.size());
    for (double day : days) {
        if (std::isfinite(day)) {
            const double phase = day / period - std::floor(day / period);
            phases.push_back(phase < 1.0 ? phase : 0.0);
        }
    }
    std::sort(phases.begin(), phases.end());
    if (phases.size() < 2) {
        return 0;
    }
    double largestGap = phases.front() + 1.0 - phases.back(); // across phase 0
    for (std::size_t i = 1; i < phases.size(); ++i) {
        largestGap = std::max(largestGap, phases[i] - phases[i - 1]);
    }
    return std::max(0.0, 1.0 - largestGap);
}

OrbitElements startElements(const SliderPositions& positions, SystemId system, double starMass) {
    const OrbitQuantities q =
        computeOrbit(positions, starMass, referenceSystem(system).massPositionsPerSolarMass);
    OrbitElements start;
    start.period = q.period / SecondsPerDay;
    start.eccentricity = q.eccentricity;
    start.omega = q.omega;
    start.amplitude = KilometresPerMetre * q.amplitude;
    start.periastronDay = q.timeOffset / referenceSystem(system).PixelsPerDay + 0.5 * start.period;
    start.gamma = 0;
    return start;
}

OrbitFit fitOrbit(const std::vector<FitPoint>& points, const OrbitElements& start,
                  double starMass) {
    OrbitFit fit;
    fit.elements = start;
    PreparedPoints prepared = preparePoints(points);
    Residuals& f = prepared.residuals;
    fit.points = f.values();
    fit.unweighted = prepared.unweighted;
    if (prepared.shortGroup) {
        fit.shortGroup = prepared.shortGroup;
        return failed(fit, FitFailure::TooFewPoints);
    }
    fit.zeroPoints = f.groups;
    if (fit.points < minimumFitPoints(f.groups)) {
        return failed(fit, FitFailure::TooFewPoints);
    }

    const double middleDay = middleDayOf(f);
    std::optional<Vector> x = startVector(start, f, middleDay);
    if (!x) {
        return failed(fit, FitFailure::InvalidStart);
    }

    const SolverRun run = runLevenbergMarquardt(f, *x);
    fit.iterations = run.iterations;
    if (const auto failure = checkOptimum(run, *x, middleDay, fit.eccentricityReached)) {
        return failed(fit, *failure);
    }

    const std::optional<Matrix> covariance = covarianceAt(f, *x);
    if (!covariance) {
        return failed(fit, FitFailure::SingularJacobian);
    }
    const Matrix scaled = scaledCovariance(*covariance, f, *x, fit);
    fit.rms = rmsOf(f, *x);
    if (missesPoints(fit, f, *x)) {
        // rms and reducedChiSquare stay: the failure's text names them.
        return failed(fit, FitFailure::NoMatch);
    }
    setResult(fit, *x, scaled, f, starMass);
    return fit;
}

AdoptedPositions adoptedPositions(const OrbitElements& fitted, const SliderPositions& current,
                                  SystemId system, double starMass) {
    AdoptedPositions adopted;
    adopted.positions = current;
    auto place = [&](Slider slider, double value) {
        const SliderRange range = sliderRange(slider, system);
        const double rounded = std::nearbyint(value); // halves to even, as the tracer rounds
        std::int32_t p = range.minimum;
        if (!(rounded >= range.minimum)) { // also NaN
            adopted.clamped.push_back(slider);
        } else if (rounded > range.maximum) {
            p = range.maximum;
            adopted.clamped.push_back(slider);
        } else {
            p = static_cast<std::int32_t>(rounded);
        }
        setPosition(adopted.positions, slider, p);
    };
    place(Slider::Period, fitted.period * PeriodPositionsPerDay);
    place(Slider::Eccentricity,
          (fitted.eccentricity - EccentricityBias) * EccentricityPositionsPerUnit);
    double degrees = std::fmod(fitted.omega * DegreesPerPi / Pi, DegreesPerTurn);
    if (degrees < 0) {
        degrees += DegreesPerTurn;
    }
    place(Slider::Omega, degrees * OmegaPositionsPerDegree);

    // Mass: the amplitude rises with the mass, but search every position so
    // that the answer is exactly the one the redraw's own arithmetic gives.
    {
        const SliderRange range = sliderRange(Slider::Mass, system);
        SliderPositions trial = adopted.positions;
        std::int32_t best = range.minimum;
        double bestDistance = std::numeric_limits<double>::infinity();
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -std::numeric_limits<double>::infinity();
        for (std::int32_t m = range.minimum; m <= range.maximum; ++m) {
            trial.mass = m;
            const double k =
                KilometresPerMetre *
                computeOrbit(trial, starMass, referenceSystem(system).massPositionsPerSolarMass)
                    .amplitude;
            const double distance = std::abs(k - fitted.amplitude);
            if (distance < bestDistance) {
                best = m;
                bestDistance = distance;
            }
            lowest = std::min(lowest, k);
            highest = std::max(highest, k);
        }
        adopted.positions.mass = best;
        adopted.amplitudeBelowMassRange = fitted.amplitude < lowest;
        adopted.amplitudeAboveMassRange = fitted.amplitude > highest;
        if (adopted.amplitudeBelowMassRange || adopted.amplitudeAboveMassRange) {
            adopted.clamped.push_back(Slider::Mass);
        }
    }

    // Offset: the tracer starts at apastron at chart day offset / PixelsPerDay,
    // so T_p = offset / PixelsPerDay + P / 2 with the period as the slider
    // will have it. Of the starts one period apart, take the latest one at or
    // before day 0 (the curve then covers the whole chart); if that is left of
    // the range, the first one after day 0.
    {
        const SliderRange range = sliderRange(Slider::Offset, system);
        const double ppd = referenceSystem(system).PixelsPerDay;
        const double period = adopted.positions.period / PeriodPositionsPerDay;
        const double cycle = ppd * period; // [px]
        double x = std::fmod(ppd * (fitted.periastronDay - 0.5 * period), cycle);
        if (x > 0) {
            x -= cycle; // now -cycle < x <= 0
        }
        double wanted = x;
        if (std::nearbyint(x) < range.minimum) {
            const double later = x + cycle;
            if (std::nearbyint(later) <= range.maximum) {
                wanted = later;
            } else {
                wanted = range.minimum - x < later - range.maximum ? x : later;
            }
        }
        place(Slider::Offset, wanted);
    }
    return adopted;
}

std::vector<CurvePoint> fittedCurve(const OrbitElements& fitted, SystemId system,
                                    int samplesPerColumn) {
    const ReferenceSystem& s = referenceSystem(system);
    const int steps = std::max(1, samplesPerColumn);
    std::vector<CurvePoint> curve;
    const int count = (ChartWidth - ChartOriginX) * steps + 1;
    curve.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double column = ChartOriginX + static_cast<double>(i) / steps;
        const double day = (column - ChartOriginX) / s.PixelsPerDay;
        curve.push_back({column, s.ZeroLineY - s.PixelsPerKmS * orbitVelocity(fitted, day)});
    }
    return curve;
}
