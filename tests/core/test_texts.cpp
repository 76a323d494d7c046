// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of texts: the language rule, both languages for every text,
// no German left in the English ones, and the German ones as they were.

#include "testsupport.h"

#include "../germanwords.h"
#include "texts/texts.h"

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

// Texts where a count precedes a noun: one form for one, another for the
// rest, with the same places; without a count the text as always shown.
TEST(Texts, PluralFormsInEveryLanguage) {
    int plurals = 0;
    for (int i = 0; i < TextIdCount; ++i) {
        const auto id = static_cast<TextId>(i);
        if (!hasPluralForms(id)) {
            continue;
        }
        ++plurals;
        for (const Language language : languages()) {
            const std::string where =
                std::string(languageCode(language)) + " " + std::string(text(id, language));
            EXPECT_EQ(text(id, language), pluralText(id, language, 2)) << where;
            EXPECT_EQ(text(id, language), pluralText(id, language, 0)) << where;
            EXPECT_NE(pluralText(id, language, 1), pluralText(id, language, 2)) << where;
            EXPECT_EQ(places(pluralText(id, language, 1)), places(text(id, language))) << where;
        }
    }
    EXPECT_GE(plurals, 8);
    EXPECT_EQ(pluralText(TextId::DataColumns, Language::German, 1, {"1"}), "1 Spalte");
    EXPECT_EQ(pluralText(TextId::DataColumns, Language::German, 3, {"3"}), "3 Spalten");
    EXPECT_EQ(pluralText(TextId::FitNoConvergence, Language::English, 1, {"1"}),
              "The least-squares fit does not converge (after 1 iteration).");
    EXPECT_EQ(pluralText(TextId::PanelAllPoints, Language::English, 1, {"1"}), "of the 1 point");
    // A text without plural forms is the same for every count.
    EXPECT_FALSE(hasPluralForms(TextId::UnitDays));
    EXPECT_EQ(pluralText(TextId::UnitDays, Language::English, 1), "%1 days");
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
                  "Falls der Begleiter ein einzelnes dunkles Objekt ist: schwerer als jeder "
                  "bekannte Neutronenstern, sehr wahrscheinlich ein Schwarzes Loch."},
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

// Facts checked against the papers: what a text must say and must no
// longer say, in each language. The verdicts keep the phrases sheets and
// other programs look for.
struct FactRow {
    std::string name;
    TextId id;
    Language language;
    std::vector<std::string> says;
    std::vector<std::string> saysNoLonger;
};

class TextFacts : public ::testing::TestWithParam<FactRow> {};

TEST_P(TextFacts, SayWhatIsTrue) {
    const FactRow& row = GetParam();
    const std::string_view said = text(row.id, row.language);
    for (const std::string& phrase : row.says) {
        EXPECT_NE(said.find(phrase), std::string_view::npos)
            << "missing \"" << phrase << "\" in: " << said;
    }
    for (const std::string& phrase : row.saysNoLonger) {
        EXPECT_EQ(said.find(phrase), std::string_view::npos)
            << "still \"" << phrase << "\" in: " << said;
    }
}

constexpr Language De = Language::German;
constexpr Language En = Language::English;
const std::string SingleDarkDe = "Falls der Begleiter ein einzelnes dunkles Objekt ist: ";
const std::string SingleDarkEn = "If the companion is a single dark object: ";

INSTANTIATE_TEST_SUITE_P(
    Texts, TextFacts,
    ::testing::Values(
        FactRow{
            "amplitude tip German",
            TextId::TipAmplitude,
            De,
            {"halbe Differenz zwischen der höchsten und der niedrigsten", "K(1 + e cos \u03C9)"},
            {"größte Radialgeschwindigkeit", "vom Mittelwert"}},
        FactRow{"amplitude tip English",
                TextId::TipAmplitude,
                En,
                {"half the difference between the highest and the lowest",
                 "K(1 + e cos \u03C9) above the systemic velocity"},
                {"largest radial velocity", "from the mean"}},
        FactRow{"amplitude row German",
                TextId::DialogTipAmplitude,
                De,
                {"halbe Differenz zwischen höchster und niedrigster", "K(1 + e cos \u03C9)"},
                {"größte Radialgeschwindigkeit", "um den Mittelwert"}},
        FactRow{
            "amplitude row English",
            TextId::DialogTipAmplitude,
            En,
            {"half the difference between the star's highest and lowest", "K(1 + e cos \u03C9)"},
            {"largest radial velocity", "around the mean"}},
        FactRow{"verdict tip German",
                TextId::TipVerdict,
                De,
                {"die schwersten bekannten Neutronensterne etwa 2,3",
                 "PSR J0952\u22120607: 2,35 \u00B1 0,17", "über etwa 3"},
                {"Neutronensterne höchstens"}},
        FactRow{"verdict tip English",
                TextId::TipVerdict,
                En,
                {"the heaviest known neutron stars about 2.3",
                 "PSR J0952\u22120607: 2.35 \u00B1 0.17", "above about 3"},
                {"neutron stars at most"}},
        FactRow{"black hole German",
                TextId::VerdictBlackHole,
                De,
                {SingleDarkDe, "muss ein Schwarzes Loch sein"},
                {"Der Begleiter muss"}},
        FactRow{"black hole English",
                TextId::VerdictBlackHole,
                En,
                {SingleDarkEn, "must be a black hole"},
                {"The companion must"}},
        FactRow{"probably German",
                TextId::VerdictProbablyBlackHole,
                De,
                {SingleDarkDe, "sehr wahrscheinlich ein Schwarzes Loch"},
                {}},
        FactRow{"probably English",
                TextId::VerdictProbablyBlackHole,
                En,
                {SingleDarkEn, "very probably a black hole"},
                {}},
        FactRow{"neutron star or black hole German",
                TextId::VerdictNeutronStarOrBlackHole,
                De,
                {SingleDarkDe, "Neutronenstern oder ein Schwarzes Loch"},
                {"Der Begleiter ist ein"}},
        FactRow{"neutron star or black hole English",
                TextId::VerdictNeutronStarOrBlackHole,
                En,
                {SingleDarkEn, "a neutron star or a black hole"},
                {"The companion is a"}},
        FactRow{"undecided German",
                TextId::VerdictUndecided,
                De,
                {"nicht zu entscheiden", "der Begleiter ein einzelnes dunkles Objekt ist"},
                {}},
        FactRow{"undecided English",
                TextId::VerdictUndecided,
                En,
                {"Cannot be decided", "the companion is a single dark object"},
                {}},
        FactRow{"misses German", TextId::PanelMissesVerdict, De, {"Noch kein Urteil"}, {}},
        FactRow{"misses English", TextId::PanelMissesVerdict, En, {"No verdict yet"}, {}},
        FactRow{"too few German", TextId::PanelTooFewVerdict, De, {"Noch kein Urteil"}, {}},
        FactRow{"too few English", TextId::PanelTooFewVerdict, En, {"No verdict yet"}, {}},
        FactRow{"verdict note German",
                TextId::PanelVerdictNote,
                De,
                {"schwerste bekannte Neutronenstern", "leuchtender Stern"},
                {"Wenn der Begleiter ein einzelnes"}},
        FactRow{"verdict note English",
                TextId::PanelVerdictNote,
                En,
                {"heaviest known neutron star", "luminous star"},
                {"If the companion is a single"}},
        FactRow{"omega tip German",
                TextId::TipOmega,
                De,
                {"des sichtbaren Sterns", "vom aufsteigenden Knoten aus",
                 "des Begleiters ist \u03C9 + 180°"},
                {}},
        FactRow{"omega tip English",
                TextId::TipOmega,
                En,
                {"of the visible star", "from the ascending node", "companion's is \u03C9 + 180°"},
                {}},
        FactRow{"omega row German",
                TextId::DialogTipOmega,
                De,
                {"des sichtbaren Sterns", "vom aufsteigenden Knoten aus", "\u03C9 + 180°"},
                {}},
        FactRow{"omega row English",
                TextId::DialogTipOmega,
                En,
                {"of the visible star", "from the ascending node", "\u03C9 + 180°"},
                {}},
        FactRow{"semi-major axis tip German",
                TextId::TipSemiMajorAxis,
                De,
                {"der relativen Bahn"},
                {"Halbachse a der Bahn"}},
        FactRow{"semi-major axis tip English",
                TextId::TipSemiMajorAxis,
                En,
                {"of the relative orbit"},
                {"axis a of the orbit"}},
        FactRow{"RMS tip German",
                TextId::TipRms,
                De,
                {"quadratisch gemittelte Abweichung"},
                {"die mittlere Abweichung"}},
        FactRow{"RMS tip English",
                TextId::TipRms,
                En,
                {"root-mean-square deviation"},
                {"the mean deviation"}},
        FactRow{"RMS as a fit measure German",
                TextId::FitMeasureRms,
                De,
                {"quadratisch gemittelte Abweichung %1 km/s"},
                {}},
        FactRow{"RMS as a fit measure English",
                TextId::FitMeasureRms,
                En,
                {"root-mean-square deviation %1 km/s"},
                {}},
        // All four systems' points are measured (Gaia BH2: Table 1 of its paper).
        FactRow{"about page data German",
                TextId::AboutData,
                De,
                {"Tatsachen aus diesen Ver\u00F6ffentlichungen"},
                {"berechnet"}},
        FactRow{"about page data English",
                TextId::AboutData,
                En,
                {"facts from these publications"},
                {"computed"}},
        FactRow{"RMS on the sheet German",
                TextId::SheetRmsMeaning,
                De,
                {"quadratisch gemittelt"},
                {"mittlere Abweichung"}},
        FactRow{"RMS on the sheet English",
                TextId::SheetRmsMeaning,
                En,
                {"root-mean-square deviation"},
                {}},
        FactRow{"star mass German",
                TextId::TipStarMass,
                De,
                {"aus seinem Spektrum und Sternmodellen bestimmt"},
                {}},
        FactRow{"star mass English",
                TextId::TipStarMass,
                En,
                {"from its spectrum and stellar models"},
                {}},
        FactRow{"chi-square note German",
                TextId::PanelChiNote,
                De,
                {"Umlaufzeit, e, \u03C9, Amplitude und Offset",
                 "die sechste Größe ist die Systemgeschwindigkeit"},
                {"fünf Regler"}},
        FactRow{"chi-square note English",
                TextId::PanelChiNote,
                En,
                {"period, e, \u03C9, amplitude and offset shape the curve",
                 "the sixth quantity is the systemic velocity"},
                {"five sliders"}}),
    RowName());

} // namespace
