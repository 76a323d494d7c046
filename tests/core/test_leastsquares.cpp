// SPDX-License-Identifier: GPL-3.0-or-later
// The least-squares orbit on synthetic points: recovery within the reported
// uncertainties, uncertainties that match the scatter, starts away from the
// optimum, failures, and the two things a window takes from a fit (slider
// positions and the curve in chart pixels), checked against the tracer.

#include "testsupport.h"

#include "lesson/fittable.h"
#include "orbit/companion.h"
#include "orbit/leastsquares.h"
#include "orbit/tracer.h"
#include "systems/constants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>

namespace {

using constants::Pi;

constexpr double Degree = Pi / 180;

double element(const OrbitElements& o, int i) {
    const double values[] = {o.period,    o.eccentricity,  o.omega,
                             o.amplitude, o.periastronDay, o.gamma};
    return values[i];
}

const char* const ElementNames[] = {"P", "e", "omega", "K", "T_p", "gamma"};

// Difference of the fitted element from the true one; omega on the circle
// and T_p to the true periastron nearest the fitted one.
double difference(const OrbitElements& fitted, const OrbitElements& truth, int i) {
    double d = element(fitted, i) - element(truth, i);
    if (i == 2) {
        d = std::remainder(d, 2 * Pi);
    } else if (i == 4) {
        d = std::remainder(d, truth.period);
    }
    return d;
}

// Points of a known orbit over 1.6 periods, errors between 0.5 and 2 km/s
// and Gaussian noise of that size (fixed seed, so every run sees the same
// points). One point per equal slice of eccentric anomaly, at a random place
// in it: like an observer who knows the orbit is eccentric, they crowd the
// short periastron passage, which is what fixes e, omega and T_p.
std::vector<FitPoint> synthetic(const OrbitElements& truth, int count, unsigned seed,
                                double noiseFactor = 1.0) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<FitPoint> points;
    for (int i = 0; i < count; ++i) {
        const double E = 2 * Pi * (-0.3 + 1.6 * (i + uniform(random)) / count);
        const double day =
            truth.periastronDay + truth.period / (2 * Pi) * (E - truth.eccentricity * std::sin(E));
        const double sigma = 0.5 + 1.5 * uniform(random);
        points.push_back(
            {day, orbitVelocity(truth, day) + noiseFactor * sigma * normal(random), sigma});
    }
    return points;
}

// Close to the truth, as a curve set by eye would be.
OrbitElements nearby(const OrbitElements& truth) {
    OrbitElements start = truth;
    start.period *= 1.01;
    start.eccentricity = std::min(0.95, truth.eccentricity + 0.02);
    start.omega += 5 * Degree;
    start.amplitude *= 0.95;
    start.periastronDay += 0.01 * truth.period;
    start.gamma = 0;
    return start;
}

constexpr double SunLike = 1.989e30; // star mass for the minimum mass [kg]

std::string describe(const OrbitFit& fit) {
    std::ostringstream text;
    text << fitFailureText(fit, Language::German, ",") << " (" << fit.iterations
         << " iterations, chi2red " << fit.reducedChiSquare << "):";
    for (int i = 0; i < OrbitParameterCount; ++i) {
        text << ' ' << ElementNames[i] << ' ' << element(fit.elements, i) << " +- "
             << element(fit.sigma, i);
    }
    return text.str();
}

// An orbit (e, omega) with the seed of its noise.
struct OrbitRow {
    std::string name;
    double e;
    double omegaDegrees;
    unsigned seed;
};

std::string orbitName(double e, double omegaDegrees) {
    char name[64];
    std::snprintf(name, sizeof name, "e %g, omega %g deg", e, omegaDegrees);
    return name;
}

std::vector<OrbitRow> knownOrbitRows() {
    std::vector<OrbitRow> rows;
    unsigned seed = 1;
    for (double e : {0.05, 0.3, 0.6, 0.9}) {
        for (double omega : {20.0, 135.0, 290.0}) {
            rows.push_back({orbitName(e, omega), e, omega, seed++});
        }
    }
    return rows;
}

class RecoversKnownOrbit : public ::testing::TestWithParam<OrbitRow> {};

TEST_P(RecoversKnownOrbit, WithinThreeSigma) {
    const double e = GetParam().e;
    const double omegaDegrees = GetParam().omegaDegrees;
    const OrbitElements truth{100.0, e, omegaDegrees * Degree, 30.0, 20.0, 5.0};
    const unsigned seed = GetParam().seed;
    const OrbitFit fit = fitOrbit(synthetic(truth, 50, seed), nearby(truth), SunLike);
    ASSERT_TRUE(fit.ok()) << describe(fit);
    ASSERT_TRUE(!fit.unweighted);
    ASSERT_EQ(fit.points, 50);
    for (int i = 0; i < OrbitParameterCount; ++i) {
        const double sigma = element(fit.sigma, i);
        ASSERT_TRUE(sigma > 0) << ElementNames[i];
        ASSERT_TRUE(std::abs(difference(fit.elements, truth, i)) < 3 * sigma)
            << ElementNames[i] << " off by " << difference(fit.elements, truth, i) / sigma
            << " sigma; " << describe(fit);
    }
    // 44 degrees of freedom: the reduced chi-square scatters by 0.21 around 1.
    ASSERT_TRUE(fit.reducedChiSquare > 0.4 && fit.reducedChiSquare < 1.8) << fit.reducedChiSquare;
}

INSTANTIATE_TEST_SUITE_P(LeastSquares, RecoversKnownOrbit, ::testing::ValuesIn(knownOrbitRows()),
                         RowName());

struct ScatterRow {
    const char* name;
    double e;
    double omegaDegrees;
};

const ScatterRow ScatterRows[] = {
    {"e 0.4, omega 120 deg", 0.4, 120.0},
    {"e 0.85, omega 250 deg", 0.85, 250.0},
};

class SigmasMatchScatter : public ::testing::TestWithParam<ScatterRow> {};

// Over many noise draws the fitted elements scatter as much as the fit says.
TEST_P(SigmasMatchScatter, OverManyDraws) {
    const double e = GetParam().e;
    const double omegaDegrees = GetParam().omegaDegrees;
    const OrbitElements truth{100.0, e, omegaDegrees * Degree, 30.0, 20.0, 5.0};
    const int draws = 300;
    std::array<std::vector<double>, OrbitParameterCount> values, sigmas;
    for (int draw = 0; draw < draws; ++draw) {
        const OrbitFit fit =
            fitOrbit(synthetic(truth, 40, 1000 + static_cast<unsigned>(draw)), truth, SunLike);
        ASSERT_TRUE(fit.ok()) << describe(fit);
        for (int i = 0; i < OrbitParameterCount; ++i) {
            values[static_cast<std::size_t>(i)].push_back(difference(fit.elements, truth, i));
            sigmas[static_cast<std::size_t>(i)].push_back(element(fit.sigma, i));
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        double mean = 0;
        for (double v : values[i]) {
            mean += v / draws;
        }
        double variance = 0;
        double sigmaSquares = 0;
        for (int k = 0; k < draws; ++k) {
            const std::size_t j = static_cast<std::size_t>(k);
            variance += (values[i][j] - mean) * (values[i][j] - mean) / (draws - 1);
            sigmaSquares += sigmas[i][j] * sigmas[i][j] / draws;
        }
        const double ratio = std::sqrt(sigmaSquares / variance);
        std::printf("%s: scatter %.4g, reported sigma %.4g, ratio %.3f\n", ElementNames[i],
                    std::sqrt(variance), std::sqrt(sigmaSquares), ratio);
        ASSERT_TRUE(ratio > 1 / 1.3 && ratio < 1.3) << ElementNames[i];
    }
}

INSTANTIATE_TEST_SUITE_P(LeastSquares, SigmasMatchScatter, ::testing::ValuesIn(ScatterRows),
                         RowName());

struct PoorStartRow {
    const char* name;
    double periodFactor;
    double eccentricityStep;
    double omegaStep; // [deg]
};

const PoorStartRow PoorStartRows[] = {
    {"period 5 % long", 1.05, 0.0, 0.0}, {"period 5 % short", 0.95, 0.0, 0.0},
    {"e 0.1 high", 1.0, 0.1, 0.0},       {"e 0.1 low", 1.0, -0.1, 0.0},
    {"omega 30 deg on", 1.0, 0.0, 30.0}, {"omega 30 deg back", 1.0, 0.0, -30.0},
    {"all three off", 1.05, 0.1, 30.0},
};

class ReachesSameOptimumFromPoorStart : public ::testing::TestWithParam<PoorStartRow> {};

TEST_P(ReachesSameOptimumFromPoorStart, ThreeEccentricities) {
    const double periodFactor = GetParam().periodFactor;
    const double eccentricityStep = GetParam().eccentricityStep;
    const double omegaStep = GetParam().omegaStep;
    for (double e : {0.15, 0.5, 0.8}) {
        const OrbitElements truth{100.0, e, 200 * Degree, 30.0, 20.0, 5.0};
        const std::vector<FitPoint> points = synthetic(truth, 45, 77);
        const OrbitFit reference = fitOrbit(points, truth, SunLike);
        ASSERT_TRUE(reference.ok());
        OrbitElements start = truth;
        start.period *= periodFactor;
        start.eccentricity += eccentricityStep;
        start.omega += omegaStep * Degree;
        start.gamma = 0;
        const OrbitFit fit = fitOrbit(points, start, SunLike);
        ASSERT_TRUE(fit.ok()) << describe(fit);
        for (int i = 0; i < OrbitParameterCount; ++i) {
            ASSERT_TRUE(std::abs(difference(fit.elements, reference.elements, i)) <
                        1e-4 * element(reference.sigma, i))
                << "e " << e << ", " << ElementNames[i] << ": " << describe(fit) << " vs "
                << describe(reference);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LeastSquares, ReachesSameOptimumFromPoorStart,
                         ::testing::ValuesIn(PoorStartRows), RowName());

// A start far from any orbit through the points must not come back as a
// result: whatever the reason, the fit fails, says why and keeps the start.
TEST(LeastSquares, HopelessStartFails) {
    const OrbitElements truth{100.0, 0.3, 60 * Degree, 30.0, 20.0, 5.0};
    const std::vector<FitPoint> points = synthetic(truth, 45, 5);
    for (double factor : {0.05, 0.1, 0.2, 0.25}) {
        OrbitElements start = truth;
        start.period *= factor;
        const OrbitFit fit = fitOrbit(points, start, SunLike);
        ASSERT_TRUE(!fit.ok()) << "period x " << factor << ": " << describe(fit);
        ASSERT_TRUE(!fitFailureText(fit, Language::German, ",").empty());
        ASSERT_SAME_DOUBLE(fit.elements.period, start.period);
        ASSERT_SAME_DOUBLE(fit.elements.eccentricity, start.eccentricity);
        ASSERT_SAME_DOUBLE(fit.sigma.period, 0.0);
    }
}

// Near e = 0 the orbit (e, omega, T_p) and its mirror image (-e, omega + 180
// deg, T_p + P/2) draw the same curve, and a fit started on the mirror side
// walks through e < 0. Normalising the result must then move T_p by half a
// period along with omega, or the fit ends half an orbit off.
std::vector<OrbitRow> mirrorImageRows() {
    std::vector<OrbitRow> rows;
    unsigned seed = 300;
    for (double e : {0.02, 0.05, 0.1}) {
        for (double omega : {20.0, 110.0, 200.0, 290.0}) {
            for (int draw = 0; draw < 3; ++draw) {
                rows.push_back(
                    {orbitName(e, omega) + ", draw " + std::to_string(draw), e, omega, seed++});
            }
        }
    }
    return rows;
}

class RecoversLowEccentricityFromMirrorImage : public ::testing::TestWithParam<OrbitRow> {};

TEST_P(RecoversLowEccentricityFromMirrorImage, SameOptimum) {
    const double e = GetParam().e;
    const double omegaDegrees = GetParam().omegaDegrees;
    const unsigned seed = GetParam().seed;
    const OrbitElements truth{100.0, e, omegaDegrees * Degree, 30.0, 20.0, 5.0};
    const std::vector<FitPoint> points = synthetic(truth, 45, seed);
    const OrbitFit reference = fitOrbit(points, truth, SunLike);
    ASSERT_TRUE(reference.ok()) << describe(reference);
    OrbitElements mirror = truth;
    mirror.eccentricity = 0.001;
    mirror.omega += Pi;
    mirror.periastronDay += 0.5 * truth.period;
    mirror.gamma = 0;
    const OrbitFit fit = fitOrbit(points, mirror, SunLike);
    ASSERT_TRUE(fit.ok()) << describe(fit);
    for (int i = 0; i < OrbitParameterCount; ++i) {
        ASSERT_TRUE(std::abs(difference(fit.elements, reference.elements, i)) <
                    0.01 * element(reference.sigma, i))
            << ElementNames[i] << ": " << describe(fit) << " vs " << describe(reference);
    }
}

INSTANTIATE_TEST_SUITE_P(LeastSquares, RecoversLowEccentricityFromMirrorImage,
                         ::testing::ValuesIn(mirrorImageRows()), RowName());

// Six elements and one degree of freedom: the smallest set that is fitted.
TEST(LeastSquares, FitsTheMinimumOfSevenPoints) {
    const OrbitElements truth{100.0, 0.3, 60 * Degree, 30.0, 20.0, 5.0};
    const std::vector<FitPoint> points = synthetic(truth, MinimumFitPoints, 11, 0.1);
    ASSERT_EQ(points.size(), std::size_t(7));
    const OrbitFit fit = fitOrbit(points, nearby(truth), SunLike);
    ASSERT_TRUE(fit.ok()) << describe(fit);
    ASSERT_EQ(fit.points, 7);
    ASSERT_TRUE(std::isfinite(fit.reducedChiSquare));
    ASSERT_TRUE(std::abs(fit.elements.period - truth.period) < 1) << describe(fit);
}

// The reported chi-square is the plain sum over the points with the returned
// elements, divided by N - 6.
TEST(LeastSquares, ReducedChiSquareFromReturnedElements) {
    for (unsigned seed : {21u, 22u, 23u}) {
        const OrbitElements truth{100.0, 0.4, 120 * Degree, 30.0, 20.0, 5.0};
        const std::vector<FitPoint> points = synthetic(truth, 30, seed, 2.0);
        const OrbitFit fit = fitOrbit(points, nearby(truth), SunLike);
        ASSERT_TRUE(fit.ok()) << describe(fit);
        double sum = 0;
        for (const FitPoint& p : points) {
            const double r = (p.v - orbitVelocity(fit.elements, p.day)) / p.sigma;
            sum += r * r;
        }
        ASSERT_TRUE(std::abs(fit.chiSquare - sum) <= 1e-9 * sum) << fit.chiSquare << " vs " << sum;
        const double reduced = sum / (30 - OrbitParameterCount);
        ASSERT_TRUE(std::abs(fit.reducedChiSquare - reduced) <= 1e-9 * reduced)
            << fit.reducedChiSquare << " vs " << reduced;
    }
}

struct FailureRow {
    std::string name;
    std::vector<FitPoint> points;
    OrbitElements start;
    FitFailure failure;
    std::string message;
};

std::vector<FailureRow> failureRows() {
    const OrbitElements truth{100.0, 0.3, 60 * Degree, 30.0, 20.0, 5.0};
    const std::vector<FitPoint> points = synthetic(truth, 45, 9);
    std::vector<FailureRow> rows;

    rows.push_back({"six points", std::vector<FitPoint>(points.begin(), points.begin() + 6), truth,
                    FitFailure::TooFewPoints, "Zu wenige Messpunkte: 6 gezählt"});
    std::vector<FitPoint> broken(points.begin(), points.begin() + 7);
    broken[3].v = std::numeric_limits<double>::quiet_NaN();
    rows.push_back({"seven points, one of them not a number", broken, truth,
                    FitFailure::TooFewPoints, "6 gezählt"});
    // With their own zero points: eight points on three instruments need
    // nine, and an instrument needs two points.
    std::vector<FitPoint> grouped(points.begin(), points.begin() + 8);
    for (std::size_t i = 0; i < grouped.size(); ++i) {
        grouped[i].zeroPoint = static_cast<int>(i % 3);
    }
    rows.push_back({"eight points on three instruments", grouped, truth, FitFailure::TooFewPoints,
                    "mindestens 9 (fünf Bahnelemente"});
    std::vector<FitPoint> lonely(points.begin(), points.begin() + 20);
    lonely[5].zeroPoint = 1;
    rows.push_back({"an instrument with one point", lonely, truth, FitFailure::TooFewPoints,
                    "Instrument Nr. 2 hat weniger als zwei"});
    std::vector<FitPoint> oneNight;
    for (int i = 0; i < 12; ++i) {
        oneNight.push_back({42.0, 10.0 + 0.1 * i, 1.0});
    }
    rows.push_back(
        {"all points in one night", oneNight, truth, FitFailure::SingularJacobian, "singulär"});
    OrbitElements noPeriod = truth;
    noPeriod.period = 0;
    rows.push_back(
        {"period zero", points, noPeriod, FitFailure::InvalidStart, "Ungültige Startwerte"});
    // Hopeless starts, each ending in one of the other ways a fit can fail.
    OrbitElements fifth = truth;
    fifth.period *= 0.2;
    rows.push_back({"period a fifth: e runs away", points, fifth,
                    FitFailure::EccentricityOutOfRange, "Exzentrizität"});
    OrbitElements sideMinimum = truth;
    sideMinimum.period *= 0.07;
    rows.push_back({"period 0.07 of the true one: side minimum", points, sideMinimum,
                    FitFailure::NoMatch, "Nebenminimum"});
    OrbitElements wandering = truth;
    wandering.period *= 0.13;
    wandering.eccentricity = 0.05;
    rows.push_back({"circle at 0.13 of the period: no convergence", points, wandering,
                    FitFailure::NoConvergence, "konvergiert nicht"});
    return rows;
}

class Failures : public ::testing::TestWithParam<FailureRow> {};

// The sentence follows the language and the separator it is given (it once
// always wrote a decimal comma).
TEST(LeastSquares, FailureTextFollowsLanguageAndSeparator) {
    const OrbitElements truth{100.0, 0.3, 60 * Degree, 30.0, 20.0, 5.0};
    OrbitElements fifth = truth;
    fifth.period *= 0.2;
    const OrbitFit fit = fitOrbit(synthetic(truth, 45, 9), fifth, SunLike);
    ASSERT_TRUE(fit.failure == FitFailure::EccentricityOutOfRange) << describe(fit);
    const std::string english = fitFailureText(fit, Language::English, ".");
    ASSERT_TRUE(english.find("0 to 0.99 (e = 0.99") != std::string::npos) << english;
    const std::string german = fitFailureText(fit, Language::German, ",");
    ASSERT_TRUE(german.find("0 bis 0,99 hinaus (e = 0,99") != std::string::npos) << german;
}

TEST_P(Failures, KeepTheStartAndSayWhy) {
    const std::vector<FitPoint>& points = GetParam().points;
    const OrbitElements& start = GetParam().start;
    const FitFailure failure = GetParam().failure;
    const std::string& message = GetParam().message;
    const OrbitFit fit = fitOrbit(points, start, SunLike);
    ASSERT_TRUE(fit.failure == failure) << describe(fit);
    const std::string text = fitFailureText(fit, Language::German, ",");
    ASSERT_TRUE(text.find(message) != std::string::npos) << text;
    ASSERT_TRUE(!fit.ok());
    // Nothing changes: the start comes back, without uncertainties.
    for (int i = 0; i < OrbitParameterCount; ++i) {
        ASSERT_SAME_DOUBLE(element(fit.elements, i), element(start, i));
        ASSERT_SAME_DOUBLE(element(fit.sigma, i), 0.0);
    }
    ASSERT_SAME_DOUBLE(fit.massFunction, 0.0);
}

INSTANTIATE_TEST_SUITE_P(LeastSquares, Failures, ::testing::ValuesIn(failureRows()), RowName());

// Model points without errors (NaN): fitted with equal weights, flagged, and
// the uncertainties taken from the scatter around the curve.
TEST(LeastSquares, PointsWithoutErrorsAreFittedUnweighted) {
    const OrbitElements truth{1276.7, 0.5176, 130.9 * Degree, 25.23, 830.6, 0.0};
    std::vector<FitPoint> points = synthetic(truth, 40, 3, 0.01);
    for (FitPoint& p : points) {
        p.sigma = std::numeric_limits<double>::quiet_NaN();
    }
    const OrbitFit fit = fitOrbit(points, nearby(truth), SunLike);
    ASSERT_TRUE(fit.ok()) << describe(fit);
    ASSERT_TRUE(fit.unweighted);
    ASSERT_TRUE(std::isnan(fit.reducedChiSquare));
    ASSERT_TRUE(fit.rms > 0.001 && fit.rms < 0.03);
    for (int i = 0; i < OrbitParameterCount; ++i) {
        ASSERT_TRUE(element(fit.sigma, i) > 0);
        ASSERT_TRUE(std::abs(difference(fit.elements, truth, i)) < 4 * element(fit.sigma, i))
            << ElementNames[i];
    }
    // One point without an error is enough to drop the weights.
    std::vector<FitPoint> mixed = synthetic(truth, 40, 3);
    mixed[10].sigma = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(fitOrbit(mixed, nearby(truth), SunLike).unweighted);
}

// The covariance is scaled by the reduced chi-square only when that is above
// one: the same points with errors three times as large give three times the
// uncertainty of an unscaled fit.
TEST(LeastSquares, ScalesCovarianceOnlyAboveChiSquareOne) {
    const OrbitElements truth{100.0, 0.35, 75 * Degree, 30.0, 20.0, 5.0};
    const std::vector<FitPoint> tight = synthetic(truth, 40, 21, 2.0); // noise twice the errors
    std::vector<FitPoint> loose = tight;
    for (FitPoint& p : loose) {
        p.sigma *= 3;
    }
    const OrbitFit a = fitOrbit(tight, truth, SunLike);
    const OrbitFit b = fitOrbit(loose, truth, SunLike);
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_TRUE(a.reducedChiSquare > 2 && b.reducedChiSquare < 1)
        << a.reducedChiSquare << ' ' << b.reducedChiSquare;
    ASSERT_TRUE(std::abs(a.reducedChiSquare / b.reducedChiSquare - 9) < 1e-6);
    for (int i = 0; i < OrbitParameterCount; ++i) {
        ASSERT_TRUE(std::abs(difference(a.elements, b.elements, i)) < 1e-6 * element(a.sigma, i));
        const double expected = 3 / std::sqrt(a.reducedChiSquare);
        ASSERT_TRUE(std::abs(element(b.sigma, i) / element(a.sigma, i) / expected - 1) < 1e-6)
            << ElementNames[i];
    }
}

// f(M) and the minimum mass agree with the fit panel's helpers, and their
// uncertainties with a numerical propagation through the covariance.
TEST(LeastSquares, DerivedMassesAndTheirUncertainties) {
    const OrbitElements truth{185.6, 0.45, 12.8 * Degree, 66.5, 20.0, 5.0};
    const double starMass = 0.93 * constants::SolarMass;
    const OrbitFit fit = fitOrbit(synthetic(truth, 40, 8), nearby(truth), starMass);
    ASSERT_TRUE(fit.ok());
    auto fOf = [](const OrbitElements& o) {
        OrbitQuantities q;
        q.period = o.period * 86400;
        q.amplitude = o.amplitude * 1000;
        q.rootFactorCubed = std::pow(1 - o.eccentricity * o.eccentricity, 1.5);
        return massFunction(q);
    };
    const OrbitElements& o = fit.elements;
    ASSERT_TRUE(std::abs(fit.massFunction / fOf(o) - 1) < 1e-12);
    // f = P K^3 (1 - e^2)^(3/2) / (2 pi G), written out once more.
    const double direct = o.period * 86400 * std::pow(o.amplitude * 1000, 3) *
                          std::pow(1 - o.eccentricity * o.eccentricity, 1.5) /
                          (2 * Pi * 6.674e-11) / 1.989e30;
    ASSERT_TRUE(std::abs(fit.massFunction / direct - 1) < 1e-12);
    const double m = fit.minimumMass;
    ASSERT_TRUE(std::abs(m * m * m / ((0.93 + m) * (0.93 + m)) / fit.massFunction - 1) < 1e-9);

    // Numerical gradient of f and of the minimum mass, then g^T C g.
    double varianceF = 0;
    double varianceM = 0;
    std::array<double, OrbitParameterCount> gF{}, gM{};
    for (int i = 0; i < OrbitParameterCount; ++i) {
        const double h = 1e-6 * std::max(1.0, std::abs(element(o, i)));
        OrbitElements up = o, down = o;
        double* upValue[] = {&up.period,    &up.eccentricity,  &up.omega,
                             &up.amplitude, &up.periastronDay, &up.gamma};
        double* downValue[] = {&down.period,    &down.eccentricity,  &down.omega,
                               &down.amplitude, &down.periastronDay, &down.gamma};
        *upValue[i] += h;
        *downValue[i] -= h;
        gF[static_cast<std::size_t>(i)] = (fOf(up) - fOf(down)) / (2 * h);
        gM[static_cast<std::size_t>(i)] =
            (minimumCompanionMass(fOf(up), 0.93) - minimumCompanionMass(fOf(down), 0.93)) / (2 * h);
    }
    for (int i = 0; i < OrbitParameterCount; ++i) {
        for (int j = 0; j < OrbitParameterCount; ++j) {
            const double c =
                fit.covarianceAt(static_cast<OrbitParameter>(i), static_cast<OrbitParameter>(j));
            varianceF += gF[static_cast<std::size_t>(i)] * c * gF[static_cast<std::size_t>(j)];
            varianceM += gM[static_cast<std::size_t>(i)] * c * gM[static_cast<std::size_t>(j)];
        }
    }
    ASSERT_TRUE(fit.massFunctionSigma > 0 && fit.minimumMassSigma > 0);
    ASSERT_TRUE(std::abs(fit.massFunctionSigma / std::sqrt(varianceF) - 1) < 1e-4)
        << fit.massFunctionSigma << " vs " << std::sqrt(varianceF);
    ASSERT_TRUE(std::abs(fit.minimumMassSigma / std::sqrt(varianceM) - 1) < 1e-4)
        << fit.minimumMassSigma << " vs " << std::sqrt(varianceM);
}

struct TracedVelocities {
    std::vector<double> v; // one per pass, 0.1 day apart [km/s]
    double firstDay = 0;   // chart day of the first pass
};

TracedVelocities trace(SystemId system, const SliderPositions& positions) {
    const ReferenceSystem& s = referenceSystem(system);
    OrbitState calibration;
    setCalibration(calibration, s);
    AllPasses passes;
    NoCanvas canvas;
    traceCurve(traceInput(computeOrbit(positions, s.StarMass), calibration), canvas, passes);
    return {passes.v, positions.offset / s.PixelsPerDay};
}

struct TracerRow {
    std::string name;
    SystemId system;
    SliderPositions positions;
    double tolerance; // share of K
};

std::vector<TracerRow> tracerRows() {
    std::vector<TracerRow> rows;
    for (const ReferenceSystem& s : referenceSystems()) {
        rows.push_back({std::string(s.Caption) + " best fit", s.id, s.BestFit, 0.01});
        SliderPositions circular = s.BestFit;
        circular.eccentricity = 0;
        circular.omega = 9000;
        rows.push_back({std::string(s.Caption) + " circular, omega 90 deg", s.id, circular, 1e-4});
    }
    rows.push_back({"Gaia BH1 offset +150", SystemId::GaiaBH1,
                    SliderPositions{.period = 18539,
                                    .eccentricity = 432,
                                    .omega = 1651,
                                    .mass = 927,
                                    .offset = 150,
                                    .inclination = 1268},
                    0.01});
    return rows;
}

class StartMatchesTracer : public ::testing::TestWithParam<TracerRow> {};

// The start taken from the sliders is the curve the tracer draws: apastron at
// the trace's start (chart day offset / PixelsPerDay), periastron half a period
// later, v = K (cos(nu + omega) + e cos omega) without a minus sign. The
// tracer integrates the angle in 0.1-day steps, so it drifts slowly from the
// exact solution; on a circle there is nothing to drift.
TEST_P(StartMatchesTracer, Velocities) {
    const SystemId system = GetParam().system;
    const SliderPositions& positions = GetParam().positions;
    const double tolerance = GetParam().tolerance;
    const OrbitElements start = startElements(positions, system, referenceSystem(system).StarMass);
    ASSERT_SAME_DOUBLE(start.gamma, 0.0);
    const TracedVelocities traced = trace(system, positions);
    ASSERT_TRUE(traced.v.size() > 1000);
    double worst = 0;
    for (std::size_t n = 0; n < traced.v.size(); ++n) {
        const double day = traced.firstDay + 0.1 * static_cast<double>(n);
        worst = std::max(worst, std::abs(orbitVelocity(start, day) - traced.v[n]));
    }
    ASSERT_TRUE(worst < tolerance * start.amplitude)
        << "worst " << worst << " km/s of K " << start.amplitude;
}

INSTANTIATE_TEST_SUITE_P(LeastSquares, StartMatchesTracer, ::testing::ValuesIn(tracerRows()),
                         RowName());

struct PositionsRow {
    std::string name;
    SystemId system;
    SliderPositions positions;
};

std::vector<PositionsRow> roundTripRows() {
    std::vector<PositionsRow> rows;
    for (const ReferenceSystem& s : referenceSystems()) {
        rows.push_back({std::string(s.Caption) + " best fit", s.id, s.BestFit});
    }
    rows.push_back({"Gaia BH1 start-up positions, offset -150", SystemId::GaiaBH1, StartPositions});
    rows.push_back({"Gaia NS1 light, nearly edge-on", SystemId::GaiaNS1,
                    SliderPositions{.period = 50000,
                                    .eccentricity = 37,
                                    .omega = 35999,
                                    .mass = 3,
                                    .offset = -300,
                                    .inclination = 899}});
    rows.push_back({"Gaia BH3 heaviest, e 0.999", SystemId::GaiaBH3,
                    SliderPositions{.period = 300000,
                                    .eccentricity = 999,
                                    .omega = 12345,
                                    .mass = 4000,
                                    .offset = -500,
                                    .inclination = 300}});
    return rows;
}

class AdoptedPositionsRoundTrip : public ::testing::TestWithParam<PositionsRow> {};

// The orbit the sliders draw, taken back, gives the same six positions: each
// conversion is the inverse of the redraw's, the mass exactly so.
TEST_P(AdoptedPositionsRoundTrip, SamePositions) {
    const SystemId system = GetParam().system;
    const SliderPositions& positions = GetParam().positions;
    const double starMass = referenceSystem(system).StarMass;
    const AdoptedPositions adopted =
        adoptedPositions(startElements(positions, system, starMass), positions, system, starMass);
    ASSERT_TRUE(adopted.positions == positions) << rvcurveArguments(system, adopted.positions);
    ASSERT_TRUE(adopted.clamped.empty());
}

INSTANTIATE_TEST_SUITE_P(LeastSquares, AdoptedPositionsRoundTrip,
                         ::testing::ValuesIn(roundTripRows()), RowName());

// Each row's fitted orbit has the amplitude of the expected positions, so
// that the mass slider lands on the expected position unless it is clamped.
struct ClampRow {
    std::string name;
    SystemId system;
    OrbitElements fitted;
    SliderPositions expected;
    std::vector<Slider> clamped;
};

std::vector<ClampRow> clampRows() {
    std::vector<ClampRow> rows;
    const ReferenceSystem& s = referenceSystem(SystemId::GaiaBH1);
    const SliderPositions bh1 = s.BestFit;
    const OrbitElements bh1Orbit = startElements(bh1, SystemId::GaiaBH1, s.StarMass);
    auto amplitudeOf = [&](const SliderPositions& p) {
        return 0.001 * computeOrbit(p, s.StarMass).amplitude;
    };

    SliderPositions p = bh1;
    p.period = 25000; // the BH1 period slider ends at 250 days
    p.offset = -100;
    OrbitElements longPeriod = bh1Orbit;
    longPeriod.period = 300;
    longPeriod.periastronDay = -100 / s.PixelsPerDay + 0.5 * 250;
    longPeriod.amplitude = amplitudeOf(p);
    rows.push_back({"period beyond the slider", SystemId::GaiaBH1, longPeriod, p,
                    std::vector<Slider>{Slider::Period}});

    OrbitElements heavy = bh1Orbit;
    heavy.amplitude = 5000;
    p = bh1;
    p.mass = 4000;
    rows.push_back({"amplitude beyond the heaviest companion", SystemId::GaiaBH1, heavy, p,
                    std::vector<Slider>{Slider::Mass}});

    OrbitElements light = bh1Orbit;
    light.amplitude = 0.01;
    p = bh1;
    p.mass = 1;
    rows.push_back({"amplitude below the lightest companion", SystemId::GaiaBH1, light, p,
                    std::vector<Slider>{Slider::Mass}});

    p = bh1;
    p.eccentricity = 0;
    p.omega = 31500;
    OrbitElements circle = bh1Orbit;
    circle.eccentricity = 0.0001;
    circle.omega = -0.25 * Pi; // 315 degrees
    circle.amplitude = amplitudeOf(p);
    rows.push_back({"e below the bias, negative omega: no clamp", SystemId::GaiaBH1, circle, p,
                    std::vector<Slider>{}});

    // A periastron after the chart's start: the tracer starts one period
    // earlier, the latest start at or before day 0.
    OrbitElements later = bh1Orbit;
    later.periastronDay += 3 * bh1Orbit.period;
    rows.push_back({"periastron three periods later: same offset", SystemId::GaiaBH1, later, bh1,
                    std::vector<Slider>{}});
    return rows;
}

class AdoptedPositionsClamp : public ::testing::TestWithParam<ClampRow> {};

TEST_P(AdoptedPositionsClamp, ToTheSliderRanges) {
    const SystemId system = GetParam().system;
    const OrbitElements& fitted = GetParam().fitted;
    const SliderPositions& expected = GetParam().expected;
    const std::vector<Slider>& clamped = GetParam().clamped;
    const double starMass = referenceSystem(system).StarMass;
    const AdoptedPositions adopted =
        adoptedPositions(fitted, referenceSystem(system).BestFit, system, starMass);
    ASSERT_TRUE(adopted.positions == expected) << rvcurveArguments(system, adopted.positions);
    ASSERT_EQ(adopted.clamped, clamped);
    // Which end of the mass range the amplitude is beyond, for the window's advice.
    const bool massClamped =
        std::find(clamped.begin(), clamped.end(), Slider::Mass) != clamped.end();
    ASSERT_EQ(adopted.amplitudeAboveMassRange, massClamped && expected.mass == 4000);
    ASSERT_EQ(adopted.amplitudeBelowMassRange, massClamped && expected.mass == 1);
}

INSTANTIATE_TEST_SUITE_P(LeastSquares, AdoptedPositionsClamp, ::testing::ValuesIn(clampRows()),
                         RowName());

struct CoverageRow {
    const char* name;
    std::vector<double> days;
    double period;
    double coverage;
};

const CoverageRow CoverageRows[] = {
    {"four quarters", {0, 25, 50, 75}, 100.0, 0.75},
    {"largest gap across phase 0", {10, 20, 30, 90}, 100.0, 0.4},
    {"other cycles fold onto one", {10, 120, 230, -10}, 100.0, 0.4},
    {"204 of 1277 days, like Gaia BH2", {0, 50, 100, 204}, 1277.0, 204.0 / 1277.0},
    {"one point", {42}, 100.0, 0.0},
    {"two points at one phase", {5, 105}, 100.0, 0.0},
    {"no points", {}, 100.0, 0.0},
};

class PhaseCoverageOfPoints : public ::testing::TestWithParam<CoverageRow> {};

TEST_P(PhaseCoverageOfPoints, LargestGapLeftOut) {
    const std::vector<double>& days = GetParam().days;
    const double period = GetParam().period;
    const double coverage = GetParam().coverage;
    ASSERT_TRUE(std::abs(phaseCoverage(days, period) - coverage) < 1e-12)
        << phaseCoverage(days, period);
    ASSERT_TRUE(std::isnan(phaseCoverage(days, 0.0)));
}

INSTANTIATE_TEST_SUITE_P(LeastSquares, PhaseCoverageOfPoints, ::testing::ValuesIn(CoverageRows),
                         RowName());

// A fit reports the coverage of its own points under its fitted period.
TEST(LeastSquares, FitReportsPhaseCoverage) {
    const OrbitElements truth{100.0, 0.3, 60 * Degree, 30.0, 20.0, 5.0};
    std::vector<FitPoint> points = synthetic(truth, 45, 9); // 1.6 periods: all phases
    OrbitFit fit = fitOrbit(points, nearby(truth), SunLike);
    ASSERT_TRUE(fit.ok()) << describe(fit);
    ASSERT_TRUE(fit.phaseCoverage > 0.9) << fit.phaseCoverage;
    std::vector<double> days;
    for (const FitPoint& p : points) {
        days.push_back(p.day);
    }
    ASSERT_SAME_DOUBLE(fit.phaseCoverage, phaseCoverage(days, fit.elements.period));
    OrbitFit failed =
        fitOrbit(std::vector<FitPoint>(points.begin(), points.begin() + 6), nearby(truth), SunLike);
    ASSERT_TRUE(std::isnan(failed.phaseCoverage));
}

class FittedCurveLiesOnTracedCurve : public ::testing::TestWithParam<SystemRow> {};

// The overlay spans the chart's columns 50 .. 940 and, for the orbit the
// sliders set, lies on the curve the tracer draws (the tracer's own drift
// aside: within a few pixels).
TEST_P(FittedCurveLiesOnTracedCurve, WithinTwoPixels) {
    const SystemId system = GetParam().system;
    const ReferenceSystem& s = referenceSystem(system);
    const OrbitElements orbit = startElements(s.BestFit, system, s.StarMass);
    const std::vector<CurvePoint> curve = fittedCurve(orbit, system);
    ASSERT_EQ(curve.size(), std::size_t(890 * 4 + 1));
    ASSERT_SAME_DOUBLE(curve.front().x, 50.0);
    ASSERT_SAME_DOUBLE(curve.back().x, 940.0);
    const TracedVelocities traced = trace(system, s.BestFit);
    double worst = 0;
    for (const CurvePoint& point : curve) {
        const double day = (point.x - 50) / s.PixelsPerDay;
        const double pass = (day - traced.firstDay) / 0.1;
        const std::size_t n = static_cast<std::size_t>(std::floor(pass));
        ASSERT_TRUE(n + 1 < traced.v.size());
        const double fraction = pass - static_cast<double>(n);
        const double v = traced.v[n] + fraction * (traced.v[n + 1] - traced.v[n]);
        worst = std::max(worst, std::abs(point.y - (s.ZeroLineY - s.PixelsPerKmS * v)));
    }
    ASSERT_TRUE(worst < 2.0) << "worst " << worst << " px";
    // The systemic velocity moves the whole curve.
    OrbitElements raised = orbit;
    raised.gamma = 10;
    ASSERT_SAME_DOUBLE(fittedCurve(raised, system, 1)[7].y, curve[28].y - 10 * s.PixelsPerKmS);
}

INSTANTIATE_TEST_SUITE_P(LeastSquares, FittedCurveLiesOnTracedCurve,
                         ::testing::ValuesIn(systemRows()), RowName());

} // namespace

// What the dialog shows, as both front ends take it: a good fit gives the
// weighting, a warning only under poor phase coverage, and one row per figure
// with its meaning, the iterations last; a failed fit says why and shows no
// figures.
struct DialogRow {
    std::string name;
    Language language;
    std::string separator;
};

class DialogContent : public ::testing::TestWithParam<DialogRow> {};

TEST_P(DialogContent, HeadingMessageAndRows) {
    const Language l = GetParam().language;
    const std::string& sep = GetParam().separator;
    const OrbitElements truth{100.0, 0.3, 60 * Degree, 30.0, 20.0, 5.0};
    OrbitFit fit = fitOrbit(synthetic(truth, 45, 9), nearby(truth), SunLike);
    ASSERT_TRUE(fit.ok()) << describe(fit);

    LeastSquaresDialogContent content = leastSquaresDialogContent(fit, l, sep);
    ASSERT_EQ(content.heading, text(TextId::DialogHeading, l, {"45"}));
    ASSERT_EQ(content.message, text(TextId::DialogWeighted, l));
    const auto figures = leastSquaresRows(fit, l, sep);
    ASSERT_EQ(content.rows.size(), figures.size() + 1);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        ASSERT_EQ(content.rows[i].name, figures[i].first);
        ASSERT_EQ(content.rows[i].value, figures[i].second);
        ASSERT_FALSE(content.rows[i].tip.empty()) << content.rows[i].name;
    }
    ASSERT_EQ(content.rows[0].tip, text(TextId::DialogTipPeriod, l));
    ASSERT_EQ(content.rows.back().name, text(TextId::DialogIterations, l));
    ASSERT_EQ(content.rows.back().value, std::to_string(fit.iterations));
    ASSERT_EQ(content.rows.back().tip, text(TextId::DialogTipIterations, l));

    // The same fit seen as covering a fifth of an orbit, and without errors.
    fit.phaseCoverage = 0.2;
    fit.unweighted = true;
    content = leastSquaresDialogContent(fit, l, sep);
    ASSERT_EQ(content.message,
              std::string(text(TextId::DialogUnweighted, l)) + "\n" + phaseCoverageWarning(fit, l));
    // The share depends on the fitted period, so the warning names none.
    ASSERT_EQ(content.message.find("20 %"), std::string::npos) << content.message;
    ASSERT_FALSE(phaseCoverageWarning(fit, l).empty());

    OrbitElements fifth = truth;
    fifth.period *= 0.2;
    const OrbitFit failed = fitOrbit(synthetic(truth, 45, 9), fifth, SunLike);
    ASSERT_FALSE(failed.ok());
    content = leastSquaresDialogContent(failed, l, sep);
    ASSERT_EQ(content.heading, text(TextId::DialogFailed, l));
    ASSERT_EQ(content.message.rfind(fitFailureText(failed, l, sep), 0), 0u) << content.message;
    ASSERT_TRUE(content.message.ends_with(text(TextId::DialogNothingChanged, l)))
        << content.message;
    ASSERT_TRUE(content.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(LeastSquares, DialogContent,
                         ::testing::Values(DialogRow{"German", Language::German, ","},
                                           DialogRow{"English", Language::English, "."}),
                         RowName());
