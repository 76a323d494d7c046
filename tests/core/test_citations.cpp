// SPDX-License-Identifier: GPL-3.0-or-later
// The papers behind the points as every front end cites them: the German
// words of the desktop's sheet and data page, and the English ones of the
// English data page ("et al.", English quotation marks). The Qt tests
// (tests/assets/test_sheet.cpp) compare the German ones with the data page.

#include "testsupport.h"

#include "systems/citations.h"

#include <string>
#include <vector>

namespace {

struct CitationRow {
    const char* name;
    SystemId system;
    std::size_t paper; // from 0, in the order the system lists them
    Language language;
    const char* text;
};

const CitationRow CitationRows[] = {
    {"BH1 discovery paper in German", SystemId::GaiaBH1, 0, Language::German,
     "K. El-Badry, H.-W. Rix, E. Quataert u. a.: \u201EA Sun-like star orbiting a black "
     "hole\u201C, Mon. Not. R. Astron. Soc. 518, 1057 (2023), DOI 10.1093/mnras/stac3140"},
    {"BH1 discovery paper in English", SystemId::GaiaBH1, 0, Language::English,
     "K. El-Badry, H.-W. Rix, E. Quataert et al.: \u201CA Sun-like star orbiting a black "
     "hole\u201D, Mon. Not. R. Astron. Soc. 518, 1057 (2023), DOI 10.1093/mnras/stac3140"},
    {"BH1 second paper with an article number in English", SystemId::GaiaBH1, 1, Language::English,
     "P. Nagarajan, K. El-Badry et al.: \u201CESPRESSO observations of Gaia BH1\u201D, Publ. "
     "Astron. Soc. Pac. 136, 014202 (2024), DOI 10.1088/1538-3873/ad1ba7"},
    {"NS1 without an article number in German", SystemId::GaiaNS1, 0, Language::German,
     "K. El-Badry, J. D. Simon, H. Reggiani u. a.: \u201EA 1.9 solar-mass neutron star "
     "candidate in a 2-year orbit\u201C, Open J. Astrophys. 7 (2024), DOI "
     "10.33232/001c.116675"},
    {"NS1 without an article number in English", SystemId::GaiaNS1, 0, Language::English,
     "K. El-Badry, J. D. Simon, H. Reggiani et al.: \u201CA 1.9 solar-mass neutron star "
     "candidate in a 2-year orbit\u201D, Open J. Astrophys. 7 (2024), DOI "
     "10.33232/001c.116675"},
    {"BH2 in German", SystemId::GaiaBH2, 0, Language::German,
     "K. El-Badry, H.-W. Rix, Y. Cendes u. a.: \u201EA red giant orbiting a black hole\u201C, "
     "Mon. Not. R. Astron. Soc. 521, 4323 (2023), DOI 10.1093/mnras/stad799"},
    {"BH3 with a letter's page in English", SystemId::GaiaBH3, 0, Language::English,
     "Gaia Collaboration, P. Panuzzo, T. Mazeh, F. Arenou et al.: \u201CDiscovery of a dormant "
     "33 solar-mass black hole in pre-release Gaia astrometry\u201D, Astron. Astrophys. 686, L2 "
     "(2024), DOI 10.1051/0004-6361/202449763"},
};

void PrintTo(const CitationRow& row, std::ostream* out) {
    *out << row.name;
}

class Citations : public ::testing::TestWithParam<CitationRow> {};

TEST_P(Citations, WordedAsTheDataPageInItsLanguage) {
    const CitationRow& row = GetParam();
    const std::vector<Publication>& papers = publications(row.system);
    ASSERT_LT(row.paper, papers.size());
    EXPECT_EQ(citationText(papers[row.paper], row.language), row.text);
    // The sheet's list: the same words, one per paper, in the system's order.
    const std::vector<std::string> listed = citationTexts(row.system, row.language);
    ASSERT_EQ(listed.size(), papers.size());
    EXPECT_EQ(listed[row.paper], row.text);
}

INSTANTIATE_TEST_SUITE_P(CitationTexts, Citations, ::testing::ValuesIn(CitationRows), RowName());

// Every system cites at least the paper its points come from, each paper once.
class SystemCitations : public ::testing::TestWithParam<SystemRow> {};

TEST_P(SystemCitations, EachPaperOnceWithItsDoi) {
    const std::vector<Publication>& papers = publications(GetParam().system);
    ASSERT_FALSE(papers.empty());
    for (std::size_t i = 0; i < papers.size(); ++i) {
        EXPECT_EQ(papers[i].doi.rfind("10.", 0), 0u) << papers[i].doi;
        EXPECT_GE(papers[i].year, 2023);
        for (std::size_t j = i + 1; j < papers.size(); ++j) {
            EXPECT_NE(papers[i].doi, papers[j].doi);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CitationTexts, SystemCitations, ::testing::ValuesIn(systemRows()),
                         RowName());

} // namespace
