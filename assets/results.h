// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csvtable.h"
#include "lesson/resultcontent.h"
#include "lesson/resultfile.h"
#include "lesson/teachersheet.h"
#include "orbit/fitquality.h"
#include "orbit/leastsquares.h"
#include "orbit/orbitmodel.h"
#include "systems/referencesystem.h"
#include "texts/texts.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <vector>

class QPainter;

// Results that leave the program: the chart area as a picture with a caption,
// a one-page A4 result sheet (PDF) and the shown points with the curve as a
// table (CSV). What the strip and the sheet say is the core's
// (lesson/resultcontent.h); these lay it out. QtGui only.

// The curve's velocity [km/s] at each of `points` for `positions`, taken
// from the tracer's passes exactly as the live fit measure takes them; NaN
// where the curve does not reach a point.
std::vector<double> curveVelocitiesAt(SystemId system, const SliderPositions& positions,
                                      const std::vector<FitPoint>& points);

// The curve as the tracer draws it, in chart coordinates: the pixel centres
// of its points, joined where the pen draws (right of the time origin). For
// drawing at any scale; clip it to the chart rectangle.
QPainterPath curvePath(SystemId system, const SliderPositions& positions);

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
void drawCaptionStrip(QPainter& painter, const ResultContent& content, int top);

// The chart area as shown (940 x 470, with every curve on it; a picture of
// another size is scaled to that) and below it a strip naming the system, the
// seven results, the fit figures and the verdict; with a least-squares fit
// also the red curve's legend and the fitted elements with uncertainties.
QImage captionedChart(const QImage& chartArea, const ResultContent& content);

bool saveCaptionedChart(const QString& path, const QImage& chartArea, const ResultContent& content,
                        QString* error);

// --- "Ergebnisblatt ..." ----------------------------------------------------

// Margin of the result sheet on every side [pt]; nothing is drawn outside.
inline constexpr double SheetMargin = 48.0;

// One A4 page (portrait) as PDF: title, system, date, a line for the name, the
// chart re-drawn as vectors with the curve, the results, the fit measure, the
// mass function, the least-squares table while there is a fit, the verdict
// and the data sources. The chart narrows where the texts need the room.
bool saveResultSheet(const QString& path, const ResultContent& content, const QDate& date,
                     QString* error);

// --- Writing ----------------------------------------------------------------

// The teacher's sheet of a task as an A4 PDF (lesson/teachersheet.h), in
// the result sheet's look.
bool saveTeacherSheet(const QString& path, const TeacherSheet& sheet, Language language,
                      QString* error);

// Writes `data` to `path` through a temporary file that replaces the target
// only when everything was written: a failure leaves the old file (or none)
// and sets `error` to a message naming the file, in `language`.
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error,
                         Language language);
