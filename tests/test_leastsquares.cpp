// The least-squares orbit on synthetic points: recovery within the reported
// uncertainties, uncertainties that match the scatter, starts away from the
// optimum, failures, and the two things a window takes from a fit (slider
// positions and the curve in chart pixels), checked against the tracer.

#include "fakewindow.h"
#include "orbit/companion.h"
#include "orbit/constants.h"
#include "orbit/leastsquares.h"
#include "orbit/tracer.h"

#include "assets/qtext.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>

using constants::Pi;

namespace {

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

QString describe(const OrbitFit& fit) {
    QString text = QString("%1 (%2 iterations, chi2red %3):")
                       .arg(qtext(fit.message))
                       .arg(fit.iterations)
                       .arg(fit.reducedChiSquare);
    for (int i = 0; i < OrbitParameterCount; ++i) {
        text += QString(" %1 %2 +- %3")
                    .arg(ElementNames[i])
                    .arg(element(fit.elements, i))
                    .arg(element(fit.sigma, i));
    }
    return text;
}

} // namespace

class TestLeastSquares : public QObject {
    Q_OBJECT
private slots:
    void recoversKnownOrbit_data();
    void recoversKnownOrbit();
    void sigmasMatchScatter_data();
    void sigmasMatchScatter();
    void reachesSameOptimumFromPoorStart_data();
    void reachesSameOptimumFromPoorStart();
    void hopelessStartFails();
    void recoversLowEccentricityFromMirrorImage_data();
    void recoversLowEccentricityFromMirrorImage();
    void fitsTheMinimumOfSevenPoints();
    void reducedChiSquareFromReturnedElements();
    void failures_data();
    void failures();
    void pointsWithoutErrorsAreFittedUnweighted();
    void scalesCovarianceOnlyAboveChiSquareOne();
    void derivedMassesAndTheirUncertainties();
    void startMatchesTracer_data();
    void startMatchesTracer();
    void adoptedPositionsRoundTrip_data();
    void adoptedPositionsRoundTrip();
    void adoptedPositionsClamp_data();
    void adoptedPositionsClamp();
    void phaseCoverageOfPoints_data();
    void phaseCoverageOfPoints();
    void fitReportsPhaseCoverage();
    void fittedCurveLiesOnTracedCurve_data();
    void fittedCurveLiesOnTracedCurve();
};

void TestLeastSquares::recoversKnownOrbit_data() {
    QTest::addColumn<double>("e");
    QTest::addColumn<double>("omegaDegrees");
    QTest::addColumn<unsigned>("seed");
    unsigned seed = 1;
    for (double e : {0.05, 0.3, 0.6, 0.9}) {
        for (double omega : {20.0, 135.0, 290.0}) {
            QTest::addRow("e %g, omega %g deg", e, omega) << e << omega << seed++;
        }
    }
}

void TestLeastSquares::recoversKnownOrbit() {
    QFETCH(double, e);
    QFETCH(double, omegaDegrees);
    const OrbitElements truth{100.0, e, omegaDegrees * Degree, 30.0, 20.0, 5.0};
    QFETCH(unsigned, seed);
    const OrbitFit fit = fitOrbit(synthetic(truth, 50, seed), nearby(truth), SunLike);
    QVERIFY2(fit.ok(), qPrintable(describe(fit)));
    QVERIFY(!fit.unweighted);
    QCOMPARE(fit.points, 50);
    for (int i = 0; i < OrbitParameterCount; ++i) {
        const double sigma = element(fit.sigma, i);
        QVERIFY2(sigma > 0, ElementNames[i]);
        QVERIFY2(std::abs(difference(fit.elements, truth, i)) < 3 * sigma,
                 qPrintable(QString("%1 off by %2 sigma; %3")
                                .arg(ElementNames[i])
                                .arg(difference(fit.elements, truth, i) / sigma)
                                .arg(describe(fit))));
    }
    // 44 degrees of freedom: the reduced chi-square scatters by 0.21 around 1.
    QVERIFY2(fit.reducedChiSquare > 0.4 && fit.reducedChiSquare < 1.8,
             qPrintable(QString::number(fit.reducedChiSquare)));
}

void TestLeastSquares::sigmasMatchScatter_data() {
    QTest::addColumn<double>("e");
    QTest::addColumn<double>("omegaDegrees");
    QTest::newRow("e 0.4, omega 120 deg") << 0.4 << 120.0;
    QTest::newRow("e 0.85, omega 250 deg") << 0.85 << 250.0;
}

// Over many noise draws the fitted elements scatter as much as the fit says.
void TestLeastSquares::sigmasMatchScatter() {
    QFETCH(double, e);
    QFETCH(double, omegaDegrees);
    const OrbitElements truth{100.0, e, omegaDegrees * Degree, 30.0, 20.0, 5.0};
    const int draws = 300;
    std::array<std::vector<double>, OrbitParameterCount> values, sigmas;
    for (int draw = 0; draw < draws; ++draw) {
        const OrbitFit fit =
            fitOrbit(synthetic(truth, 40, 1000 + static_cast<unsigned>(draw)), truth, SunLike);
        QVERIFY2(fit.ok(), qPrintable(describe(fit)));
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
        qInfo("%s: scatter %.4g, reported sigma %.4g, ratio %.3f", ElementNames[i],
              std::sqrt(variance), std::sqrt(sigmaSquares), ratio);
        QVERIFY2(ratio > 1 / 1.3 && ratio < 1.3, ElementNames[i]);
    }
}

void TestLeastSquares::reachesSameOptimumFromPoorStart_data() {
    QTest::addColumn<double>("periodFactor");
    QTest::addColumn<double>("eccentricityStep");
    QTest::addColumn<double>("omegaStep"); // [deg]
    QTest::newRow("period 5 % long") << 1.05 << 0.0 << 0.0;
    QTest::newRow("period 5 % short") << 0.95 << 0.0 << 0.0;
    QTest::newRow("e 0.1 high") << 1.0 << 0.1 << 0.0;
    QTest::newRow("e 0.1 low") << 1.0 << -0.1 << 0.0;
    QTest::newRow("omega 30 deg on") << 1.0 << 0.0 << 30.0;
    QTest::newRow("omega 30 deg back") << 1.0 << 0.0 << -30.0;
    QTest::newRow("all three off") << 1.05 << 0.1 << 30.0;
}

void TestLeastSquares::reachesSameOptimumFromPoorStart() {
    QFETCH(double, periodFactor);
    QFETCH(double, eccentricityStep);
    QFETCH(double, omegaStep);
    for (double e : {0.15, 0.5, 0.8}) {
        const OrbitElements truth{100.0, e, 200 * Degree, 30.0, 20.0, 5.0};
        const std::vector<FitPoint> points = synthetic(truth, 45, 77);
        const OrbitFit reference = fitOrbit(points, truth, SunLike);
        QVERIFY(reference.ok());
        OrbitElements start = truth;
        start.period *= periodFactor;
        start.eccentricity += eccentricityStep;
        start.omega += omegaStep * Degree;
        start.gamma = 0;
        const OrbitFit fit = fitOrbit(points, start, SunLike);
        QVERIFY2(fit.ok(), qPrintable(describe(fit)));
        for (int i = 0; i < OrbitParameterCount; ++i) {
            QVERIFY2(std::abs(difference(fit.elements, reference.elements, i)) <
                         1e-4 * element(reference.sigma, i),
                     qPrintable(QString("e %1, %2: %3 vs %4")
                                    .arg(e)
                                    .arg(ElementNames[i])
                                    .arg(describe(fit), describe(reference))));
        }
    }
}

// A start far from any orbit through the points must not come back as a
// result: whatever the reason, the fit fails, says why and keeps the start.
void TestLeastSquares::hopelessStartFails() {
    const OrbitElements truth{100.0, 0.3, 60 * Degree, 30.0, 20.0, 5.0};
    const std::vector<FitPoint> points = synthetic(truth, 45, 5);
    for (double factor : {0.05, 0.1, 0.2, 0.25}) {
        OrbitElements start = truth;
        start.period *= factor;
        const OrbitFit fit = fitOrbit(points, start, SunLike);
        QVERIFY2(!fit.ok(), qPrintable(QString("period x %1: %2").arg(factor).arg(describe(fit))));
        QVERIFY(!fit.message.empty());
        QCOMPARE(fit.elements.period, start.period);
        QCOMPARE(fit.elements.eccentricity, start.eccentricity);
        QCOMPARE(fit.sigma.period, 0.0);
    }
}

Q_DECLARE_METATYPE(FitFailure)
Q_DECLARE_METATYPE(std::vector<FitPoint>)
Q_DECLARE_METATYPE(OrbitElements)
Q_DECLARE_METATYPE(std::vector<double>)

// Near e = 0 the orbit (e, omega, T_p) and its mirror image (-e, omega + 180
// deg, T_p + P/2) draw the same curve, and a fit started on the mirror side
// walks through e < 0. Normalising the result must then move T_p by half a
// period along with omega, or the fit ends half an orbit off.
void TestLeastSquares::recoversLowEccentricityFromMirrorImage_data() {
    QTest::addColumn<double>("e");
    QTest::addColumn<double>("omegaDegrees");
    QTest::addColumn<unsigned>("seed");
    unsigned seed = 300;
    for (double e : {0.02, 0.05, 0.1}) {
        for (double omega : {20.0, 110.0, 200.0, 290.0}) {
            for (int draw = 0; draw < 3; ++draw) {
                QTest::addRow("e %g, omega %g deg, draw %d", e, omega, draw)
                    << e << omega << seed++;
            }
        }
    }
}

void TestLeastSquares::recoversLowEccentricityFromMirrorImage() {
    QFETCH(double, e);
    QFETCH(double, omegaDegrees);
    QFETCH(unsigned, seed);
    const OrbitElements truth{100.0, e, omegaDegrees * Degree, 30.0, 20.0, 5.0};
    const std::vector<FitPoint> points = synthetic(truth, 45, seed);
    const OrbitFit reference = fitOrbit(points, truth, SunLike);
    QVERIFY2(reference.ok(), qPrintable(describe(reference)));
    OrbitElements mirror = truth;
    mirror.eccentricity = 0.001;
    mirror.omega += Pi;
    mirror.periastronDay += 0.5 * truth.period;
    mirror.gamma = 0;
    const OrbitFit fit = fitOrbit(points, mirror, SunLike);
    QVERIFY2(fit.ok(), qPrintable(describe(fit)));
    for (int i = 0; i < OrbitParameterCount; ++i) {
        QVERIFY2(
            std::abs(difference(fit.elements, reference.elements, i)) <
                0.01 * element(reference.sigma, i),
            qPrintable(
                QString("%1: %2 vs %3").arg(ElementNames[i], describe(fit), describe(reference))));
    }
}

// Six elements and one degree of freedom: the smallest set that is fitted.
void TestLeastSquares::fitsTheMinimumOfSevenPoints() {
    const OrbitElements truth{100.0, 0.3, 60 * Degree, 30.0, 20.0, 5.0};
    const std::vector<FitPoint> points = synthetic(truth, MinimumFitPoints, 11, 0.1);
    QCOMPARE(points.size(), std::size_t(7));
    const OrbitFit fit = fitOrbit(points, nearby(truth), SunLike);
    QVERIFY2(fit.ok(), qPrintable(describe(fit)));
    QCOMPARE(fit.points, 7);
    QVERIFY(std::isfinite(fit.reducedChiSquare));
    QVERIFY2(std::abs(fit.elements.period - truth.period) < 1, qPrintable(describe(fit)));
}

// The reported chi-square is the plain sum over the points with the returned
// elements, divided by N - 6.
void TestLeastSquares::reducedChiSquareFromReturnedElements() {
    for (unsigned seed : {21u, 22u, 23u}) {
        const OrbitElements truth{100.0, 0.4, 120 * Degree, 30.0, 20.0, 5.0};
        const std::vector<FitPoint> points = synthetic(truth, 30, seed, 2.0);
        const OrbitFit fit = fitOrbit(points, nearby(truth), SunLike);
        QVERIFY2(fit.ok(), qPrintable(describe(fit)));
        double sum = 0;
        for (const FitPoint& p : points) {
            const double r = (p.v - orbitVelocity(fit.elements, p.day)) / p.sigma;
            sum += r * r;
        }
        QVERIFY2(std::abs(fit.chiSquare - sum) <= 1e-9 * sum,
                 qPrintable(QString("%1 vs %2").arg(fit.chiSquare).arg(sum)));
        const double reduced = sum / (30 - OrbitParameterCount);
        QVERIFY2(std::abs(fit.reducedChiSquare - reduced) <= 1e-9 * reduced,
                 qPrintable(QString("%1 vs %2").arg(fit.reducedChiSquare).arg(reduced)));
    }
}

void TestLeastSquares::failures_data() {
    QTest::addColumn<std::vector<FitPoint>>("points");
    QTest::addColumn<OrbitElements>("start");
    QTest::addColumn<FitFailure>("failure");
    QTest::addColumn<QString>("message");
    const OrbitElements truth{100.0, 0.3, 60 * Degree, 30.0, 20.0, 5.0};
    const std::vector<FitPoint> points = synthetic(truth, 45, 9);

    QTest::newRow("six points") << std::vector<FitPoint>(points.begin(), points.begin() + 6)
                                << truth << FitFailure::TooFewPoints
                                << "Zu wenige Messpunkte: 6 gezählt";
    std::vector<FitPoint> broken(points.begin(), points.begin() + 7);
    broken[3].v = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("seven points, one of them not a number")
        << broken << truth << FitFailure::TooFewPoints << "6 gezählt";
    std::vector<FitPoint> oneNight;
    for (int i = 0; i < 12; ++i) {
        oneNight.push_back({42.0, 10.0 + 0.1 * i, 1.0});
    }
    QTest::newRow("all points in one night")
        << oneNight << truth << FitFailure::SingularJacobian << "singulär";
    OrbitElements noPeriod = truth;
    noPeriod.period = 0;
    QTest::newRow("period zero") << points << noPeriod << FitFailure::InvalidStart
                                 << "Ungültige Startwerte";
    // Hopeless starts, each ending in one of the other ways a fit can fail.
    OrbitElements fifth = truth;
    fifth.period *= 0.2;
    QTest::newRow("period a fifth: e runs away")
        << points << fifth << FitFailure::EccentricityOutOfRange << "Exzentrizität";
    OrbitElements sideMinimum = truth;
    sideMinimum.period *= 0.07;
    QTest::newRow("period 0.07 of the true one: side minimum")
        << points << sideMinimum << FitFailure::NoMatch << "Nebenminimum";
    OrbitElements wandering = truth;
    wandering.period *= 0.13;
    wandering.eccentricity = 0.05;
    QTest::newRow("circle at 0.13 of the period: no convergence")
        << points << wandering << FitFailure::NoConvergence << "konvergiert nicht";
}

void TestLeastSquares::failures() {
    QFETCH(std::vector<FitPoint>, points);
    QFETCH(OrbitElements, start);
    QFETCH(FitFailure, failure);
    QFETCH(QString, message);
    const OrbitFit fit = fitOrbit(points, start, SunLike);
    QVERIFY2(fit.failure == failure, qPrintable(describe(fit)));
    QVERIFY2(qtext(fit.message).contains(message), fit.message.c_str());
    QVERIFY(!fit.ok());
    // Nothing changes: the start comes back, without uncertainties.
    for (int i = 0; i < OrbitParameterCount; ++i) {
        QCOMPARE(element(fit.elements, i), element(start, i));
        QCOMPARE(element(fit.sigma, i), 0.0);
    }
    QCOMPARE(fit.massFunction, 0.0);
}

// Model points without errors (NaN): fitted with equal weights, flagged, and
// the uncertainties taken from the scatter around the curve.
void TestLeastSquares::pointsWithoutErrorsAreFittedUnweighted() {
    const OrbitElements truth{1276.7, 0.5176, 130.9 * Degree, 25.23, 830.6, 0.0};
    std::vector<FitPoint> points = synthetic(truth, 40, 3, 0.01);
    for (FitPoint& p : points) {
        p.sigma = std::numeric_limits<double>::quiet_NaN();
    }
    const OrbitFit fit = fitOrbit(points, nearby(truth), SunLike);
    QVERIFY2(fit.ok(), qPrintable(describe(fit)));
    QVERIFY(fit.unweighted);
    QVERIFY(std::isnan(fit.reducedChiSquare));
    QVERIFY(fit.rms > 0.001 && fit.rms < 0.03);
    for (int i = 0; i < OrbitParameterCount; ++i) {
        QVERIFY(element(fit.sigma, i) > 0);
        QVERIFY2(std::abs(difference(fit.elements, truth, i)) < 4 * element(fit.sigma, i),
                 ElementNames[i]);
    }
    // One point without an error is enough to drop the weights.
    std::vector<FitPoint> mixed = synthetic(truth, 40, 3);
    mixed[10].sigma = std::numeric_limits<double>::quiet_NaN();
    QVERIFY(fitOrbit(mixed, nearby(truth), SunLike).unweighted);
}

// The covariance is scaled by the reduced chi-square only when that is above
// one: the same points with errors three times as large give three times the
// uncertainty of an unscaled fit.
void TestLeastSquares::scalesCovarianceOnlyAboveChiSquareOne() {
    const OrbitElements truth{100.0, 0.35, 75 * Degree, 30.0, 20.0, 5.0};
    const std::vector<FitPoint> tight = synthetic(truth, 40, 21, 2.0); // noise twice the errors
    std::vector<FitPoint> loose = tight;
    for (FitPoint& p : loose) {
        p.sigma *= 3;
    }
    const OrbitFit a = fitOrbit(tight, truth, SunLike);
    const OrbitFit b = fitOrbit(loose, truth, SunLike);
    QVERIFY(a.ok() && b.ok());
    QVERIFY2(a.reducedChiSquare > 2 && b.reducedChiSquare < 1,
             qPrintable(QString("%1 %2").arg(a.reducedChiSquare).arg(b.reducedChiSquare)));
    QVERIFY(std::abs(a.reducedChiSquare / b.reducedChiSquare - 9) < 1e-6);
    for (int i = 0; i < OrbitParameterCount; ++i) {
        QVERIFY(std::abs(difference(a.elements, b.elements, i)) < 1e-6 * element(a.sigma, i));
        const double expected = 3 / std::sqrt(a.reducedChiSquare);
        QVERIFY2(std::abs(element(b.sigma, i) / element(a.sigma, i) / expected - 1) < 1e-6,
                 ElementNames[i]);
    }
}

// f(M) and the minimum mass agree with the fit panel's helpers, and their
// uncertainties with a numerical propagation through the covariance.
void TestLeastSquares::derivedMassesAndTheirUncertainties() {
    const OrbitElements truth{185.6, 0.45, 12.8 * Degree, 66.5, 20.0, 5.0};
    const double starMass = 0.93 * constants::SolarMass;
    const OrbitFit fit = fitOrbit(synthetic(truth, 40, 8), nearby(truth), starMass);
    QVERIFY(fit.ok());
    auto fOf = [](const OrbitElements& o) {
        OrbitQuantities q;
        q.period = o.period * 86400;
        q.amplitude = o.amplitude * 1000;
        q.rootFactorCubed = std::pow(1 - o.eccentricity * o.eccentricity, 1.5);
        return massFunction(q);
    };
    const OrbitElements& o = fit.elements;
    QVERIFY(std::abs(fit.massFunction / fOf(o) - 1) < 1e-12);
    // f = P K^3 (1 - e^2)^(3/2) / (2 pi G), written out once more.
    const double direct = o.period * 86400 * std::pow(o.amplitude * 1000, 3) *
                          std::pow(1 - o.eccentricity * o.eccentricity, 1.5) /
                          (2 * Pi * 6.674e-11) / 1.989e30;
    QVERIFY(std::abs(fit.massFunction / direct - 1) < 1e-12);
    const double m = fit.minimumMass;
    QVERIFY(std::abs(m * m * m / ((0.93 + m) * (0.93 + m)) / fit.massFunction - 1) < 1e-9);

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
    QVERIFY(fit.massFunctionSigma > 0 && fit.minimumMassSigma > 0);
    QVERIFY2(std::abs(fit.massFunctionSigma / std::sqrt(varianceF) - 1) < 1e-4,
             qPrintable(QString("%1 vs %2").arg(fit.massFunctionSigma).arg(std::sqrt(varianceF))));
    QVERIFY2(std::abs(fit.minimumMassSigma / std::sqrt(varianceM) - 1) < 1e-4,
             qPrintable(QString("%1 vs %2").arg(fit.minimumMassSigma).arg(std::sqrt(varianceM))));
}

namespace {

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

} // namespace

void TestLeastSquares::startMatchesTracer_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<SliderPositions>("positions");
    QTest::addColumn<double>("tolerance"); // share of K
    for (const ReferenceSystem& s : referenceSystems()) {
        QTest::addRow("%s best fit", s.Caption.data()) << s.id << s.BestFit << 0.01;
        SliderPositions circular = s.BestFit;
        circular.eccentricity = 0;
        circular.omega = 9000;
        QTest::addRow("%s circular, omega 90 deg", s.Caption.data()) << s.id << circular << 1e-4;
    }
    QTest::newRow("Gaia BH1 offset +150") << SystemId::GaiaBH1
                                          << SliderPositions{.period = 18539,
                                                             .eccentricity = 432,
                                                             .omega = 1651,
                                                             .mass = 927,
                                                             .offset = 150,
                                                             .inclination = 1268}
                                          << 0.01;
}

// The start taken from the sliders is the curve the tracer draws: apastron at
// the trace's start (chart day offset / PixelsPerDay), periastron half a period
// later, v = K (cos(nu + omega) + e cos omega) without a minus sign. The
// tracer integrates the angle in 0.1-day steps, so it drifts slowly from the
// exact solution; on a circle there is nothing to drift.
void TestLeastSquares::startMatchesTracer() {
    QFETCH(SystemId, system);
    QFETCH(SliderPositions, positions);
    QFETCH(double, tolerance);
    const OrbitElements start = startElements(positions, system, referenceSystem(system).StarMass);
    QCOMPARE(start.gamma, 0.0);
    const TracedVelocities traced = trace(system, positions);
    QVERIFY(traced.v.size() > 1000);
    double worst = 0;
    for (std::size_t n = 0; n < traced.v.size(); ++n) {
        const double day = traced.firstDay + 0.1 * static_cast<double>(n);
        worst = std::max(worst, std::abs(orbitVelocity(start, day) - traced.v[n]));
    }
    QVERIFY2(worst < tolerance * start.amplitude,
             qPrintable(QString("worst %1 km/s of K %2").arg(worst).arg(start.amplitude)));
}

void TestLeastSquares::adoptedPositionsRoundTrip_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<SliderPositions>("positions");
    for (const ReferenceSystem& s : referenceSystems()) {
        QTest::addRow("%s best fit", s.Caption.data()) << s.id << s.BestFit;
    }
    QTest::newRow("Gaia BH1 start-up positions, offset -150")
        << SystemId::GaiaBH1 << StartPositions;
    QTest::newRow("Gaia NS1 light, nearly edge-on") << SystemId::GaiaNS1
                                                    << SliderPositions{.period = 50000,
                                                                       .eccentricity = 37,
                                                                       .omega = 35999,
                                                                       .mass = 3,
                                                                       .offset = -300,
                                                                       .inclination = 899};
    QTest::newRow("Gaia BH3 heaviest, e 0.999") << SystemId::GaiaBH3
                                                << SliderPositions{.period = 300000,
                                                                   .eccentricity = 999,
                                                                   .omega = 12345,
                                                                   .mass = 4000,
                                                                   .offset = -500,
                                                                   .inclination = 300};
}

// The orbit the sliders draw, taken back, gives the same six positions: each
// conversion is the inverse of the redraw's, the mass exactly so.
void TestLeastSquares::adoptedPositionsRoundTrip() {
    QFETCH(SystemId, system);
    QFETCH(SliderPositions, positions);
    const double starMass = referenceSystem(system).StarMass;
    const AdoptedPositions adopted =
        adoptedPositions(startElements(positions, system, starMass), positions, system, starMass);
    QVERIFY2(adopted.positions == positions,
             qPrintable(rvcurveArguments(system, adopted.positions)));
    QVERIFY(adopted.clamped.empty());
}

Q_DECLARE_METATYPE(std::vector<Slider>)

// Each row's fitted orbit has the amplitude of the expected positions, so
// that the mass slider lands on the expected position unless it is clamped.
void TestLeastSquares::adoptedPositionsClamp_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<OrbitElements>("fitted");
    QTest::addColumn<SliderPositions>("expected");
    QTest::addColumn<std::vector<Slider>>("clamped");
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
    QTest::newRow("period beyond the slider")
        << SystemId::GaiaBH1 << longPeriod << p << std::vector<Slider>{Slider::Period};

    OrbitElements heavy = bh1Orbit;
    heavy.amplitude = 5000;
    p = bh1;
    p.mass = 4000;
    QTest::newRow("amplitude beyond the heaviest companion")
        << SystemId::GaiaBH1 << heavy << p << std::vector<Slider>{Slider::Mass};

    OrbitElements light = bh1Orbit;
    light.amplitude = 0.01;
    p = bh1;
    p.mass = 1;
    QTest::newRow("amplitude below the lightest companion")
        << SystemId::GaiaBH1 << light << p << std::vector<Slider>{Slider::Mass};

    p = bh1;
    p.eccentricity = 0;
    p.omega = 31500;
    OrbitElements circle = bh1Orbit;
    circle.eccentricity = 0.0001;
    circle.omega = -0.25 * Pi; // 315 degrees
    circle.amplitude = amplitudeOf(p);
    QTest::newRow("e below the bias, negative omega: no clamp")
        << SystemId::GaiaBH1 << circle << p << std::vector<Slider>{};

    // A periastron after the chart's start: the tracer starts one period
    // earlier, the latest start at or before day 0.
    OrbitElements later = bh1Orbit;
    later.periastronDay += 3 * bh1Orbit.period;
    QTest::newRow("periastron three periods later: same offset")
        << SystemId::GaiaBH1 << later << bh1 << std::vector<Slider>{};
}

void TestLeastSquares::adoptedPositionsClamp() {
    QFETCH(SystemId, system);
    QFETCH(OrbitElements, fitted);
    QFETCH(SliderPositions, expected);
    QFETCH(std::vector<Slider>, clamped);
    const double starMass = referenceSystem(system).StarMass;
    const AdoptedPositions adopted =
        adoptedPositions(fitted, referenceSystem(system).BestFit, system, starMass);
    QVERIFY2(adopted.positions == expected,
             qPrintable(rvcurveArguments(system, adopted.positions)));
    QCOMPARE(adopted.clamped, clamped);
    // Which end of the mass range the amplitude is beyond, for the window's advice.
    const bool massClamped =
        std::find(clamped.begin(), clamped.end(), Slider::Mass) != clamped.end();
    QCOMPARE(adopted.amplitudeAboveMassRange, massClamped && expected.mass == 4000);
    QCOMPARE(adopted.amplitudeBelowMassRange, massClamped && expected.mass == 1);
}

void TestLeastSquares::phaseCoverageOfPoints_data() {
    QTest::addColumn<std::vector<double>>("days");
    QTest::addColumn<double>("period");
    QTest::addColumn<double>("coverage");
    QTest::newRow("four quarters") << std::vector<double>{0, 25, 50, 75} << 100.0 << 0.75;
    QTest::newRow("largest gap across phase 0")
        << std::vector<double>{10, 20, 30, 90} << 100.0 << 0.4;
    QTest::newRow("other cycles fold onto one")
        << std::vector<double>{10, 120, 230, -10} << 100.0 << 0.4;
    QTest::newRow("204 of 1277 days, like Gaia BH2")
        << std::vector<double>{0, 50, 100, 204} << 1277.0 << 204.0 / 1277.0;
    QTest::newRow("one point") << std::vector<double>{42} << 100.0 << 0.0;
    QTest::newRow("two points at one phase") << std::vector<double>{5, 105} << 100.0 << 0.0;
    QTest::newRow("no points") << std::vector<double>{} << 100.0 << 0.0;
}

void TestLeastSquares::phaseCoverageOfPoints() {
    QFETCH(std::vector<double>, days);
    QFETCH(double, period);
    QFETCH(double, coverage);
    QVERIFY2(std::abs(phaseCoverage(days, period) - coverage) < 1e-12,
             qPrintable(QString::number(phaseCoverage(days, period))));
    QVERIFY(std::isnan(phaseCoverage(days, 0.0)));
}

// A fit reports the coverage of its own points under its fitted period.
void TestLeastSquares::fitReportsPhaseCoverage() {
    const OrbitElements truth{100.0, 0.3, 60 * Degree, 30.0, 20.0, 5.0};
    std::vector<FitPoint> points = synthetic(truth, 45, 9); // 1.6 periods: all phases
    OrbitFit fit = fitOrbit(points, nearby(truth), SunLike);
    QVERIFY2(fit.ok(), qPrintable(describe(fit)));
    QVERIFY2(fit.phaseCoverage > 0.9, qPrintable(QString::number(fit.phaseCoverage)));
    std::vector<double> days;
    for (const FitPoint& p : points) {
        days.push_back(p.day);
    }
    QCOMPARE(fit.phaseCoverage, phaseCoverage(days, fit.elements.period));
    OrbitFit failed =
        fitOrbit(std::vector<FitPoint>(points.begin(), points.begin() + 6), nearby(truth), SunLike);
    QVERIFY(std::isnan(failed.phaseCoverage));
}

void TestLeastSquares::fittedCurveLiesOnTracedCurve_data() {
    addRowPerSystem();
}

// The overlay spans the chart's columns 50 .. 940 and, for the orbit the
// sliders set, lies on the curve the tracer draws (the tracer's own drift
// aside: within a few pixels).
void TestLeastSquares::fittedCurveLiesOnTracedCurve() {
    QFETCH(SystemId, system);
    const ReferenceSystem& s = referenceSystem(system);
    const OrbitElements orbit = startElements(s.BestFit, system, s.StarMass);
    const std::vector<CurvePoint> curve = fittedCurve(orbit, system);
    QCOMPARE(curve.size(), std::size_t(890 * 4 + 1));
    QCOMPARE(curve.front().x, 50.0);
    QCOMPARE(curve.back().x, 940.0);
    const TracedVelocities traced = trace(system, s.BestFit);
    double worst = 0;
    for (const CurvePoint& point : curve) {
        const double day = (point.x - 50) / s.PixelsPerDay;
        const double pass = (day - traced.firstDay) / 0.1;
        const std::size_t n = static_cast<std::size_t>(std::floor(pass));
        QVERIFY(n + 1 < traced.v.size());
        const double fraction = pass - static_cast<double>(n);
        const double v = traced.v[n] + fraction * (traced.v[n + 1] - traced.v[n]);
        worst = std::max(worst, std::abs(point.y - (s.ZeroLineY - s.PixelsPerKmS * v)));
    }
    QVERIFY2(worst < 2.0, qPrintable(QString("worst %1 px").arg(worst)));
    // The systemic velocity moves the whole curve.
    OrbitElements raised = orbit;
    raised.gamma = 10;
    QCOMPARE(fittedCurve(raised, system, 1)[7].y, curve[28].y - 10 * s.PixelsPerKmS);
}

QTEST_GUILESS_MAIN(TestLeastSquares)
#include "test_leastsquares.moc"
