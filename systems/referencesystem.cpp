// SPDX-License-Identifier: GPL-3.0-or-later
#include "referencesystem.h"

#include "systems/datasystem.h"

namespace {

// Star masses [kg] are the solar-mass values (0.93, 0.79, 1.07, 0.76) times
// 1.989e30 kg, written out as the exact decimal products.
constexpr std::array<ReferenceSystem, SystemCount> Catalogue{{
    {.id = SystemId::GaiaBH1,
     .Caption = "Gaia BH1",
     .radioButton = 1,
     .StarMass = 1.84977e30,
     .StarMassText = "0,93",
     .PeriodMax = 25000,
     .ZeroLineY = 319,
     .PixelsPerDay = 1.736,
     .PixelsPerKmS = 2.52,
     .BestFit = {.period = 18539,
                 .eccentricity = 432,
                 .omega = 1651,
                 .mass = 927,
                 .offset = -84,
                 .inclination = 1268},
     .radioPlace = {.left = 16, .top = 12, .width = 113, .height = 17},
     .dataFiles = {"gaia_bh1.csv"},
     .exportName = "gaia_bh1"},
    {.id = SystemId::GaiaNS1,
     .Caption = "Gaia NS1",
     .radioButton = 2,
     .StarMass = 1.57131e30,
     .StarMassText = "0,79",
     .PeriodMax = 100000,
     .ZeroLineY = 237,
     .PixelsPerDay = 0.789,
     .PixelsPerKmS = 6.766666666666667,
     .BestFit = {.period = 73100,
                 .eccentricity = 124,
                 .omega = 26000,
                 .mass = 190,
                 .offset = -18,
                 .inclination = 689},
     .radioPlace = {.left = 128, .top = 41, .width = 88, .height = 17},
     .dataFiles = {"gaia_ns1.csv"},
     .exportName = "gaia_ns1"},
    {.id = SystemId::GaiaBH2,
     .Caption = "Gaia BH2",
     .radioButton = 3,
     .StarMass = 2.12823e30,
     .StarMassText = "1,07",
     .PeriodMax = 150000,
     .ZeroLineY = 196,
     .PixelsPerDay = 0.58,
     .PixelsPerKmS = 7.44,
     .BestFit = {.period = 127670,
                 .eccentricity = 518,
                 .omega = 13090,
                 .mass = 894,
                 .offset = -629,
                 .inclination = 349},
     .radioPlace = {.left = 16, .top = 41, .width = 113, .height = 17},
     .dataFiles = {"gaia_bh2.csv"},
     .exportName = "gaia_bh2"},
    {.id = SystemId::GaiaBH3,
     .Caption = "Gaia BH3",
     .radioButton = 4,
     .StarMass = 1.51164e30,
     .StarMassText = "0,76",
     .PeriodMax = 500000,
     .ZeroLineY = 267,
     .PixelsPerDay = 0.1928888888888889,
     .PixelsPerKmS = 2.56,
     .BestFit = {.period = 425310,
                 .eccentricity = 729,
                 .omega = 7734,
                 .mass = 3270,
                 .offset = -34,
                 .inclination = 1106},
     .radioPlace = {.left = 128, .top = 12, .width = 89, .height = 17},
     .dataFiles = {"gaia_bh3.csv", "gaia_bh3_ground.csv"},
     .exportName = "gaia_bh3"},
}};

// A row left out or out of order would otherwise compile into a silent
// default row: every system's row sits at its own index and is complete.
constexpr bool catalogueComplete() {
    for (int i = 0; i < SystemCount; ++i) {
        const ReferenceSystem& s = Catalogue[static_cast<std::size_t>(i)];
        if (static_cast<int>(s.id) != i || s.radioButton != i + 1 || s.Caption.empty() ||
            !(s.StarMass > 0) || s.PeriodMax < s.BestFit.period || s.dataFiles[0].empty() ||
            s.exportName.empty() || s.radioPlace.width <= 0) {
            return false;
        }
    }
    return true;
}
static_assert(catalogueComplete(),
              "every reference system needs a complete catalogue row at the index of its SystemId");

} // namespace

const std::array<ReferenceSystem, SystemCount>& referenceSystems() {
    return Catalogue;
}

const ReferenceSystem& referenceSystem(SystemId id) {
    if (isDataSystem(id)) {
        const DataSystem* data = dataSystem(id);
        return data ? data->row : emptyDataRow();
    }
    return Catalogue[static_cast<std::size_t>(id)];
}

bool isAvailable(SystemId id) {
    const int index = static_cast<int>(id);
    return index >= 0 && index < CatalogueSize && (!isDataSystem(id) || dataSystem(id) != nullptr);
}

std::vector<SystemId> availableSystems() {
    std::vector<SystemId> systems;
    for (int i = 0; i < CatalogueSize; ++i) {
        if (isAvailable(static_cast<SystemId>(i))) {
            systems.push_back(static_cast<SystemId>(i));
        }
    }
    return systems;
}

std::optional<SystemId> systemByCaption(std::string_view caption) {
    for (SystemId id : availableSystems()) {
        if (referenceSystem(id).Caption == caption) {
            return id;
        }
    }
    return std::nullopt;
}
