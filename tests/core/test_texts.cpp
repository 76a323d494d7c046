// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of texts: the language rule, both languages for every text,
// no German left in the English ones, and the German ones as they were.

#include "testsupport.h"

#include "../germanwords.h"
#include "orbit/texts.h"

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace {

// The places "%1" .. "%9" a text fills in.
std::set<std::string> places(std::string_view text) {
    std::set<std::string> found;
    for (std::size_t at = text.find('%'); at != std::string_view::npos;
         at = text.find('%', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9') {
            found.insert(std::string(text.substr(at, 2)));
        }
    }
    return found;
}

std::string joined(const std::set<std::string>& set) {
    std::string out;
    for (const std::string& s : set) {
        out += s + " ";
    }
    return out;
}

bool blank(std::string_view text) {
    return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

// rvcurve's keys stay German in every language (scripts read them); an
// English text may name them.
const char* const KeysNamedInEnglish[] = {"urteil"};

struct LocaleRow {
    std::string name;
    std::string locale;
    Language language;
};

class LanguageForLocale : public ::testing::TestWithParam<LocaleRow> {};

TEST_P(LanguageForLocale, Chooses) {
    EXPECT_EQ(languageForLocale(GetParam().locale), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(
    Names, LanguageForLocale,
    ::testing::Values(LocaleRow{"English alone", "en", Language::English},
                      LocaleRow{"British with encoding", "en_GB.UTF-8", Language::English},
                      LocaleRow{"American", "en_US", Language::English},
                      LocaleRow{"as a tag, with a hyphen", "en-US", Language::English},
                      LocaleRow{"with a modifier", "en_IE@euro", Language::English},
                      LocaleRow{"upper case", "EN_gb", Language::English},
                      LocaleRow{"German", "de_DE.UTF-8", Language::German},
                      LocaleRow{"Austrian", "de_AT", Language::German},
                      LocaleRow{"no catalogue for French", "fr_FR.UTF-8", Language::German},
                      LocaleRow{"a language that starts like English", "eo", Language::German},
                      LocaleRow{"three letters starting with en", "eng", Language::German},
                      LocaleRow{"C", "C", Language::German},
                      LocaleRow{"C.UTF-8", "C.UTF-8", Language::German},
                      LocaleRow{"POSIX", "POSIX", Language::German},
                      LocaleRow{"empty", "", Language::German}),
    RowName());

struct EnvironmentRow {
    std::string name;
    std::string lcAll;
    std::string lcMessages;
    std::string lang;
    Language language;
};

class LanguageFromEnvironment : public ::testing::TestWithParam<EnvironmentRow> {};

TEST_P(LanguageFromEnvironment, Chooses) {
    const EnvironmentRow& row = GetParam();
    const std::pair<const char*, std::string> variables[] = {
        {"LC_ALL", row.lcAll}, {"LC_MESSAGES", row.lcMessages}, {"LANG", row.lang}};
    for (const auto& [name, value] : variables) {
        if (value.empty()) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value.c_str(), 1);
        }
    }
    EXPECT_EQ(languageFromEnvironment(), row.language);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, LanguageFromEnvironment,
    ::testing::Values(EnvironmentRow{"LANG alone", "", "", "en_GB.UTF-8", Language::English},
                      EnvironmentRow{"LC_ALL before LANG", "C", "", "en_GB.UTF-8",
                                     Language::German},
                      EnvironmentRow{"LC_MESSAGES before LANG", "", "en_US.UTF-8", "de_DE.UTF-8",
                                     Language::English},
                      EnvironmentRow{"LC_ALL before LC_MESSAGES", "de_DE.UTF-8", "en_US.UTF-8", "",
                                     Language::German},
                      EnvironmentRow{"nothing set", "", "", "", Language::German}),
    RowName());

struct CodeRow {
    std::string name;
    std::string code;
    bool known;
    Language language;
};

class ParseLanguage : public ::testing::TestWithParam<CodeRow> {};

TEST_P(ParseLanguage, Reads) {
    const CodeRow& row = GetParam();
    const std::optional<Language> parsed = parseLanguage(row.code);
    ASSERT_EQ(parsed.has_value(), row.known);
    if (row.known) {
        EXPECT_EQ(*parsed, row.language);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, ParseLanguage,
                         ::testing::Values(CodeRow{"de", "de", true, Language::German},
                                           CodeRow{"en", "en", true, Language::English},
                                           CodeRow{"a locale name is not a code", "en_GB", false,
                                                   Language::German},
                                           CodeRow{"upper case", "EN", false, Language::German},
                                           CodeRow{"empty", "", false, Language::German}),
                         RowName());

// Both languages non-empty, and the English fills in the same figures.
TEST(Texts, EveryTextHasBothLanguages) {
    for (int i = 0; i < TextIdCount; ++i) {
        const auto id = static_cast<TextId>(i);
        const std::string_view german = text(id, Language::German);
        const std::string_view english = text(id, Language::English);
        const std::string where = "text " + std::to_string(i) + " (" + std::string(german) + ")";
        EXPECT_FALSE(blank(german)) << where;
        EXPECT_FALSE(blank(english)) << where;
        EXPECT_EQ(places(german), places(english))
            << where << " / " << english << ": " << joined(places(german)) << "against "
            << joined(places(english));
    }
}

TEST(Texts, EnglishHasNoGermanWord) {
    const std::set<std::string> keys(std::begin(KeysNamedInEnglish), std::end(KeysNamedInEnglish));
    for (int i = 0; i < TextIdCount; ++i) {
        const std::string_view english = text(static_cast<TextId>(i), Language::English);
        const std::vector<std::string> german = german::foundIn(english, keys);
        EXPECT_TRUE(german.empty())
            << "\u201C" << german::joined(german, ", ") << "\u201D in: " << english;
    }
}

// A few of each group exactly as the window, the sheet and the table have
// always written them (the rest are pinned by the tests of each part).
struct GermanRow {
    std::string name;
    TextId id;
    std::string german;
};

class GermanAsBefore : public ::testing::TestWithParam<GermanRow> {};

TEST_P(GermanAsBefore, Reads) {
    EXPECT_EQ(text(GetParam().id, Language::German), GetParam().german);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GermanAsBefore,
    ::testing::Values(
        GermanRow{"verdict", TextId::VerdictProbablyBlackHole,
                  "Schwerer als jeder bekannte Neutronenstern: sehr wahrscheinlich "
                  "ein Schwarzes Loch."},
        GermanRow{"no verdict", TextId::PanelTooFewVerdict,
                  "Noch kein Urteil: Zu wenige Messpunkte unter der Kurve."},
        GermanRow{"table row", TextId::TableChiSquare, "\u03C7\u00B2 (reduziert, N \u2212 6)"},
        GermanRow{"fit failure", TextId::FitNoConvergence,
                  "Die Ausgleichsrechnung konvergiert nicht (nach %1 Iterationen)."},
        GermanRow{"sheet heading", TextId::SheetCompanionHeading, "Was ist der Begleiter?"},
        GermanRow{"fit heading", TextId::SheetFitHeading, "Güte der Anpassung"},
        GermanRow{"CSV column", TextId::CsvVelocityColumn, "Radialgeschwindigkeit (km/s)"},
        GermanRow{"save failure", TextId::SaveFailed,
                  "Die Datei \u201E%1\u201C konnte nicht gespeichert werden. %2"}),
    RowName());

} // namespace
