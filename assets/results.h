// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csvtable.h"
#include "lesson/pointsummary.h"
#include "lesson/resultfile.h"
#include "orbit/fitreport.h"
#include "orbit/leastsquares.h"
#include "orbit/orbitmodel.h"
#include "systems/referencesystem.h"
#include "texts/texts.h"

#include <QByteArray>
#include <QChar>
#include <QColor>
#include <QDate>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QStringList>

#include <array>
#include <limits>
#include <optional>
#include <vector>

class QPainter;

// Results that leave the program: the chart area as a picture with a caption,
// a one-page A4 result sheet (PDF) and the shown points with the curve as a
// table (CSV). Everything is derived from the chosen system and the six
// slider positions with the program's own tracer, so the window and rvcurve
// write the same numbers. QtGui only.

// The curve's velocity [km/s] at each of `points` for `positions`, taken
// from the tracer's passes exactly as the live fit measure takes them; NaN
// where the curve does not reach a point.
std::vector<double> curveVelocitiesAt(SystemId system, const SliderPositions& positions,
                                      const std::vector<FitPoint>& points);

// The curve as the tracer draws it, in chart coordinates: the pixel centres
// of its points, joined where the pen draws (right of the time origin). For
// drawing at any scale; clip it to the chart rectangle.
QPainterPath curvePath(SystemId system, const SliderPositions& positions);

// One point as the chart shows it, with the curve at its day.
struct ResultPoint {
    double day = 0;                                          // chart day [day]
    double v = 0;                                            // chart velocity [km/s]
    double sigma = std::numeric_limits<double>::quiet_NaN(); // published 1-sigma [km/s]
    QString instrument;                                      // empty where none is named
    // The curve as the fit measure reads it: the drawn curve with the systemic
    // velocity and time shift of the panel [km/s]; NaN: not reached.
    double curve = std::numeric_limits<double>::quiet_NaN();
};

// What the three files say about one system and one set of positions.
struct ResultSummary {
    SystemId system = SystemId::GaiaBH1;
    SliderPositions positions = StartPositions;
    QChar decimalSeparator = QLatin1Char('.');
    Language language = Language::German; // of every text in the three files
    OrbitQuantities orbit;
    std::array<QString, ResultFieldCount> fieldTexts; // as in Edit1 .. Edit7
    FitReport report;
    FitReportTexts reportTexts;
    std::vector<ResultPoint> points; // the shown points, in file order
    bool withoutErrors = false;      // no shown point carries a measurement error
    // The least-squares orbit for these points while one exists (only a
    // successful fit): the sheet adds its table, the picture its figures.
    std::optional<OrbitFit> leastSquares;
};

// The one summary the window and rvcurve both write from: the core's
// (summarizePoints) in Qt's types. A failed fit is left out, as if there
// were none.
ResultSummary summarizeResults(SystemId system, const SliderPositions& positions,
                               QChar decimalSeparator,
                               std::optional<OrbitFit> leastSquares = std::nullopt,
                               Language language = Language::German);

// The summary back in the core's types, for what the core writes from it.
PointSummary pointSummary(const ResultSummary& summary);

// The window's label of a result field and its unit ("T", "Tage"); omega and
// the inclination carry their degree sign in the text itself.
struct FieldLabel {
    QString label;
    QString unit;
    QString meaning; // a few words for the sheet, e.g. "Umlaufzeit"
};
FieldLabel resultFieldLabel(ResultField field, Language language);

// The system's publications as citations (assets/citations.h), one
// per paper, as the data page gives them, in `language`.
QStringList dataSources(SystemId system, Language language = Language::German);

// "Gaia BH1 Kurve.png", "Gaia BH1 Ergebnis.pdf", "Gaia BH1 Messwerte.csv"; in English
// "Gaia BH1 curve.png" ...
QString defaultResultFileName(SystemId system, ResultFile kind,
                              Language language = Language::German);

// --- "Bild speichern ..." ---------------------------------------------------

// Height of the caption strip under the chart area [px]: room for a verdict
// of two lines and the least-squares figures.
inline constexpr int CaptionStripHeight = 184;

// The least-squares curve's colour, the window's overlay colour.
inline const QColor FittedCurveColour(214, 69, 32);

// Draws the fitted curve of a successful `fit` in chart pixels of `system` as
// the window's overlay does: antialiased, red pen 2 px. Clip it yourself.
void drawFittedCurve(QPainter& painter, const OrbitFit& fit, SystemId system);

// `chartArea` (940 x 470) with the fitted curve over it, for a program
// without the window's overlay (rvcurve).
QImage withFittedCurve(const QImage& chartArea, const OrbitFit& fit, SystemId system);

// The strip alone, `CaptionStripHeight` high from `top`, 940 wide.
void drawCaptionStrip(QPainter& painter, const ResultSummary& summary, int top);

// The chart area as shown (940 x 470, with every curve on it; a picture of
// another size is scaled to that) and below it a strip naming the system, the
// seven results, the fit figures and the verdict; with a least-squares fit
// also the red curve's legend and the fitted elements with uncertainties.
QImage captionedChart(const QImage& chartArea, const ResultSummary& summary);

bool saveCaptionedChart(const QString& path, const QImage& chartArea, const ResultSummary& summary,
                        QString* error);

// --- "Ergebnisblatt ..." ----------------------------------------------------

// Margin of the result sheet on every side [pt]; nothing is drawn outside.
inline constexpr double SheetMargin = 48.0;

// One A4 page (portrait) as PDF: title, system, date, a line for the name, the
// chart re-drawn as vectors with the curve, the results, the fit measure, the
// mass function, the least-squares table while there is a fit, the verdict
// and the data sources. The chart narrows where the texts need the room.
bool saveResultSheet(const QString& path, const ResultSummary& summary, const QDate& date,
                     QString* error);

// --- Writing ----------------------------------------------------------------

// Writes `data` to `path` through a temporary file that replaces the target
// only when everything was written: a failure leaves the old file (or none)
// and sets `error` to a message naming the file, in `language`.
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error,
                         Language language);
