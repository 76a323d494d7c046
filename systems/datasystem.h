// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/datafile.h"
#include "systems/measurements.h"
#include "systems/referencesystem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A system made from a data file: what the four reference systems have by
// hand (a catalogue row with its chart calibration and slider ranges, the
// measurements and their chart placement, the chart's axes), made from the
// file's points and '#' lines. The prepared systems and a teacher's own file
// are made the same way; each sits in its slot (SystemId::J0553 ...
// SystemId::Loaded) until the program ends or another file is loaded.

// The axes of a data system's chart, chosen from its points: the labelled
// velocities (in km/s, or in m/s for an amplitude of a few km/s and less)
// between rows 40 and 440 or about, the days from 0 to lastDay in columns
// 50 to 917.
struct ChartAxes {
    int velocityLabelsPerKmS = 1; // 1: labels in km/s; 1000: in m/s
    int velocityTop = 0;          // highest label [label unit]
    int velocityBottom = 0;       // lowest label [label unit]
    int velocityStep = 0;         // [label unit]
    int velocityTopRow = 0;       // [px]
    int velocityBottomRow = 0;    // [px]
    int dayStep = 0;              // [day]
    int lastDay = 0;              // [day]
    int firstTickColumn = 0;      // of day dayStep [px]
    int lastTickColumn = 0;       // of lastDay [px]
};

struct DataSystem {
    SystemId id = SystemId::Loaded;
    ReferenceSystem row{}; // its texts point into the strings below
    std::string caption;   // the file's "# name:", else the file name without its folder
    std::string starMassText;
    std::string exportName;
    std::string fileName; // as loaded, for the data page and messages
    MeasurementSet set;   // every point; t0, gamma (per instrument where the file says so)
    DataDescription description;
    DataEncoding encoding = DataEncoding::Utf8;
    EpochKind epochKind = EpochKind::Days;
    EpochEvidence epochEvidence = EpochEvidence::Magnitude;
    bool withErrors = false;
    ChartAxes axes;
};

// The system in slot `id`; null for the four reference systems and for an
// empty slot.
const DataSystem* dataSystem(SystemId id);

// What a data system is made from, besides its file.
struct DataSystemPlan {
    SystemId slot = SystemId::Loaded;
    std::string fileName;
    double starMassSolar = 0;                 // the visible star [solar masses]
    double t0 = 0;                            // epoch of chart day 0 [day]
    std::vector<double> gammas;               // one, or one per zero-point instrument
    double curveLow = 0, curveHigh = 0;       // what the best curve reaches [km/s, chart]
    double periodMaxDays = 0;                 // the period slider's end
    bool planetMasses = false;                // mass slider in tenths of Jupiter's mass
    std::optional<SliderPositions> bestFit{}; // none: "optimaler Fit" stays off
};

// The instruments with their own zero point, in the order of their first
// point (the gammas follow it); empty where the file has one systemic
// velocity.
std::vector<std::string> zeroPointInstruments(const DataFile& file);

// Chooses the chart's day 0: a little before the first epoch, a whole day.
double chartStartEpoch(const DataFile& file);

// Chooses the axes for chart days 0 .. `lastEpochDay` and the velocity range
// `low` .. `high` [km/s].
ChartAxes chooseChartAxes(double lastEpochDay, double low, double high);

// Makes the system (file read without error, at least two points, star mass
// given) and puts it in its slot, replacing what was there.
const DataSystem& installDataSystem(DataFile file, const DataSystemPlan& plan);

// Gives an installed system its best fit ("optimaler Fit").
void setDataSystemBestFit(SystemId id, const SliderPositions& positions);

// The slot's row without a caption, answered for an empty slot.
const ReferenceSystem& emptyDataRow();

// Jupiter's mass [solar masses] (IAU 2015 nominal ratio).
inline constexpr double JupiterMassInSolarMasses = 1.0 / 1047.348644;
// Below this a companion is no star (the hydrogen-burning limit) and its
// mass is also given in Jupiter masses [solar masses].
inline constexpr double PlanetMassLimit = 0.08;
