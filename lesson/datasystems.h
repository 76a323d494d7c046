// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/datasystem.h"
#include "texts/texts.h"

#include <optional>
#include <string>
#include <string_view>

// Making a system from a data file, for every front end: the file is read,
// checked, its orbit searched for (the best fit "optimaler Fit" sets), and
// the system put in its slot. A file that cannot be a system changes
// nothing: the slot keeps what it had.

struct LoadOutcome {
    bool loaded = false;
    // The file names no star mass: ask the user for one and load again with it.
    bool needsStarMass = false;
    std::string error;       // one line for the user when not loaded
    std::string note;        // when loaded: name, count and how the times were read
    bool orbitFound = false; // "optimaler Fit" has a fit
    SystemId system = SystemId::Loaded;
};

// Loads `bytes`, the file `fileName` (its name without folders stands in the
// messages), into `slot`. `starMassSolar` stands in for a file without a star
// mass (or overrides one).
LoadOutcome loadDataSystem(std::string_view bytes, const std::string& fileName, Language language,
                           std::optional<double> starMassSolar = std::nullopt,
                           SystemId slot = SystemId::Loaded);

// The same for a file on disk (refused above MaximumDataFileSize).
LoadOutcome loadDataSystemFile(const std::string& path, Language language,
                               std::optional<double> starMassSolar = std::nullopt);

// A star mass as the user types it ("0,93" or "0.93") [solar masses]; none
// when it is no number or outside the masses of stars, with the reason in
// `error`.
std::optional<double> parseStarMass(const std::string& typed, Language language,
                                    std::string* error);

// Puts the prepared systems (J0553-1349, J0639-3655, HD 114762, Gaia-4)
// in their slots from the program's own files, once.
void loadPreparedSystems();

// The text of an epoch kind ("heliozentrische Julianische Tage (HJD)").
std::string epochKindText(EpochKind kind, Language language);
