// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracer.h"

TraceInput traceInput(const OrbitQuantities& q, const OrbitState& calibration) {
    TraceInput in;
    in.period = q.period;
    in.eccentricity = q.eccentricity;
    in.omega = q.omega;
    in.amplitude = q.amplitude;
    in.rootFactorCubed = q.rootFactorCubed;
    in.timeOffset = q.timeOffset;
    in.zeroLineY = calibration.ZeroLineY;
    in.pixelsPerDay = calibration.PixelsPerDay;
    in.pixelsPerKmS = calibration.PixelsPerKmS;
    return in;
}
