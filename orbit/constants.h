#pragma once

// Physical constants and slider scales of the orbit model, each with its unit.
// The values are the ones the program has always used; changing one changes
// every displayed number and the stored best fits, so treat them as fixed.

namespace constants {

// Seconds per day, used when a period slider position becomes seconds [s/d].
inline constexpr double SecondsPerDaySlider = 24.0 * 3600.0;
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
