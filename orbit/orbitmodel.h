// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/referencesystem.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Slider positions -> orbit in SI units -> semi-major axis, amplitude and the
// seven result texts.

// The six orbit sliders, named by what they set. The window calls them
// ScrollBar1 (period), ScrollBar2 (eccentricity), ScrollBar3 (omega),
// ScrollBar4 (companion mass), ScrollBar5 (time offset), ScrollBar6 (inclination).
enum class Slider { Period, Eccentricity, Omega, Mass, Offset, Inclination };

inline constexpr int SliderCount = 6;

struct SliderRange {
    std::int32_t minimum;
    std::int32_t maximum;
};

// The range of a slider while `system` is chosen; only the period slider's
// maximum depends on the system.
SliderRange sliderRange(Slider slider, SystemId system);

std::int32_t position(const SliderPositions& positions, Slider slider);
void setPosition(SliderPositions& positions, Slider slider, std::int32_t value);

// The seven read-only result fields, Edit1 .. Edit7 in the window.
enum class ResultField { Period, Eccentricity, Omega, Mass, Inclination, Amplitude, SemiMajorAxis };

inline constexpr int ResultFieldCount = 7;

// The state of the orbit model kept between redraws (all zero at start).
struct OrbitState {
    double Period = 0;         // T [s]
    double Eccentricity = 0;   // e [1], slider value + 0.0003
    double Omega = 0;          // argument of periastron [rad]
    double BlackHoleMass = 0;  // unseen companion [kg]
    double StarMass = 0;       // visible star [kg]
    double SemiMajorAxis = 0;  // of the relative orbit [m]
    double RadialVelocity = 0; // last traced velocity [km/s]
    // Calibration of the chosen chart.
    std::int32_t ZeroLineY = 0; // row of 0 km/s [px]
    double PixelsPerDay = 0;    // [px/day]
    double PixelsPerKmS = 0;    // [px/(km/s)]
    // The mass slider's scale of the chosen system [positions per solar mass].
    double MassPositionsPerSolarMass = 100.0;
};

// Everything one redraw derives from the slider positions and the star mass.
struct OrbitQuantities {
    double period = 0;                        // [s]
    double eccentricity = 0;                  // [1]
    double omega = 0;                         // [rad]
    double blackHoleMass = 0;                 // [kg]
    double starMass = 0;                      // [kg]
    double inclination = 0;                   // [deg]
    std::int32_t timeOffset = 0;              // [px]
    double semiMajorAxis = 0;                 // [m]
    double rootFactor = 0;                    // sqrt(1 - e^2)
    double rootFactorCubed = 0;               // (1 - e^2)^(3/2)
    double amplitude = 0;                     // K [m/s]
    double massPositionsPerSolarMass = 100.0; // the mass slider's scale
};

// The conversions and Kepler's third law, in the order and with the
// rounding of double arithmetic that every displayed digit depends on.
// `massPositionsPerSolarMass` is the mass slider's scale (the system's row).
OrbitQuantities computeOrbit(const SliderPositions& positions, double starMass,
                             double massPositionsPerSolarMass = 100.0);
// The same with the star mass and mass scale of `system`.
OrbitQuantities computeOrbit(const SliderPositions& positions, const ReferenceSystem& system);

// The seven texts for Edit1 .. Edit7.
std::array<std::string, ResultFieldCount> resultTexts(const OrbitQuantities& q,
                                                      std::string_view decimalSeparator);

// One text; the fields are written one at a time in field order.
std::string resultText(ResultField field, const OrbitQuantities& q,
                       std::string_view decimalSeparator);

// Writes the computed orbit into the state kept between redraws.
void storeOrbit(OrbitState& state, const OrbitQuantities& q);

// Sets the chart calibration of `system`.
void setCalibration(OrbitState& state, const ReferenceSystem& system);
