// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/measurements.h"
#include "systems/referencesystem.h"
#include "texts/texts.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// The four charts as data: measured velocities against days, on scales that
// agree with the calibration of each reference system, so that the traced
// curve and the markers meet. Every front end draws a chart from its
// content; the Qt renderer (assets/charts.*) draws the pictures the window,
// rvcurve and the page show. Colours are 0xffRRGGBB, places chart pixels.

struct ChartBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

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
    std::uint32_t velocityLabelColor = 0;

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
    ChartBox timeCaption;       // "Zeit / Tage" ("Time / days"), centred in this box
    int timeCaptionPixelSize = 0;
    bool boldTitle = false;
    bool grid = false; // light grey vertical lines at the labelled days

    double markerDiameter = 0; // [px]

    // Labels per km/s: 1 for km/s, 1000 where a data file's small amplitude
    // reads better in m/s (the velocities above are then in m/s).
    int velocityLabelsPerKmS = 1;
    bool errorBars = false; // a data file's points show their errors
};

// The described chart of one of the four; for a data-file system, the one
// chosen from its points (the reference stays valid until that slot is
// loaded again).
const ChartDescription& chartDescription(SystemId system);

// The labelled values and the pixel of their tick.
struct Tick {
    int value = 0; // [km/s] or [day]
    int pixel = 0; // row (velocity) or column (day)
};
std::vector<Tick> velocityTicks(const ChartDescription& d);
// Every labelled day, the first one without a tick when it is day 0.
std::vector<Tick> dayTicks(const ChartDescription& d);

// Marker colour of every chart.
inline constexpr std::uint32_t ChartMarkerColour = 0xff4472c4;
inline constexpr std::uint32_t ChartGridColour = 0xffdadada;

// A labelled tick: its value, its pixel and the label as printed ("−50",
// with a real minus sign).
struct ChartLabel {
    int value = 0;
    int pixel = 0;
    std::string text;
};

// One measured point as the chart shows it.
struct ChartMarker {
    double day = 0; // chart day [day]
    double v = 0;   // chart velocity [km/s]
    // The centre of its disc: the tracer rounds day and velocity to a pixel
    // index, so index i covers [i, i + 1) and its centre is i + 0.5.
    double x = 0;
    double y = 0;
    double sigma = std::numeric_limits<double>::quiet_NaN(); // published 1-sigma [km/s]
    std::string instrument;                                  // empty where none is named
};

// Everything a front end needs to draw one chart, in one language.
struct ChartContent {
    SystemId system = SystemId::GaiaBH1;
    int width = 0;
    int height = 0;

    // The calibration the tracer uses: day d in column originColumn +
    // pixelsPerDay d, velocity v in row zeroRow - pixelsPerKmS v.
    int originColumn = 0;
    int zeroRow = 0;
    double pixelsPerDay = 0;
    double pixelsPerKmS = 0;

    // The velocity axis in column originColumn, from velocityTopRow to
    // velocityBottomRow, its ticks 5 px long on the side given, its labels
    // ending in labelRightEdge; its caption turned to read upwards.
    int velocityTopRow = 0;
    int velocityBottomRow = 0;
    bool velocityTicksLeft = false;
    std::uint32_t velocityLabelColour = 0;
    int labelRightEdge = 0;
    std::vector<ChartLabel> velocityLabels;
    std::string velocityCaption;
    int velocityCaptionTop = 0;

    // The time axis in row zeroRow to timeAxisEnd; no tick at day 0 (the
    // velocity axis is there).
    int timeAxisEnd = 0;
    bool dayTicksBelow = false;
    int dayLabelTop = 0;
    std::vector<ChartLabel> dayLabels;
    std::string timeCaption;
    ChartBox timeCaptionBox;
    int timeCaptionPixelSize = 0;

    // The title: the lead upright, the system's name in italics.
    std::string titleLead;
    std::string titleName;
    bool boldTitle = false;
    int titleCentre = 0;
    int titleBaseline = 0;

    bool grid = false; // a line at every labelled day after day 0
    std::uint32_t gridColour = ChartGridColour;

    double markerDiameter = 0;
    std::uint32_t markerColour = ChartMarkerColour;
    bool errorBars = false; // the four described charts show none
    std::vector<ChartMarker> points;
};

// The chart of `system` with its shown measurements.
ChartContent chartContent(SystemId system, Language language = Language::German);

// The chart of `system` with other points (chart days and km/s), without
// errors or instruments.
ChartContent chartContent(SystemId system, const std::vector<ChartPoint>& points,
                          Language language = Language::German);
