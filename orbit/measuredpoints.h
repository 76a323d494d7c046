// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orbit/fitquality.h"
#include "systems/measurements.h"

#include <vector>

// The measurements of a reference system as the model takes them: the live
// fit measure and least squares compare the curve with these points.

// The shown points with their published uncertainties, as the live fit
// measure takes them.
std::vector<FitPoint> fitPoints(const MeasurementSet& set);

class OrbitProgram;

// Chooses `system` in `program`: its chart calibration together with its
// shown points, which the live fit measure compares with the curve.
void chooseSystem(OrbitProgram& program, SystemId system);
