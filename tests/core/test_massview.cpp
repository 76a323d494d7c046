// SPDX-License-Identifier: GPL-3.0-or-later
// The view "Masse und Neigung" as the core describes it: the line against
// the closed form of the mass function, the sliders' point on it, the
// published marks, and the moves along it within the sliders' ranges.

#include "lesson/datasystems.h"
#include "lesson/massview.h"
#include "orbit/companion.h"
#include "systems/constants.h"
#include "systems/publishedorbits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double Pi = 3.14159265358979323846;

double starMass(SystemId system) {
    return referenceSystem(system).StarMass / constants::SolarMass;
}

// (m sin i)^3 / (M + m)^2: what every point of the line must give.
double closedForm(double mass, double star, double degrees) {
    const double s = std::sin(degrees * Pi / 180);
    return std::pow(mass * s, 3) / ((star + mass) * (star + mass));
}

// The panel's report for a curve it judges to meet the points.
FitReport fittingReport(SystemId system, const SliderPositions& positions) {
    FitReport r;
    r.match = CurveMatch::Fits;
    r.massFunction = massFunction(computeOrbit(positions, referenceSystem(system)));
    r.starMass = starMass(system);
    r.minimumMass = minimumCompanionMass(r.massFunction, r.starMass);
    return r;
}

MassViewContent bestFitView(SystemId system, Language language = Language::German) {
    const SliderPositions& p = referenceSystem(system).BestFit;
    const FitReport r = fittingReport(system, p);
    return massViewContent(system, p, &r, language, ",");
}

struct SystemRow {
    SystemId system;
    double publishedInclination; // as published [degrees]
    const char* publishedMassText;
};

class FourSystems : public ::testing::TestWithParam<SystemRow> {};

TEST_P(FourSystems, LineFollowsTheClosedForm) {
    const SystemId system = GetParam().system;
    const MassViewContent c = bestFitView(system);
    ASSERT_TRUE(c.shown);
    const double f = c.massFunction;
    const double star = starMass(system);
    ASSERT_GT(c.line.size(), 10u);
    EXPECT_NEAR(c.line.back().inclination, 90, 1e-9);
    EXPECT_DOUBLE_EQ(c.line.back().mass, minimumCompanionMass(f, star));
    EXPECT_DOUBLE_EQ(c.minimumMass, c.line.back().mass);
    for (std::size_t k = 0; k < c.line.size(); ++k) {
        const MassViewPoint& p = c.line[k];
        EXPECT_NEAR(closedForm(p.mass, star, p.inclination) / f, 1, 1e-9) << p.inclination;
        EXPECT_NEAR(p.x, massViewColumn(c, p.inclination), 1e-9);
        EXPECT_NEAR(p.y, massViewRow(c, p.mass), 1e-9);
        EXPECT_GE(p.y, c.plot.top - 1e-9);
        EXPECT_LE(p.y, c.plot.top + c.plot.height);
        if (k > 0) {
            EXPECT_LT(p.mass, c.line[k - 1].mass); // smaller i, larger mass
        }
    }
    // The line is cut where it leaves the top of the plot, else it starts at 5 degrees.
    EXPECT_TRUE(std::abs(c.line.front().inclination - MassViewLowestInclination) < 1e-9 ||
                std::abs(c.line.front().mass - c.highestMass) < 1e-9 * c.highestMass);
}

TEST_P(FourSystems, SliderPointLiesOnTheLine) {
    const SystemId system = GetParam().system;
    const MassViewContent c = bestFitView(system);
    const SliderPositions& p = referenceSystem(system).BestFit;
    ASSERT_TRUE(c.sliderPointInside);
    EXPECT_DOUBLE_EQ(c.sliderInclination, p.inclination / 10.0);
    const double axis = std::min(c.sliderInclination, 180 - c.sliderInclination);
    EXPECT_NEAR(c.sliderPoint.inclination, axis, 1e-9);
    const double onLine = companionMassAtInclination(c.massFunction, starMass(system), axis);
    EXPECT_NEAR(c.sliderPoint.mass / onLine, 1, 1e-9);
    EXPECT_TRUE(massViewHitsSliderPoint(c, c.sliderPoint.x + 3, c.sliderPoint.y - 3));
    EXPECT_FALSE(massViewHitsSliderPoint(c, c.sliderPoint.x + 30, c.sliderPoint.y));
}

TEST_P(FourSystems, PublishedInclinationWithTheCurvesMass) {
    const SystemRow row = GetParam();
    const MassViewContent c = bestFitView(row.system, Language::English);
    ASSERT_TRUE(c.publishedPoint && c.publishedMass);
    ASSERT_TRUE(c.publishedInside);
    const double axis = std::min(row.publishedInclination, 180 - row.publishedInclination);
    EXPECT_NEAR(c.publishedPoint->inclination, axis, 1e-9);
    EXPECT_NEAR(closedForm(c.publishedPoint->mass, starMass(row.system), axis) / c.massFunction, 1,
                1e-9);
    // The stored best fit follows the papers: the curve's mass at their
    // inclination is theirs within a few of their sigmas.
    const PublishedValue& m = publishedCompanionMass(row.system);
    EXPECT_NEAR(c.publishedPoint->mass, m.value, 4 * m.sigma + 0.02 * m.value);
    EXPECT_DOUBLE_EQ(c.publishedMass->mass, m.value);
    EXPECT_NEAR(c.publishedMass->x, c.publishedPoint->x, 1e-9);
    EXPECT_LT(c.publishedMassTop, c.publishedMass->y);
    EXPECT_GT(c.publishedMassBottom, c.publishedMass->y);
    EXPECT_FALSE(c.publishedMassOnAxis);
    // Beside it, its source.
    EXPECT_NE(c.publishedText.find(std::string(m.source)), std::string::npos) << c.publishedText;
    const std::string mass = "published mass: " + std::string(row.publishedMassText);
    EXPECT_NE(c.publishedText.find(mass), std::string::npos) << c.publishedText;
}

INSTANTIATE_TEST_SUITE_P(MassView, FourSystems,
                         ::testing::Values(SystemRow{SystemId::GaiaBH1, 126.6, "9,27 ± 0,10"},
                                           SystemRow{SystemId::GaiaNS1, 68.7, "1,90 ± 0,04"},
                                           SystemRow{SystemId::GaiaBH2, 34.87, "8,94 ± 0,34"},
                                           SystemRow{SystemId::GaiaBH3, 110.58, "32,7 ± 0,8"}));

// Bands where the limits are, the axis in decades around the line.
TEST(MassView, AxesAndBands) {
    const MassViewContent c = bestFitView(SystemId::GaiaBH1);
    ASSERT_EQ(c.bands.size(), 3u);
    EXPECT_DOUBLE_EQ(c.bands[0].highest, WhiteDwarfMassLimit);
    EXPECT_DOUBLE_EQ(c.bands[1].lowest, WhiteDwarfMassLimit);
    EXPECT_DOUBLE_EQ(c.bands[1].highest, NeutronStarMassLimit);
    EXPECT_DOUBLE_EQ(c.bands[2].lowest, NeutronStarCausalLimit);
    EXPECT_EQ(c.bands[0].label, "Weiße Zwerge");
    EXPECT_EQ(c.bands[2].label, "kein Neutronenstern");
    for (const MassViewBand& b : c.bands) {
        EXPECT_NEAR(b.top, massViewRow(c, b.highest), 1e-9);
        EXPECT_LT(b.top, b.bottom);
    }
    EXPECT_LE(c.lowestMass, c.minimumMass / 2);
    EXPECT_GE(c.highestMass, 20 * c.minimumMass);
    EXPECT_NEAR(massViewRow(c, c.highestMass), c.plot.top, 1e-9);
    EXPECT_NEAR(massViewRow(c, c.lowestMass), c.plot.top + c.plot.height, 1e-9);
    ASSERT_FALSE(c.massTicks.empty());
    EXPECT_EQ(c.massTicks.front().text, "0,1");
    ASSERT_EQ(c.inclinationTicks.size(), 9u);
    EXPECT_EQ(c.inclinationTicks.back().text, "90");
    EXPECT_NEAR(c.inclinationTicks.back().pixel, c.plot.left + c.plot.width, 1e-9);
    // A drag maps columns back to the axis, kept to its ends.
    EXPECT_NEAR(massViewInclinationAt(c, massViewColumn(c, 37.5)), 37.5, 1e-9);
    EXPECT_DOUBLE_EQ(massViewInclinationAt(c, -100), MassViewLowestInclination);
    EXPECT_DOUBLE_EQ(massViewInclinationAt(c, 1000), MassViewHighestInclination);
}

// Only for a curve that meets the points; otherwise it asks for that.
TEST(MassView, NotShownUnlessTheCurveMeetsThePoints) {
    const SliderPositions& p = referenceSystem(SystemId::GaiaBH1).BestFit;
    FitReport missing = fittingReport(SystemId::GaiaBH1, p);
    missing.match = CurveMatch::MissesPoints;
    for (const FitReport* r :
         {static_cast<const FitReport*>(nullptr), static_cast<const FitReport*>(&missing)}) {
        const MassViewContent c = massViewContent(SystemId::GaiaBH1, p, r, Language::German, ",");
        EXPECT_FALSE(c.shown);
        EXPECT_FALSE(c.advice.empty());
        EXPECT_TRUE(c.line.empty());
        EXPECT_FALSE(c.publishedPoint);
        EXPECT_TRUE(c.sliderText.empty());
        EXPECT_FALSE(massViewHitsSliderPoint(c, c.sliderPoint.x, c.sliderPoint.y));
    }
}

// A data file's '#' lines: a companion mass alone goes onto the mass axis,
// an inclination below the axis's 5 degrees only into the text.
TEST(MassView, DataFileStatements) {
    loadPreparedSystems();
    const MassViewContent j0553 = bestFitView(SystemId::J0553);
    ASSERT_TRUE(j0553.shown);
    EXPECT_FALSE(j0553.publishedPoint);
    ASSERT_TRUE(j0553.publishedMassOnAxis);
    EXPECT_NEAR(*j0553.publishedMassOnAxis, massViewRow(j0553, 1.33), 1e-9);
    EXPECT_NE(j0553.publishedText.find("1,33"), std::string::npos) << j0553.publishedText;

    const MassViewContent hd = bestFitView(SystemId::HD114762);
    ASSERT_TRUE(hd.shown);
    ASSERT_TRUE(hd.publishedPoint);
    EXPECT_FALSE(hd.publishedInside);
    EXPECT_FALSE(hd.publishedMass);
    EXPECT_NE(hd.publishedText.find("2,8°"), std::string::npos) << hd.publishedText;
}

// Along the line: the mass function stays (within a mass step), the side of
// 90 degrees stays, and the mass slider's end stops the move.
TEST(MassView, PositionsAlongTheLine) {
    const SystemId bh1 = SystemId::GaiaBH1;
    const SliderPositions& from = referenceSystem(bh1).BestFit;
    const double f = massFunction(computeOrbit(from, referenceSystem(bh1)));
    const AlongLine to60 = positionsAlongLine(bh1, from, f, 60);
    EXPECT_FALSE(to60.stoppedAt);
    EXPECT_EQ(to60.positions.inclination, 1200); // 180 - 60: BH1 is seen beyond 90
    EXPECT_EQ(to60.positions.period, from.period);
    const double f60 = massFunction(computeOrbit(to60.positions, referenceSystem(bh1)));
    EXPECT_NEAR(f60 / f, 1, 0.003);

    const AlongLine to20 = positionsAlongLine(bh1, from, f, 20);
    ASSERT_EQ(to20.stoppedAt, Slider::Mass);
    EXPECT_EQ(to20.positions.mass, sliderRange(Slider::Mass, bh1).maximum);
    const double stop = 180 - to20.positions.inclination / 10.0;
    EXPECT_NEAR(stop, 28, 1.5);
    const double fStop = massFunction(computeOrbit(to20.positions, referenceSystem(bh1)));
    EXPECT_NEAR(fStop / f, 1, 0.01);
}

} // namespace
