// SPDX-License-Identifier: GPL-3.0-or-later
// The text layer built with a third language, a pseudo-language that the
// build writes from the German file for this test alone
// (pseudolanguage.cmake): it arrives through its file and its line in the
// language list, with every text, its places, its three plural forms under
// a rule of its own, and every accent and sign byte for byte.

#include "texts/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

constexpr Language Pseudo = Language::Pseudo;

// pseudolanguage.cmake's rule, on the text as the program holds it: vowels
// outside tags and places accented, one "~" for each, in `open` .. `close`,
// leading and trailing line breaks outside.
std::string pseudo(std::string_view text, std::string_view open, std::string_view close) {
    const std::size_t first = text.find_first_not_of('\n');
    const std::size_t begin = first == std::string_view::npos ? text.size() : first;
    const std::size_t end = begin == text.size() ? begin : text.find_last_not_of('\n') + 1;
    const std::string_view inner = text.substr(begin, end - begin);
    const std::string_view plain = "aeiouAEIOU";
    const char* const accented[] = {"á", "é", "í", "ó", "ú", "Á", "É", "Í", "Ó", "Ú"};
    std::string out;
    int vowels = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '<' && inner.find('>', i) != std::string_view::npos) {
            const std::size_t close = inner.find('>', i);
            out += inner.substr(i, close - i + 1);
            i = close;
        } else if (c == '%' && i + 1 < inner.size() && inner[i + 1] >= '1' && inner[i + 1] <= '9') {
            out += inner.substr(i, 2);
            ++i;
        } else if (const std::size_t v = plain.find(c); v != std::string_view::npos) {
            out += accented[v];
            ++vowels;
        } else {
            out += c;
        }
    }
    return std::string(text.substr(0, begin)) + std::string(open) + out +
           std::string(static_cast<std::size_t>(vowels), '~') + std::string(close) +
           std::string(text.substr(end));
}

TEST(PseudoLanguage, IsALanguageByItsListLine) {
    ASSERT_EQ(LanguageCount, 3);
    EXPECT_EQ(languages().back(), Pseudo);
    EXPECT_EQ(languageCode(Pseudo), "qps");
    EXPECT_EQ(parseLanguage("qps"), Pseudo);
    EXPECT_EQ(languageForLocale("qps_PL.UTF-8"), Pseudo);
    EXPECT_EQ(languageForLocale("fr_FR.UTF-8"), Language::German);
    EXPECT_EQ(languageCodeList(", "), "de, en, qps");
}

// Every text of the German file is there, made by the rule from the German
// text: so nothing was lost, every place kept (the rule keeps them as
// they are in the German), and every byte outside ASCII
// (accents, Greek letters, quotation marks, "−") came through the file and
// the generator unchanged.
TEST(PseudoLanguage, EveryTextIsTheGermanByTheRule) {
    for (int i = 0; i < TextIdCount; ++i) {
        const auto id = static_cast<TextId>(i);
        const std::string_view german = text(id, Language::German);
        const std::string where = "text " + std::to_string(i) + " (" + std::string(german) + ")";
        if (!hasPluralForms(id)) {
            EXPECT_EQ(text(id, Pseudo), pseudo(german, "«", "»")) << where;
            continue;
        }
        // German one | other, the pseudo-language one | few | many.
        const std::string_view germanOne = pluralText(id, Language::German, 1);
        const std::string_view germanOther = pluralText(id, Language::German, 2);
        EXPECT_NE(germanOne, germanOther) << where;
        EXPECT_EQ(pluralText(id, Pseudo, 1), pseudo(germanOne, "«", "»")) << where;
        for (const unsigned long few : {2UL, 4UL, 22UL, 103UL}) {
            EXPECT_EQ(pluralText(id, Pseudo, few), pseudo(germanOther, "«", "»")) << where << few;
        }
        for (const unsigned long many : {0UL, 5UL, 12UL, 14UL, 111UL}) {
            EXPECT_EQ(pluralText(id, Pseudo, many), pseudo(germanOther, "‹", "›")) << where << many;
        }
        // Without a count: the last form, the one for most numbers.
        EXPECT_EQ(text(id, Pseudo), pluralText(id, Pseudo, 5)) << where;
    }
}

TEST(PseudoLanguage, PluralsFillIn) {
    EXPECT_EQ(pluralText(TextId::DataColumns, Pseudo, 1, {"1"}), "«1 Spálté~~»");
    EXPECT_EQ(pluralText(TextId::DataColumns, Pseudo, 3, {"3"}), "«3 Spáltén~~»");
    EXPECT_EQ(pluralText(TextId::DataColumns, Pseudo, 7, {"7"}), "‹7 Spáltén~~›");
    EXPECT_EQ(pluralText(TextId::DataColumns, Language::German, 1, {"1"}), "1 Spalte");
    EXPECT_EQ(pluralText(TextId::DataColumns, Language::English, 7, {"7"}), "7 columns");
}

// A few texts spelled out, so that the rule above is seen at work: an
// umlaut, a Greek letter and "°" pass, a tag keeps its letters, a text
// ending in a line break keeps it outside.
struct SpelledRow {
    const char* name;
    TextId id;
    std::string pseudo;
};

class PseudoSpelled : public ::testing::TestWithParam<SpelledRow> {};

TEST_P(PseudoSpelled, Reads) {
    EXPECT_EQ(text(GetParam().id, Pseudo), GetParam().pseudo);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PseudoSpelled,
    ::testing::Values(SpelledRow{"umlaut", TextId::CaptionClear, "«Löschén~»"},
                      SpelledRow{"Greek and superscript", TextId::FigureChiSquare,
                                 "«χ² (rédúzíért)~~~~»"},
                      SpelledRow{"tag", TextId::PanelMassFunctionNote,
                                 "«f(M) = P·K³·(1 − é²)<sup>3/2</sup> / (2πG) fólgt álléín áús dér "
                                 "Géschwíndígkéítskúrvé, óhné díé Ínklínátíón zú kénnén."
                                 "~~~~~~~~~~~~~~~~~~~~~~~~~~~»"},
                      SpelledRow{"place", TextId::UnitDays, "«%1 Tágé~~»"}),
    [](const ::testing::TestParamInfo<SpelledRow>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = (c == ' ') ? '_' : c;
        }
        return name;
    });

} // namespace
