// SPDX-License-Identifier: GPL-3.0-or-later
#include "systems/publishedorbits.h"

#include "systems/datasystem.h"

#include <array>
#include <cmath>

namespace {

struct Published {
    PublishedValue inclination;
    PublishedValue mass;
};

// Indexed by SystemId. BH1's mass is the later value of Nagarajan et al.
// 2024 (ESPRESSO), which the stored best fit follows.
constexpr std::array<Published, SystemCount> Table{{
    {{126.6, 0.4, "El-Badry et al. 2023"}, {9.27, 0.10, "Nagarajan et al. 2024"}},
    {{68.7, 1.4, "El-Badry et al. 2024"}, {1.90, 0.04, "El-Badry et al. 2024"}},
    {{34.87, 0.34, "El-Badry et al. 2023"}, {8.94, 0.34, "El-Badry et al. 2023"}},
    {{110.58, 0.10, "Gaia Collaboration, Panuzzo et al. 2024"},
     {32.70, 0.82, "Gaia Collaboration, Panuzzo et al. 2024"}},
}};

} // namespace

namespace {

// A data file's stated value, kept per slot: the reference stays valid
// until the slot is loaded again.
const PublishedValue& stated(SystemId system, bool inclination) {
    static std::array<std::array<PublishedValue, 2>, CatalogueSize> kept;
    PublishedValue& v = kept[static_cast<std::size_t>(system)][inclination ? 0 : 1];
    v = PublishedValue{0, 0, "", false};
    if (const DataSystem* data = dataSystem(system)) {
        const StatedValue& s =
            inclination ? data->description.inclination : data->description.companionMass;
        if (s.given()) {
            const double plus = std::isfinite(s.plus) ? s.plus : 0.0;
            const double minus = std::isfinite(s.minus) ? s.minus : plus;
            v = PublishedValue{s.value, 0.5 * (plus + minus), s.source, true};
        }
    }
    return v;
}

} // namespace

const PublishedValue& publishedInclination(SystemId system) {
    if (isDataSystem(system)) {
        return stated(system, true);
    }
    return Table[static_cast<std::size_t>(system)].inclination;
}

const PublishedValue& publishedCompanionMass(SystemId system) {
    if (isDataSystem(system)) {
        return stated(system, false);
    }
    return Table[static_cast<std::size_t>(system)].mass;
}
