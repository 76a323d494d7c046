#include "referencesystem.h"

namespace {

// Star masses [kg] are the solar-mass values (0.93, 0.79, 1.07, 0.76) times
// 1.989e30 kg, written out as the exact decimal products.
constexpr std::array<ReferenceSystem, SystemCount> Catalogue{{
    {SystemId::GaiaBH1,
     "Gaia BH1",
     1,
     1.84977e30,
     "0,93",
     25000,
     319,
     1.736,
     2.52,
     {.period = 18539,
      .eccentricity = 432,
      .omega = 1651,
      .mass = 927,
      .offset = -84,
      .inclination = 1268}},
    {SystemId::GaiaNS1,
     "Gaia NS1",
     2,
     1.57131e30,
     "0,79",
     100000,
     237,
     0.789,
     6.766666666666667,
     {.period = 73100,
      .eccentricity = 124,
      .omega = 26000,
      .mass = 190,
      .offset = -18,
      .inclination = 689}},
    {SystemId::GaiaBH2,
     "Gaia BH2",
     3,
     2.12823e30,
     "1,07",
     150000,
     196,
     0.58,
     7.44,
     {.period = 127670,
      .eccentricity = 518,
      .omega = 13090,
      .mass = 894,
      .offset = -629,
      .inclination = 349}},
    {SystemId::GaiaBH3,
     "Gaia BH3",
     4,
     1.51164e30,
     "0,76",
     500000,
     267,
     0.1928888888888889,
     2.56,
     {.period = 425310,
      .eccentricity = 729,
      .omega = 7734,
      .mass = 3270,
      .offset = -34,
      .inclination = 1106}},
}};

} // namespace

const std::array<ReferenceSystem, SystemCount>& referenceSystems() {
    return Catalogue;
}

const ReferenceSystem& referenceSystem(SystemId id) {
    return Catalogue[static_cast<int>(id)];
}

std::optional<SystemId> systemByCaption(std::string_view caption) {
    for (const ReferenceSystem& system : Catalogue) {
        if (system.Caption == caption) {
            return system.id;
        }
    }
    return std::nullopt;
}
