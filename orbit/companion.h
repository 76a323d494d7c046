// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orbitmodel.h"

// What the velocity curve says about the unseen companion: the mass
// function, the smallest companion mass it allows, and what kind of object
// that mass rules in.

// Heaviest white dwarf, the Chandrasekhar limit [solar masses].
inline constexpr double WhiteDwarfMassLimit = 1.4;
// Near the largest neutron-star mass estimated from observed neutron stars
// and nuclear physics; an estimate, not a firm bound [solar masses].
inline constexpr double NeutronStarMassLimit = 2.3;
// The most any neutron star can weigh if sound in it stays slower than
// light (causality), about 3 [solar masses]: a firm bound.
inline constexpr double NeutronStarCausalLimit = 3.0;

// f(M) = P K^3 (1 - e^2)^(3/2) / (2 pi G) for the orbit set by the sliders
// [solar masses]. Equals (M2 sin i)^3 / (M1 + M2)^2.
double massFunction(const OrbitQuantities& q);

// The companion mass m that solves m^3 / (starMass + m)^2 = f, the mass for
// an orbit seen edge-on (i = 90 degrees): any other inclination needs more
// [solar masses]. 0 for f <= 0.
double minimumCompanionMass(double massFunction, double starMass);

// The companion mass that the same velocity curve needs at inclination
// `inclinationDegrees`: the m that solves (m sin i)^3 / (starMass + m)^2 = f
// [solar masses]. Every (i, m) on this line draws the same curve; i = 90
// degrees gives the minimum mass, and i and 180 - i give the same mass.
// Infinite where sin i is 0 (seen face-on the curve says nothing of the
// mass); 0 for f <= 0.
double companionMassAtInclination(double massFunction, double starMass, double inclinationDegrees);

// What a single dark companion of at least that mass can be.
enum class Verdict {
    Undecided,              // not heavier than a white dwarf can be
    NeutronStarOrBlackHole, // heavier than any white dwarf
    ProbablyBlackHole,      // heavier than any known neutron star
    BlackHole,              // heavier than any neutron star can be
};

Verdict verdictFor(double minimumMass);
