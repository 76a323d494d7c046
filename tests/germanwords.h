// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What gives a German text away in an English one, for the catalogue's test
// (GoogleTest, no toolkit) and the English window's: standard library only,
// texts in UTF-8.

#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace german {

// Words that give German away, lower case. Words that are also English
// ("die", "was", "also", "man", "will", "war", "bin") are left out; the
// umlauts and ß catch most of the rest.
inline const char* const Words[] = {
    "und",
    "der",
    "das",
    "nicht",
    "ist",
    "sind",
    "ein",
    "eine",
    "einer",
    "kein",
    "keine",
    "mit",
    "von",
    "für",
    "auf",
    "zu",
    "oder",
    "wenn",
    "dass",
    "bei",
    "aus",
    "nur",
    "noch",
    "punkte",
    "kurve",
    "tage",
    "tag",
    "urteil",
    "begleiter",
    "regler",
    "bahn",
    "masse",
    "stern",
    "zeit",
    "datei",
    "ordner",
    "spalte",
    "zeile",
    "messwerte",
    "messfehler",
    "epoche",
    "diagramm",
    "umlaufzeit",
    "sonnenmassen",
    "mindestmasse",
    "ausgleichsrechnung",
    "geschwindigkeit",
    "radialgeschwindigkeit",
    "schwarzes",
    "loch",
    "neutronenstern",
    "inklination",
    "exzentrizität",
    "halbachse",
    "datenquelle",
    "ergebnisblatt",
    "ergebnis",
    "datum",
    "sonne",
    "berechnet",
    "gezählt",
    "startwerte",
    "vorsicht",
    "optimaler",
    "gescheitert",
};

namespace detail {

// The code point at `at` in UTF-8 `text`; `at` moves past it. A broken
// sequence counts as its lead byte alone.
inline char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    int more = 0;
    char32_t c = lead;
    if (lead >= 0xF0) {
        more = 3;
        c = lead & 0x07u;
    } else if (lead >= 0xE0) {
        more = 2;
        c = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
        more = 1;
        c = lead & 0x1Fu;
    }
    for (; more > 0 && at < text.size(); --more) {
        const auto next = static_cast<unsigned char>(text[at]);
        if ((next & 0xC0u) != 0x80u) {
            return lead;
        }
        c = (c << 6) | (next & 0x3Fu);
        ++at;
    }
    return c;
}

inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Letters of the scripts the program's texts use: Latin (with its accents),
// Greek (chi, omega) and Cyrillic. Digits, signs, dashes and quotes part words.
inline bool isLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x3FF) ||
           (c >= 0x400 && c <= 0x4FF);
}

inline char32_t toLower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return c + 0x20;
    }
    return c;
}

} // namespace detail

// The German words (lower case) and letters (umlauts, ß, the low opening
// quote) in UTF-8 `text`, apart from the words in `allowed`.
inline std::vector<std::string> foundIn(std::string_view text,
                                        const std::set<std::string>& allowed = {}) {
    static const std::set<std::string> words(std::begin(Words), std::end(Words));
    static const std::set<char32_t> germanLetters = {U'ä', U'ö', U'ü', U'Ä',
                                                     U'Ö', U'Ü', U'ß', U'\u201E'};
    std::vector<std::string> found;
    std::vector<std::string> textWords;
    std::string word;
    // A word all in capitals is a name ("MIT" licence), not German "mit".
    bool capitals = true;
    const auto endWord = [&] {
        if (!word.empty() && !(capitals && word.size() > 1)) {
            textWords.push_back(word);
        }
        word.clear();
        capitals = true;
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const char32_t c = detail::nextCodePoint(text, at);
        if (germanLetters.count(c) == 1) {
            found.emplace_back(text.substr(start, at - start));
        }
        if (detail::isLetter(c)) {
            capitals = capitals && detail::toLower(c) != c;
            detail::appendUtf8(word, detail::toLower(c));
        } else {
            endWord();
        }
    }
    endWord();
    for (const std::string& w : textWords) {
        if (words.count(w) == 1 && allowed.count(w) == 0) {
            found.push_back(w);
        }
    }
    return found;
}

// `parts` joined by `separator`, for a failure's message.
inline std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) {
            out += separator;
        }
        out += part;
    }
    return out;
}

} // namespace german
