// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/csvtable.h"

#include "lesson/task.h"
#include "systems/constants.h"
#include "systems/measurements.h"
#include "texts/numberformat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace {

// A missing value (NaN) leaves its cell empty, so that no word such as "nan" ends up in a column
// of numbers.
std::string csvNumber(double value, int decimals, std::string_view decimalSeparator) {
    if (std::isnan(value)) {
        return {};
    }
    return formatDecimals(value, decimals, decimalSeparator);
}

// Quotes a field only if it holds the separator in use, a quote or a line break, any of which
// would split or garble the row. Quotes inside are doubled: a"b is written as "a""b".
std::string csvField(const std::string& field, char fieldSeparator) {
    if (field.find_first_of(std::string{fieldSeparator, '"', '\n', '\r'}) == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

std::string withUnit(const std::string& value, const std::string& unit) {
    return unit.empty() ? value : value + ' ' + unit;
}

std::string say(TextId id, Language l, const std::vector<std::string>& arguments = {}) {
    return fillIn(text(id, l), arguments);
}

// The star masses are given to a few digits; the kilograms they were turned
// into carry the rounding of the conversion.
double significantStarMass(double solar) {
    // Six decimals are enough for the published digits and drop the noise of the conversion.
    // Without this, exactNumber would faithfully print something like 0.9300000000000002 where
    // 0.93 is meant.
    return std::round(solar * 1e6) / 1e6;
}

// The comment lines above the table. They hold neither separator, so that a
// spreadsheet shows each in one cell.
std::vector<std::string> commentLines(const PointSummary& s, const MeasurementSet& set) {
    const std::string_view d = s.decimalSeparator;
    const ReferenceSystem& system = referenceSystem(s.system);
    const Language l = s.language;
    std::vector<std::string> lines{say(TextId::CsvTitle, l, {shownName(s.system, l)})};
    // The keys a data file describes its system with: the table opens again
    // as this system, under its name and with its star's mass.
    lines.push_back("name: " + shownName(s.system, l));
    lines.push_back("star_mass: " +
                    exactNumber(significantStarMass(system.StarMass / constants::SolarMass), d));
    // Written only where the set names such instruments; otherwise the key is left out altogether.
    if (!set.zeroPointInstruments.empty()) {
        lines.push_back("zero_points: per_instrument");
    }
    lines.push_back(say(TextId::CsvSliders, l));
    // The offset is not in this list because it has no result field to show; it gets its own line
    // below, converted to days.
    const std::pair<ResultField, std::int32_t> sliders[] = {
        {ResultField::Period, s.positions.period},
        {ResultField::Eccentricity, s.positions.eccentricity},
        {ResultField::Omega, s.positions.omega},
        {ResultField::Mass, s.positions.mass},
        {ResultField::Inclination, s.positions.inclination}};
    for (const auto& [field, position] : sliders) {
        const FieldCaption caption = fieldCaption(field, l);
        // Gives the raw slider position as well as the value with its unit, so that the setting
        // can be dialled in again exactly.
        lines.push_back(
            fillIn("%1: %2 = %3",
                   {caption.label, std::to_string(position),
                    withUnit(s.fieldTexts[static_cast<std::size_t>(field)], caption.unit)}));
    }
    // The offset is a shift in pixels; dividing by the pixels per day gives days, so -800 at 2
    // pixels per day would be -400 days.
    lines.push_back(say(TextId::CsvOffset, l,
                        {std::to_string(s.positions.offset),
                         csvNumber(s.positions.offset / system.PixelsPerDay, 2, d)}));
    lines.push_back(say(TextId::CsvT0, l, {exactNumber(set.t0, d)}));
    lines.push_back(say(TextId::CsvGamma, l, {exactNumber(set.gamma, d)}));
    for (const TextId rule : {TextId::CsvDayRule, TextId::CsvVelocityRule, TextId::CsvCurveRule}) {
        lines.push_back(say(rule, l));
    }
    if (s.withoutErrors) {
        lines.push_back(say(TextId::CsvNoErrors, l));
    }
    return lines;
}

} // namespace

// With a decimal comma the fields are split by semicolons, so that 3,5 stays one cell; with a
// comma as separator, csvField would have to quote each number that has decimals.
char csvFieldSeparator(std::string_view decimalSeparator) {
    return decimalSeparator == "," ? ';' : ',';
}

std::string exactNumber(double value, std::string_view decimalSeparator) {
    // Infinity and NaN have no decimal text to read back and give an empty cell, which is how a
    // point without an error is written.
    if (!std::isfinite(value)) {
        return {};
    }
    // The fewest decimals whose correctly rounded text reads back exactly;
    // 1074 always do. printf and strtod both follow the C library's locale,
    // so the point is looked for as whatever is not a digit or a sign.
    char buffer[1500];
    // Stops at the first text that reads back as the same double: 0.1 needs one decimal, 2457000.5
    // also one, and a whole number none. The buffer holds even the longest case, a sign, 309
    // digits, the point and 1074 decimals.
    for (int decimals = 0; decimals <= 1074; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        if (std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    std::string text(buffer);
    const std::size_t point = text.find_first_not_of("-0123456789");
    // A whole number has no point, and nothing is replaced.
    if (point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text;
}

std::string measurementsCsv(const PointSummary& s) {
    const char fieldSeparator = csvFieldSeparator(s.decimalSeparator);
    // Any separator but a comma counts as a point, the same choice csvFieldSeparator makes, so the
    // two cannot clash.
    const std::string_view d = s.decimalSeparator == "," ? "," : ".";
    auto line = [&](const std::vector<std::string>& fields) {
        std::string joined;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) {
                joined += fieldSeparator;
            }
            joined += csvField(fields[i], fieldSeparator);
        }
        return joined + "\r\n";
    };
    const MeasurementSet& set = measurements(s.system);
    std::string text;
    for (const std::string& comment : commentLines(s, set)) {
        text += "# " + comment + "\r\n";
    }

    // The summary's points are the shown ones in file order; their published
    // epoch and velocity come from the measurements themselves, exactly.
    const std::vector<const Measurement*> shown = shownMeasurements(set);
    // Index i means the same point in the summary and in the shown measurements. Where the summary
    // has more points than are shown, the epoch is worked back from the chart day by adding t0,
    // and the velocity below by adding gamma.
    auto epoch = [&](std::size_t i) {
        return i < shown.size() ? shown[i]->epoch : s.points[i].day + set.t0;
    };
    auto rv = [&](std::size_t i) {
        return i < shown.size() ? shown[i]->rv : s.points[i].v + set.gamma;
    };
    // One point with an error is enough for the column; the others leave their cell empty. Header
    // and rows must both follow this flag, or the later columns would shift against their titles.
    const bool withErrors = std::any_of(s.points.begin(), s.points.end(),
                                        [](const ShownPoint& p) { return !std::isnan(p.sigma); });
    const Language l = s.language;
    std::vector<std::string> header{say(TextId::CsvEpochColumn, l),
                                    say(TextId::CsvVelocityColumn, l)};
    if (withErrors) {
        header.push_back(say(TextId::CsvErrorColumn, l));
    }
    for (const TextId column : {TextId::CsvInstrumentColumn, TextId::CsvDayColumn,
                                TextId::CsvChartVelocityColumn, TextId::CsvCurveColumn}) {
        header.push_back(say(column, l));
    }
    text += line(header);

    // Sorts indices instead of the points, because epoch and rv look up by the original position.
    // The sort is stable, so points with equal epochs stay in file order.
    std::vector<std::size_t> order(s.points.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return epoch(a) < epoch(b); });
    for (const std::size_t i : order) {
        const ShownPoint& p = s.points[i];
        std::vector<std::string> fields{exactNumber(epoch(i), d), exactNumber(rv(i), d)};
        if (withErrors) {
            fields.push_back(exactNumber(p.sigma, d));
        }
        fields.push_back(p.instrument);
        // These chart values are rounded for reading; the exact figures are the epoch and velocity
        // in the first two columns.
        fields.push_back(csvNumber(p.day, 4, d));
        fields.push_back(csvNumber(p.v, 3, d));
        fields.push_back(csvNumber(p.curve, 3, d));
        text += line(fields);
    }
    return text;
}
