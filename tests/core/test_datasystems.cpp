// SPDX-License-Identifier: GPL-3.0-or-later
// Systems made from a data file: the prepared ones and a teacher's own,
// their rows, charts and pages, and the files that cannot be one.

#include "lesson/chartcontent.h"
#include "lesson/datasystems.h"
#include "lesson/pointsummary.h"
#include "lesson/systempage.h"
#include "orbit/measuredpoints.h"
#include "orbit/orbitmodel.h"
#include "systems/constants.h"
#include "systems/datasystem.h"
#include "systems/publishedorbits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct Prepared {
    SystemId id;
    const char* caption;
    const char* starMassText;
    int zeroPoints;    // instruments with their own zero point (0: one for all)
    bool planetMasses; // the mass slider in tenths of Jupiter's mass
};

const Prepared PreparedSystems[] = {
    {SystemId::J0553, "J0553-1349", "0,98", 0, false},
    {SystemId::J0639, "J0639-3655", "1,32", 0, false},
    {SystemId::HD114762, "HD 114762", "1,05", 2, true},
    {SystemId::Gaia4, "Gaia-4", "0,644", 3, true},
};

class PreparedSystem : public ::testing::TestWithParam<Prepared> {
protected:
    static void SetUpTestSuite() { loadPreparedSystems(); }
};

// Each prepared system is in its slot with the row the file describes.
TEST_P(PreparedSystem, RowFromItsFile) {
    const Prepared& p = GetParam();
    ASSERT_TRUE(isAvailable(p.id));
    const ReferenceSystem& r = referenceSystem(p.id);
    EXPECT_EQ(r.Caption, p.caption);
    EXPECT_EQ(r.StarMassText, p.starMassText);
    EXPECT_EQ(systemByCaption(p.caption), p.id);
    EXPECT_EQ(r.radioButton, 0); // listed, not a radio button
    EXPECT_TRUE(r.hasBestFit);
    EXPECT_LE(r.BestFit.period, r.PeriodMax);
    EXPECT_EQ(r.massPositionsPerSolarMass != constants::MassPositionsPerSolarMass, p.planetMasses);
    EXPECT_EQ(static_cast<int>(measurements(p.id).zeroPointInstruments.size()), p.zeroPoints);
}

// The chart's calibration and its labels agree (every labelled tick within
// one pixel of its value's calibrated row or column), and every point lies
// on the chart, inside the labelled velocities.
TEST_P(PreparedSystem, ChartFitsItsPoints) {
    const Prepared& p = GetParam();
    const ChartDescription& d = chartDescription(p.id);
    const ReferenceSystem& r = referenceSystem(p.id);
    for (const Tick& t : velocityTicks(d)) {
        const double kms = double(t.value) / d.velocityLabelsPerKmS;
        EXPECT_NEAR(t.pixel, r.ZeroLineY - r.PixelsPerKmS * kms, 1.0) << t.value;
    }
    for (const Tick& t : dayTicks(d)) {
        EXPECT_NEAR(t.pixel, constants::ChartOriginX + r.PixelsPerDay * t.value, 1.0) << t.value;
    }
    const ChartContent c = chartContent(p.id);
    ASSERT_EQ(c.points.size(), measurements(p.id).points.size()); // every point is shown
    for (const ChartMarker& m : c.points) {
        EXPECT_GE(m.x, constants::ChartOriginX);
        EXPECT_LT(m.x, constants::ChartWidth);
        EXPECT_GE(m.y, d.velocityTopRow);
        EXPECT_LE(m.y, d.velocityBottomRow);
    }
    EXPECT_EQ(c.errorBars, true);
    EXPECT_EQ(c.titleName, p.caption);
}

// With its own zero points each point is placed with its instrument's
// systemic velocity, which the fit found for each (HD 114762's Lick and Keck
// scales differ by about 0.29 km/s, half the amplitude).
TEST_P(PreparedSystem, PointsOnTheirZeroPoints) {
    const Prepared& p = GetParam();
    const MeasurementSet& set = measurements(p.id);
    const std::vector<FitPoint> points = fitPoints(set);
    ASSERT_EQ(points.size(), set.points.size());
    if (set.zeroPointInstruments.empty()) {
        // One systemic velocity: every point on zero point 0.
        EXPECT_TRUE(set.zeroPointGammas.empty());
        EXPECT_TRUE(std::all_of(points.begin(), points.end(),
                                [](const FitPoint& f) { return f.zeroPoint == 0; }));
        return;
    }
    ASSERT_EQ(set.zeroPointGammas.size(), set.zeroPointInstruments.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int k = zeroPointIndex(set, set.points[i]);
        EXPECT_EQ(points[i].zeroPoint, k);
        EXPECT_EQ(set.zeroPointInstruments[static_cast<std::size_t>(k)], set.points[i].instrument);
        EXPECT_NEAR(points[i].v + set.zeroPointGammas[static_cast<std::size_t>(k)],
                    set.points[i].rv, 1e-12);
    }
    const auto [low, high] =
        std::minmax_element(set.zeroPointGammas.begin(), set.zeroPointGammas.end());
    EXPECT_GT(*high - *low, 0.05); // the scales do differ
}

// The data page says where the points come from and what the file states.
TEST_P(PreparedSystem, DataPage) {
    const Prepared& p = GetParam();
    for (const Language language : {Language::German, Language::English}) {
        const SystemPage page = systemPage(p.id, language);
        EXPECT_NE(page.heading.find(p.caption), std::string::npos);
        ASSERT_GE(page.paragraphs.size(), 3u);
        EXPECT_NE(page.paragraphs[0].find(std::to_string(measurements(p.id).points.size())),
                  std::string::npos);
        EXPECT_FALSE(page.lessonHeading.empty());
        ASSERT_EQ(page.lessonText.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(DataSystems, PreparedSystem, ::testing::ValuesIn(PreparedSystems),
                         [](const ::testing::TestParamInfo<Prepared>& info) {
                             std::string name;
                             for (char c : std::string(info.param.caption)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// What the panel says at each prepared system's best fit, found from its
// points when the program starts: the figures the data page and the closing
// notes quote, and verdicts that claim no more than the velocities show.
// Gaia-4's points scatter beyond their errors (chi-square about 3.5 even at
// the least-squares optimum): no verdict there, and its page says why.
struct AtBestFit {
    SystemId id;
    double period;      // [day]
    double chiSquare;   // reduced, as the panel shows it
    double minimumMass; // [solar masses]
    CurveMatch match;
    Verdict verdict;
};

TEST(DataSystems, PanelAtTheBestFit) {
    loadPreparedSystems();
    const AtBestFit rows[] = {
        {SystemId::J0553, 189.14, 2.44, 0.94, CurveMatch::Fits, Verdict::Undecided},
        {SystemId::J0639, 682.00, 0.79, 0.15, CurveMatch::Fits, Verdict::Undecided},
        {SystemId::HD114762, 83.92, 1.76, 0.0124, CurveMatch::Fits, Verdict::Undecided},
        {SystemId::Gaia4, 517.13, 3.46, 0.00926, CurveMatch::MissesPoints, Verdict::Undecided},
    };
    for (const AtBestFit& row : rows) {
        const ReferenceSystem& r = referenceSystem(row.id);
        const PointSummary s = summarizePoints(row.id, r.BestFit, ".", Language::German);
        EXPECT_NEAR(r.BestFit.period / constants::PeriodPositionsPerDay, row.period, 0.005)
            << r.Caption;
        EXPECT_NEAR(s.report.quality.chiSquare, row.chiSquare, 0.005) << r.Caption;
        EXPECT_NEAR(s.report.minimumMass, row.minimumMass, 0.005 * row.minimumMass + 0.0005)
            << r.Caption;
        EXPECT_EQ(s.report.match, row.match) << r.Caption;
        EXPECT_EQ(s.report.verdict, row.verdict) << r.Caption;
    }
}

// The published values a prepared file states come with their source.
TEST(DataSystems, PublishedValuesFromTheFiles) {
    loadPreparedSystems();
    const PublishedValue& i = publishedInclination(SystemId::HD114762);
    EXPECT_TRUE(i.given);
    EXPECT_DOUBLE_EQ(i.value, 2.8);
    EXPECT_DOUBLE_EQ(i.sigma, 0.6);
    EXPECT_EQ(i.source, "Winn 2022");
    EXPECT_FALSE(publishedInclination(SystemId::J0639).given); // none is published
    EXPECT_DOUBLE_EQ(publishedCompanionMass(SystemId::J0639).value, 1.70);
    EXPECT_TRUE(systemPage(SystemId::GaiaBH1, Language::German).paragraphs.empty());
}

std::string germanFile(const std::string& description) {
    std::string bytes = description + "Zeit (HJD);rv (km/s);Fehler\n";
    const double nights[] = {0, 3.1, 9.7, 14.2, 22.9, 27.5, 35.8, 41.1, 48.6, 55.0, 63.3, 71.9};
    for (const double night : nights) {
        const double v = 20 + 30 * std::sin(2 * constants::Pi * night / 60.0);
        std::string line = std::to_string(2459000.5 + night) + ";" + std::to_string(v) + ";0.5\n";
        std::replace(line.begin(), line.end(), '.', ',');
        bytes += line;
    }
    return bytes;
}

// A teacher's file becomes the loaded system, with the orbit found.
TEST(DataSystems, LoadedFileIsASystem) {
    const LoadOutcome o = loadDataSystem(germanFile("# name: Klasse 10b\n# star_mass: 1,0\n"),
                                         "/home/lehrer/klasse.csv", Language::German);
    ASSERT_TRUE(o.loaded) << o.error;
    EXPECT_TRUE(o.orbitFound);
    EXPECT_EQ(o.system, SystemId::Loaded);
    EXPECT_NE(o.note.find("12 Messwerte"), std::string::npos) << o.note;
    EXPECT_NE(o.note.find("HJD"), std::string::npos) << o.note;
    const ReferenceSystem& r = referenceSystem(SystemId::Loaded);
    EXPECT_EQ(r.Caption, "Klasse 10b");
    EXPECT_EQ(r.exportName, "klasse_10b");
    EXPECT_NEAR(r.BestFit.period, 6000, 30); // 60 days in 0.01-day steps
    EXPECT_NEAR(constants::KilometresPerMetre * computeOrbit(r.BestFit, r).amplitude, 30, 1);
    // The four are untouched.
    EXPECT_EQ(referenceSystem(SystemId::GaiaBH1).Caption, "Gaia BH1");
    EXPECT_EQ(measurements(SystemId::GaiaBH1).points.size(), 41u);
}

// Every kind of file that cannot be a system, each with its line; the slot
// keeps the system it had.
struct Refusal {
    const char* kind;
    std::string bytes;
    const char* message;
};

TEST(DataSystems, FilesThatCannotBeASystemChangeNothing) {
    const Refusal refusals[] = {
        {"no star mass", "epoch,rv\n2459000.5,10\n2459001.5,12\n", "nennt keine Masse"},
        {"a star mass no star has", "# star_mass: 900\nepoch,rv\n2459000.5,10\n2459001.5,12\n",
         "zwischen 0,05 und 150"},
        {"one point", "# star_mass: 1\nepoch,rv\n2459000.5,10\n", "zu wenige Messwerte"},
        {"all at one time", "# star_mass: 1\nepoch,rv\n2459000.5,10\n2459000.5,12\n",
         "zu wenige Messwerte"},
        {"an instrument with one point",
         "# star_mass: 1\n# zero_points: per_instrument\nepoch,rv,error,instrument\n"
         "2459000.5,10,1,A\n2459001.5,12,1,A\n2459002.5,11,1,B\n",
         "„B“ hat nur einen Messwert"},
        {"the reader's refusal: a word among the velocities",
         "# star_mass: 1\nepoch,rv\n2459000.5,10\n2459001.5,schnell\n", "bad.csv:4"},
    };
    ASSERT_TRUE(loadDataSystem(germanFile("# name: Vorher\n# star_mass: 1\n"), "vorher.csv",
                               Language::German)
                    .loaded);
    for (const Refusal& r : refusals) {
        const LoadOutcome o = loadDataSystem(r.bytes, "/tmp/bad.csv", Language::German);
        EXPECT_FALSE(o.loaded) << r.kind;
        EXPECT_NE(o.error.find(r.message), std::string::npos) << r.kind << ": " << o.error;
        EXPECT_EQ(o.error.find('\n'), std::string::npos) << r.kind;
        EXPECT_EQ(referenceSystem(SystemId::Loaded).Caption, "Vorher") << r.kind;
    }
    // Without a star mass the outcome asks for one, and the mass given loads it.
    const LoadOutcome ask =
        loadDataSystem("epoch,rv\n2459000.5,10\n2459001.5,12\n", "m.csv", Language::English);
    EXPECT_TRUE(ask.needsStarMass);
    EXPECT_TRUE(
        loadDataSystem("epoch,rv\n2459000.5,10\n2459001.5,12\n", "m.csv", Language::English, 0.8)
            .loaded);
    EXPECT_EQ(referenceSystem(SystemId::Loaded).StarMassText, "0,8");
}

// A star mass as typed: a comma or a point, within the masses of stars.
TEST(DataSystems, StarMassAsTyped) {
    std::string error;
    EXPECT_EQ(parseStarMass(" 0,93 ", Language::German, &error), 0.93);
    EXPECT_EQ(parseStarMass("1.5", Language::German, &error), 1.5);
    for (const char* bad : {"", "schwer", "0", "-1", "200", "nan"}) {
        EXPECT_FALSE(parseStarMass(bad, Language::German, &error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

} // namespace
