// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The binaries the program knows: the four reference systems with their
// radio buttons, as one constant table, and the systems made from a data
// file (systems/datasystem.h): the prepared ones the program carries and the
// one a teacher loaded last.

// Which system. For the four, the index is also the radio button's number
// minus one (RadioButton1 = BH1, RadioButton2 = NS1, RadioButton3 = BH2,
// RadioButton4 = BH3); the data-file systems follow them.
enum class SystemId : int {
    GaiaBH1 = 0,
    GaiaNS1 = 1,
    GaiaBH2 = 2,
    GaiaBH3 = 3,
    J0553 = 4,    // "J0553-1349"
    J0639 = 5,    // "J0639-3655"
    HD114762 = 6, // "HD 114762"
    Gaia4 = 7,    // "Gaia-4"
    Loaded = 8,   // the data file loaded last
};

// The four reference systems, with their radio buttons.
inline constexpr int SystemCount = 4;
// The prepared systems, made from the program's own data files.
inline constexpr int PreparedSystemCount = 4;
// Every slot a system can occupy.
inline constexpr int CatalogueSize = SystemCount + PreparedSystemCount + 1;

inline constexpr bool isDataSystem(SystemId id) {
    return static_cast<int>(id) >= SystemCount;
}

// Six slider positions, one per orbit slider, in raw slider units, in the
// order of the sliders' numbers (and of the Slider enum). Write them with
// names ({.period = ..., .offset = ...}): six bare integers would compile
// just as well with two of them swapped.
struct SliderPositions {
    std::int32_t period;       // ScrollBar1, 0.01 day
    std::int32_t eccentricity; // ScrollBar2, 0.001
    std::int32_t omega;        // ScrollBar3, 0.01 degree
    std::int32_t mass;         // ScrollBar4, 0.01 solar mass
    std::int32_t offset;       // ScrollBar5, chart pixels
    std::int32_t inclination;  // ScrollBar6, 0.1 degree

    friend bool operator==(const SliderPositions&, const SliderPositions&) = default;
};

// Where a system's radio button sits in the system panel [px].
struct RadioPlace {
    int left;
    int top;
    int width;
    int height;
};

// Most data files one system draws its points from.
inline constexpr int MaxDataFiles = 2;

// Everything about one system hangs off its row: the window, the charts,
// the data, the pages and the files that leave the program read it here.
struct ReferenceSystem {
    SystemId id;
    std::string_view Caption;      // radio button caption, e.g. "Gaia BH1"
    int radioButton;               // 1..4: RadioButtonN chooses this system
    double StarMass;               // visible star [kg], solar masses x 1.989e30
    std::string_view StarMassText; // shown in Edit8 [solar masses], always with a comma
    std::int32_t PeriodMax;        // maximum of the period slider [0.01 day]
    std::int32_t ZeroLineY;        // chart row of 0 km/s [px]
    double PixelsPerDay;           // horizontal chart scale [px/day]
    double PixelsPerKmS;           // vertical chart scale [px/(km/s)]
    SliderPositions BestFit;       // positions "optimaler Fit" sets
    RadioPlace radioPlace;         // its radio button in the system panel
    // Measured points, as file names in assets/data (compiled in); the first
    // file holds the chart placement (t0 and the systemic velocity), empty
    // names are unused.
    std::array<std::string_view, MaxDataFiles> dataFiles;
    std::string_view exportName; // file name stem of its chart ("gaia_bh1")
    // Companion-mass slider positions per solar mass: 100 (0.01 solar mass
    // steps) for stars; a planet's system moves in tenths of Jupiter's mass.
    double massPositionsPerSolarMass = 100.0;
    // Whether BestFit holds a fit ("optimaler Fit"); a loaded file whose
    // orbit could not be found has none.
    bool hasBestFit = true;
};

// The four reference systems, in radio-button order.
const std::array<ReferenceSystem, SystemCount>& referenceSystems();

// The row of any system; a data-file slot that holds no system answers a
// row without caption (callers ask isAvailable first).
const ReferenceSystem& referenceSystem(SystemId id);

// Whether `id` names a system that is there: the four and the prepared
// always, the loaded one once a file was loaded.
bool isAvailable(SystemId id);

// Every available system: the four, the prepared ones, the loaded one.
std::vector<SystemId> availableSystems();

// Looks a system up by its caption ("Gaia BH3", "HD 114762"); empty when unknown.
std::optional<SystemId> systemByCaption(std::string_view caption);

// Positions of the sliders when the program starts.
inline constexpr SliderPositions StartPositions{.period = 20000,
                                                .eccentricity = 0,
                                                .omega = 0,
                                                .mass = 100,
                                                .offset = -150,
                                                .inclination = 900};
