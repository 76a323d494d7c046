// SPDX-License-Identifier: GPL-3.0-or-later
// One systemic velocity per instrument: the fit measure's shift per group and
// its degrees of freedom, the least-squares orbit's gamma per group (offsets
// recovered, freedom counted, the same points worse without groups), and the
// groups it refuses.

#include "testsupport.h"

#include "orbit/drawcurve.h"
#include "orbit/fitquality.h"
#include "orbit/fitreport.h"
#include "orbit/leastsquares.h"
#include "orbit/measuredpoints.h"
#include "systems/constants.h"
#include "systems/measurements.h"

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using constants::Pi;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct MeasureRow {
    std::string name;
    std::vector<double> offsets; // of each group's points from the curve [km/s]
    bool withErrors;
    int groupsReached; // groups the curve reaches (the others' points are NaN)
};

// Every group's points lie at its offset from the curve plus a residual
// pattern +-sigma that has zero mean in each group, so the shift chosen for a
// group is exactly its offset, the RMS is the pattern's, and the chi-square
// counts one parameter per reached group beyond the first.
const MeasureRow MeasureRows[] = {
    {"one group, errors", {2.5}, true, 1},
    {"two groups, errors", {2.5, -4.0}, true, 2},
    {"three groups, errors", {2.5, -4.0, 11.0}, true, 3},
    {"three groups, no errors", {2.5, -4.0, 11.0}, false, 3},
    {"three groups, the last not reached", {2.5, -4.0, 11.0}, true, 2},
};

class ShiftPerGroup : public ::testing::TestWithParam<MeasureRow> {};

TEST_P(ShiftPerGroup, OffsetsAndFreedom) {
    const MeasureRow& row = GetParam();
    constexpr int PerGroup = 8;
    constexpr double Sigma = 0.5;
    std::vector<FitPoint> points;
    std::vector<double> curve;
    int used = 0;
    for (std::size_t g = 0; g < row.offsets.size(); ++g) {
        const bool reached = static_cast<int>(g) < row.groupsReached;
        for (int i = 0; i < PerGroup; ++i) {
            const double day = 3.0 * i + g;
            const double c = 10 * std::sin(day / 7);
            const double pattern = (i % 2 == 0 ? 1 : -1) * Sigma;
            points.push_back({day, c + row.offsets[g] + pattern, row.withErrors ? Sigma : NaN,
                              static_cast<int>(g)});
            curve.push_back(reached ? c : NaN);
            used += reached ? 1 : 0;
        }
    }
    const FitQuality q = fitQuality(points, curve);
    ASSERT_EQ(q.used, used);
    ASSERT_EQ(q.zeroPoints, row.groupsReached);
    ASSERT_NEAR(q.systemicShift, row.offsets[0], 1e-12);
    ASSERT_NEAR(q.rms, Sigma, 1e-12);
    ASSERT_EQ(q.uncertaintiesKnown, row.withErrors);
    if (row.withErrors) {
        const int freedom = used - (FittedParameterCount - 1 + row.groupsReached);
        ASSERT_NEAR(q.chiSquare, static_cast<double>(used) / freedom, 1e-12);
    } else {
        ASSERT_TRUE(std::isnan(q.chiSquare));
    }
}

INSTANTIATE_TEST_SUITE_P(ZeroPoints, ShiftPerGroup, ::testing::ValuesIn(MeasureRows), RowName());

// The groups are told apart by their numbers, whatever they are: group 0's
// shift is the one reported, and numbers that are not 0 .. G-1 still count
// as groups.
TEST(ZeroPoints, MeasureTakesAnyGroupNumbers) {
    std::vector<FitPoint> points;
    std::vector<double> curve;
    const int numbers[] = {7, 0, -3};
    const double offsets[] = {1.0, 2.0, 3.0};
    for (int g = 0; g < 3; ++g) {
        for (int i = 0; i < 4; ++i) {
            points.push_back({1.0 * i, offsets[g], 1.0, numbers[g]});
            curve.push_back(0.0);
        }
    }
    const FitQuality q = fitQuality(points, curve);
    ASSERT_EQ(q.zeroPoints, 3);
    ASSERT_NEAR(q.systemicShift, 2.0, 1e-12); // the group numbered 0
    ASSERT_NEAR(q.rms, 0.0, 1e-12);
}

// The redraw's measure (the sampler with its time shift) per group too: Gaia
// BH1's points with every other one moved by 5 km/s and in a group of its
// own score as the unmoved points in two groups, and far worse in one.
FitQuality redrawQuality(const std::vector<FitPoint>& points) {
    const SystemId system = SystemId::GaiaBH1;
    const ReferenceSystem& s = referenceSystem(system);
    OrbitProgram program;
    program.chooseSystem(s, points);
    RecordingWindow window(system, s.BestFit, patternRaster());
    program.createCurveBitmap(window.chart.view());
    DrawCurve(program, window);
    EXPECT_EQ(window.reports, 1);
    return window.report ? window.report->quality : FitQuality{};
}

TEST(ZeroPoints, RedrawMeasuresEachGroupApart) {
    const std::vector<FitPoint> points = fitPoints(measurements(SystemId::GaiaBH1));
    std::vector<FitPoint> grouped = points;
    std::vector<FitPoint> moved = points;
    for (std::size_t i = 1; i < points.size(); i += 2) {
        grouped[i].zeroPoint = 1;
        moved[i].zeroPoint = 1;
        moved[i].v += 5.0;
    }
    const FitQuality common = redrawQuality(points);
    const FitQuality two = redrawQuality(grouped);
    const FitQuality twoMoved = redrawQuality(moved);
    ASSERT_EQ(common.zeroPoints, 1);
    ASSERT_EQ(two.zeroPoints, 2);
    ASSERT_EQ(twoMoved.zeroPoints, 2);
    ASSERT_NEAR(twoMoved.chiSquare, two.chiSquare, 1e-9 * two.chiSquare);
    ASSERT_NEAR(twoMoved.rms, two.rms, 1e-9 * two.rms);
    ASSERT_NEAR(twoMoved.systemicShift, two.systemicShift, 1e-9);
    ASSERT_EQ(twoMoved.timeShift, two.timeShift);
    // A shift per group fits at least as well as one for all, less one degree of freedom.
    ASSERT_LE(two.chiSquare * (two.used - 7), common.chiSquare * (common.used - 6) * (1 + 1e-12));
    std::vector<FitPoint> movedCommon = moved;
    for (FitPoint& p : movedCommon) {
        p.zeroPoint = 0;
    }
    ASSERT_GT(redrawQuality(movedCommon).chiSquare, 10 * two.chiSquare);
}

// Points of a known orbit over 1.5 periods from instruments with their own
// offsets (errors 0.3 to 1 km/s, Gaussian noise of that size times `noise`,
// fixed seed); the points go round the instruments in turn.
std::vector<FitPoint> instrumentPoints(const OrbitElements& truth,
                                       const std::vector<double>& offsets, int count,
                                       bool withErrors, unsigned seed, double noise = 1.0) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<FitPoint> points;
    for (int i = 0; i < count; ++i) {
        const int group = i % static_cast<int>(offsets.size());
        const double day = 1.5 * truth.period * (i + uniform(random)) / count;
        const double sigma = 0.3 + 0.7 * uniform(random);
        const double v = orbitVelocity(truth, day) + offsets[static_cast<std::size_t>(group)] +
                         noise * sigma * normal(random);
        points.push_back({day, v, withErrors ? sigma : NaN, group});
    }
    return points;
}

OrbitElements knownOrbit() {
    OrbitElements o;
    o.period = 120;
    o.eccentricity = 0.35;
    o.omega = 1.1;
    o.amplitude = 30;
    o.periastronDay = 25;
    o.gamma = 12;
    return o;
}

OrbitElements nearStart(const OrbitElements& truth) {
    OrbitElements start = truth;
    start.period *= 1.01;
    start.eccentricity += 0.03;
    start.omega += 0.1;
    start.amplitude *= 0.95;
    start.gamma = 0;
    return start;
}

struct OffsetRow {
    std::string name;
    std::vector<double> offsets; // added to the orbit's gamma per instrument [km/s]
    bool withErrors;
    double noise; // times the errors
};

// Without errors a fit is accepted only with a scatter below 1 % of the
// velocities' range (here about 0.6 km/s): less noise there.
const OffsetRow OffsetRows[] = {
    {"two instruments 8 km/s apart", {0.0, 8.0}, true, 1.0},
    {"two instruments 1 km/s apart", {0.0, -1.0}, true, 1.0},
    {"three instruments", {0.0, 5.0, -12.0}, true, 1.0},
    {"three instruments, no errors", {0.0, 5.0, -12.0}, false, 0.3},
};

class GammaPerGroup : public ::testing::TestWithParam<OffsetRow> {};

TEST_P(GammaPerGroup, RecoversOffsetsAndCountsFreedom) {
    const OffsetRow& row = GetParam();
    const OrbitElements truth = knownOrbit();
    constexpr int Count = 60;
    const std::vector<FitPoint> points =
        instrumentPoints(truth, row.offsets, Count, row.withErrors, 7, row.noise);
    const double starMass = constants::SolarMass;
    const OrbitFit fit = fitOrbit(points, nearStart(truth), starMass);
    ASSERT_TRUE(fit.ok()) << static_cast<int>(fit.failure);
    const int groups = static_cast<int>(row.offsets.size());
    ASSERT_EQ(fit.zeroPoints, groups);
    ASSERT_EQ(fit.gammas.size(), row.offsets.size());
    ASSERT_EQ(fit.gammaSigmas.size(), row.offsets.size());
    ASSERT_EQ(fit.gammas[0], fit.elements.gamma);
    ASSERT_EQ(fit.gammaSigmas[0], fit.sigma.gamma);
    for (std::size_t g = 0; g < row.offsets.size(); ++g) {
        const double expected = truth.gamma + row.offsets[g];
        ASSERT_TRUE(fit.gammaSigmas[g] > 0 && fit.gammaSigmas[g] < 0.5) << g;
        ASSERT_LT(std::abs(fit.gammas[g] - expected), 3 * fit.gammaSigmas[g])
            << "group " << g << ": " << fit.gammas[g] << " +- " << fit.gammaSigmas[g];
    }
    ASSERT_LT(std::abs(fit.elements.period - truth.period), 3 * fit.sigma.period);
    ASSERT_LT(std::abs(fit.elements.amplitude - truth.amplitude), 3 * fit.sigma.amplitude);
    if (row.withErrors) {
        ASSERT_NEAR(fit.reducedChiSquare, fit.chiSquare / (Count - (5 + groups)), 1e-12);
    }
    // The covariance is the six elements', gamma being group 0's.
    ASSERT_SAME_DOUBLE(std::sqrt(fit.covarianceAt(OrbitParameter::Gamma, OrbitParameter::Gamma)),
                       fit.sigma.gamma);

    // The same points with one zero point: the offsets become misfit.
    std::vector<FitPoint> common = points;
    for (FitPoint& p : common) {
        p.zeroPoint = 0;
    }
    const OrbitFit one = fitOrbit(common, nearStart(truth), starMass);
    ASSERT_EQ(one.zeroPoints, 1);
    if (one.ok()) {
        ASSERT_EQ(one.gammas.size(), 1u);
        if (row.withErrors) {
            ASSERT_GT(one.chiSquare, fit.chiSquare + 9) << "no worse without groups";
        } else {
            ASSERT_GT(one.rms, fit.rms * 1.1) << "no worse without groups";
        }
    } else {
        ASSERT_EQ(one.failure, FitFailure::NoMatch);
    }
}

INSTANTIATE_TEST_SUITE_P(ZeroPoints, GammaPerGroup, ::testing::ValuesIn(OffsetRows), RowName());

// A fit of one group gives the same bits whether its points say group 0 or
// carry no group at all: the default is one zero point.
TEST(ZeroPoints, OneGroupIsTheFitOfOneGamma) {
    const OrbitElements truth = knownOrbit();
    const std::vector<FitPoint> points = instrumentPoints(truth, {0.0}, 30, true, 3);
    std::vector<FitPoint> plain;
    for (const FitPoint& p : points) {
        FitPoint q;
        q.day = p.day;
        q.v = p.v;
        q.sigma = p.sigma;
        plain.push_back(q);
    }
    const OrbitFit a = fitOrbit(points, nearStart(truth), constants::SolarMass);
    const OrbitFit b = fitOrbit(plain, nearStart(truth), constants::SolarMass);
    ASSERT_TRUE(a.ok());
    ASSERT_EQ(a.gammas, std::vector<double>{a.elements.gamma});
    ASSERT_EQ(a.elements.period, b.elements.period);
    ASSERT_EQ(a.chiSquare, b.chiSquare);
    ASSERT_NEAR(a.reducedChiSquare, a.chiSquare / (30 - 6), 1e-12);
}

struct RefusedRow {
    std::string name;
    std::vector<int> groups; // of each point, in turn
    int count;
    std::optional<int> shortGroup; // expected; none: too few points for the freedom
};

const RefusedRow RefusedRows[] = {
    {"group 1 with one point", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 10, 1},
    {"group 1 missing", {0, 2}, 20, 1},
    {"a negative group", {0, -1}, 20, -1},
    {"the largest group number",
     {0, std::numeric_limits<int>::max()},
     20,
     std::numeric_limits<int>::max()},
    {"more groups than half the points", {0, 1, 2, 3, 4, 5}, 11, 5},
    // Two groups need eight points for one degree of freedom: seven are too few.
    {"two groups, seven points", {0, 1}, 7, std::nullopt},
};

class RefusedGroups : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(RefusedGroups, TooFewPointsAndWhich) {
    const RefusedRow& row = GetParam();
    const OrbitElements truth = knownOrbit();
    std::vector<FitPoint> points = instrumentPoints(truth, {0.0}, row.count, true, 5);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].zeroPoint = row.groups[i % row.groups.size()];
    }
    const OrbitElements start = nearStart(truth);
    const OrbitFit fit = fitOrbit(points, start, constants::SolarMass);
    ASSERT_EQ(fit.failure, FitFailure::TooFewPoints);
    ASSERT_EQ(fit.shortGroup, row.shortGroup);
    if (!row.shortGroup) {
        // What a failure text needs: the groups counted and the points they need.
        ASSERT_EQ(fit.zeroPoints, 2);
        ASSERT_EQ(minimumFitPoints(fit.zeroPoints), 8);
    }
    ASSERT_FALSE(closerStartMayHelp(fit.failure));
    ASSERT_EQ(fit.elements.period, start.period);
    ASSERT_TRUE(fit.gammas.empty());
}

INSTANTIATE_TEST_SUITE_P(ZeroPoints, RefusedGroups, ::testing::ValuesIn(RefusedRows), RowName());

// Eight points in two groups are enough (one degree of freedom).
TEST(ZeroPoints, EightPointsFitTwoGroups) {
    const OrbitElements truth = knownOrbit();
    const std::vector<FitPoint> points = instrumentPoints(truth, {0.0, 4.0}, 8, true, 11);
    const OrbitFit fit = fitOrbit(points, nearStart(truth), constants::SolarMass);
    ASSERT_TRUE(fit.ok()) << static_cast<int>(fit.failure);
    ASSERT_EQ(fit.zeroPoints, 2);
    ASSERT_NEAR(fit.reducedChiSquare, fit.chiSquare, 1e-12);
}

} // namespace
