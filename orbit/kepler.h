// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Kepler's equation and the velocity of the visible star from the orbital
// elements, the exact counterpart of the tracer's step-by-step integration.

// The eccentric anomaly E that solves E - e sin E = M, for 0 <= e < 1 and any
// mean anomaly M [rad] (several turns are fine: the result keeps M's turn).
// Newton steps inside a shrinking bracket, so it converges for every e below 1.
double eccentricAnomaly(double meanAnomaly, double eccentricity);

// Orbital elements of the visible star's velocity curve
//   v(t) = gamma + K [cos(nu + omega) + e cos omega],
// nu the true anomaly at mean anomaly M = 2 pi (t - T_p) / P. Times are chart
// days and velocities km/s on the chart's scale.
struct OrbitElements {
    double period = 0;        // P [day]
    double eccentricity = 0;  // e [1]
    double omega = 0;         // argument of periastron of the star [rad]
    double amplitude = 0;     // K [km/s]
    double periastronDay = 0; // T_p [chart day]
    double gamma = 0;         // systemic velocity [km/s]
};

// The velocity of the curve at chart day `day` [km/s].
double orbitVelocity(const OrbitElements& elements, double day);
