// SPDX-License-Identifier: GPL-3.0-or-later
// The least-squares orbit on the program's own measurements: started from
// the stored best fits it reproduces the published elements, poor starts
// reach the same optimum, hopeless ones fail, and the result goes back onto
// the sliders.

#include "testsupport.h"

#include "lesson/fittable.h"
#include "orbit/kepler.h"
#include "orbit/leastsquares.h"
#include "orbit/measuredpoints.h"
#include "systems/constants.h"
#include "systems/measurements.h"

#include <cmath>
#include <cstdio>

namespace {

using constants::Pi;

constexpr double Degree = Pi / 180;

OrbitFit bestFitStart(SystemId system, const OrbitElements* start = nullptr) {
    const ReferenceSystem& s = referenceSystem(system);
    const OrbitElements from = start ? *start : startElements(s.BestFit, system, s.StarMass);
    return fitOrbit(fitPoints(measurements(system)), from, s.StarMass);
}

enum class Element { Period, Eccentricity, Omega, PeriastronTime };

struct PublishedRow {
    std::string name;
    SystemId system;
    Element element;
    double published;
    double publishedSigma;
    double publishedPeriodSigma; // carries T_p over cycles
};

// Published values (published_orbits.md of the data sources): El-Badry et al.
// 2023 for BH1, Gaia Collaboration, Panuzzo et al. 2024 for BH3, El-Badry et
// al. 2024b for NS1 (which gives P and e only).
const PublishedRow PublishedRows[] = {
    {"Gaia BH1 P [d]", SystemId::GaiaBH1, Element::Period, 185.59, 0.05, 0.05},
    {"Gaia BH1 e", SystemId::GaiaBH1, Element::Eccentricity, 0.451, 0.005, 0.05},
    {"Gaia BH1 omega [deg]", SystemId::GaiaBH1, Element::Omega, 12.8, 1.1, 0.05},
    {"Gaia BH1 T_p [JD]", SystemId::GaiaBH1, Element::PeriastronTime, 2457387.9, 0.7, 0.05},
    {"Gaia BH3 P [d]", SystemId::GaiaBH3, Element::Period, 4253.1, 98.5, 98.5},
    {"Gaia BH3 e", SystemId::GaiaBH3, Element::Eccentricity, 0.7291, 0.0048, 98.5},
    {"Gaia BH3 omega [deg]", SystemId::GaiaBH3, Element::Omega, 77.34, 0.76, 98.5},
    {"Gaia BH3 T_p [JD]", SystemId::GaiaBH3, Element::PeriastronTime, 2458177.39, 0.88, 98.5},
    {"Gaia NS1 P [d]", SystemId::GaiaNS1, Element::Period, 730.9, 0.5, 0.5},
    {"Gaia NS1 e", SystemId::GaiaNS1, Element::Eccentricity, 0.1203, 0.0022, 0.5},
};

class ReproducesPublishedElements : public ::testing::TestWithParam<PublishedRow> {};

// Within three combined sigmas (published and fitted). A periastron time is
// compared with the published one carried forward by whole published periods.
TEST_P(ReproducesPublishedElements, WithinThreeCombinedSigmas) {
    const SystemId system = GetParam().system;
    double published = GetParam().published;
    double publishedSigma = GetParam().publishedSigma;
    const double publishedPeriodSigma = GetParam().publishedPeriodSigma;
    const OrbitFit fit = bestFitStart(system);
    ASSERT_TRUE(fit.ok()) << fitFailureText(fit, Language::German, ",");
    const OrbitElements& o = fit.elements;
    double fitted = 0;
    double sigma = 0;
    switch (GetParam().element) {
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
    std::printf("%-22s fitted %14.5f +- %-10.5g published %14.5f +- %-8.4g  %+.2f sigma (%d "
                "points)\n",
                GetParam().name.c_str(), fitted, sigma, published, publishedSigma, off, fit.points);
    ASSERT_TRUE(sigma > 0);
    ASSERT_TRUE(std::abs(off) < 3) << off << " combined sigmas";
}

INSTANTIATE_TEST_SUITE_P(LeastSquaresData, ReproducesPublishedElements,
                         ::testing::ValuesIn(PublishedRows), RowName());

struct PoorStartRow {
    std::string name;
    SystemId system;
    double periodFactor;
    double eccentricityStep;
    double omegaStep; // [deg]
};

std::vector<PoorStartRow> poorStartRows() {
    std::vector<PoorStartRow> rows;
    for (SystemId system : {SystemId::GaiaBH1, SystemId::GaiaNS1, SystemId::GaiaBH3}) {
        const std::string name(referenceSystem(system).Caption);
        rows.push_back({name + ", period 5 % long", system, 1.05, 0.0, 0.0});
        rows.push_back({name + ", period 5 % short", system, 0.95, 0.0, 0.0});
        rows.push_back({name + ", e 0.1 higher", system, 1.0, 0.1, 0.0});
        rows.push_back({name + ", e 0.1 lower", system, 1.0, -0.1, 0.0});
        rows.push_back({name + ", omega 30 deg more", system, 1.0, 0.0, 30.0});
        rows.push_back({name + ", omega 30 deg less", system, 1.0, 0.0, -30.0});
        rows.push_back({name + ", all three off", system, 1.05, 0.1, 30.0});
    }
    return rows;
}

class PoorStartReachesSameOptimum : public ::testing::TestWithParam<PoorStartRow> {};

TEST_P(PoorStartReachesSameOptimum, WithinAThousandthOfASigma) {
    const SystemId system = GetParam().system;
    const OrbitFit reference = bestFitStart(system);
    ASSERT_TRUE(reference.ok());
    const ReferenceSystem& s = referenceSystem(system);
    OrbitElements start = startElements(s.BestFit, system, s.StarMass);
    start.period *= GetParam().periodFactor;
    start.eccentricity += GetParam().eccentricityStep;
    start.omega += GetParam().omegaStep * Degree;
    const OrbitFit fit = bestFitStart(system, &start);
    ASSERT_TRUE(fit.ok()) << fitFailureText(fit, Language::German, ",");
    const double tolerance = 1e-3; // of a sigma
    const OrbitElements& a = fit.elements;
    const OrbitElements& b = reference.elements;
    const OrbitElements& sigma = reference.sigma;
    ASSERT_TRUE(std::abs(a.period - b.period) < tolerance * sigma.period);
    ASSERT_TRUE(std::abs(a.eccentricity - b.eccentricity) < tolerance * sigma.eccentricity);
    ASSERT_TRUE(std::abs(std::remainder(a.omega - b.omega, 2 * Pi)) < tolerance * sigma.omega);
    ASSERT_TRUE(std::abs(a.amplitude - b.amplitude) < tolerance * sigma.amplitude);
    ASSERT_TRUE(std::abs(a.periastronDay - b.periastronDay) < tolerance * sigma.periastronDay);
    ASSERT_TRUE(std::abs(a.gamma - b.gamma) < tolerance * sigma.gamma);
}

INSTANTIATE_TEST_SUITE_P(LeastSquaresData, PoorStartReachesSameOptimum,
                         ::testing::ValuesIn(poorStartRows()), RowName());

std::vector<SystemRow> measuredSystemRows() {
    std::vector<SystemRow> rows;
    for (SystemId system : {SystemId::GaiaBH1, SystemId::GaiaNS1, SystemId::GaiaBH3}) {
        rows.push_back({std::string(referenceSystem(system).Caption), system});
    }
    return rows;
}

class HopelessStartFails : public ::testing::TestWithParam<SystemRow> {};

// Starts with the period far off either reach the optimum of the stored best
// fit or fail with a reason and change nothing: never a wrong success. The
// shortest of them are hopeless and must fail.
TEST_P(HopelessStartFails, OrReachesTheOptimum) {
    const SystemId system = GetParam().system;
    const ReferenceSystem& s = referenceSystem(system);
    const OrbitFit reference = bestFitStart(system);
    ASSERT_TRUE(reference.ok());
    int failures = 0;
    for (double factor : {0.05, 0.07, 0.1, 0.15, 0.2, 0.25, 0.33, 0.5, 2.0, 3.0, 5.0, 10.0}) {
        OrbitElements start = startElements(s.BestFit, system, s.StarMass);
        start.period *= factor;
        const OrbitFit fit = bestFitStart(system, &start);
        const std::string where = "period x " + std::to_string(factor) + ": ";
        if (fit.ok()) {
            ASSERT_TRUE(std::abs(fit.elements.period - reference.elements.period) <
                            1e-3 * reference.sigma.period &&
                        std::abs(fit.elements.eccentricity - reference.elements.eccentricity) <
                            1e-3 * reference.sigma.eccentricity)
                << where << "wrong success, P " << fit.elements.period << " e "
                << fit.elements.eccentricity;
        } else {
            ++failures;
            ASSERT_TRUE(!fitFailureText(fit, Language::German, ",").empty()) << where;
            ASSERT_SAME_DOUBLE(fit.elements.period, start.period);
            ASSERT_SAME_DOUBLE(fit.elements.amplitude, start.amplitude);
            if (factor == 0.05) {
                std::printf("%s%s\n", where.c_str(),
                            fitFailureText(fit, Language::German, ",").c_str());
            }
        }
        if (factor <= 0.07) {
            ASSERT_TRUE(!fit.ok()) << where << "a twentieth of the period cannot work";
        }
    }
    ASSERT_TRUE(failures >= 2);
}

INSTANTIATE_TEST_SUITE_P(LeastSquaresData, HopelessStartFails,
                         ::testing::ValuesIn(measuredSystemRows()), RowName());

// The published orbit of Gaia BH2 (El-Badry et al. 2023, MNRAS 521, 4323):
// P 1276.7 d, e 0.5176, omega 130.9 deg, T_p JD 2457438.3, K 25.23 +- 0.04
// km/s. With P, e, omega and T_p held there, the amplitude and the systemic
// velocity follow from the 48 measured velocities by weighted linear least
// squares: a check of the data, not of the fit.
TEST(LeastSquaresData, MeasuredBH2GivesThePublishedAmplitude) {
    const MeasurementSet& set = measurements(SystemId::GaiaBH2);
    OrbitElements shape;
    shape.period = 1276.7;
    shape.eccentricity = 0.5176;
    shape.omega = 130.9 * Degree;
    shape.amplitude = 1;
    shape.periastronDay = 2457438.3 - set.t0;
    // Normal equations of rv = K x shape + gamma, weighted with 1/sigma^2.
    double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Measurement& m : set.points) {
        const double w = 1 / (m.rvError * m.rvError);
        const double x = orbitVelocity(shape, m.epoch - set.t0);
        sw += w;
        sx += w * x;
        sy += w * m.rv;
        sxx += w * x * x;
        sxy += w * x * m.rv;
    }
    const double amplitude = (sw * sxy - sx * sy) / (sw * sxx - sx * sx);
    const double gamma = (sy - amplitude * sx) / sw;
    double chiSquare = 0;
    for (const Measurement& m : set.points) {
        const double r = m.rv - gamma - amplitude * orbitVelocity(shape, m.epoch - set.t0);
        chiSquare += r * r / (m.rvError * m.rvError);
    }
    std::printf("Gaia BH2 with the published shape: K %.3f km/s, gamma %.3f km/s, chi2 %.1f for "
                "%zu points\n",
                amplitude, gamma, chiSquare, set.points.size());
    ASSERT_EQ(set.points.size(), 48u);
    ASSERT_NEAR(amplitude, 25.24, 0.01);
    ASSERT_NEAR(amplitude, 25.23, 0.04); // within the published uncertainty
    ASSERT_NEAR(gamma, -4.21, 0.01);
    ASSERT_LT(chiSquare, 2.0 * (48 - 2)); // errors as published, not a hundred times too small
}

// Least squares from the stored best fit, weighted with the published errors.
// The 48 points cover a sixth of the orbit around periastron: they fix the
// amplitude and the eccentricity, but leave the period loose (the published
// orbit fixes it with Gaia's astrometry). The fit agrees with the published
// K and e within its own uncertainties and says how little it knows of P.
TEST(LeastSquaresData, MeasuredBH2IsFittedWeighted) {
    const OrbitFit fit = bestFitStart(SystemId::GaiaBH2);
    ASSERT_TRUE(fit.ok()) << fitFailureText(fit, Language::German, ",");
    const OrbitElements& o = fit.elements;
    const OrbitElements& sigma = fit.sigma;
    std::printf("Gaia BH2: P %.0f +- %.0f d, e %.3f +- %.3f, K %.2f +- %.2f km/s, chi2red %.2f, "
                "coverage %.2f\n",
                o.period, sigma.period, o.eccentricity, sigma.eccentricity, o.amplitude,
                sigma.amplitude, fit.reducedChiSquare, fit.phaseCoverage);
    ASSERT_FALSE(fit.unweighted);
    ASSERT_EQ(fit.points, 48);
    ASSERT_TRUE(std::isfinite(fit.reducedChiSquare) && fit.reducedChiSquare < 3);
    ASSERT_LE(std::abs(o.amplitude - 25.23), sigma.amplitude);
    ASSERT_LE(std::abs(o.eccentricity - 0.5176), sigma.eccentricity);
    ASSERT_GT(sigma.period, 100.0); // the points alone leave the period open
    ASSERT_LT(fit.phaseCoverage, MinimumPhaseCoverage);
    ASSERT_FALSE(phaseCoverageWarning(fit, Language::English).empty());
}

class FitGoesBackOntoTheSliders : public ::testing::TestWithParam<SystemRow> {};

// "Übernehmen": the positions nearest the fit need no clamping for any
// system, and the orbit they draw is the fitted one to within half a step of
// each slider.
TEST_P(FitGoesBackOntoTheSliders, WithinHalfAStep) {
    const SystemId system = GetParam().system;
    const ReferenceSystem& s = referenceSystem(system);
    const OrbitFit fit = bestFitStart(system);
    ASSERT_TRUE(fit.ok());
    const AdoptedPositions adopted = adoptedPositions(fit.elements, s.BestFit, system, s.StarMass);
    std::printf("%s\n", rvcurveArguments(system, adopted.positions).c_str());
    if (system == SystemId::GaiaBH2) {
        // BH2's points alone favour a period beyond the slider's 1500 days:
        // the period stops at the end, and only the period.
        ASSERT_EQ(adopted.clamped, std::vector<Slider>{Slider::Period});
        ASSERT_EQ(adopted.positions.period, s.PeriodMax);
        return;
    }
    ASSERT_TRUE(adopted.clamped.empty());
    ASSERT_EQ(adopted.positions.inclination, s.BestFit.inclination);
    const OrbitElements drawn = startElements(adopted.positions, system, s.StarMass);
    const OrbitElements& o = fit.elements;
    ASSERT_TRUE(std::abs(drawn.period - o.period) <= 0.005);
    ASSERT_TRUE(std::abs(drawn.eccentricity - o.eccentricity) <= 0.0005 + 1e-12);
    ASSERT_TRUE(std::abs(std::remainder(drawn.omega - o.omega, 2 * Pi)) <= 0.005 * Degree + 1e-12);
    SliderPositions heavier = adopted.positions;
    heavier.mass += 1;
    const double massStep = 0.001 * computeOrbit(heavier, s.StarMass).amplitude - drawn.amplitude;
    ASSERT_TRUE(std::abs(drawn.amplitude - o.amplitude) <= 0.5 * massStep + 1e-9);
    const double offsetStep = 1 / s.PixelsPerDay; // one pixel [day]
    ASSERT_TRUE(std::abs(std::remainder(drawn.periastronDay - o.periastronDay, drawn.period)) <=
                0.5 * offsetStep + 0.5 * std::abs(drawn.period - o.period) + 1e-9)
        << drawn.periastronDay << " vs " << o.periastronDay;
    ASSERT_TRUE(adopted.positions.offset <= 0); // the curve covers the whole chart
}

INSTANTIATE_TEST_SUITE_P(LeastSquaresData, FitGoesBackOntoTheSliders,
                         ::testing::ValuesIn(systemRows()), RowName());

} // namespace
