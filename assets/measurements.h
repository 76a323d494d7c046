#pragma once

#include "orbit/fitquality.h"
#include "systems/referencesystem.h"

#include <QString>

#include <limits>
#include <vector>

// The radial velocities of the visible star of each reference system, as
// published (BH2: points computed from the published orbit), carried by the
// program in assets/data/ with their source lines.

struct Measurement {
    double epoch = 0; // as in the source: HJD or JD [day]; for BH2 already chart days
    double rv = 0;    // as published, including the systemic velocity [km/s]
    double rvError =
        std::numeric_limits<double>::quiet_NaN(); // published 1-sigma [km/s]; NaN where none
    QString instrument;                           // empty where the source names none
};

// One system's data set and where it goes on the chart.
struct MeasurementSet {
    SystemId system = SystemId::GaiaBH1;
    QString sourceName;              // resource file name, for messages
    double t0 = 0;                   // epoch of chart day 0 [day]
    double gamma = 0;                // systemic velocity removed from every point [km/s]
    std::vector<Measurement> points; // every point of the file, in file order
};

// A point in the chart's own units.
struct ChartPoint {
    double day = 0; // epoch - t0 [day]
    double v = 0;   // rv - gamma [km/s]
};

// The data set of `system`, read from the embedded file on first use.
const MeasurementSet& measurements(SystemId system);

// Parses one data file: '#' comment lines (two of them, "# chart t0: <days>"
// and "# chart gamma: <km/s>", are required), a header line, then
// "epoch,rv[,rv_err,instrument]" rows. Returns false with a reason in `error`.
bool parseMeasurements(const QString& text, MeasurementSet& set, QString* error);

// Day and velocity of `point` with the set's t0 and gamma.
ChartPoint toChart(const MeasurementSet& set, const Measurement& point);

// The shown points with their published uncertainties, as the live fit
// measure takes them.
std::vector<FitPoint> fitPoints(const MeasurementSet& set);

// The points the chart shows: those from day 0 on that fall inside the chart
// (the two early LAMOST epochs of BH1 lie years before day 0 and are left out).
std::vector<ChartPoint> shownPoints(const MeasurementSet& set);

// True when `point` falls inside the chart of `system` (day 0 and after, left
// of the right edge).
bool isShown(SystemId system, const ChartPoint& point);

// Fractional pixel position of a chart point, with the same mapping the curve
// tracer uses (column 50 + PixelsPerDay x day, row ZeroLineY - PixelsPerKmS x v).
double chartColumn(SystemId system, double day);
double chartRow(SystemId system, double v);
