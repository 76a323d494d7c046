// SPDX-License-Identifier: GPL-3.0-or-later
#include "systems/publishedorbits.h"

#include <array>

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

const PublishedValue& publishedInclination(SystemId system) {
    return Table[static_cast<std::size_t>(system)].inclination;
}

const PublishedValue& publishedCompanionMass(SystemId system) {
    return Table[static_cast<std::size_t>(system)].mass;
}
