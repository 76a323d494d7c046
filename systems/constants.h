// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Physical constants and slider scales of the orbit model, each with its unit.
// The values are the ones the program has always used; changing one changes
// every displayed number and the stored best fits, so treat them as fixed.

namespace constants {

// Hours per day [h/d] and seconds per hour [s/h]. A period slider position
// becomes seconds by multiplying with these one after the other (not with
// SecondsPerDay at once): the stored best fits depend on that rounding.
inline constexpr double HoursPerDay = 24.0;
inline constexpr double SecondsPerHour = 3600.0;
// Seconds per day, used when a period in seconds is shown in days [s/d].
inline constexpr double SecondsPerDay = 86400.0;
// Solar mass [kg].
inline constexpr double SolarMass = 1.989e30;
// Gravitational constant [m^3 kg^-1 s^-2].
inline constexpr double GravitationalConstant = 6.674e-11;
// 4 pi^2, as a literal so Kepler's third law matches to the last digit [1].
inline constexpr double FourPiSquared = 39.478417604357434478;
// Astronomical unit [m].
inline constexpr double AstronomicalUnit = 1.495978707e11;
// Added to the eccentricity slider value so that e is never exactly 0 [1].
inline constexpr double EccentricityBias = 0.0003;
// pi, to double precision [1].
inline constexpr double Pi = 3.14159265358979323846;
// Degrees in pi radians (half a turn) and in a whole turn [deg].
inline constexpr double DegreesPerPi = 180.0;
inline constexpr double DegreesPerTurn = 360.0;
// Velocities are computed in m/s and shown in km/s [km/m], and back [m/km].
inline constexpr double KilometresPerMetre = 0.001;
inline constexpr double MetresPerKilometre = 1000.0;

// Slider scales: slider positions per unit of the quantity a slider sets.
// Period: one position is 0.01 day [1/d].
inline constexpr double PeriodPositionsPerDay = 100.0;
// Eccentricity: one position is 0.001 [1].
inline constexpr double EccentricityPositionsPerUnit = 1000.0;
// Omega: one position is 0.01 degree [1/deg].
inline constexpr double OmegaPositionsPerDegree = 100.0;
// Companion mass: one position is 0.01 solar mass [1/solar mass].
inline constexpr double MassPositionsPerSolarMass = 100.0;
// Inclination: one position is 0.1 degree [1/deg].
inline constexpr double InclinationPositionsPerDegree = 10.0;

// Tracer: fixed time step of one pass [s] (0.1 day).
inline constexpr double TimeStep = 8640.0;
// Tracer: start point lies this many pixels per (m/s * px per km/s) below the
// zero line; 0.00027376 = 0.27376 / 1000 [px per (m/s) per (px per km/s)].
inline constexpr double StartPointFactor = 0.00027376;

// Chart geometry [px]: every chart and the off-screen picture are this size,
// and day 0 of the time axis is in column ChartOriginX.
inline constexpr int ChartWidth = 940;
inline constexpr int ChartHeight = 470;
inline constexpr int ChartOriginX = 50;

} // namespace constants
