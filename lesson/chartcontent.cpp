// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/chartcontent.h"

#include "lesson/task.h"
#include "systems/constants.h"
#include "systems/datasystem.h"

#include <array>
#include <cmath>

namespace {

using constants::ChartOriginX;

constexpr int LabelRightEdge = 35; // velocity labels end here [px]
constexpr int TitleCentre = 465;
constexpr int TitleBaseline = 25;

// The tick pixels below were measured so that every labelled tick is within
// one pixel of its calibrated position (checked by test_charts).
constexpr std::array<ChartDescription, SystemCount> Descriptions{{
    {
        .system = SystemId::GaiaBH1,
        .velocityTop = 110,
        .velocityBottom = -50,
        .velocityStep = 10,
        .velocityTopRow = 41,
        .velocityBottomRow = 445,
        .velocityTicksLeft = false,
        .velocityLabelColor = 0xff595959,
        .timeAxisEnd = 938,
        .dayStep = 50,
        .firstLabelledDay = 50,
        .lastDay = 500,
        .firstTickDay = 50,
        .firstTickColumn = 137,
        .lastTickColumn = 917,
        .dayTicksBelow = false,
        .dayLabelTop = 335,
        .velocityCaptionTop = 46,
        .timeCaption = ChartBox{836, 296, 82, 16},
        .timeCaptionPixelSize = 14,
        .boldTitle = false,
        .grid = false,
        .markerDiameter = 7,
    },
    {
        .system = SystemId::GaiaNS1,
        .velocityTop = 30,
        .velocityBottom = -30,
        .velocityStep = 10,
        .velocityTopRow = 34,
        .velocityBottomRow = 440,
        .velocityTicksLeft = false,
        .velocityLabelColor = 0xff333333,
        .timeAxisEnd = 917,
        .dayStep = 50,
        .firstLabelledDay = 0,
        .lastDay = 1100,
        .firstTickDay = 50,
        .firstTickColumn = 90,
        .lastTickColumn = 917,
        .dayTicksBelow = false,
        .dayLabelTop = 253,
        .velocityCaptionTop = 39,
        .timeCaption = ChartBox{836, 214, 82, 16},
        .timeCaptionPixelSize = 14,
        .boldTitle = false,
        .grid = false,
        .markerDiameter = 7,
    },
    {
        .system = SystemId::GaiaBH2,
        .velocityTop = 20,
        .velocityBottom = -35,
        .velocityStep = 5,
        .velocityTopRow = 48,
        .velocityBottomRow = 456,
        .velocityTicksLeft = true,
        .velocityLabelColor = 0xff000000,
        .timeAxisEnd = 919,
        .dayStep = 100,
        .firstLabelledDay = 100,
        .lastDay = 1500,
        .firstTickDay = 100,
        .firstTickColumn = 108,
        .lastTickColumn = 919,
        .dayTicksBelow = true,
        .dayLabelTop = 212,
        .velocityCaptionTop = 53,
        .timeCaption = ChartBox{838, 231, 82, 16},
        .timeCaptionPixelSize = 14,
        .boldTitle = false,
        .grid = false,
        .markerDiameter = 7,
    },
    {
        .system = SystemId::GaiaBH3,
        .velocityTop = 80,
        .velocityBottom = -60,
        .velocityStep = 10,
        .velocityTopRow = 63,
        .velocityBottomRow = 420,
        .velocityTicksLeft = false,
        .velocityLabelColor = 0xff333333,
        .timeAxisEnd = 917,
        .dayStep = 500,
        .firstLabelledDay = 0,
        .lastDay = 4500,
        .firstTickDay = 500,
        .firstTickColumn = 146,
        .lastTickColumn = 917,
        .dayTicksBelow = false,
        .dayLabelTop = 435,
        .velocityCaptionTop = 68,
        .timeCaption = ChartBox{786, 413, 92, 19},
        .timeCaptionPixelSize = 17,
        .boldTitle = true,
        .grid = true,
        .markerDiameter = 9,
    },
}};

// The minus sign is put before the digits of the positive value, since to_string would write a
// hyphen: -50 becomes "−50". It takes more than one byte in UTF-8, so the byte length of a label
// is not its number of characters.
std::string numberText(int value) {
    // A real minus sign, as in print.
    return value < 0 ? "\u2212" + std::to_string(-value) : std::to_string(value);
}

// Gives one label per tick in the order of the ticks, with value and pixel unchanged, so that text
// and tick mark cannot drift apart.
std::vector<ChartLabel> labels(const std::vector<Tick>& ticks) {
    std::vector<ChartLabel> out;
    for (const Tick& t : ticks) {
        out.push_back({t.value, t.pixel, numberText(t.value)});
    }
    return out;
}

} // namespace

// A system without its own description would silently get a default one
// (no axis, no ticks): each row sits at the index of its system.
constexpr bool everySystemDescribed() {
    for (int i = 0; i < SystemCount; ++i) {
        const ChartDescription& d = Descriptions[static_cast<std::size_t>(i)];
        // The index must match because chartDescription looks a row up by the number of its
        // system. A row left out of the table is filled with zeros, and a step of 0 would keep the
        // loops of velocityTicks and dayTicks from ever ending, so both steps are checked as well.
        if (static_cast<int>(d.system) != i || d.velocityStep <= 0 || d.dayStep <= 0 ||
            d.markerDiameter <= 0) {
            return false;
        }
    }
    return true;
}
// Fails the build when a system is added or reordered without its row in Descriptions.
static_assert(everySystemDescribed(), "every reference system needs its chart description here");

namespace {

// A data system's chart in the look of the described ones (NS1's: ticks
// above the time axis, labels below it, no grid).
ChartDescription dataChartDescription(const DataSystem& s) {
    const ChartAxes& a = s.axes;
    const int zeroRow = s.row.ZeroLineY;
    ChartDescription d;
    d.system = s.id;
    // The velocities are in the unit of the labels, km/s or m/s, as velocityLabelsPerKmS below
    // says; the rows they belong to are pixels either way.
    d.velocityTop = a.velocityTop;
    d.velocityBottom = a.velocityBottom;
    d.velocityStep = a.velocityStep;
    d.velocityTopRow = a.velocityTopRow;
    d.velocityBottomRow = a.velocityBottomRow;
    d.velocityTicksLeft = false;
    d.velocityLabelColor = 0xff333333;
    d.timeAxisEnd = a.lastTickColumn;
    d.dayStep = a.dayStep;
    d.firstLabelledDay = 0;
    d.lastDay = a.lastDay;
    // Labels begin at day 0 but ticks one step later, so that dayTicks can put day 0 on the
    // velocity axis and space the others evenly from the first tick column to the last.
    d.firstTickDay = a.dayStep;
    d.firstTickColumn = a.firstTickColumn;
    d.lastTickColumn = a.lastTickColumn;
    d.dayTicksBelow = false;
    // Below the axis, or above it where the axis runs along the bottom.
    d.dayLabelTop = zeroRow + 8 <= constants::ChartHeight - 16 ? zeroRow + 8 : zeroRow - 20;
    // The same 5 pixels below the top label's row as in the four charts above, for instance row 41
    // and caption 46 for BH1.
    d.velocityCaptionTop = a.velocityTopRow + 5;
    // The caption sits above the time axis unless it would start higher than row 30, where it
    // would come close to the title, whose baseline is row 25. A zero line in row 245 puts it at
    // 214, as in NS1's chart; one in row 60 would give 29, so it goes below the axis to row 86,
    // under the day labels that start at row 68.
    const int captionTop = zeroRow - 31 >= 30 ? zeroRow - 31 : zeroRow + 26;
    d.timeCaption = ChartBox{836, captionTop, 82, 16};
    d.timeCaptionPixelSize = 14;
    d.boldTitle = false;
    d.grid = false;
    d.markerDiameter = 7;
    d.velocityLabelsPerKmS = a.velocityLabelsPerKmS;
    d.errorBars = s.withErrors;
    return d;
}

} // namespace

const ChartDescription& chartDescription(SystemId system) {
    if (isDataSystem(system)) {
        // One slot per system number, kept for the whole run so that a reference can be returned.
        // Each call for a data system writes its slot anew, which picks up newly loaded data; a
        // reference handed out earlier then reads the new content too.
        static std::array<ChartDescription, CatalogueSize> made;
        ChartDescription& d = made[static_cast<std::size_t>(system)];
        const DataSystem* s = dataSystem(system);
        if (s) {
            d = dataChartDescription(*s);
        } else {
            d = ChartDescription{};
            d.system = system;
        }
        return d;
    }
    // Needs no search, because everySystemDescribed has proved at build time that each row sits at
    // its system's number.
    return Descriptions[static_cast<std::size_t>(system)];
}

// Goes from the highest label down, so the rows grow along the list. Each row is interpolated
// between the two outermost ones: in BH1's chart, velocity 0 lies at 41 + 110 * 404 / 160 =
// 318.75, which rounds to row 319. The lowest label is reached only if the step divides the span.
std::vector<Tick> velocityTicks(const ChartDescription& d) {
    std::vector<Tick> ticks;
    // A double, so that the division below keeps its fraction; with an integer span the row would
    // be cut off before lround could round it.
    const double span = d.velocityTop - d.velocityBottom;
    for (int v = d.velocityTop; v >= d.velocityBottom; v -= d.velocityStep) {
        const double row = d.velocityTopRow +
                           (d.velocityTop - v) * (d.velocityBottomRow - d.velocityTopRow) / span;
        ticks.push_back({v, static_cast<int>(std::lround(row))});
    }
    return ticks;
}

// Interpolates between the first and the last tick column, not from the origin: in BH1's chart,
// day 100 lies at 137 + 50 * 780 / 450 = 223.67, which rounds to column 224.
std::vector<Tick> dayTicks(const ChartDescription& d) {
    std::vector<Tick> ticks;
    const double span = d.lastDay - d.firstTickDay;
    for (int day = d.firstLabelledDay; day <= d.lastDay; day += d.dayStep) {
        // Day 0 lies before the first tick and is pinned to the axis. Interpolated, it could miss
        // it by a pixel: NS1's chart would give 90 - 50 * 827 / 1050 = 50.62, column 51 instead of
        // 50.
        if (day == 0) {
            ticks.push_back({0, ChartOriginX});
            continue;
        }
        const double column = d.firstTickColumn + (day - d.firstTickDay) *
                                                      (d.lastTickColumn - d.firstTickColumn) / span;
        ticks.push_back({day, static_cast<int>(std::lround(column))});
    }
    return ticks;
}

// Puts the whole chart together; the overload without points ends up here too. The result holds
// its own copies of texts, labels and points, so it stays usable when a data system is loaded
// again and its description changes.
ChartContent chartContent(SystemId system, const std::vector<ChartPoint>& points,
                          Language language) {
    const ChartDescription& d = chartDescription(system);
    const ReferenceSystem& r = referenceSystem(system);
    ChartContent c;
    c.system = system;
    c.width = constants::ChartWidth;
    c.height = constants::ChartHeight;
    c.originColumn = ChartOriginX;
    // The calibration comes from the reference system, whereas ticks and labels come from the
    // description. Changing one without the other moves the markers away from the labelled scale.
    c.zeroRow = r.ZeroLineY;
    c.pixelsPerDay = r.PixelsPerDay;
    c.pixelsPerKmS = r.PixelsPerKmS;
    c.velocityTopRow = d.velocityTopRow;
    c.velocityBottomRow = d.velocityBottomRow;
    c.velocityTicksLeft = d.velocityTicksLeft;
    c.velocityLabelColour = d.velocityLabelColor;
    c.labelRightEdge = LabelRightEdge;
    c.velocityLabels = labels(velocityTicks(d));
    // Only the labels and this caption change to m/s; the points and pixelsPerKmS stay in km/s.
    c.velocityCaption = d.velocityLabelsPerKmS == 1 ? "rv  (km/s)" : "rv  (m/s)";
    c.velocityCaptionTop = d.velocityCaptionTop;
    c.timeAxisEnd = d.timeAxisEnd;
    c.dayTicksBelow = d.dayTicksBelow;
    c.dayLabelTop = d.dayLabelTop;
    c.dayLabels = labels(dayTicks(d));
    c.timeCaption = std::string(text(TextId::ChartTimeCaption, language));
    c.timeCaptionBox = d.timeCaption;
    c.timeCaptionPixelSize = d.timeCaptionPixelSize;
    c.titleLead = std::string(text(TextId::ChartTitleLead, language));
    c.titleName = shownName(system, language);
    c.boldTitle = d.boldTitle;
    c.titleCentre = TitleCentre;
    c.titleBaseline = TitleBaseline;
    c.grid = d.grid;
    c.markerDiameter = d.markerDiameter;
    c.errorBars = d.errorBars;
    for (const ChartPoint& p : points) {
        ChartMarker m;
        m.day = p.day;
        m.v = p.v;
        // The marker's place is computed from the pixel index, while day and v above keep their
        // unrounded values for front ends that print them.
        m.x = chartColumn(system, p.day) + 0.5;
        m.y = chartRow(system, p.v) + 0.5;
        c.points.push_back(m);
    }
    return c;
}

ChartContent chartContent(SystemId system, Language language) {
    const MeasurementSet& set = measurements(system);
    std::vector<ChartPoint> points;
    const std::vector<const Measurement*> shown = shownMeasurements(set);
    for (const Measurement* m : shown) {
        points.push_back(toChart(set, *m));
    }
    ChartContent c = chartContent(system, points, language);
    // The call above turns each point into one marker and keeps the order, so index i is the same
    // measurement in both lists. Dropping or sorting points there would attach errors and
    // instruments to the wrong markers.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        c.points[i].sigma = shown[i]->rvError;
        c.points[i].instrument = shown[i]->instrument;
    }
    return c;
}
