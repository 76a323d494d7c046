// SPDX-License-Identifier: GPL-3.0-or-later
// The About page's content: the version, the licence, every part built in
// with its own licence, and every system's papers, in both languages.

#include "lesson/about.h"
#include "systems/citations.h"
#include "systems/referencesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One part: a word that names it, the licence its sentence must give.
struct PartRow {
    std::string name;
    std::string part;
    std::string licence;
};

class AboutPart : public ::testing::TestWithParam<std::tuple<PartRow, Language>> {};

TEST_P(AboutPart, NamesItsLicence) {
    // Named, not a structured binding: the lambda below captures it, which
    // clang (the WebAssembly build) does not allow for a binding.
    const PartRow& row = std::get<0>(GetParam());
    const AboutContent about = aboutContent(std::get<1>(GetParam()));
    const auto found = std::find_if(about.parts.begin(), about.parts.end(),
                                    [&](const std::string& p) { return contains(p, row.part); });
    ASSERT_NE(found, about.parts.end()) << row.part;
    EXPECT_TRUE(contains(*found, row.licence)) << *found;
}

INSTANTIATE_TEST_SUITE_P(
    Parts, AboutPart,
    ::testing::Combine(
        ::testing::Values(PartRow{"portable_math", "musl 1.2.2", "MIT"},
                          PartRow{"fdlibm", "Sun Microsystems", "fdlibm"},
                          PartRow{"fonts", "Liberation Sans", "SIL Open Font License 1.1"},
                          PartRow{"Eigen", "Eigen 3", "Mozilla Public License 2.0"},
                          PartRow{"Qt", "Qt 6", "GNU Lesser General Public License 3.0"},
                          PartRow{"web_runtime", "Emscripten", "Apache-2.0"}),
        ::testing::Values(Language::German, Language::English)),
    [](const auto& info) {
        return std::get<0>(info.param).name +
               (std::get<1>(info.param) == Language::German ? "_de" : "_en");
    });

class About : public ::testing::TestWithParam<Language> {};

TEST_P(About, GivesVersionAndLicence) {
    const AboutContent about = aboutContent(GetParam());
    EXPECT_FALSE(programVersion().empty());
    EXPECT_TRUE(contains(about.program, std::string(programVersion()))) << about.program;
    EXPECT_TRUE(contains(about.licence, "GPL-3.0-or-later")) << about.licence;
    EXPECT_TRUE(contains(versionText("rvcurve", GetParam()),
                         "rvcurve " + std::string(programVersion()) + "\n"));
    for (const std::string* part :
         {&about.heading, &about.partsHeading, &about.dataHeading, &about.data, &about.report}) {
        EXPECT_FALSE(part->empty());
    }
}

// Every paper of every system, by its DOI, exactly once.
TEST_P(About, ListsEveryPaperOnce) {
    const AboutContent about = aboutContent(GetParam());
    std::size_t papers = 0;
    for (const ReferenceSystem& system : referenceSystems()) {
        for (const Publication& publication : publications(system.id)) {
            ++papers;
            const auto count =
                std::count_if(about.papers.begin(), about.papers.end(),
                              [&](const std::string& p) { return contains(p, publication.doi); });
            EXPECT_EQ(count, 1) << publication.doi;
        }
    }
    EXPECT_EQ(about.papers.size(), papers);
}

INSTANTIATE_TEST_SUITE_P(Languages, About, ::testing::Values(Language::German, Language::English),
                         [](const auto& info) {
                             return info.param == Language::German ? "German" : "English";
                         });

} // namespace
