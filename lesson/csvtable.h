// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/pointsummary.h"

#include <string>
#include <string_view>

// --- "Messwerte (CSV) ..." --------------------------------------------------

// A decimal comma needs another field separator, as spreadsheets with such a
// locale expect: ',' -> ';' between fields, '.' -> ','.
char csvFieldSeparator(std::string_view decimalSeparator);

// The table in the summary's dialect, UTF-8 with CRLF line ends. First '#'
// lines in the summary's language: the system, the six slider positions with
// their values, t0 and the systemic velocity gamma and how the chart's
// columns follow from the published ones. Then a header line and one line per
// shown point, sorted by epoch: the published epoch and radial velocity, the
// published error (no such column where no point has one, as for BH2's
// computed points), the instrument, the chart day, the chart velocity and the
// curve's velocity as the fit measure reads it. Fields are quoted where they
// contain a separator, a quote or a line break. The file reads back as a data
// file (datafile.h).
std::string measurementsCsv(const PointSummary& summary);

// The shortest text without exponent that reads back as the same double, with
// `decimalSeparator`: a published value comes out as it was published
// ("2459767.6226", "131.9"); empty for NaN.
std::string exactNumber(double value, std::string_view decimalSeparator);
