// SPDX-License-Identifier: GPL-3.0-or-later
#include "kepler.h"

#include "portablemath.h"
#include "systems/constants.h"

#include <algorithm>
#include <cmath>
#include <limits>

using constants::Pi;

namespace {

// Above this eccentricity the start M + e sin M can lie far from the root;
// below this mean anomaly [rad] the start follows E^3 / 6 ~ M instead.
constexpr double HighEccentricity = 0.8;
constexpr double NearPeriastron = 0.25;
// Newton steps in a shrinking bracket converge long before this; it only
// bounds the loop.
constexpr int MaximumSteps = 100;

} // namespace

double eccentricAnomaly(double meanAnomaly, double e) {
    // Solve in the turn around zero and for M >= 0 only: E(-M) = -E(M), and
    // E - M = e sin E keeps E between M and M + e, inside [0, pi], for M in
    // [0, pi]. A negative e (the fit may pass through e = 0) works the same way.
    const double turns = std::nearbyint(meanAnomaly / (2.0 * Pi));
    double m = meanAnomaly - turns * (2.0 * Pi);
    const bool negative = m < 0;
    if (negative) {
        m = -m;
    }
    m = std::min(m, Pi);
    double low = std::max(0.0, std::min(m, m + e));
    double high = std::min(Pi, std::max(m, m + e));
    // A start that is good over the whole range, even close to e = 1, where
    // E^3 / 6 ~ M near periastron.
    double E = e < HighEccentricity
                   ? m + e * portable::sin(m)
                   : (m < NearPeriastron ? portable::cbrt(6.0 * m) : 0.5 * (Pi + m));
    E = std::clamp(E, low, high);
    for (int i = 0; i < MaximumSteps; ++i) {
        const double f = E - e * portable::sin(E) - m;
        if (f == 0) {
            break;
        }
        (f > 0 ? high : low) = E;
        double next = E - f / (1.0 - e * portable::cos(E));
        if (!(next > low && next < high)) {
            next = 0.5 * (low + high); // Newton left the bracket: bisect instead
        }
        if (next == E || high - low <= 4 * std::numeric_limits<double>::epsilon() * E) {
            E = next;
            break;
        }
        E = next;
    }
    return (negative ? -E : E) + turns * (2.0 * Pi);
}

double orbitVelocity(const OrbitElements& o, double day) {
    const double e = o.eccentricity;
    const double E = eccentricAnomaly(2.0 * Pi * (day - o.periastronDay) / o.period, e);
    const double cosE = portable::cos(E);
    const double denominator = 1.0 - e * cosE;
    const double cosNu = (cosE - e) / denominator;
    const double sinNu = std::sqrt(1.0 - e * e) * portable::sin(E) / denominator;
    const double cosNuOmega = cosNu * portable::cos(o.omega) - sinNu * portable::sin(o.omega);
    return o.gamma + o.amplitude * (cosNuOmega + e * portable::cos(o.omega));
}
