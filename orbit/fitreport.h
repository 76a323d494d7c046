// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "companion.h"
#include "fitquality.h"
#include "texts/texts.h"

#include <optional>
#include <string>
#include <string_view>

// What one redraw says beyond the seven result fields: the fit measure and
// the companion's mass, with the texts of the panel that shows them in either language.

// The verdict speaks only for a curve that meets the points: with published
// errors a reduced chi-square of at most this (the stored fits give 0.79 to
// 1.67) ...
inline constexpr double MaximumVerdictChiSquare = 3;
// ... and for points without errors (a data file that gives none) an RMS of at most this
// share of the curve's amplitude.
inline constexpr double MaximumVerdictScatter = 0.02;

// How the drawn curve stands to the points, for the verdict.
enum class CurveMatch {
    Fits,          // close enough to say what the companion is
    MissesPoints,  // the measure says the curve misses them
    NotMeasurable, // too few points under the curve for the measure
};

// `amplitude` is the curve's K [km/s].
CurveMatch curveMatch(const FitQuality& quality, double amplitude);

struct FitReport {
    FitQuality quality;
    double amplitude = 0; // K of the drawn curve [km/s]
    CurveMatch match = CurveMatch::NotMeasurable;
    double massFunction = 0;              // [solar masses]
    double minimumMass = 0;               // [solar masses]
    double starMass = 0;                  // visible star [solar masses]
    Verdict verdict = Verdict::Undecided; // what the minimum mass allows
    // A task hides the verdict: the panel says so, and when it would appear
    // (the task's reduced chi-square; none: not during the task).
    bool verdictConcealed = false;
    std::optional<double> concealedUntilChiSquare;
    // Whether the panel may say what the companion is.
    bool verdictShown() const { return match == CurveMatch::Fits && !verdictConcealed; }
};

// Builds the report for the orbit `q` from the measure of its curve.
FitReport makeFitReport(const OrbitQuantities& q, const FitQuality& quality);

// The changing texts of the panel. Figures use the result fields' fixed
// format; "–" stands where a figure cannot be given, and the note says why.
struct FitReportTexts {
    std::string rms;          // [km/s]
    std::string chiSquare;    // reduced
    std::string fitNote;      // what the two figures mean here
    std::string massFunction; // [solar masses]
    std::string minimumMass;  // [solar masses]
    std::string minimumNote;  // how the minimum mass follows
    std::string verdict;      // one line, or why there is no verdict yet
    std::string verdictNote;  // below it: the mass limits, or what to do first
};

FitReportTexts fitReportTexts(const FitReport& report, Language language,
                              std::string_view decimalSeparator);

// The one line that says what the minimum mass allows.
std::string verdictText(Verdict verdict, Language language);

// The fixed explanations. The mass function's is rich text (an exponent).
std::string massFunctionNote(Language language);
std::string verdictNote(Language language, std::string_view decimalSeparator);
