// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "systems/referencesystem.h"
#include "texts/texts.h"

#include <string>
#include <vector>

// The data page of a system made from a data file: where its measurements
// come from and how they were read, what the file states about the star
// and the companion, and for a prepared system what it shows a class. Every
// front end lays it out from here (UTF-8, paragraphs of plain text).

struct SystemPage {
    std::string heading;
    std::vector<std::string> paragraphs;
    std::string lessonHeading;           // empty where there is no lesson text
    std::vector<std::string> lessonText; // what a prepared system shows
};

// While a task hides the system's name: that name and why no source is
// given, for any system. Otherwise empty for the four reference systems
// (their data page is the described one)
// and for an empty slot.
SystemPage systemPage(SystemId system, Language language);
