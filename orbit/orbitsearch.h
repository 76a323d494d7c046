// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fitquality.h"
#include "leastsquares.h"

#include <cstddef>
#include <vector>

// The orbit found from the measured points alone, for a data file that comes
// without a curve to start from: a periodogram of the velocities proposes
// periods, a grid of eccentricities and periastron times (with K, omega and
// the gammas solved linearly at each) proposes starts, and the least-squares
// orbit (fitOrbit) takes the best of them to the optimum. A very eccentric
// orbit seen at a few days may have its period proposed by none of the
// periodogram's peaks: then the search ends in another minimum.

// Above this many points the search runs on an evenly thinned subset (each
// zero-point group thinned alike), and only the final fit on all of them:
// the periodogram and the trial fits then cost the same for any file.
inline constexpr std::size_t MaximumSearchPoints = 500;
// Frequencies per 1 / (time span of the points) in the periodogram: a peak is
// about that many steps wide.
inline constexpr int PeriodogramOversampling = 10;
// The periodogram never gets more frequencies than this (the step grows
// instead, for a very long span with very short periods allowed).
inline constexpr std::size_t MaximumPeriodogramFrequencies = 200000;

// The generalised (floating-mean, weighted) Lomb-Scargle periodogram: at each
// frequency the share of the points' weighted variance that a sine with an
// offset explains (0 .. 1). Each zero-point group's weighted mean is removed
// first. Points are weighted by 1 / sigma^2 when every point has an error,
// else equally; points with a non-finite day or velocity are left out.
struct Periodogram {
    std::vector<double> frequency; // [1 / day], ascending
    std::vector<double> power;     // [1]
};

// Frequencies from 1 / maxPeriodDays to 1 / minPeriodDays in steps of
// 1 / (PeriodogramOversampling x span); empty for fewer than three points
// or periods that are not 0 < min < max (finite).
Periodogram periodogram(const std::vector<FitPoint>& points, double minPeriodDays,
                        double maxPeriodDays);

// The orbit with the least chi-square (least RMS where the points have no
// errors) among the fits from every start, each fit accepted by fitOrbit
// (ok()); periods between minPeriodDays and maxPeriodDays are proposed (the
// fit may leave that range a little). Zero-point groups as in fitOrbit.
// `starMass` [kg]. Failures: TooFewPoints (also shortGroup) as fitOrbit's,
// InvalidStart for a period range that is not 0 < min < max (finite), and
// where no start leads to an accepted fit the failure of the best of them
// (NoMatch where that ended as a fit, else its own).
OrbitFit searchOrbit(const std::vector<FitPoint>& points, double starMass, double minPeriodDays,
                     double maxPeriodDays);
