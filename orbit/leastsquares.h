// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fitquality.h"
#include "kepler.h"
#include "orbitmodel.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// The least-squares orbit ("Ausgleichsrechnung"): the Keplerian velocity curve
// fitted to a system's measured points by weighted least squares
// (Levenberg-Marquardt), with uncertainties from the covariance at the
// optimum. Also what a window needs to use the result: the slider positions
// nearest the fitted orbit and the fitted curve in chart pixels.

// Order of the fitted parameters, in the covariance and everywhere else.
enum class OrbitParameter { Period, Eccentricity, Omega, Amplitude, PeriastronDay, Gamma };
inline constexpr int OrbitParameterCount = 6;

// At least one degree of freedom is needed to estimate anything.
inline constexpr int MinimumFitPoints = OrbitParameterCount + 1;
// With G zero-point groups, one gamma each: G - 1 more.
constexpr int minimumFitPoints(int zeroPoints) {
    return MinimumFitPoints - 1 + zeroPoints;
}
inline constexpr double MaximumFitEccentricity = 0.99;
// Levenberg-Marquardt steps (one Jacobian each); a fit that needs more is
// not heading anywhere.
inline constexpr int MaximumFitIterations = 200;

enum class FitFailure {
    None,
    TooFewPoints,
    InvalidStart,           // period not positive, or a value not finite
    NoConvergence,          // iteration limit reached
    EccentricityOutOfRange, // the optimum lies outside 0 <= e <= 0.99
    SingularJacobian,       // the points do not determine all six elements
    NoMatch,                // stuck in a side minimum: the curve misses the points
};

// A converged fit whose residuals are far beyond the errors has found a side
// minimum, not the orbit: reduced chi-square above this (residuals about five
// errors on average) ...
inline constexpr double MaximumReducedChiSquare = 25;
// ... or, without errors (a data file that gives none), an RMS
// residual above this share of the points' velocity range.
inline constexpr double MaximumUnweightedScatter = 0.01;

// Below this share of an orbit covered by the points' phases the period (and
// what depends on it) is poorly known, however small its formal uncertainty.
inline constexpr double MinimumPhaseCoverage = 0.5;

struct OrbitFit {
    FitFailure failure = FitFailure::None;
    // The eccentricity the fit ran to when it left 0 .. MaximumFitEccentricity
    // (EccentricityOutOfRange); NaN otherwise. fitFailureText (lesson/fittable.h)
    // says in words why a fit failed, from this and the counts below.
    double eccentricityReached = std::numeric_limits<double>::quiet_NaN();
    OrbitElements elements; // the optimum; on failure the start, unchanged
    OrbitElements sigma;    // 1-sigma uncertainty of each element (0 on failure)
    // (J^T W J)^-1 at the optimum, scaled by the reduced chi-square when that
    // is above 1 (unweighted: by the residual variance); row-major, units of
    // OrbitElements.
    std::array<double, OrbitParameterCount * OrbitParameterCount> covariance{};
    // The systemic velocity of each zero-point group and its 1-sigma [km/s]
    // (gammas[0] is elements.gamma; one entry where all points share one);
    // empty on failure.
    std::vector<double> gammas;
    std::vector<double> gammaSigmas;
    int zeroPoints = 1; // zero-point groups fitted, each with its own gamma
    // Set with TooFewPoints when a zero-point group has fewer than two points
    // (its number; also a number below 0, which no group may have).
    std::optional<int> shortGroup;
    int points = 0;          // points counted
    int iterations = 0;      // Levenberg-Marquardt steps taken
    bool unweighted = false; // some point has no error: every point weighs the same
    double chiSquare = std::numeric_limits<double>::quiet_NaN();        // NaN when unweighted
    double reducedChiSquare = std::numeric_limits<double>::quiet_NaN(); // chi2 / (N - 5 - G)
    double rms = std::numeric_limits<double>::quiet_NaN();              // residuals [km/s]
    double massFunction = 0;                                            // f(M) [solar masses]
    double massFunctionSigma = 0;                                       // [solar masses]
    double minimumMass = 0;      // companion mass at i = 90 degrees [solar masses]
    double minimumMassSigma = 0; // [solar masses], the star mass taken as exact
    // Share of one orbit (under the fitted period) that the points' phases
    // cover: 1 minus the largest gap between neighbouring phases. NaN on failure.
    double phaseCoverage = std::numeric_limits<double>::quiet_NaN();

    bool ok() const { return failure == FitFailure::None; }
    double covarianceAt(OrbitParameter row, OrbitParameter column) const {
        return covariance[static_cast<std::size_t>(static_cast<int>(row) * OrbitParameterCount +
                                                   static_cast<int>(column))];
    }
};

// Whether starting again from a curve nearer the points may let a failed fit
// succeed (a wandering or stuck fit), as opposed to a fault of the points.
bool closerStartMayHelp(FitFailure failure);

// The share of one orbit of `period` [day] that `days` cover: phases
// frac(day / period) sorted around the circle, 1 minus the largest gap
// between neighbours. 0 for fewer than two distinct phases; NaN for a period
// that is not positive and finite.
double phaseCoverage(const std::vector<double>& days, double period);

// The orbit the sliders draw, as a start for the fit: P, e, omega and K as
// computed for the redraw, the periastron half a period after the tracer's
// start at apastron (chart day offset / PixelsPerDay), gamma 0.
// `starMass` [kg].
OrbitElements startElements(const SliderPositions& positions, SystemId system, double starMass);

// Fits the six elements to `points` (chart units), starting from `start`,
// with one gamma per zero-point group where the points have more than one
// (FitPoint::zeroPoint 0 .. G-1, each group with at least two points, else
// TooFewPoints with shortGroup; the
// others start from start.gamma plus their mean offset from the start curve).
// N points leave N - (5 + G) degrees of freedom, of which there must be one.
// Points with a published error are weighted by 1 / sigma^2; if any point has
// none (NaN), all points weigh the same and `unweighted` says so. Points with a
// non-finite day or velocity are not counted. `starMass` [kg] is for the
// minimum companion mass. The result is normalised to K >= 0, e >= 0,
// 0 <= omega < 2 pi and the periastron nearest the middle of the points.
OrbitFit fitOrbit(const std::vector<FitPoint>& points, const OrbitElements& start, double starMass);

// The six slider positions nearest the fitted orbit, for "Übernehmen".
// Period, eccentricity and omega follow their slider scales; the mass slider
// takes the position whose amplitude (computeOrbit, with the current
// inclination and `starMass` [kg]) is nearest K; the offset puts the tracer's
// apastron start half a period before T_p, the latest such start at or before
// the chart's day 0 when the range allows. The inclination stays. Positions
// outside a slider's range are clamped and listed in `clamped`.
struct AdoptedPositions {
    SliderPositions positions{};
    std::vector<Slider> clamped;
    // The fitted amplitude needs more than the heaviest companion the mass
    // slider allows at this inclination (raising the inclination towards 90
    // degrees helps), or less than the lightest.
    bool amplitudeAboveMassRange = false;
    bool amplitudeBelowMassRange = false;
};

AdoptedPositions adoptedPositions(const OrbitElements& fitted, const SliderPositions& current,
                                  SystemId system, double starMass);

// The fitted curve in chart pixels of `system`, from column 50 to 940 with
// `samplesPerColumn` points per column, for drawing over the chart.
struct CurvePoint {
    double x = 0; // column [px]
    double y = 0; // row [px]
};
std::vector<CurvePoint> fittedCurve(const OrbitElements& fitted, SystemId system,
                                    int samplesPerColumn = 4);
