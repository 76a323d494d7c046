// SPDX-License-Identifier: GPL-3.0-or-later
#include "measurements.h"

#include "embeddeddata.h"
#include "systems/constants.h"
#include "systems/datasystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// The placement lines are the program's own; a broken one is a build
// mistake that the tests catch, so their messages speak to the developer.
std::string misplacedPlacement() {
    return "the chart placement belongs in the system's first file";
}

std::string notANumber(const char* what) {
    return std::string(what) + " is not a number";
}

std::string placementMissing() {
    return "the lines '# chart t0:' and '# chart gamma:' are required";
}

} // namespace

bool parseMeasurements(std::string_view bytes, const std::string& name, MeasurementSet& set,
                       std::string* error, PlacementLines placement) {
    auto fail = [&](const std::string& reason) {
        if (error) {
            *error = reason;
        }
        return false;
    };
    DataFile file = parseDataFile(bytes, name);
    if (!file.ok()) {
        return fail(file.error);
    }
    struct PlacementLine {
        std::string_view key;
        const char* what;
        double* value;
        bool found;
    };
    PlacementLine lines[] = {{"chart t0:", "t0", &set.t0, false},
                             {"chart gamma:", "gamma", &set.gamma, false}};
    for (const DataComment& comment : file.comments) {
        const std::string where = name + ":" + std::to_string(comment.line) + ": ";
        for (PlacementLine& line : lines) {
            if (comment.text.compare(0, line.key.size(), line.key) != 0) {
                continue;
            }
            if (placement == PlacementLines::Absent) {
                return fail(where + misplacedPlacement());
            }
            // The comment's text ends without blanks; the value starts after some.
            std::string_view value = std::string_view(comment.text).substr(line.key.size());
            value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
            line.found = parseDataNumber(value, *line.value) && std::isfinite(*line.value);
            if (!line.found) {
                return fail(where + notANumber(line.what));
            }
        }
    }
    if (placement == PlacementLines::Required && !(lines[0].found && lines[1].found)) {
        return fail(name + ": " + placementMissing());
    }
    set.points = std::move(file.rows);
    return true;
}

namespace {

// The files are compiled in; a broken one is a build mistake that the tests
// catch, so stop at once instead of drawing a wrong chart.
[[noreturn]] void brokenData(const std::string& reason) {
    std::fprintf(stderr, "measurement data: %s\n", reason.c_str());
    std::abort();
}

// A system's points from its files, the one with the chart placement first.
void load(MeasurementSet& set, const ReferenceSystem& system) {
    set.system = system.id;
    for (std::string_view name : system.dataFiles) {
        if (name.empty()) {
            continue;
        }
        const std::optional<std::string_view> bytes = embeddedDataFile(name);
        if (!bytes) {
            brokenData(std::string(name) + " missing");
        }
        const bool first = set.sourceNames.empty();
        set.sourceNames.emplace_back(name);
        MeasurementSet part;
        std::string error;
        if (!parseMeasurements(*bytes, set.sourceNames.back(), first ? set : part, &error,
                               first ? PlacementLines::Required : PlacementLines::Absent)) {
            brokenData(error);
        }
        set.points.insert(set.points.end(), part.points.begin(), part.points.end());
    }
}

} // namespace

const MeasurementSet& measurements(SystemId system) {
    if (isDataSystem(system)) {
        static const MeasurementSet none;
        const DataSystem* data = dataSystem(system);
        return data ? data->set : none;
    }
    static std::array<MeasurementSet, SystemCount> sets;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        for (const ReferenceSystem& s : referenceSystems()) {
            load(sets[static_cast<std::size_t>(s.id)], s);
        }
    });
    return sets[static_cast<std::size_t>(system)];
}

int zeroPointIndex(const MeasurementSet& set, const Measurement& point) {
    for (std::size_t i = 0; i < set.zeroPointInstruments.size(); ++i) {
        if (set.zeroPointInstruments[i] == point.instrument) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

ChartPoint toChart(const MeasurementSet& set, const Measurement& point) {
    if (set.zeroPointGammas.empty()) {
        return {point.epoch - set.t0, point.rv - set.gamma};
    }
    const auto k = static_cast<std::size_t>(zeroPointIndex(set, point));
    return {point.epoch - set.t0, point.rv - set.zeroPointGammas[k]};
}

double chartColumn(SystemId system, double day) {
    return constants::ChartOriginX + referenceSystem(system).PixelsPerDay * day;
}

double chartRow(SystemId system, double v) {
    const ReferenceSystem& s = referenceSystem(system);
    return s.ZeroLineY - s.PixelsPerKmS * v;
}

bool isShown(SystemId system, const ChartPoint& point) {
    return point.day >= 0 && chartColumn(system, point.day) < constants::ChartWidth;
}

std::vector<const Measurement*> shownMeasurements(const MeasurementSet& set) {
    std::vector<const Measurement*> shown;
    for (const Measurement& m : set.points) {
        if (isShown(set.system, toChart(set, m))) {
            shown.push_back(&m);
        }
    }
    return shown;
}

std::vector<ChartPoint> shownPoints(const MeasurementSet& set) {
    std::vector<ChartPoint> points;
    for (const Measurement* m : shownMeasurements(set)) {
        points.push_back(toChart(set, *m));
    }
    return points;
}
