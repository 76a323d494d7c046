// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/about.h"

#include "systems/citations.h"
#include "systems/referencesystem.h"

#include <algorithm>

#ifndef RV_VERSION
#error "RV_VERSION is set by the build (the project version)"
#endif

// Gathers the texts of the about page and of the version output in one language. Both take the
// version from RV_VERSION, which the build defines, so the page and the command line name the same
// one. aboutContent fills its fields independently of each other; only the list of papers is put
// together from the catalogue.
std::string_view programVersion() {
    return RV_VERSION;
}

AboutContent aboutContent(Language language) {
    AboutContent about;
    about.heading = text(TextId::AboutHeading, language);
    about.program = text(TextId::AboutProgram, language, {std::string(programVersion())});
    about.licence = text(TextId::AboutLicence, language);
    about.partsHeading = text(TextId::AboutPartsHeading, language);
    for (TextId part : {TextId::AboutPartMath, TextId::AboutPartFonts, TextId::AboutPartEigen,
                        TextId::AboutPartQt, TextId::AboutPartWebRuntime}) {
        about.parts.emplace_back(text(part, language));
    }
    about.dataHeading = text(TextId::AboutDataHeading, language);
    about.data = text(TextId::AboutData, language);
    // In the catalogue's order; a paper behind two systems is listed once.
    for (const ReferenceSystem& system : referenceSystems()) {
        for (const std::string& citation : citationTexts(system.id, language)) {
            // Compares the finished citation texts, so two spellings of one paper would both be
            // listed. The linear search keeps the order of first appearance, which a sorted set
            // would lose.
            if (std::find(about.papers.begin(), about.papers.end(), citation) ==
                about.papers.end()) {
                about.papers.push_back(citation);
            }
        }
    }
    about.report = text(TextId::AboutReport, language);
    return about;
}

std::string versionText(std::string_view program, Language language) {
    return text(TextId::VersionText, language,
                {std::string(program), std::string(programVersion())});
}
