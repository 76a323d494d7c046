// SPDX-License-Identifier: GPL-3.0-or-later
// The charts as the core describes them for every front end: the tracer's
// calibration, the labelled ticks with their printed labels, the points at
// the pixels the tracer puts their day and velocity, with their published
// errors and instruments, and the captions in the language asked for. The
// Qt tests (tests/assets/test_charts.cpp) check the pictures drawn from it.

#include "testsupport.h"

#include "lesson/chartcontent.h"
#include "systems/constants.h"
#include "systems/measurements.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class ChartContentTest : public ::testing::TestWithParam<SystemRow> {};

TEST_P(ChartContentTest, CarriesTheTracersCalibration) {
    const SystemId system = GetParam().system;
    const ReferenceSystem& r = referenceSystem(system);
    const ChartContent c = chartContent(system);
    EXPECT_EQ(c.width, constants::ChartWidth);
    EXPECT_EQ(c.height, constants::ChartHeight);
    EXPECT_EQ(c.originColumn, constants::ChartOriginX);
    EXPECT_EQ(c.zeroRow, r.ZeroLineY);
    EXPECT_SAME_DOUBLE(c.pixelsPerDay, r.PixelsPerDay);
    EXPECT_SAME_DOUBLE(c.pixelsPerKmS, r.PixelsPerKmS);
    // Every labelled tick within one pixel of where the tracer puts its value.
    ASSERT_FALSE(c.velocityLabels.empty());
    for (const ChartLabel& t : c.velocityLabels) {
        EXPECT_LE(std::abs(t.pixel - std::round(r.ZeroLineY - r.PixelsPerKmS * t.value)), 1)
            << t.value;
    }
    ASSERT_FALSE(c.dayLabels.empty());
    for (const ChartLabel& t : c.dayLabels) {
        EXPECT_LE(
            std::abs(t.pixel - (constants::ChartOriginX + std::round(r.PixelsPerDay * t.value))), 1)
            << t.value;
    }
    EXPECT_EQ(c.velocityLabels.front().pixel, c.velocityTopRow);
    EXPECT_EQ(c.velocityLabels.back().pixel, c.velocityBottomRow);
}

TEST_P(ChartContentTest, PointsAreTheShownMeasurements) {
    const SystemId system = GetParam().system;
    const MeasurementSet& set = measurements(system);
    const std::vector<const Measurement*> shown = shownMeasurements(set);
    const ChartContent c = chartContent(system);
    ASSERT_EQ(c.points.size(), shown.size());
    EXPECT_FALSE(c.errorBars); // the described charts show none
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const ChartPoint p = toChart(set, *shown[i]);
        const ChartMarker& m = c.points[i];
        EXPECT_EQ(m.day, p.day);
        EXPECT_EQ(m.v, p.v);
        EXPECT_EQ(m.x, chartColumn(system, p.day) + 0.5);
        EXPECT_EQ(m.y, chartRow(system, p.v) + 0.5);
        EXPECT_EQ(m.instrument, shown[i]->instrument);
        EXPECT_FALSE(std::isnan(m.sigma)); // every system's points carry their errors
        EXPECT_EQ(m.sigma, shown[i]->rvError);
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, ChartContentTest, ::testing::ValuesIn(systemRows()), RowName());

TEST(ChartContent, LabelsAndCaptionsAsPrinted) {
    const ChartContent german = chartContent(SystemId::GaiaBH1);
    EXPECT_EQ(german.velocityLabels.front().text, "110");
    EXPECT_EQ(german.velocityLabels.back().text, "\u221250"); // a real minus sign
    EXPECT_EQ(german.dayLabels.front().text, "50");
    EXPECT_EQ(german.dayLabels.back().text, "500");
    EXPECT_EQ(german.velocityCaption, "rv  (km/s)");
    EXPECT_EQ(german.timeCaption, "Zeit / Tage");
    EXPECT_EQ(german.titleLead + german.titleName,
              "Radialgeschwindigkeiten des sichtbaren Sterns im Doppelsternsystem Gaia BH1");
    const ChartContent english = chartContent(SystemId::GaiaBH3, Language::English);
    EXPECT_EQ(english.timeCaption, "Time / days");
    EXPECT_EQ(english.titleName, "Gaia BH3");
    EXPECT_TRUE(english.boldTitle);
    EXPECT_TRUE(english.grid);
    EXPECT_EQ(english.dayLabels.front().value, 0);
    EXPECT_EQ(english.dayLabels.front().pixel, constants::ChartOriginX);
}

// Other points: placed the same way, without errors or instruments.
TEST(ChartContent, OtherPointsWithoutErrors) {
    const ChartContent c = chartContent(SystemId::GaiaNS1, {{100.0, -5.0}, {200.0, 7.5}});
    ASSERT_EQ(c.points.size(), 2u);
    EXPECT_EQ(c.points[1].x, chartColumn(SystemId::GaiaNS1, 200.0) + 0.5);
    EXPECT_EQ(c.points[1].y, chartRow(SystemId::GaiaNS1, 7.5) + 0.5);
    EXPECT_TRUE(std::isnan(c.points[0].sigma));
    EXPECT_TRUE(c.points[0].instrument.empty());
}

} // namespace
