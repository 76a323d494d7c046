// SPDX-License-Identifier: GPL-3.0-or-later
#include "citations.h"

#include "systems/datasystem.h"

#include <array>

namespace {

// Indexed by SystemId. The DOIs are the journals' own; a figure that could
// not be checked against the publication is left out rather than guessed.
const std::array<std::vector<Publication>, SystemCount>& table() {
    static const std::array<std::vector<Publication>, SystemCount> all = [] {
        std::array<std::vector<Publication>, SystemCount> t;
        t[static_cast<std::size_t>(SystemId::GaiaBH1)] = {
            {"K. El-Badry, H.-W. Rix, E. Quataert", "A Sun-like star orbiting a black hole",
             "Mon. Not. R. Astron. Soc.", "518", "1057", 2023, "10.1093/mnras/stac3140"},
            {"P. Nagarajan, K. El-Badry", "ESPRESSO observations of Gaia BH1",
             "Publ. Astron. Soc. Pac.", "136", "014202", 2024, "10.1088/1538-3873/ad1ba7"},
        };
        t[static_cast<std::size_t>(SystemId::GaiaBH2)] = {
            {"K. El-Badry, H.-W. Rix, Y. Cendes", "A red giant orbiting a black hole",
             "Mon. Not. R. Astron. Soc.", "521", "4323", 2023, "10.1093/mnras/stad799"},
        };
        t[static_cast<std::size_t>(SystemId::GaiaBH3)] = {
            {"Gaia Collaboration, P. Panuzzo, T. Mazeh, F. Arenou",
             "Discovery of a dormant 33 solar-mass black hole in pre-release Gaia astrometry",
             "Astron. Astrophys.", "686", "L2", 2024, "10.1051/0004-6361/202449763"},
        };
        // The article number of this paper is not given: it could not be checked.
        t[static_cast<std::size_t>(SystemId::GaiaNS1)] = {
            {"K. El-Badry, J. D. Simon, H. Reggiani",
             "A 1.9 solar-mass neutron star candidate in a 2-year orbit", "Open J. Astrophys.", "7",
             "", 2024, "10.33232/001c.116675"},
        };
        return t;
    }();
    return all;
}

// Each language's way of citing: "and others" and the quotation marks.
struct CitationStyle {
    const char* others;
    const char* open;
    const char* close;
};

CitationStyle style(Language language) {
    if (language == Language::English) {
        return {" et al.", "\u201C", "\u201D"};
    }
    return {" u. a.", "\u201E", "\u201C"};
}

} // namespace

const std::vector<Publication>& publications(SystemId system) {
    if (isDataSystem(system)) {
        static const std::vector<Publication> none;
        return none; // a data file names its source in words (citationTexts)
    }
    return table()[static_cast<std::size_t>(system)];
}

std::string citationAuthors(const Publication& p, Language language) {
    return p.authors + style(language).others;
}

std::string citationText(const Publication& p, Language language) {
    const CitationStyle s = style(language);
    const std::string where = p.pages.empty() ? p.volume : p.volume + ", " + p.pages;
    return citationAuthors(p, language) + ": " + s.open + p.title + s.close + ", " + p.journal +
           " " + where + " (" + std::to_string(p.year) + "), DOI " + p.doi;
}

std::vector<std::string> citationTexts(SystemId system, Language language) {
    std::vector<std::string> texts;
    if (const DataSystem* data = dataSystem(system)) {
        // Its "# source:" line as written, else the file it came from (its
        // name only: the folders are the teacher's own business).
        std::string file = data->fileName;
        if (const std::size_t slash = file.find_last_of("/\\"); slash != std::string::npos) {
            file.erase(0, slash + 1);
        }
        texts.push_back(data->description.source.empty() ? file : data->description.source);
        return texts;
    }
    for (const Publication& p : publications(system)) {
        texts.push_back(citationText(p, language));
    }
    return texts;
}
