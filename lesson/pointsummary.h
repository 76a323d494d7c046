// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orbit/fitquality.h"
#include "orbit/fitreport.h"
#include "orbit/orbitmodel.h"
#include "systems/referencesystem.h"
#include "texts/texts.h"

#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// What the result files say about one system and one set of slider
// positions, computed once here so that the window, rvcurve and the page in
// the browser write the same numbers and texts.

// One shown point as the chart shows it, with the curve at its day.
struct ShownPoint {
    double day = 0;                                          // chart day [day]
    double v = 0;                                            // chart velocity [km/s]
    double sigma = std::numeric_limits<double>::quiet_NaN(); // published 1-sigma [km/s]
    std::string instrument;                                  // empty where none is named
    // The curve as the fit measure reads it: the drawn curve with the systemic
    // velocity and time shift of the panel [km/s]; NaN: not reached.
    double curve = std::numeric_limits<double>::quiet_NaN();
};

struct PointSummary {
    SystemId system = SystemId::GaiaBH1;
    SliderPositions positions = StartPositions;
    std::string decimalSeparator = ".";
    Language language = Language::German; // of every text
    OrbitQuantities orbit;
    std::array<std::string, ResultFieldCount> fieldTexts; // as in Edit1 .. Edit7
    FitReport report;
    FitReportTexts reportTexts;
    std::vector<ShownPoint> points; // the shown points, in file order
    bool withoutErrors = false;     // no shown point carries a measurement error
};

PointSummary summarizePoints(SystemId system, const SliderPositions& positions,
                             std::string_view decimalSeparator, Language language);

// The tracer's passes around every one of `points` for `positions`, as the
// live fit measure takes them.
VelocitySampler sampledCurve(SystemId system, const SliderPositions& positions,
                             const std::vector<FitPoint>& points);

// The window's label of a result field and its unit ("T", "Tage"); omega and
// the inclination carry their degree sign in the text itself.
struct FieldCaption {
    std::string label;
    std::string unit;
    std::string meaning; // a few words for the sheet, e.g. "Umlaufzeit"
};
FieldCaption fieldCaption(ResultField field, Language language);
