// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/texts.h"

#include "texts/numberformat.h"

#include <array>
#include <cstdlib>

namespace {

// Generated from texts/po/*.po: Languages, pluralFormOf and Catalogue, the
// latter in the order of the source file's entries.
#include "texts/catalogue.inc"

constexpr bool languagesInOrder() {
    for (std::size_t i = 0; i < std::size(Languages); ++i) {
        if (static_cast<std::size_t>(Languages[i].language) != i) {
            return false;
        }
    }
    return std::size(Languages) == static_cast<std::size_t>(LanguageCount);
}
static_assert(languagesInOrder(), "every Language needs its row, in the enum's order");

constexpr bool inIdOrder() {
    if (std::size(Catalogue) != static_cast<std::size_t>(TextIdCount)) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(Catalogue); ++i) {
        if (static_cast<std::size_t>(Catalogue[i].id) != i) {
            return false;
        }
    }
    return true;
}
static_assert(inIdOrder(), "every TextId needs its entry in texts/po/de.po, in the enum's order");

// Every text has its forms in every language: one, or as many as the
// language's plural rule has.
constexpr bool everyFormThere() {
    for (const Entry& entry : Catalogue) {
        for (const LanguageRow& language : Languages) {
            const int count = entry.plural ? language.pluralForms : 1;
            for (int form = 0; form < MostPluralForms; ++form) {
                const auto& text = entry.forms[static_cast<int>(language.language)][form];
                if (text.empty() != (form >= count)) {
                    return false;
                }
            }
        }
    }
    return true;
}
static_assert(everyFormThere(), "a text misses a form, or has one too many");

// The plural rules choose forms that exist.
constexpr bool rulesInRange() {
    for (const LanguageRow& language : Languages) {
        for (unsigned long n = 0; n < 1000; ++n) {
            const int form = pluralFormOf(language.language, n);
            if (form < 0 || form >= language.pluralForms) {
                return false;
            }
        }
    }
    return true;
}
static_assert(rulesInRange(), "a plural rule gives a form its language does not have");

// The language part of a locale name: "en_GB.UTF-8" -> "en".
std::string_view languagePart(std::string_view name) {
    const std::size_t end = name.find_first_of("_-.@");
    return end == std::string_view::npos ? name : name.substr(0, end);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string_view languageCode(Language language) {
    return Languages[static_cast<std::size_t>(language)].code;
}

std::vector<Language> languages() {
    std::vector<Language> all;
    for (const LanguageRow& row : Languages) {
        all.push_back(row.language);
    }
    return all;
}

std::string languageCodeList(std::string_view separator) {
    std::string list;
    for (const LanguageRow& row : Languages) {
        list += (list.empty() ? "" : std::string(separator)) + std::string(row.code);
    }
    return list;
}

Language languageForLocale(std::string_view name) {
    // "C" and "POSIX" have no language of their own: the program's own, the source's.
    for (const LanguageRow& row : Languages) {
        if (equalsIgnoringCase(languagePart(name), row.code)) {
            return row.language;
        }
    }
    return Languages[0].language;
}

Language languageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return languageForLocale(value);
        }
    }
    return Languages[0].language;
}

std::optional<Language> parseLanguage(std::string_view code) {
    for (const LanguageRow& row : Languages) {
        if (code == row.code) {
            return row.language;
        }
    }
    return std::nullopt;
}

std::string_view text(TextId id, Language language) {
    const Entry& entry = Catalogue[static_cast<std::size_t>(id)];
    const LanguageRow& row = Languages[static_cast<std::size_t>(language)];
    return entry.forms[static_cast<std::size_t>(language)][entry.plural ? row.pluralForms - 1 : 0];
}

bool hasPluralForms(TextId id) {
    return Catalogue[static_cast<std::size_t>(id)].plural;
}

std::string_view pluralText(TextId id, Language language, unsigned long count) {
    const Entry& entry = Catalogue[static_cast<std::size_t>(id)];
    const int form = entry.plural ? pluralFormOf(language, count) : 0;
    return entry.forms[static_cast<std::size_t>(language)][form];
}

std::string pluralText(TextId id, Language language, unsigned long count,
                       const std::vector<std::string>& arguments) {
    return fillIn(pluralText(id, language, count), arguments);
}

std::string text(TextId id, Language language, const std::vector<std::string>& arguments) {
    return fillIn(text(id, language), arguments);
}
