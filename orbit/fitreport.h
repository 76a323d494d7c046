#pragma once

#include "companion.h"
#include "fitquality.h"

#include <QChar>
#include <QString>

// What one redraw says beyond the seven result fields: the fit measure and
// the companion's mass, with the German texts of the panel that shows them.

struct FitReport {
    FitQuality quality;
    double massFunction = 0; // [solar masses]
    double minimumMass = 0;  // [solar masses]
    double starMass = 0;     // visible star [solar masses]
    Verdict verdict = Verdict::Undecided;
};

// Builds the report for the orbit `q` from the measure of its curve.
FitReport makeFitReport(const OrbitQuantities& q, const FitQuality& quality);

// The changing texts of the panel. Figures use the result fields' fixed
// format; "–" stands where a figure cannot be given, and the note says why.
struct FitReportTexts {
    QString rms;          // [km/s]
    QString chiSquare;    // reduced
    QString fitNote;      // what the two figures mean here
    QString massFunction; // [solar masses]
    QString minimumMass;  // [solar masses]
    QString minimumNote;  // how the minimum mass follows
    QString verdict;      // one line
};

FitReportTexts fitReportTexts(const FitReport& report, QChar decimalSeparator);

// The fixed explanations. The mass function's is rich text (an exponent).
QString massFunctionNote();
QString verdictNote(QChar decimalSeparator);
