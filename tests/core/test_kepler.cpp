// SPDX-License-Identifier: GPL-3.0-or-later
// Kepler's equation and the velocity of the visible star from the elements.

#include "testsupport.h"

#include "orbit/kepler.h"
#include "systems/constants.h"

#include <cmath>
#include <cstdio>

namespace {

using constants::Pi;

struct EccentricityRow {
    std::string name;
    double e;
};

std::vector<EccentricityRow> eccentricityRows() {
    std::vector<EccentricityRow> rows;
    for (double e : {0.0, 0.0003, 0.1, 0.3, 0.5, 0.7, 0.8, 0.9, 0.95, 0.98, 0.99}) {
        char name[32];
        std::snprintf(name, sizeof name, "e = %g", e);
        rows.push_back({name, e});
    }
    return rows;
}

class SolvesKeplersEquation : public ::testing::TestWithParam<EccentricityRow> {};

// The residual E - e sin E - M stays below 1e-12 over several turns of M,
// including the steep corner near periastron at high e.
TEST_P(SolvesKeplersEquation, ResidualBelow1e12) {
    const double e = GetParam().e;
    double worst = 0;
    double worstM = 0;
    const int steps = 20000;
    for (int i = 0; i <= steps; ++i) {
        const double M = -6.0 * Pi + 18.0 * Pi * i / steps; // -3 to +6 turns
        const double E = eccentricAnomaly(M, e);
        const double residual = std::abs(E - e * std::sin(E) - M);
        if (!(residual <= worst)) {
            worst = residual;
            worstM = M;
        }
    }
    // Mean anomalies right at and around periastron, where e close to 1 is hardest.
    for (double M : {0.0, 1e-12, -1e-12, 1e-8, 1e-5, 1e-3, 2 * Pi + 1e-7, Pi, -Pi, 3 * Pi}) {
        const double E = eccentricAnomaly(M, e);
        const double residual = std::abs(E - e * std::sin(E) - M);
        if (!(residual <= worst)) {
            worst = residual;
            worstM = M;
        }
    }
    ASSERT_TRUE(worst < 1e-12) << "residual " << worst << " at M = " << worstM;
}

INSTANTIATE_TEST_SUITE_P(Kepler, SolvesKeplersEquation, ::testing::ValuesIn(eccentricityRows()),
                         RowName());

// E stays on the same turn as M: the fit differentiates the mean anomaly of
// any turn, and the velocity must not depend on which turn it is.
TEST(Kepler, KeepsTheTurn) {
    for (double e : {0.2, 0.9}) {
        for (int turn = -3; turn <= 5; ++turn) {
            const double M = 1.0 + 2 * Pi * turn;
            ASSERT_SAME_DOUBLE(std::floor(eccentricAnomaly(M, e) / (2 * Pi)), double(turn));
        }
    }
}

struct PeriastronRow {
    const char* name;
    double e;
    double omega;
};

const PeriastronRow PeriastronRows[] = {
    {"circular, omega 0", 0.0, 0.0},
    {"e 0.45, omega 15 deg", 0.45, 15 * Pi / 180},
    {"e 0.9, omega 260 deg", 0.9, 260 * Pi / 180},
};

class VelocityAtPeriastronAndApastron : public ::testing::TestWithParam<PeriastronRow> {};

// nu = 0 at T_p and nu = pi half a period later: v = gamma + K (1 + e) cos omega
// and gamma - K (1 - e) cos omega. No minus sign in front of K.
TEST_P(VelocityAtPeriastronAndApastron, FollowsFromTheElements) {
    const double e = GetParam().e;
    const double omega = GetParam().omega;
    const OrbitElements o{100.0, e, omega, 30.0, 12.5, -4.0};
    ASSERT_TRUE(std::abs(orbitVelocity(o, 12.5) - (-4.0 + 30.0 * (1 + e) * std::cos(omega))) <
                1e-9);
    ASSERT_TRUE(std::abs(orbitVelocity(o, 62.5) - (-4.0 - 30.0 * (1 - e) * std::cos(omega))) <
                1e-9);
    ASSERT_TRUE(std::abs(orbitVelocity(o, 312.5) - orbitVelocity(o, 12.5)) < 1e-9); // periodic
}

INSTANTIATE_TEST_SUITE_P(Kepler, VelocityAtPeriastronAndApastron,
                         ::testing::ValuesIn(PeriastronRows), RowName());

// The same curve through the textbook route nu = 2 atan(sqrt((1+e)/(1-e)) tan(E/2)).
TEST(Kepler, VelocityAgreesWithTrueAnomalyFormula) {
    const OrbitElements o{185.6, 0.7, 1.2, 66.0, 40.0, 3.0};
    for (double day = -300; day <= 300; day += 0.7) {
        const double E = eccentricAnomaly(2 * Pi * (day - o.periastronDay) / o.period, 0.7);
        const double nu = 2 * std::atan(std::sqrt(1.7 / 0.3) * std::tan(E / 2));
        const double expected =
            o.gamma + o.amplitude * (std::cos(nu + o.omega) + 0.7 * std::cos(o.omega));
        ASSERT_TRUE(std::abs(orbitVelocity(o, day) - expected) < 1e-9) << day;
    }
}

} // namespace
