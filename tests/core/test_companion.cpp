// SPDX-License-Identifier: GPL-3.0-or-later
// The companion's mass along the line of inclinations that one velocity
// curve allows: against the closed form of the cubic, the edge-on minimum,
// the curve itself (every point of the line draws the same amplitude) and,
// at the published inclinations, the published masses.

#include "testsupport.h"

#include "orbit/companion.h"
#include "systems/constants.h"
#include "systems/publishedorbits.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>

namespace {

using namespace constants;

// The real root of m^3 - g (M + m)^2 = 0, g = f / sin^3 i, by Cardano's
// formula for the depressed cubic (one real root: the discriminant is
// negative for g, M > 0).
double closedForm(double f, double starMass, double inclinationDegrees) {
    const double s = std::sin(inclinationDegrees * Pi / 180.0);
    const double g = f / (s * s * s);
    // m^3 + a m^2 + b m + c with a = -g, b = -2 g M, c = -g M^2.
    const double a = -g;
    const double b = -2 * g * starMass;
    const double c = -g * starMass * starMass;
    const double p = b - a * a / 3;
    const double q = 2 * a * a * a / 27 - a * b / 3 + c;
    const double root = std::sqrt(q * q / 4 + p * p * p / 27);
    return std::cbrt(-q / 2 + root) + std::cbrt(-q / 2 - root) - a / 3;
}

// The amplitude [m/s] a companion of `mass` [solar masses] at inclination
// `degrees` gives the star, with the period and eccentricity of `q`: the
// amplitude formula of the orbit model, written out again.
double amplitudeFor(const OrbitQuantities& q, double mass, double degrees) {
    const double m2 = mass * SolarMass;
    const double a =
        std::cbrt(GravitationalConstant * (q.starMass + m2) * q.period * q.period / (4 * Pi * Pi));
    return std::sin(degrees * Pi / 180) * 2 * Pi * a * m2 /
           ((m2 + q.starMass) * q.period * std::sqrt(1 - q.eccentricity * q.eccentricity));
}

class MassAlongTheLine : public ::testing::TestWithParam<SystemRow> {};

TEST_P(MassAlongTheLine, ClosedFormMinimumAndTheSameCurve) {
    const ReferenceSystem& s = referenceSystem(GetParam().system);
    const OrbitQuantities q = computeOrbit(s.BestFit, s.StarMass);
    const double f = massFunction(q);
    const double star = s.StarMass / SolarMass;
    double previous = std::numeric_limits<double>::infinity();
    for (int degrees = 5; degrees <= 90; degrees += 5) {
        const double m = companionMassAtInclination(f, star, degrees);
        ASSERT_NEAR(m, closedForm(f, star, degrees), 1e-9 * m) << degrees << " deg";
        // i and 180 - i: the same mass.
        ASSERT_NEAR(companionMassAtInclination(f, star, 180 - degrees), m, 1e-12 * m);
        // Lighter towards edge-on.
        ASSERT_LT(m, previous) << degrees << " deg";
        previous = m;
        // The same curve: the amplitude the sliders draw, within the
        // rounding of the two formulas.
        ASSERT_NEAR(amplitudeFor(q, m, degrees), q.amplitude, 1e-9 * q.amplitude)
            << degrees << " deg";
    }
    ASSERT_EQ(companionMassAtInclination(f, star, 90), minimumCompanionMass(f, star));
    // The sliders' own point lies on the line.
    const double sliders = q.blackHoleMass / SolarMass;
    ASSERT_NEAR(companionMassAtInclination(f, star, q.inclination), sliders, 1e-9 * sliders);
    // At the published inclination the stored best fit gives the published
    // mass, within its uncertainty (the sliders' steps are 0.01 solar mass
    // and 0.1 degree).
    const PublishedValue& i = publishedInclination(s.id);
    const PublishedValue& mass = publishedCompanionMass(s.id);
    const double atPublished = companionMassAtInclination(f, star, i.value);
    std::printf("%s: f(M) %.4f, minimum %.3f, at i = %.2f deg: %.3f (published %.2f +- %.2f)\n",
                GetParam().name.c_str(), f, minimumCompanionMass(f, star), i.value, atPublished,
                mass.value, mass.sigma);
    ASSERT_NEAR(atPublished, mass.value, mass.sigma);
}

INSTANTIATE_TEST_SUITE_P(Companion, MassAlongTheLine, ::testing::ValuesIn(systemRows()), RowName());

TEST(Companion, FaceOnAndNoCurve) {
    ASSERT_TRUE(std::isinf(companionMassAtInclination(0.5, 1.0, 0)));
    ASSERT_TRUE(std::isinf(companionMassAtInclination(0.5, 1.0, 180)));
    ASSERT_EQ(companionMassAtInclination(0, 1.0, 30), 0);
    ASSERT_EQ(companionMassAtInclination(std::nan(""), 1.0, 30), 0);
}

} // namespace
