// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion.h"

#include "orbit/portablemath.h"
#include "systems/constants.h"

#include <cmath>
#include <limits>

using namespace constants;

double massFunction(const OrbitQuantities& q) {
    const double k = q.amplitude;
    return q.period * k * k * k * q.rootFactorCubed / (2.0 * Pi * GravitationalConstant) /
           SolarMass;
}

double minimumCompanionMass(double f, double starMass) {
    if (!(f > 0) || !std::isfinite(f)) {
        return 0;
    }
    // m^3 / (M + m)^2 rises strictly with m and stays below m, so the root
    // lies above f; double the upper end until it is past the root, then
    // halve the bracket until it cannot shrink any further.
    auto excess = [&](double m) { return m * m * m - f * (starMass + m) * (starMass + m); };
    double low = f;
    double high = 2 * f + 2 * starMass;
    while (excess(high) < 0) {
        high *= 2;
    }
    for (;;) {
        const double middle = 0.5 * (low + high);
        if (middle <= low || middle >= high) {
            break;
        }
        (excess(middle) < 0 ? low : high) = middle;
    }
    return high;
}

double companionMassAtInclination(double f, double starMass, double inclinationDegrees) {
    if (!(f > 0) || !std::isfinite(f)) {
        return 0;
    }
    // Face-on (0 or 180 degrees, where the computed sine is a rounding
    // error rather than 0): no mass makes the curve.
    const double s = std::abs(portable::sin(inclinationDegrees * Pi / 180.0));
    if (std::remainder(inclinationDegrees, 180.0) == 0 || !(s > 0)) {
        return std::numeric_limits<double>::infinity();
    }
    // (m sin i)^3 / (M + m)^2 = f is m^3 / (M + m)^2 = f / sin^3 i: the
    // edge-on equation for a larger mass function.
    return minimumCompanionMass(f / (s * s * s), starMass);
}

Verdict verdictFor(double minimumMass) {
    if (minimumMass > NeutronStarCausalLimit) {
        return Verdict::BlackHole;
    }
    if (minimumMass > NeutronStarMassLimit) {
        return Verdict::ProbablyBlackHole;
    }
    if (minimumMass > WhiteDwarfMassLimit) {
        return Verdict::NeutronStarOrBlackHole;
    }
    return Verdict::Undecided;
}
