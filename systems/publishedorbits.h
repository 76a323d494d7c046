// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/referencesystem.h"

#include <string_view>

// What the discovery papers publish about each reference system's companion
// beyond the velocities: the inclination of the orbit from Gaia's astrometry
// and the companion's mass, each with its 1-sigma uncertainty and source.
// Values as published (the data sources' published_orbits.md).

struct PublishedValue {
    double value = 0;
    double sigma = 0;
    std::string_view source; // authors and year, as a sheet cites them
    bool given = true;       // false: nothing published (a data file without the line)
};

// The orbit's inclination [degrees]; for a data-file system what its
// "# inclination:" line states (its "# companion_mass:" for the mass).
const PublishedValue& publishedInclination(SystemId system);

// The companion's mass [solar masses].
const PublishedValue& publishedCompanionMass(SystemId system);
