// The least-squares orbit on the program's own measurements: started from
// the stored best fits it reproduces the published elements, poor starts
// reach the same optimum, hopeless ones fail, and the result goes back onto
// the sliders.

#include "fakewindow.h"
#include "orbit/constants.h"
#include "orbit/fittable.h"
#include "orbit/leastsquares.h"
#include "systems/measurements.h"

#include <QTest>

#include <cmath>

using constants::Pi;

namespace {

constexpr double Degree = Pi / 180;

OrbitFit bestFitStart(SystemId system, const OrbitElements* start = nullptr) {
    const ReferenceSystem& s = referenceSystem(system);
    const OrbitElements from = start ? *start : startElements(s.BestFit, system, s.StarMass);
    return fitOrbit(fitPoints(measurements(system)), from, s.StarMass);
}

enum class Element { Period, Eccentricity, Omega, PeriastronTime };

} // namespace

Q_DECLARE_METATYPE(Element)

class TestLeastSquaresData : public QObject {
    Q_OBJECT
private slots:
    void reproducesPublishedElements_data();
    void reproducesPublishedElements();
    void poorStartReachesSameOptimum_data();
    void poorStartReachesSameOptimum();
    void hopelessStartFails_data();
    void hopelessStartFails();
    void modelPointsAreFittedUnweighted();
    void fitGoesBackOntoTheSliders_data();
    void fitGoesBackOntoTheSliders();
};

// Published values (published_orbits.md of the data sources): El-Badry et al.
// 2023 for BH1, Gaia Collaboration, Panuzzo et al. 2024 for BH3, El-Badry et
// al. 2024b for NS1 (which gives P and e only).
void TestLeastSquaresData::reproducesPublishedElements_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<Element>("element");
    QTest::addColumn<double>("published");
    QTest::addColumn<double>("publishedSigma");
    QTest::addColumn<double>("publishedPeriodSigma"); // carries T_p over cycles
    const auto bh1 = SystemId::GaiaBH1;
    const auto bh3 = SystemId::GaiaBH3;
    const auto ns1 = SystemId::GaiaNS1;
    QTest::newRow("Gaia BH1 P [d]") << bh1 << Element::Period << 185.59 << 0.05 << 0.05;
    QTest::newRow("Gaia BH1 e") << bh1 << Element::Eccentricity << 0.451 << 0.005 << 0.05;
    QTest::newRow("Gaia BH1 omega [deg]") << bh1 << Element::Omega << 12.8 << 1.1 << 0.05;
    QTest::newRow("Gaia BH1 T_p [JD]")
        << bh1 << Element::PeriastronTime << 2457387.9 << 0.7 << 0.05;
    QTest::newRow("Gaia BH3 P [d]") << bh3 << Element::Period << 4253.1 << 98.5 << 98.5;
    QTest::newRow("Gaia BH3 e") << bh3 << Element::Eccentricity << 0.7291 << 0.0048 << 98.5;
    QTest::newRow("Gaia BH3 omega [deg]") << bh3 << Element::Omega << 77.34 << 0.76 << 98.5;
    QTest::newRow("Gaia BH3 T_p [JD]")
        << bh3 << Element::PeriastronTime << 2458177.39 << 0.88 << 98.5;
    QTest::newRow("Gaia NS1 P [d]") << ns1 << Element::Period << 730.9 << 0.5 << 0.5;
    QTest::newRow("Gaia NS1 e") << ns1 << Element::Eccentricity << 0.1203 << 0.0022 << 0.5;
}

// Within three combined sigmas (published and fitted). A periastron time is
// compared with the published one carried forward by whole published periods.
void TestLeastSquaresData::reproducesPublishedElements() {
    QFETCH(SystemId, system);
    QFETCH(Element, element);
    QFETCH(double, published);
    QFETCH(double, publishedSigma);
    QFETCH(double, publishedPeriodSigma);
    const OrbitFit fit = bestFitStart(system);
    QVERIFY2(fit.ok(), fitFailureText(fit, Language::German, ",").c_str());
    const OrbitElements& o = fit.elements;
    double fitted = 0;
    double sigma = 0;
    switch (element) {
    case Element::Period:
        fitted = o.period;
        sigma = fit.sigma.period;
        break;
    case Element::Eccentricity:
        fitted = o.eccentricity;
        sigma = fit.sigma.eccentricity;
        break;
    case Element::Omega:
        fitted = o.omega / Degree;
        sigma = fit.sigma.omega / Degree;
        break;
    case Element::PeriastronTime: {
        fitted = o.periastronDay + measurements(system).t0;
        sigma = fit.sigma.periastronDay;
        const double publishedPeriod = system == SystemId::GaiaBH1 ? 185.59 : 4253.1;
        const double cycles = std::nearbyint((fitted - published) / publishedPeriod);
        published += cycles * publishedPeriod;
        publishedSigma = std::hypot(publishedSigma, cycles * publishedPeriodSigma);
        break;
    }
    }
    const double combined = std::hypot(sigma, publishedSigma);
    const double off = (fitted - published) / combined;
    qInfo("%-22s fitted %14.5f +- %-10.5g published %14.5f +- %-8.4g  %+.2f sigma (%d points)",
          QTest::currentDataTag(), fitted, sigma, published, publishedSigma, off, fit.points);
    QVERIFY(sigma > 0);
    QVERIFY2(std::abs(off) < 3, qPrintable(QString("%1 combined sigmas").arg(off)));
}

void TestLeastSquaresData::poorStartReachesSameOptimum_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<double>("periodFactor");
    QTest::addColumn<double>("eccentricityStep");
    QTest::addColumn<double>("omegaStep"); // [deg]
    for (SystemId system : {SystemId::GaiaBH1, SystemId::GaiaNS1, SystemId::GaiaBH3}) {
        const char* name = referenceSystem(system).Caption.data();
        QTest::addRow("%s, period 5 %% long", name) << system << 1.05 << 0.0 << 0.0;
        QTest::addRow("%s, period 5 %% short", name) << system << 0.95 << 0.0 << 0.0;
        QTest::addRow("%s, e 0.1 higher", name) << system << 1.0 << 0.1 << 0.0;
        QTest::addRow("%s, e 0.1 lower", name) << system << 1.0 << -0.1 << 0.0;
        QTest::addRow("%s, omega 30 deg more", name) << system << 1.0 << 0.0 << 30.0;
        QTest::addRow("%s, omega 30 deg less", name) << system << 1.0 << 0.0 << -30.0;
        QTest::addRow("%s, all three off", name) << system << 1.05 << 0.1 << 30.0;
    }
}

void TestLeastSquaresData::poorStartReachesSameOptimum() {
    QFETCH(SystemId, system);
    QFETCH(double, periodFactor);
    QFETCH(double, eccentricityStep);
    QFETCH(double, omegaStep);
    const OrbitFit reference = bestFitStart(system);
    QVERIFY(reference.ok());
    const ReferenceSystem& s = referenceSystem(system);
    OrbitElements start = startElements(s.BestFit, system, s.StarMass);
    start.period *= periodFactor;
    start.eccentricity += eccentricityStep;
    start.omega += omegaStep * Degree;
    const OrbitFit fit = bestFitStart(system, &start);
    QVERIFY2(fit.ok(), fitFailureText(fit, Language::German, ",").c_str());
    const double tolerance = 1e-3; // of a sigma
    const OrbitElements& a = fit.elements;
    const OrbitElements& b = reference.elements;
    const OrbitElements& sigma = reference.sigma;
    QVERIFY(std::abs(a.period - b.period) < tolerance * sigma.period);
    QVERIFY(std::abs(a.eccentricity - b.eccentricity) < tolerance * sigma.eccentricity);
    QVERIFY(std::abs(std::remainder(a.omega - b.omega, 2 * Pi)) < tolerance * sigma.omega);
    QVERIFY(std::abs(a.amplitude - b.amplitude) < tolerance * sigma.amplitude);
    QVERIFY(std::abs(a.periastronDay - b.periastronDay) < tolerance * sigma.periastronDay);
    QVERIFY(std::abs(a.gamma - b.gamma) < tolerance * sigma.gamma);
}

void TestLeastSquaresData::hopelessStartFails_data() {
    QTest::addColumn<SystemId>("system");
    for (SystemId system : {SystemId::GaiaBH1, SystemId::GaiaNS1, SystemId::GaiaBH3}) {
        QTest::newRow(referenceSystem(system).Caption.data()) << system;
    }
}

// Starts with the period far off either reach the optimum of the stored best
// fit or fail with a reason and change nothing: never a wrong success. The
// shortest of them are hopeless and must fail.
void TestLeastSquaresData::hopelessStartFails() {
    QFETCH(SystemId, system);
    const ReferenceSystem& s = referenceSystem(system);
    const OrbitFit reference = bestFitStart(system);
    QVERIFY(reference.ok());
    int failures = 0;
    for (double factor : {0.05, 0.07, 0.1, 0.15, 0.2, 0.25, 0.33, 0.5, 2.0, 3.0, 5.0, 10.0}) {
        OrbitElements start = startElements(s.BestFit, system, s.StarMass);
        start.period *= factor;
        const OrbitFit fit = bestFitStart(system, &start);
        const QString where = QString("period x %1: ").arg(factor);
        if (fit.ok()) {
            QVERIFY2(std::abs(fit.elements.period - reference.elements.period) <
                             1e-3 * reference.sigma.period &&
                         std::abs(fit.elements.eccentricity - reference.elements.eccentricity) <
                             1e-3 * reference.sigma.eccentricity,
                     qPrintable(where + QString("wrong success, P %1 e %2")
                                            .arg(fit.elements.period)
                                            .arg(fit.elements.eccentricity)));
        } else {
            ++failures;
            QVERIFY2(!fitFailureText(fit, Language::German, ",").empty(), qPrintable(where));
            QCOMPARE(fit.elements.period, start.period);
            QCOMPARE(fit.elements.amplitude, start.amplitude);
            if (factor == 0.05) {
                qInfo("%s%s", qPrintable(where),
                      fitFailureText(fit, Language::German, ",").c_str());
            }
        }
        if (factor <= 0.07) {
            QVERIFY2(!fit.ok(), qPrintable(where + "a twentieth of the period cannot work"));
        }
    }
    QVERIFY(failures >= 2);
}

// BH2's points are computed from the published orbit and have no errors.
void TestLeastSquaresData::modelPointsAreFittedUnweighted() {
    const OrbitFit fit = bestFitStart(SystemId::GaiaBH2);
    QVERIFY2(fit.ok(), fitFailureText(fit, Language::German, ",").c_str());
    QVERIFY(fit.unweighted);
    QVERIFY(std::isnan(fit.reducedChiSquare));
    QVERIFY(fit.rms < 0.01); // the points are rounded to 0.01 km/s
    // The published orbit the points come from (e 0.5176, omega 130.9 deg,
    // K 25.23 km/s); the points cover only a sixth of the period.
    QVERIFY(std::abs(fit.elements.eccentricity - 0.5176) < 3 * fit.sigma.eccentricity);
    QVERIFY(std::abs(fit.elements.omega / Degree - 130.9) < 3 * fit.sigma.omega / Degree);
    QVERIFY(std::abs(fit.elements.amplitude - 25.23) < 3 * fit.sigma.amplitude);
}

void TestLeastSquaresData::fitGoesBackOntoTheSliders_data() {
    addRowPerSystem();
}

// "Übernehmen": the positions nearest the fit need no clamping for any
// system, and the orbit they draw is the fitted one to within half a step of
// each slider.
void TestLeastSquaresData::fitGoesBackOntoTheSliders() {
    QFETCH(SystemId, system);
    const ReferenceSystem& s = referenceSystem(system);
    const OrbitFit fit = bestFitStart(system);
    QVERIFY(fit.ok());
    const AdoptedPositions adopted = adoptedPositions(fit.elements, s.BestFit, system, s.StarMass);
    qInfo("%s", rvcurveArguments(system, adopted.positions).c_str());
    QVERIFY(adopted.clamped.empty());
    QCOMPARE(adopted.positions.inclination, s.BestFit.inclination);
    const OrbitElements drawn = startElements(adopted.positions, system, s.StarMass);
    const OrbitElements& o = fit.elements;
    QVERIFY(std::abs(drawn.period - o.period) <= 0.005);
    QVERIFY(std::abs(drawn.eccentricity - o.eccentricity) <= 0.0005 + 1e-12);
    QVERIFY(std::abs(std::remainder(drawn.omega - o.omega, 2 * Pi)) <= 0.005 * Degree + 1e-12);
    SliderPositions heavier = adopted.positions;
    heavier.mass += 1;
    const double massStep = 0.001 * computeOrbit(heavier, s.StarMass).amplitude - drawn.amplitude;
    QVERIFY(std::abs(drawn.amplitude - o.amplitude) <= 0.5 * massStep + 1e-9);
    const double offsetStep = 1 / s.PixelsPerDay; // one pixel [day]
    QVERIFY2(std::abs(std::remainder(drawn.periastronDay - o.periastronDay, drawn.period)) <=
                 0.5 * offsetStep + 0.5 * std::abs(drawn.period - o.period) + 1e-9,
             qPrintable(QString("%1 vs %2").arg(drawn.periastronDay).arg(o.periastronDay)));
    QVERIFY(adopted.positions.offset <= 0); // the curve covers the whole chart
}

QTEST_GUILESS_MAIN(TestLeastSquaresData)
#include "test_leastsquares_data.moc"
