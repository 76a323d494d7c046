// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/texts.h"

#include <string>
#include <string_view>
#include <vector>

// What the page "Über dieses Programm" / "About" says, the same in every
// front end: the version, the licence, the parts built in with their
// licences, and the papers the data come from. UTF-8, no toolkit.

// The version the build was configured with ("1.0").
std::string_view programVersion();

struct AboutContent {
    std::string heading;
    std::string program; // name and version
    std::string licence;
    std::string partsHeading;
    std::vector<std::string> parts; // one sentence per part: what it is, its licence
    std::string dataHeading;
    std::string data;                // where the measurements come from
    std::vector<std::string> papers; // every system's papers, each once
    std::string report;              // where problems go
};

AboutContent aboutContent(Language language);

// "--version": program name and version, the licence, no warranty.
std::string versionText(std::string_view program, Language language);
