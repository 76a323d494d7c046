// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbitmodel.h"

#include "portablemath.h"
#include "systems/constants.h"
#include "texts/numberformat.h"

#include <cmath>

using namespace constants;

SliderRange sliderRange(Slider slider, SystemId system) {
    switch (slider) {
    case Slider::Period:
        return {1, referenceSystem(system).PeriodMax};
    case Slider::Eccentricity:
        return {0, 999};
    case Slider::Omega:
        return {0, 36000};
    case Slider::Mass:
        return {1, 4000};
    case Slider::Offset:
        return {-800, 200};
    case Slider::Inclination:
        return {0, 1800};
    }
    return {0, 0};
}

std::int32_t position(const SliderPositions& p, Slider slider) {
    switch (slider) {
    case Slider::Period:
        return p.period;
    case Slider::Eccentricity:
        return p.eccentricity;
    case Slider::Omega:
        return p.omega;
    case Slider::Mass:
        return p.mass;
    case Slider::Offset:
        return p.offset;
    case Slider::Inclination:
        return p.inclination;
    }
    return 0;
}

void setPosition(SliderPositions& p, Slider slider, std::int32_t value) {
    switch (slider) {
    case Slider::Period:
        p.period = value;
        break;
    case Slider::Eccentricity:
        p.eccentricity = value;
        break;
    case Slider::Omega:
        p.omega = value;
        break;
    case Slider::Mass:
        p.mass = value;
        break;
    case Slider::Offset:
        p.offset = value;
        break;
    case Slider::Inclination:
        p.inclination = value;
        break;
    }
}

OrbitQuantities computeOrbit(const SliderPositions& p, const ReferenceSystem& system) {
    return computeOrbit(p, system.StarMass, system.massPositionsPerSolarMass);
}

OrbitQuantities computeOrbit(const SliderPositions& p, double starMass,
                             double massPositionsPerSolarMass) {
    OrbitQuantities q;
    q.starMass = starMass;
    // Each expression is evaluated left to right exactly as written; the
    // displayed digits and the stored best fits depend on that rounding.
    q.period = p.period / PeriodPositionsPerDay * HoursPerDay * SecondsPerHour;
    q.eccentricity = p.eccentricity / EccentricityPositionsPerUnit + EccentricityBias;
    q.omega = p.omega / OmegaPositionsPerDegree * Pi / DegreesPerPi;
    q.blackHoleMass = p.mass * SolarMass / massPositionsPerSolarMass;
    q.massPositionsPerSolarMass = massPositionsPerSolarMass;
    q.inclination = p.inclination / InclinationPositionsPerDegree;
    q.timeOffset = p.offset;

    // Kepler's third law for the relative orbit.
    q.semiMajorAxis = portable::pow(GravitationalConstant * (q.starMass + q.blackHoleMass) *
                                        (q.period * q.period) / FourPiSquared,
                                    1.0 / 3.0);
    q.rootFactor = std::sqrt(1.0 - q.eccentricity * q.eccentricity);
    // The star's share of the relative orbit times the mean orbital speed,
    // corrected for the eccentricity and projected onto the line of sight.
    q.amplitude = portable::sin(Pi * q.inclination / DegreesPerPi) * (2.0 * Pi) * q.semiMajorAxis *
                  q.blackHoleMass / ((q.blackHoleMass + q.starMass) * q.period * q.rootFactor);
    q.rootFactorCubed = q.rootFactor * q.rootFactor * q.rootFactor;
    return q;
}

std::string resultText(ResultField field, const OrbitQuantities& q, std::string_view sep) {
    constexpr std::string_view degree = "\u00B0";
    switch (field) {
    case ResultField::Period:
        return formatGeneral(q.period / SecondsPerDay, sep);
    case ResultField::Eccentricity:
        return formatFixed(q.eccentricity, 3, sep);
    case ResultField::Omega:
        return formatGeneral(q.omega * DegreesPerPi / Pi, sep) + std::string(degree);
    case ResultField::Mass:
        if (q.massPositionsPerSolarMass != MassPositionsPerSolarMass) {
            // Tenths of Jupiter's mass are no round solar masses: three digits.
            const double solar = q.blackHoleMass / SolarMass;
            const double scale = std::pow(10.0, 2 - std::floor(std::log10(solar)));
            return formatGeneral(std::round(solar * scale) / scale, sep);
        }
        return formatGeneral(q.blackHoleMass / SolarMass, sep);
    case ResultField::Inclination:
        return formatGeneral(q.inclination, sep) + std::string(degree);
    case ResultField::Amplitude:
        return formatFixed(KilometresPerMetre * q.amplitude, 2, sep);
    case ResultField::SemiMajorAxis:
        return formatFixed(q.semiMajorAxis / AstronomicalUnit, 2, sep);
    }
    return {};
}

std::array<std::string, ResultFieldCount> resultTexts(const OrbitQuantities& q,
                                                      std::string_view sep) {
    std::array<std::string, ResultFieldCount> texts;
    for (int i = 0; i < ResultFieldCount; ++i) {
        texts[static_cast<std::size_t>(i)] = resultText(static_cast<ResultField>(i), q, sep);
    }
    return texts;
}

void storeOrbit(OrbitState& state, const OrbitQuantities& q) {
    state.Period = q.period;
    state.Eccentricity = q.eccentricity;
    state.Omega = q.omega;
    state.BlackHoleMass = q.blackHoleMass;
    state.StarMass = q.starMass;
    state.SemiMajorAxis = q.semiMajorAxis;
}

void setCalibration(OrbitState& state, const ReferenceSystem& system) {
    state.ZeroLineY = system.ZeroLineY;
    state.PixelsPerDay = system.PixelsPerDay;
    state.PixelsPerKmS = system.PixelsPerKmS;
    state.MassPositionsPerSolarMass = system.massPositionsPerSolarMass;
}
