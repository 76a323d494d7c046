// SPDX-License-Identifier: GPL-3.0-or-later
// The orbit search from the points alone: on the prepared data files and the
// described systems it finds the published elements and the same optimum as
// a fit started at the published period; known orbits on synthetic points
// (eccentric ones, long periods, several instruments, a thinned large file);
// the periodogram's peak; what it refuses.

#include "testsupport.h"

#include "orbit/kepler.h"
#include "orbit/leastsquares.h"
#include "orbit/measuredpoints.h"
#include "orbit/orbitsearch.h"
#include "systems/constants.h"
#include "systems/datafile.h"
#include "systems/embeddeddata.h"
#include "systems/measurements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using constants::Pi;
using constants::SolarMass;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The range searched in every test, as a front end would offer it [day].
constexpr double MinimumPeriod = 1;
constexpr double MaximumPeriod = 10000;

// A data file's points as a system made from it takes them: days from the
// first epoch, velocities as given, one zero-point group per instrument (in
// the order they first appear) where the file asks for it.
struct FileSystem {
    std::vector<FitPoint> points;
    double starMass = 0; // [kg]
};

FileSystem fileSystem(const std::string& name) {
    const std::optional<std::string_view> bytes = embeddedDataFile(name);
    EXPECT_TRUE(bytes.has_value()) << name;
    const DataFile file = parseDataFile(bytes.value_or(""), name);
    EXPECT_TRUE(file.ok()) << file.error;
    FileSystem system;
    std::map<std::string, int> groups;
    for (const Measurement& m : file.rows) {
        int group = 0;
        if (file.description.zeroPoints == ZeroPoints::PerInstrument) {
            group = groups.emplace(m.instrument, static_cast<int>(groups.size())).first->second;
        }
        system.points.push_back({m.epoch - file.rows.front().epoch, m.rv, m.rvError, group});
    }
    system.starMass = file.description.starMass.value * SolarMass;
    return system;
}

// A prepared file by name, or a described system by caption.
FileSystem systemNamed(const std::string& name) {
    if (const std::optional<SystemId> id = systemByCaption(name)) {
        return {fitPoints(measurements(*id)), referenceSystem(*id).StarMass};
    }
    return fileSystem(name);
}

// The search over the test's period range, once per system for all its rows
// (a search of a few points tries every proposed period).
const OrbitFit& searched(const std::string& name) {
    static std::map<std::string, OrbitFit> done;
    const auto known = done.find(name);
    if (known != done.end()) {
        return known->second;
    }
    const FileSystem system = systemNamed(name);
    return done[name] = searchOrbit(system.points, system.starMass, MinimumPeriod, MaximumPeriod);
}

enum class Element { Period, Eccentricity, Amplitude };

double value(const OrbitFit& fit, Element element, bool sigma) {
    const OrbitElements& o = sigma ? fit.sigma : fit.elements;
    switch (element) {
    case Element::Period:
        return o.period;
    case Element::Eccentricity:
        return o.eccentricity;
    case Element::Amplitude:
        return o.amplitude;
    }
    return NaN;
}

struct PublishedRow {
    std::string name;
    std::string system; // prepared file or caption
    Element element;
    double published;
    double publishedSigma;
    double sigmas; // allowed distance in combined sigmas (published and fitted)
};

// Published values, copied from the files' '#' lines and the program's source
// notes (published_orbits.md of the data sources). Only these are published:
// K for HD 114762 alone (the others give P and e, Gaia-4 P only).
//   J0553-1349, J0639-3655: El-Badry et al. 2024b, Table 1.
//   HD 114762: Winn 2022 / Kiefer 2020 (Wikipedia infobox mirror).
//   Gaia-4: Stefansson et al. 2025 (CDS ReadMe J/AJ/169/107).
//   Gaia BH1: El-Badry et al. 2023a; Gaia NS1: El-Badry et al. 2024b;
//   Gaia BH3: Gaia Collaboration, Panuzzo et al. 2024.
// Gaia-4's period comes with Gaia's astrometry; its 23 velocities span 522
// days of the 571-day orbit and alone put it at 517 +- 17 d (the fit from the
// published period reaches the same optimum, see SameOptimumAsFitFromPublished):
// four sigmas there.
const PublishedRow PublishedRows[] = {
    {"J0553-1349 P", "j0553-1349.csv", Element::Period, 189.10, 0.05, 3},
    {"J0553-1349 e", "j0553-1349.csv", Element::Eccentricity, 0.3879, 0.0007, 3},
    {"J0639-3655 P", "j0639-3655.csv", Element::Period, 654.6, 0.6, 3},
    {"J0639-3655 e", "j0639-3655.csv", Element::Eccentricity, 0.721, 0.013, 3},
    {"HD 114762 P", "hd114762.csv", Element::Period, 83.91712, 0.00064, 3},
    {"HD 114762 e", "hd114762.csv", Element::Eccentricity, 0.3442, 0.0012, 3},
    {"HD 114762 K", "hd114762.csv", Element::Amplitude, 0.6201, 0.00085, 3},
    {"Gaia-4 P", "gaia4.csv", Element::Period, 571.3, 1.4, 4},
    {"Gaia BH1 P", "Gaia BH1", Element::Period, 185.59, 0.05, 3},
    {"Gaia BH1 e", "Gaia BH1", Element::Eccentricity, 0.451, 0.005, 3},
    {"Gaia NS1 P", "Gaia NS1", Element::Period, 730.9, 0.5, 3},
    {"Gaia NS1 e", "Gaia NS1", Element::Eccentricity, 0.1203, 0.0022, 3},
    {"Gaia BH3 P", "Gaia BH3", Element::Period, 4253.1, 98.5, 3},
    {"Gaia BH3 e", "Gaia BH3", Element::Eccentricity, 0.7291, 0.0048, 3},
};

class FindsPublishedElements : public ::testing::TestWithParam<PublishedRow> {};

TEST_P(FindsPublishedElements, WithinCombinedSigmas) {
    const PublishedRow& row = GetParam();
    const OrbitFit& fit = searched(row.system);
    ASSERT_TRUE(fit.ok()) << static_cast<int>(fit.failure);
    const double found = value(fit, row.element, false);
    const double sigma = value(fit, row.element, true);
    ASSERT_TRUE(sigma > 0);
    const double off = (found - row.published) / std::hypot(sigma, row.publishedSigma);
    std::printf("%-14s found %12.5f +- %-9.5g published %12.5f +- %-8.4g %+.2f sigma, "
                "chi2_red %.3f, %d zero points\n",
                row.name.c_str(), found, sigma, row.published, row.publishedSigma, off,
                fit.reducedChiSquare, fit.zeroPoints);
    ASSERT_LT(std::abs(off), row.sigmas);
}

INSTANTIATE_TEST_SUITE_P(OrbitSearch, FindsPublishedElements, ::testing::ValuesIn(PublishedRows),
                         RowName());

struct ReferenceRow {
    std::string name;
    std::string system;
    double period;       // published [day]
    double eccentricity; // published, or a middling 0.3 where none is
    int zeroPoints;      // the file's
};

const ReferenceRow ReferenceRows[] = {
    {"J0553-1349", "j0553-1349.csv", 189.10, 0.3879, 1},
    {"J0639-3655", "j0639-3655.csv", 654.6, 0.721, 1},
    {"HD 114762", "hd114762.csv", 83.91712, 0.3442, 2},
    {"Gaia-4", "gaia4.csv", 571.3, 0.3, 3},
    {"Gaia BH1", "Gaia BH1", 185.59, 0.451, 1},
    {"Gaia NS1", "Gaia NS1", 730.9, 0.1203, 1},
    {"Gaia BH3", "Gaia BH3", 4253.1, 0.7291, 1},
};

class SameOptimumAsFitFromPublished : public ::testing::TestWithParam<ReferenceRow> {};

// The fit started at the published period and eccentricity, with omega and
// T_p over a grid (the best accepted one), is the optimum the search must
// reach without being told: K included, which most papers do not give.
TEST_P(SameOptimumAsFitFromPublished, ElementsAndChiSquare) {
    const ReferenceRow& row = GetParam();
    const FileSystem system = systemNamed(row.system);
    const auto [low, high] =
        std::minmax_element(system.points.begin(), system.points.end(),
                            [](const FitPoint& a, const FitPoint& b) { return a.v < b.v; });
    std::optional<OrbitFit> reference;
    for (int w = 0; w < 8; ++w) {
        for (int t = 0; t < 12; ++t) {
            OrbitElements start;
            start.period = row.period;
            start.eccentricity = row.eccentricity;
            start.omega = 2 * Pi * w / 8;
            start.amplitude = 0.5 * (high->v - low->v);
            start.periastronDay = row.period * t / 12;
            start.gamma = 0.5 * (high->v + low->v);
            const OrbitFit fit = fitOrbit(system.points, start, system.starMass);
            if (fit.ok() && (!reference || fit.chiSquare < reference->chiSquare)) {
                reference = fit;
            }
        }
    }
    ASSERT_TRUE(reference.has_value());
    const OrbitFit& found = searched(row.system);
    ASSERT_TRUE(found.ok());
    std::printf("%-11s P %.5f +- %.5f  e %.5f +- %.5f  K %.5f +- %.5f  chi2_red %.3f (%d zero "
                "points)\n",
                row.name.c_str(), found.elements.period, found.sigma.period,
                found.elements.eccentricity, found.sigma.eccentricity, found.elements.amplitude,
                found.sigma.amplitude, found.reducedChiSquare, found.zeroPoints);
    ASSERT_EQ(found.zeroPoints, row.zeroPoints);
    ASSERT_LE(found.chiSquare, reference->chiSquare * (1 + 1e-9));
    for (Element element : {Element::Period, Element::Eccentricity, Element::Amplitude}) {
        ASSERT_LT(std::abs(value(found, element, false) - value(*reference, element, false)),
                  1e-3 * value(*reference, element, true))
            << static_cast<int>(element);
    }
}

INSTANTIATE_TEST_SUITE_P(OrbitSearch, SameOptimumAsFitFromPublished,
                         ::testing::ValuesIn(ReferenceRows), RowName());

// Gaia BH2's velocities cover about a tenth of the orbit: they do not fix the
// period, and the search must say so through the coverage it reports.
TEST(OrbitSearch, GaiaBH2ReportsLowPhaseCoverage) {
    const OrbitFit& fit = searched("Gaia BH2");
    ASSERT_TRUE(fit.ok()) << static_cast<int>(fit.failure);
    std::printf("Gaia BH2: P %.1f +- %.1f d, phase coverage %.2f\n", fit.elements.period,
                fit.sigma.period, fit.phaseCoverage);
    ASSERT_LT(fit.phaseCoverage, MinimumPhaseCoverage);
}

struct SyntheticRow {
    std::string name;
    OrbitElements truth;
    double span;                 // of the points [day]
    int count;                   // points
    std::vector<double> offsets; // per instrument [km/s]
    bool withErrors;
};

OrbitElements orbit(double period, double e, double omegaDegrees, double K) {
    OrbitElements o;
    o.period = period;
    o.eccentricity = e;
    o.omega = omegaDegrees * Pi / 180;
    o.amplitude = K;
    o.periastronDay = 0.3 * period;
    o.gamma = 20;
    return o;
}

const SyntheticRow SyntheticRows[] = {
    {"BH1-like, 40 points", orbit(185.6, 0.45, 12.8, 66.7), 700, 40, {0.0}, true},
    {"nearly circular, 25 points", orbit(12.3, 0.05, 200, 15), 150, 25, {0.0}, true},
    {"e 0.85, 80 points", orbit(47.0, 0.85, 300, 40), 400, 80, {0.0}, true},
    {"period longer than the span", orbit(900, 0.3, 70, 20), 700, 40, {0.0}, true},
    {"three instruments", orbit(320, 0.5, 120, 8), 1500, 45, {0.0, 6.0, -3.0}, true},
    {"two instruments, no errors", orbit(64, 0.2, 40, 25), 500, 50, {0.0, 10.0}, false},
    {"two instruments, 5000 points (thinned)",
     orbit(185.6, 0.45, 12.8, 66.7),
     1500,
     5000,
     {0.0, 3.0},
     true},
};

// Points at random days over the span (fixed seed), errors 0.2 to 1 km/s
// with noise of that size (a fifth of it where the points carry no error:
// an unweighted fit is accepted below a scatter of 1 % of the range).
std::vector<FitPoint> syntheticPoints(const SyntheticRow& row) {
    std::mt19937 random(17);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<FitPoint> points;
    for (int i = 0; i < row.count; ++i) {
        const int group = i % static_cast<int>(row.offsets.size());
        const double day = row.span * uniform(random);
        const double sigma = 0.2 + 0.8 * uniform(random);
        const double noise = (row.withErrors ? 1.0 : 0.2) * sigma * normal(random);
        const double v =
            orbitVelocity(row.truth, day) + row.offsets[static_cast<std::size_t>(group)] + noise;
        points.push_back({day, v, row.withErrors ? sigma : NaN, group});
    }
    return points;
}

class FindsKnownOrbit : public ::testing::TestWithParam<SyntheticRow> {};

TEST_P(FindsKnownOrbit, WithinFourSigma) {
    const SyntheticRow& row = GetParam();
    const std::vector<FitPoint> points = syntheticPoints(row);
    const OrbitFit fit = searchOrbit(points, SolarMass, MinimumPeriod, MaximumPeriod);
    ASSERT_TRUE(fit.ok()) << static_cast<int>(fit.failure);
    ASSERT_EQ(fit.points, row.count); // the final fit takes every point
    ASSERT_EQ(fit.zeroPoints, static_cast<int>(row.offsets.size()));
    const OrbitElements& o = fit.elements;
    const OrbitElements& s = fit.sigma;
    ASSERT_LT(std::abs(o.period - row.truth.period), 4 * s.period) << o.period;
    ASSERT_LT(std::abs(o.eccentricity - row.truth.eccentricity), 4 * s.eccentricity)
        << o.eccentricity;
    ASSERT_LT(std::abs(o.amplitude - row.truth.amplitude), 4 * s.amplitude) << o.amplitude;
    for (std::size_t g = 0; g < row.offsets.size(); ++g) {
        ASSERT_LT(std::abs(fit.gammas[g] - row.truth.gamma - row.offsets[g]),
                  4 * fit.gammaSigmas[g])
            << "group " << g;
    }
}

INSTANTIATE_TEST_SUITE_P(OrbitSearch, FindsKnownOrbit, ::testing::ValuesIn(SyntheticRows),
                         RowName());

// Random numbers that are the same with every standard library (its
// distributions are not): uniform from the generator's own bits, normal by
// Box and Muller.
class PortableRandom {
public:
    explicit PortableRandom(unsigned seed) : m_random(seed) {}
    double uniform() { return (static_cast<double>(m_random()) + 0.5) / 4294967296.0; }
    double normal() {
        const double radius = std::sqrt(-2 * std::log(uniform()));
        return radius * std::cos(2 * Pi * uniform());
    }

private:
    std::mt19937 m_random;
};

// Very eccentric orbits (e 0.9 and 0.95) seen at 12 or 40 random days
// (fixed seeds): the points often miss the periastron swing, and then no
// search can find the period. Where the fit started at the true orbit is
// accepted, the search should end at least as low in chi-square; it does not
// always (the true period is then not among those the periodogram proposes).
// The misses allowed are those of this search: 3 of 23 (4 without twice and
// half the peaks' periods). Unoptimised under the sanitizers a case costs
// seconds: one seed there, none missed.
#ifdef RV_ORBITSEARCH_SANITIZED
constexpr unsigned EccentricSeeds = 1;
constexpr int MissesAllowed = 0;
#else
constexpr unsigned EccentricSeeds = 10;
constexpr int MissesAllowed = 3;
#endif

TEST(OrbitSearch, ReachesTheOptimumOfVeryEccentricOrbits) {
    int compared = 0;
    int reached = 0;
    for (double e : {0.9, 0.95}) {
        for (int count : {12, 40}) {
            for (unsigned seed = 1; seed <= EccentricSeeds; ++seed) {
                OrbitElements truth;
                truth.period = 50.0 + 7 * seed;
                truth.eccentricity = e;
                truth.omega = 0.7 * seed;
                truth.amplitude = 20;
                truth.periastronDay = 5;
                PortableRandom random(seed);
                const double span = truth.period * (1.5 + 2 * random.uniform());
                std::vector<FitPoint> points;
                for (int i = 0; i < count; ++i) {
                    const double day = span * random.uniform();
                    points.push_back({day, orbitVelocity(truth, day) + 0.3 * random.normal(), 0.3});
                }
                const OrbitFit reference = fitOrbit(points, truth, SolarMass);
                const OrbitFit found = searchOrbit(points, SolarMass, MinimumPeriod, MaximumPeriod);
                if (!reference.ok()) {
                    continue;
                }
                ++compared;
                const bool same = found.ok() && found.chiSquare <= reference.chiSquare * (1 + 1e-6);
                reached += same ? 1 : 0;
                if (!same) {
                    std::printf("missed: e %.2f, %d points, seed %u: P %.2f instead of %.2f\n", e,
                                count, seed, found.elements.period, reference.elements.period);
                }
            }
        }
    }
    std::printf("reached the optimum in %d of %d\n", reached, compared);
    ASSERT_GE(compared, static_cast<int>(EccentricSeeds)); // of 4 x EccentricSeeds
    ASSERT_GE(reached, compared - MissesAllowed);
}

// A sine with two instruments' offsets: the group means come off first, so
// the peak stands at the sine's frequency with nearly all the variance, on a
// grid of a tenth of 1 / span.
TEST(OrbitSearch, PeriodogramPeaksAtTheSine) {
    constexpr double Period = 37.3;
    constexpr double Span = 400;
    std::vector<FitPoint> points;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> uniform(0.0, Span);
    for (int i = 0; i < 60; ++i) {
        const double day = i == 0 ? 0.0 : i == 1 ? Span : uniform(random);
        const int group = i % 2;
        points.push_back({day, 5 * std::sin(2 * Pi * day / Period) + 40.0 * group, 0.5, group});
    }
    const Periodogram p = periodogram(points, MinimumPeriod, MaximumPeriod);
    ASSERT_FALSE(p.frequency.empty());
    ASSERT_NEAR(p.frequency[1] - p.frequency[0], 1.0 / (PeriodogramOversampling * Span), 1e-15);
    ASSERT_NEAR(p.frequency.front(), 1.0 / MaximumPeriod, 1e-15);
    ASSERT_LE(p.frequency.back(), 1.0 / MinimumPeriod);
    const auto peak = std::max_element(p.power.begin(), p.power.end()) - p.power.begin();
    ASSERT_NEAR(p.frequency[static_cast<std::size_t>(peak)], 1.0 / Period,
                p.frequency[1] - p.frequency[0]);
    ASSERT_GT(p.power[static_cast<std::size_t>(peak)], 0.98);
    for (double power : p.power) {
        ASSERT_TRUE(power >= 0 && power <= 1 + 1e-9) << power;
    }
}

struct RefusalRow {
    std::string name;
    int count;
    double minPeriod;
    double maxPeriod;
    FitFailure failure;
    enum { Varying, OneDay, Constant, GroupOfOne, LargestGroup } points;
};

const RefusalRow RefusalRows[] = {
    {"minimum period 0", 30, 0, 100, FitFailure::InvalidStart, RefusalRow::Varying},
    {"range reversed", 30, 100, 50, FitFailure::InvalidStart, RefusalRow::Varying},
    {"minimum not a number", 30, NaN, 100, FitFailure::InvalidStart, RefusalRow::Varying},
    {"maximum infinite", 30, 1, INFINITY, FitFailure::InvalidStart, RefusalRow::Varying},
    {"six points", 6, 1, 100, FitFailure::TooFewPoints, RefusalRow::Varying},
    {"a group of one point", 30, 1, 100, FitFailure::TooFewPoints, RefusalRow::GroupOfOne},
    {"the largest group number", 30, 1, 100, FitFailure::TooFewPoints, RefusalRow::LargestGroup},
    // No period to propose: the points do not vary in time or in velocity.
    {"all on one day", 30, 1, 100, FitFailure::SingularJacobian, RefusalRow::OneDay},
    {"constant velocity", 30, 1, 100, FitFailure::SingularJacobian, RefusalRow::Constant},
};

class Refuses : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(Refuses, WithItsReason) {
    const RefusalRow& row = GetParam();
    std::vector<FitPoint> points;
    const OrbitElements truth = orbit(30, 0.2, 50, 10);
    for (int i = 0; i < row.count; ++i) {
        const double day = row.points == RefusalRow::OneDay ? 5.0 : 3.1 * i;
        const double v = row.points == RefusalRow::Constant ? 4.0 : orbitVelocity(truth, day);
        int group = 0;
        if (i == 0 && row.points == RefusalRow::GroupOfOne) {
            group = 1;
        } else if (i == 0 && row.points == RefusalRow::LargestGroup) {
            group = std::numeric_limits<int>::max();
        }
        points.push_back({day, v, 0.5, group});
    }
    const OrbitFit fit = searchOrbit(points, SolarMass, row.minPeriod, row.maxPeriod);
    ASSERT_EQ(fit.failure, row.failure);
    ASSERT_EQ(fit.shortGroup.has_value(),
              row.points == RefusalRow::GroupOfOne || row.points == RefusalRow::LargestGroup);
    ASSERT_EQ(fit.points, row.count);
    ASSERT_TRUE(fit.gammas.empty());
}

INSTANTIATE_TEST_SUITE_P(OrbitSearch, Refuses, ::testing::ValuesIn(RefusalRows), RowName());

} // namespace
