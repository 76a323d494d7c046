// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/measurements.h"
#include "texts/texts.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRgb>
#include <QString>

#include <vector>

// The four charts: measured velocities against days, on scales that agree
// with the calibration of each reference system, so that the traced curve
// and the markers meet.

// Where the ticks and labels of one chart go. The outermost labelled ticks
// are fixed pixels; the ticks between are spaced evenly between them and
// stay within one pixel of the calibrated position of their value.
struct ChartDescription {
    SystemId system = SystemId::GaiaBH1;

    // Velocity axis in column 50, from the highest to the lowest label [km/s, px].
    int velocityTop = 0;
    int velocityBottom = 0;
    int velocityStep = 0;
    int velocityTopRow = 0;
    int velocityBottomRow = 0;
    bool velocityTicksLeft = false; // ticks in columns 45..49 instead of 51..55
    QRgb velocityLabelColor = 0;

    // Time axis in row ZeroLineY from column 50 to timeAxisEnd [day, px].
    int timeAxisEnd = 0;
    int dayStep = 0;
    int firstLabelledDay = 0; // 0 puts a label under the crossing of the axes
    int lastDay = 0;
    int firstTickDay = 0; // the first ticked day (no tick on the velocity axis)
    int firstTickColumn = 0;
    int lastTickColumn = 0;
    bool dayTicksBelow = false; // ticks in rows ZeroLineY+1..+5 instead of -5..-1
    int dayLabelTop = 0;        // top row of the digits of the day labels

    // Captions and title.
    int velocityCaptionTop = 0; // top row of the turned "rv  (km/s)"
    QRect timeCaption;          // "Zeit / Tage" ("Time / days"), centred in this box
    int timeCaptionPixelSize = 0;
    bool boldTitle = false;
    bool grid = false; // light grey vertical lines at the labelled days

    double markerDiameter = 0; // [px]
};

const ChartDescription& chartDescription(SystemId system);

// The labelled values and the pixel of their tick.
struct Tick {
    int value = 0; // [km/s] or [day]
    int pixel = 0; // row (velocity) or column (day)
};
std::vector<Tick> velocityTicks(const ChartDescription& d);
// Every labelled day, the first one without a tick when it is day 0.
std::vector<Tick> dayTicks(const ChartDescription& d);

// Paints a chart with the given points in chart coordinates (940 x 470, one
// unit per screen pixel) onto any painter: a screen picture, a larger image or
// a PDF page, scaled by the painter's transform. The painter's state is left
// as it was. The title and the time axis's caption are in `language`.
void paintChart(QPainter& painter, const ChartDescription& d, const std::vector<ChartPoint>& points,
                Language language = Language::German);

// Renders a chart with the given points (chart days and km/s): a 940 x 470
// opaque RGB picture.
QImage renderChart(const ChartDescription& d, const std::vector<ChartPoint>& points,
                   Language language = Language::German);

// The system's chart with its measurements.
QImage renderChart(SystemId system, Language language = Language::German);

// Marker colour of every chart.
inline constexpr QRgb MarkerColor = qRgb(68, 114, 196);

// The title text (without formatting).
QString chartTitle(SystemId system, Language language = Language::German);
