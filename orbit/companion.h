#pragma once

#include "orbitmodel.h"

// What the velocity curve says about the unseen companion: the mass
// function, the smallest companion mass it allows, and what kind of object
// that mass rules in.

// Heaviest white dwarf, the Chandrasekhar limit [solar masses].
inline constexpr double WhiteDwarfMassLimit = 1.4;
// Heaviest neutron star that nuclear physics allows, roughly [solar masses].
inline constexpr double NeutronStarMassLimit = 2.3;

// f(M) = P K^3 (1 - e^2)^(3/2) / (2 pi G) for the orbit set by the sliders
// [solar masses]. Equals (M2 sin i)^3 / (M1 + M2)^2.
double massFunction(const OrbitQuantities& q);

// The companion mass m that solves m^3 / (starMass + m)^2 = f, the mass for
// an orbit seen edge-on (i = 90 degrees): any other inclination needs more
// [solar masses]. 0 for f <= 0.
double minimumCompanionMass(double massFunction, double starMass);

enum class Verdict {
    Undecided,              // not heavier than a white dwarf can be
    NeutronStarOrBlackHole, // heavier than any white dwarf
    BlackHole,              // heavier than any neutron star
};

Verdict verdictFor(double minimumMass);
