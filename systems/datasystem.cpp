// SPDX-License-Identifier: GPL-3.0-or-later
#include "systems/datasystem.h"

#include "systems/constants.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

// Turns a parsed data file and a plan into a system shown beside the described ones, held in one
// of a fixed set of slots shared by the whole program. Installing moves the measurements into a
// new DataSystem, finds the range of days and velocities they and the planned curve cover, chooses
// axes for it and derives the chart row's scales from those axes. The finished system then
// replaces whatever its slot held. Lookups give null for a slot not yet filled, and a best fit can
// be set only after the install.
constexpr int SlotCount = CatalogueSize - SystemCount;

// Owns the installed systems; a slot is null until something is installed there. The array is
// built at the first call.
std::array<std::unique_ptr<DataSystem>, SlotCount>& slots() {
    static std::array<std::unique_ptr<DataSystem>, SlotCount> all;
    return all;
}

// Data ids follow the described systems, so id SystemCount has index 0. The index is not checked
// here: `id` must be a data slot.
std::size_t slotIndex(SystemId id) {
    return static_cast<std::size_t>(static_cast<int>(id) - SystemCount);
}

// Rows of the chart between which the labelled velocities lie, and the
// columns of day 0 and of the last labelled day, as on the described charts.
constexpr int TopRow = 40;
constexpr int BottomRow = 440;
constexpr int LastTickColumn = 917;

// The smallest step of 1, 2 or 5 times a power of ten that cuts `span` into
// at most `count` parts.
double niceStep(double span, int count) {
    // `span` must be above 0 for the logarithm. A span of 87 in 10 parts gives raw 8.7 and power
    // 1; 1, 2 and 5 are too small, so the step is 10.
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        // The tolerance keeps a raw step that is a round number, but for rounding error, from
        // being pushed up to the next step.
        if (m * power >= raw * (1 - 1e-9)) {
            return m * power;
        }
    }
    return 10 * power;
}

// "0,93": the star mass as Edit8 shows it, always with a comma (the
// described systems' texts are written so).
std::string massText(double solar) {
    char buffer[32];
    // Three significant digits, so 1.0 becomes "1" and 0.9345 at most three decimals.
    std::snprintf(buffer, sizeof buffer, "%.3g", solar);
    std::string text = buffer;
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// A file name stem from the system's name: "HD 114762" -> "hd_114762".
std::string stem(const std::string& caption) {
    std::string out;
    for (unsigned char c : caption) {
        if (std::isalnum(c) && c < 0x80) {
            out += static_cast<char>(std::tolower(c));
        } else if (!out.empty() && out.back() != '_') {
            // A run of other characters gives one '_', and none at the start. The bytes of a UTF-8
            // umlaut count as such characters.
            out += '_';
        }
    }
    while (!out.empty() && out.back() == '_') {
        out.pop_back();
    }
    // A caption without ASCII letters or digits would leave an empty file name.
    return out.empty() ? "messwerte" : out;
}

// The file name without its directory (either kind of slash) and last extension: "a/b.c.csv" gives
// "b.c". A dot at the very start is no extension, so ".csv" stays whole.
std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

} // namespace

// Null for an id that is no data slot and for an empty slot. The pointer holds until the next
// install into the same slot destroys the system.
const DataSystem* dataSystem(SystemId id) {
    if (!isDataSystem(id) || static_cast<int>(id) >= CatalogueSize) {
        return nullptr;
    }
    return slots()[slotIndex(id)].get();
}

const ReferenceSystem& emptyDataRow() {
    static const ReferenceSystem empty{.id = SystemId::Loaded,
                                       .Caption = "",
                                       .radioButton = 0,
                                       .StarMass = 0,
                                       .StarMassText = "",
                                       .PeriodMax = 1,
                                       .ZeroLineY = constants::ChartHeight / 2,
                                       .PixelsPerDay = 1,
                                       .PixelsPerKmS = 1,
                                       .BestFit = StartPositions,
                                       .radioPlace = {0, 0, 0, 0},
                                       .dataFiles = {},
                                       .exportName = "",
                                       .hasBestFit = false};
    return empty;
}

// Empty with a common zero point. Otherwise the names stand in order of first appearance, and that
// order ties each one to its velocity in the plan's `gammas`. Rows without an instrument share the
// empty name as one entry.
std::vector<std::string> zeroPointInstruments(const DataFile& file) {
    std::vector<std::string> instruments;
    if (file.description.zeroPoints != ZeroPoints::PerInstrument) {
        return instruments;
    }
    for (const Measurement& m : file.rows) {
        if (std::find(instruments.begin(), instruments.end(), m.instrument) == instruments.end()) {
            instruments.push_back(m.instrument);
        }
    }
    return instruments;
}

// Needs at least one row, in any order of epochs. Epochs from 100.3 to 200.3 leave 2 days of room
// and start the chart at day 98; a single epoch leaves half a day before rounding down.
double chartStartEpoch(const DataFile& file) {
    double first = file.rows.front().epoch, last = first;
    for (const Measurement& m : file.rows) {
        first = std::min(first, m.epoch);
        last = std::max(last, m.epoch);
    }
    // Room for the first marker right of the velocity axis.
    return std::floor(first - std::max(0.5, 0.02 * (last - first)));
}

ChartAxes chooseChartAxes(double lastEpochDay, double low, double high) {
    ChartAxes a;
    // A few km/s and less read better in m/s than in tenths.
    a.velocityLabelsPerKmS = high - low < 4 ? 1000 : 1;
    const double scale = a.velocityLabelsPerKmS;
    // The zero line always lies on the chart.
    low = std::min(low, 0.0) * scale;
    high = std::max(high, 0.0) * scale;
    // Only when all velocities are 0; niceStep needs a span above 0.
    if (!(high - low > 0)) {
        high = low + 1;
    }
    // Steps are whole label units, so the casts to int lose nothing. From -0.35 to 0.42 km/s the
    // labels are in m/s: span 770, step 100, and rounding outwards gives -400 to 500.
    const double vStep = std::max(1.0, niceStep(high - low, 10));
    a.velocityStep = static_cast<int>(vStep);
    a.velocityTop = static_cast<int>(std::ceil(high / vStep) * vStep);
    a.velocityBottom = static_cast<int>(std::floor(low / vStep) * vStep);
    // The 2 % keeps the last point off the right end: day 98 becomes 99.96, so the step is 10 and
    // the last day 100.
    const double dayStep = std::max(1.0, niceStep(std::max(lastEpochDay, 1.0) * 1.02, 10));
    a.dayStep = static_cast<int>(dayStep);
    a.lastDay = static_cast<int>(std::ceil(std::max(lastEpochDay, 1.0) * 1.02 / dayStep) * dayStep);
    a.lastTickColumn = LastTickColumn;
    const double pixelsPerDay = (LastTickColumn - constants::ChartOriginX) / double(a.lastDay);
    a.firstTickColumn =
        static_cast<int>(std::lround(constants::ChartOriginX + a.dayStep * pixelsPerDay));
    a.velocityTopRow = TopRow;
    a.velocityBottomRow = BottomRow;
    return a;
}

const DataSystem& installDataSystem(DataFile file, const DataSystemPlan& plan) {
    auto system = std::make_unique<DataSystem>();
    DataSystem& s = *system;
    s.id = plan.slot;
    s.fileName = plan.fileName;
    s.caption = file.description.name.empty() ? baseName(plan.fileName) : file.description.name;
    s.starMassText = massText(plan.starMassSolar);
    s.exportName = stem(s.caption);
    s.description = file.description;
    s.encoding = file.encoding;
    s.epochKind = file.epochKind;
    s.epochEvidence = file.epochEvidence;
    s.withErrors = file.withErrors;

    s.set.system = plan.slot;
    s.set.sourceNames = {plan.fileName};
    s.set.t0 = plan.t0;
    // Reads the rows, so it must come before they are moved into the set below.
    s.set.zeroPointInstruments = zeroPointInstruments(file);
    if (!s.set.zeroPointInstruments.empty()) {
        s.set.zeroPointGammas = plan.gammas;
        // One velocity per instrument: missing ones become 0, surplus ones are dropped.
        s.set.zeroPointGammas.resize(s.set.zeroPointInstruments.size(), 0.0);
    }
    s.set.gamma = plan.gammas.empty() ? 0.0 : plan.gammas.front();
    s.set.points = std::move(file.rows);

    double lastDay = 0;
    // Starting from the curve's range keeps the planned curve on the chart even where it reaches
    // beyond the points.
    double low = plan.curveLow, high = plan.curveHigh;
    for (const Measurement& m : s.set.points) {
        // toChart takes the set, so its start epoch and zero points have to be filled in by now.
        const ChartPoint p = toChart(s.set, m);
        lastDay = std::max(lastDay, p.day);
        const double error = std::isfinite(m.rvError) ? m.rvError : 0.0;
        low = std::min(low, p.v - error);
        high = std::max(high, p.v + error);
    }
    // A margin, so that no marker sits on the frame.
    const double margin = 0.06 * (high - low);
    s.axes = chooseChartAxes(lastDay, low - margin, high + margin);

    const ChartAxes& a = s.axes;
    // Pixels per km/s, whatever unit the labels use. Labels from -400 to 500 m/s span 0.9 km/s
    // over 400 rows, about 444.4 pixels each; the zero line then falls at row 262.2.
    const double perKmS = (a.velocityBottomRow - a.velocityTopRow) /
                          (double(a.velocityTop - a.velocityBottom) / a.velocityLabelsPerKmS);
    const double zeroRow =
        a.velocityTopRow + a.velocityTop / double(a.velocityLabelsPerKmS) * perKmS;

    ReferenceSystem& r = s.row;
    r.id = plan.slot;
    r.Caption = s.caption;
    r.radioButton = 0;
    r.StarMass = plan.starMassSolar * constants::SolarMass;
    r.StarMassText = s.starMassText;
    // Rounded up to a whole slider position; the clamp also keeps the value within 32 bits.
    r.PeriodMax = static_cast<std::int32_t>(std::clamp(
        std::ceil(plan.periodMaxDays * constants::PeriodPositionsPerDay), 1000.0, 1.0e8));
    r.ZeroLineY = static_cast<std::int32_t>(std::lround(zeroRow));
    r.PixelsPerDay = (a.lastTickColumn - constants::ChartOriginX) / double(a.lastDay);
    r.PixelsPerKmS = perKmS;
    r.BestFit = plan.bestFit.value_or(StartPositions);
    r.hasBestFit = plan.bestFit.has_value();
    r.radioPlace = {0, 0, 0, 0};
    r.dataFiles = {};
    r.exportName = s.exportName;
    // For planets, ten slider positions make one Jupiter mass.
    r.massPositionsPerSolarMass =
        plan.planetMasses ? 10.0 / JupiterMassInSolarMasses : constants::MassPositionsPerSolarMass;
    // The slider must reach the best fit's period, even beyond the planned maximum.
    if (r.hasBestFit) {
        r.PeriodMax = std::max(r.PeriodMax, r.BestFit.period);
    }
    // The zero line sits on a whole row: the labelled rows follow it.
    s.axes.velocityTopRow = static_cast<int>(
        std::lround(r.ZeroLineY - a.velocityTop / double(a.velocityLabelsPerKmS) * perKmS));
    // With the zero line rounded from 262.2 to 262, the ends come to 39.8 and 439.8, again rows 40
    // and 440. `perKmS` was worked out before these rows are overwritten.
    s.axes.velocityBottomRow = static_cast<int>(
        std::lround(r.ZeroLineY - a.velocityBottom / double(a.velocityLabelsPerKmS) * perKmS));

    // Destroys the slot's previous system, so references and pointers to it end here.
    slots()[slotIndex(plan.slot)] = std::move(system);
    return *slots()[slotIndex(plan.slot)];
}

// Does nothing for an id that is no data slot or for an empty slot. The period range only ever
// grows, so a later fit with a shorter period leaves it as it is.
void setDataSystemBestFit(SystemId id, const SliderPositions& positions) {
    if (!isDataSystem(id) || !slots()[slotIndex(id)]) {
        return;
    }
    ReferenceSystem& r = slots()[slotIndex(id)]->row;
    r.BestFit = positions;
    r.hasBestFit = true;
    r.PeriodMax = std::max(r.PeriodMax, positions.period);
}
