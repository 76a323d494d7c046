// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbit/measuredpoints.h"

#include "orbit/drawcurve.h"

// Converts each shown measurement to chart day and velocity, carrying its error and zero-point
// group along, then hands these points to the program together with the system's row in one call.
std::vector<FitPoint> fitPoints(const MeasurementSet& set) {
    std::vector<FitPoint> points;
    for (const Measurement* m : shownMeasurements(set)) {
        const ChartPoint p = toChart(set, *m);
        FitPoint point{p.day, p.v, m->rvError};
        point.zeroPoint = zeroPointIndex(set, *m);
        points.push_back(point);
    }
    return points;
}

void chooseSystem(OrbitProgram& program, SystemId system) {
    program.chooseSystem(referenceSystem(system), fitPoints(measurements(system)));
}
