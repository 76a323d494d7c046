// SPDX-License-Identifier: GPL-3.0-or-later
// The table "Messwerte (CSV) ..." as the core writes it for every front end:
// a few of its lines pinned as the desktop program wrote them, in both
// languages and both dialects. The Qt tests (tests/assets/test_csv.cpp) check
// the table's structure and that it reads back.

#include "testsupport.h"

#include "lesson/csvtable.h"
#include "systems/measurements.h"

#include <limits>
#include <string>
#include <vector>

namespace {

struct PinnedLine {
    std::size_t index; // from 0
    const char* text;  // without its CRLF
};

struct CsvRow {
    const char* name;
    SystemId system;
    bool bestFit; // else the start positions
    const char* decimalSeparator;
    Language language;
    std::vector<PinnedLine> lines;
};

const CsvRow CsvRows[] = {
    {"BH1 at the start in German with decimal comma",
     SystemId::GaiaBH1,
     false,
     ",",
     Language::German,
     {{1, "# name: Gaia BH1"},
      {2, "# star_mass: 0,93"},
      {9, "# Offset (Zeit): -150 = -150 Pixel = -86,41 Tage"},
      {10, "# t0 = 2459756,77 Tage (Epoche von Tag 0 im Diagramm)"},
      {15, "Epoche (Tage);Radialgeschwindigkeit (km/s);Messfehler (km/s);Instrument;"
           "Tag im Diagramm;Geschwindigkeit im Diagramm (km/s);Kurve (km/s)"},
      {16, "2459767,6226;63,8;3;MagE;10,8526;15,378;29,819"},
      {28, "2459818,787;67,8;4;GMOS;62,0170;19,378;7,338"}}},
    {"BH2 best fit in English with decimal point: measured, with the error column",
     SystemId::GaiaBH2,
     true,
     ".",
     Language::English,
     {{6, "# omega: 13090 = 130.9\u00b0"},
      {15, "Epoch (days),Velocity (km/s),Measurement error (km/s),Instrument,Chart day,"
           "Chart velocity (km/s),Curve (km/s)"},
      {16, "2459814.4989,10.99,0.04,FEROS,653.5589,15.164,15.256"},
      {20, "2459919.8432,-2.84,0.04,FEROS,758.9032,1.334,1.404"}}},
    {"BH3 best fit in English with decimal comma",
     SystemId::GaiaBH3,
     true,
     ",",
     Language::English,
     {{6, "# omega: 7734 = 77,34\u00b0"},
      {11, "# gamma = -357,679 km/s (systemic velocity)"},
      {16, "2457010,096166;-338,62;1,42;Gaia RVS;785,8962;19,059;16,906"}}},
};

void PrintTo(const CsvRow& row, std::ostream* out) {
    *out << row.name;
}

// The lines of `csv`, each of which must end in CRLF; empty if one does not.
std::vector<std::string> crlfLines(const std::string& csv) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < csv.size()) {
        const std::size_t end = csv.find("\r\n", start);
        const std::size_t bare = csv.find('\n', start);
        if (end == std::string::npos || bare != end + 1) {
            return {};
        }
        lines.push_back(csv.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class Csv : public ::testing::TestWithParam<CsvRow> {};

TEST_P(Csv, PinnedLinesAndOneRowPerShownPoint) {
    const CsvRow& row = GetParam();
    const ReferenceSystem& system = referenceSystem(row.system);
    const PointSummary summary =
        summarizePoints(row.system, row.bestFit ? system.BestFit : StartPositions,
                        row.decimalSeparator, row.language);
    const std::vector<std::string> lines = crlfLines(measurementsCsv(summary));
    ASSERT_FALSE(lines.empty()) << "every line ends in CRLF";
    for (const PinnedLine& pinned : row.lines) {
        ASSERT_LT(pinned.index, lines.size());
        EXPECT_EQ(lines[pinned.index], pinned.text) << "line " << pinned.index;
    }
    // After the comments, the header and one row per shown point.
    std::size_t comments = 0;
    while (comments < lines.size() && lines[comments].rfind("# ", 0) == 0) {
        ++comments;
    }
    EXPECT_EQ(lines.size() - comments, 1 + shownMeasurements(measurements(row.system)).size());
}

INSTANTIATE_TEST_SUITE_P(CsvTable, Csv, ::testing::ValuesIn(CsvRows), RowName());

// Points without any error (a file that gives none): no error column, a note
// that says why, and the instruments kept.
TEST(CsvTable, PointsWithoutErrorsHaveNoErrorColumn) {
    PointSummary summary = summarizePoints(
        SystemId::GaiaBH2, referenceSystem(SystemId::GaiaBH2).BestFit, ".", Language::English);
    for (ShownPoint& p : summary.points) {
        p.sigma = std::numeric_limits<double>::quiet_NaN();
    }
    summary.withoutErrors = true;
    const std::vector<std::string> lines = crlfLines(measurementsCsv(summary));
    ASSERT_GT(lines.size(), 17u);
    EXPECT_EQ(lines[15],
              "# The points have no measurement errors: the table has no column for them.");
    EXPECT_EQ(lines[16], "Epoch (days),Velocity (km/s),Instrument,Chart day,Chart velocity (km/s),"
                         "Curve (km/s)");
    EXPECT_EQ(lines[17], "2459814.4989,10.99,FEROS,653.5589,15.164,15.256");
}

} // namespace
