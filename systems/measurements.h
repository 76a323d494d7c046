// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/datafile.h"
#include "systems/referencesystem.h"

#include <string>
#include <string_view>
#include <vector>

// The radial velocities of the visible star of each reference system, as
// published, carried by the
// program in assets/data/ with their source lines and compiled in
// (embeddeddata.h), so that every front end shows the same points. A system
// may have more than one file (BH3: Gaia RVS and the ground-based
// spectrographs); its first file holds the chart placement for all of them.

// One system's data set and where it goes on the chart.
struct MeasurementSet {
    SystemId system = SystemId::GaiaBH1;
    std::vector<std::string> sourceNames; // its data files, the one with the placement first
    double t0 = 0;                        // epoch of chart day 0 [day]
    // The systemic velocity (the binary's own velocity along the line of
    // sight), fitted together with t0 against the stored best-fit curve (least
    // squares weighted with the published errors) and removed from every
    // point [km/s].
    double gamma = 0;
    std::vector<Measurement> points; // every point of the files, in file order
    // Where each instrument has its own zero point (a data file's
    // "# zero_points: per_instrument"): the instruments, in the order of
    // their first point, and the systemic velocity of each (gamma is the
    // first one's). Empty: one systemic velocity for all points.
    std::vector<std::string> zeroPointInstruments;
    std::vector<double> zeroPointGammas;
};

// The zero point a point is measured against: its instrument's index in
// zeroPointInstruments, 0 where the set has one systemic velocity.
int zeroPointIndex(const MeasurementSet& set, const Measurement& point);

// A point in the chart's own units.
struct ChartPoint {
    double day = 0; // epoch - t0 [day]
    double v = 0;   // rv - gamma [km/s]
};

// The data set of `system`: for the four, read from their embedded files on
// first use; for a data-file system, the one its slot holds (an empty set
// for an empty slot).
const MeasurementSet& measurements(SystemId system);

// Whether a data file carries the chart placement: a system's first file must,
// a further one must not (one t0 and one gamma per chart).
enum class PlacementLines { Required, Absent };

// Reads one data file called `name` into `set` (replacing its points), in
// the format every data file has (systems/datafile.h); with `Required`, two
// of its comment lines, "# chart t0: <days>" and "# chart gamma: <km/s>",
// must be there. Returns false with a reason in `error`.
bool parseMeasurements(std::string_view bytes, const std::string& name, MeasurementSet& set,
                       std::string* error, PlacementLines placement = PlacementLines::Required);

// Day and velocity of `point` with the set's t0 and the gamma of its zero point.
ChartPoint toChart(const MeasurementSet& set, const Measurement& point);

// The measurements the chart shows, in file order: those from day 0 on that
// fall inside the chart (the two early LAMOST epochs of BH1 lie years before
// day 0 and are left out). Every list of shown points is made from this one.
std::vector<const Measurement*> shownMeasurements(const MeasurementSet& set);

// The shown measurements as chart points.
std::vector<ChartPoint> shownPoints(const MeasurementSet& set);

// True when `point` falls inside the chart of `system` (day 0 and after, left
// of the right edge).
bool isShown(SystemId system, const ChartPoint& point);

// Fractional pixel position of a chart point, with the same mapping the curve
// tracer uses (column 50 + PixelsPerDay x day, row ZeroLineY - PixelsPerKmS x v).
double chartColumn(SystemId system, double day);
double chartRow(SystemId system, double v);
