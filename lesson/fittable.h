// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orbit/leastsquares.h"
#include "texts/texts.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The least-squares orbit as the window's dialog and the result sheet show
// it: one row per figure, captions in the language asked for, values with
// their uncertainties; and why a fit failed, in words.

// "185,39 ± 0,52": the value rounded where its uncertainty has two
// significant digits, both with the decimal separator given.
std::string withUncertainty(double value, double sigma, std::string_view decimalSeparator);

// The rows of a successful fit: P, e, omega, K, T_p, gamma, reduced chi-square,
// f(M), minimum mass and the phase coverage. Empty for a failed fit.
std::vector<std::pair<std::string, std::string>>
leastSquaresRows(const OrbitFit& fit, Language language, std::string_view decimalSeparator);

// "17 %": the phase coverage as a whole percentage.
std::string phaseCoverageText(double coverage);

// Where the points cover less than MinimumPhaseCoverage of an orbit, a
// warning that the period and what depends on it are poorly known; else empty.
std::string phaseCoverageWarning(const OrbitFit& fit, Language language);

// Why `fit` failed, for the user, with its figures in the decimal separator
// given (never what to do about it: see closerStartMayHelp); empty on success.
std::string fitFailureText(const OrbitFit& fit, Language language,
                           std::string_view decimalSeparator);

// What the least-squares dialog shows for `fit`, whichever front end shows
// it: the heading, the message (the weighting and any phase-coverage warning,
// or why the fit failed) and, for a successful fit, the table's rows with
// what each one means (the last row counts the iterations).
struct LeastSquaresRow {
    std::string name;
    std::string value;
    std::string tip;
};
struct LeastSquaresDialogContent {
    std::string heading;
    std::string message;
    std::vector<LeastSquaresRow> rows;
};
LeastSquaresDialogContent leastSquaresDialogContent(const OrbitFit& fit, Language language,
                                                    std::string_view decimalSeparator);
