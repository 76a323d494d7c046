// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile.h"

#include "texts/texts.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <locale>
#include <optional>
#include <sstream>
#include <utility>

namespace {

// --- The messages, one line each in the language asked for ------------------

namespace message {

std::string columns(std::size_t count, Language language) {
    return count == 1 ? std::string(text(TextId::DataOneColumn, language))
                      : text(TextId::DataColumns, language, {std::to_string(count)});
}

std::string atLine(const std::string& name, int line, const std::string& reason) {
    return name + ":" + std::to_string(line) + ": " + reason;
}

std::string plainColumnsExpected(char separator, std::size_t found, Language language) {
    // A tab as the sign on its key, so that the message shows no control character.
    return text(
        TextId::DataPlainColumnsExpected, language,
        {separator == '\t' ? "\u21E5" : std::string(1, separator), columns(found, language)});
}

std::string moreColumnsThanHeader(std::size_t found, std::size_t header, Language language) {
    return text(TextId::DataMoreColumnsThanHeader, language,
                {columns(found, language), columns(header, language)});
}

std::string tooFewColumns(std::size_t found, Language language) {
    return text(TextId::DataTooFewColumns, language, {columns(found, language)});
}

} // namespace message

// --- Text -------------------------------------------------------------------

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Blank around a field: in a tab-separated file the tab is the separator.
bool isFieldBlank(char c, char separator) {
    return c == ' ' || c == '\r' || (c == '\t' && separator != '\t');
}

std::string_view trimmedField(std::string_view text, char separator) {
    while (!text.empty() && isFieldBlank(text.front(), separator)) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isFieldBlank(text.back(), separator)) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

constexpr char32_t ReplacementCharacter = 0xFFFD;

// The next code point of UTF-8 `text` from `pos`; a byte that starts no valid
// sequence reads as one replacement character.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    }
    if (length == 0 || pos + static_cast<std::size_t>(length) > text.size()) {
        ++pos;
        return ReplacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return ReplacementCharacter;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return ReplacementCharacter;
    }
    pos += static_cast<std::size_t>(length);
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t before = pos;
        // A replacement character read from one byte stands for an invalid one.
        if (nextCodePoint(text, pos) == ReplacementCharacter && pos == before + 1) {
            return false;
        }
    }
    return true;
}

// Windows-1252 as UTF-8: Latin-1 but for 0x80 .. 0x9f; its five unassigned
// bytes read as replacement characters.
std::string utf8FromWindows1252(std::string_view bytes) {
    static constexpr char16_t High[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        appendUtf8(out, byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : char32_t(byte));
    }
    return out;
}

bool isControl(char32_t cp) {
    return cp < 0x20 || cp == 0x7f;
}

// A field as a message shows it between the quotes of its language: short
// (40 UTF-16 units, as a text field counts them), valid UTF-8 and without
// control characters, so that the message stays on one line.
std::string shownField(std::string_view field) {
    constexpr int Shown = 40;
    std::string shown;
    int units = 0;
    std::size_t pos = 0;
    while (pos < field.size()) {
        const char32_t cp = nextCodePoint(field, pos);
        const int width = cp >= 0x10000 ? 2 : 1;
        if (units + width > Shown) {
            shown += "…";
            break;
        }
        units += width;
        appendUtf8(shown, isControl(cp) ? U'?' : cp);
    }
    return shown;
}

// Readable text: valid UTF-8 without control characters.
bool isReadableText(std::string_view field) {
    std::size_t pos = 0;
    while (pos < field.size()) {
        const char32_t cp = nextCodePoint(field, pos);
        if (cp < 0x20 || cp == ReplacementCharacter) {
            return false;
        }
    }
    return true;
}

// Whether `text` is a number as the format writes it: [-]digits[.digits][e[+-]digits]
// with at least one digit before the exponent.
bool isDecimalNumber(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        return i - start;
    };
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return i == text.size();
}

// A number of at most 15 significant digits and a power of ten up to 22
// without sign, as isDecimalNumber has checked it: digits and power are
// both exact doubles, so one multiplication or division rounds the value
// correctly, as the stream would, at a fraction of its cost (100,000 rows).
bool exactlyRepresentable(std::string_view text, double& value) {
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t digits = 0;
    int significant = 0;
    int power = 0;
    bool fraction = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            fraction = true;
            continue;
        }
        if (digits > 0 || text[i] != '0') {
            if (++significant > 15) {
                return false;
            }
            digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
        }
        power -= fraction ? 1 : 0;
    }
    if (i < text.size()) {
        std::string_view exponent = text.substr(i + 1);
        const bool down = exponent.front() == '-';
        exponent.remove_prefix(exponent.front() == '-' || exponent.front() == '+' ? 1 : 0);
        if (exponent.size() > 3) {
            return false;
        }
        int e = 0;
        for (const char c : exponent) {
            e = e * 10 + (c - '0');
        }
        power += down ? -e : e;
    }
    if (power < -22 || power > 22) {
        return false;
    }
    const double d = static_cast<double>(digits);
    value = power < 0 ? d / Powers[-power] : d * Powers[power];
    return true;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

// --- Records ----------------------------------------------------------------

// Cuts the text into records of fields, keeping the comments it passes.
class Scanner {
public:
    Scanner(std::string_view text, DataTable& table) : m_text(text), m_table(table) {}

    void run() {
        for (;;) {
            skipBlankAndCommentLines();
            if (m_pos >= m_text.size()) {
                return;
            }
            DataRecord record;
            record.line = m_line;
            if (!readRecord(record)) {
                m_table.unclosedQuoteLine = record.line;
                return;
            }
            m_table.records.push_back(std::move(record));
        }
    }

private:
    void skipBlankAndCommentLines() {
        for (;;) {
            std::size_t p = m_pos;
            while (p < m_text.size() && isBlank(m_text[p])) {
                ++p;
            }
            if (p >= m_text.size()) {
                m_pos = m_text.size();
                return;
            }
            if (m_text[p] != '\n' && m_text[p] != '#') {
                return; // from the line's start: a tab there may end an empty field
            }
            const std::size_t newline = m_text.find('\n', p);
            const std::size_t end = newline == std::string_view::npos ? m_text.size() : newline;
            if (m_text[p] == '#') {
                m_table.comments.push_back(
                    {m_line, std::string(trimmed(m_text.substr(p + 1, end - p - 1)))});
            }
            m_pos = newline == std::string_view::npos ? m_text.size() : newline + 1;
            ++m_line;
        }
    }

    // A quoted part of a field, from its opening quote; false when it is not closed.
    bool readQuoted(std::string& field) {
        ++m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c != '"') {
                m_line += c == '\n';
                field += c;
            } else if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                field += '"';
                ++m_pos;
            } else {
                return true;
            }
        }
        return false;
    }

    bool readRecord(DataRecord& record) {
        for (;;) {
            std::string field;
            while (m_pos < m_text.size() && m_text[m_pos] != '\n' &&
                   isFieldBlank(m_text[m_pos], m_table.separator)) {
                ++m_pos;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == '"' && !readQuoted(field)) {
                return false;
            }
            const std::size_t start = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != m_table.separator &&
                   m_text[m_pos] != '\n') {
                ++m_pos;
            }
            field += trimmedField(m_text.substr(start, m_pos - start), m_table.separator);
            record.fields.push_back(std::move(field));
            if (m_pos >= m_text.size()) {
                return true;
            }
            if (m_text[m_pos] == '\n') {
                ++m_pos;
                ++m_line;
                return true;
            }
            ++m_pos; // the separator
        }
    }

    std::string_view m_text;
    DataTable& m_table;
    std::size_t m_pos = 0;
    int m_line = 1;
};

// The separator one line asks for: a tab between values (not beside a ','
// or ';', as a comma file aligned with tabs has), else ';', else ',', all
// outside quotes; 0 for a line with none (a title).
char separatorOfLine(std::string_view line) {
    bool inQuotes = false;
    bool semicolon = false;
    bool comma = false;
    bool tab = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        inQuotes = c == '"' ? !inQuotes : inQuotes;
        if (inQuotes) {
            continue;
        }
        semicolon = semicolon || c == ';';
        comma = comma || c == ',';
        if (c == '\t' && !tab) {
            const std::size_t before = line.find_last_not_of(" \t", i);
            const std::size_t after = line.find_first_not_of(" \t", i);
            tab = before != std::string_view::npos && after != std::string_view::npos &&
                  line[before] != ',' && line[before] != ';' && line[after] != ',' &&
                  line[after] != ';';
        }
    }
    return tab ? '\t' : semicolon ? ';' : comma ? ',' : 0;
}

// The separator most of the first lines that are not blank or comments ask
// for; a title line above the header asks for none.
char fieldSeparator(std::string_view text) {
    constexpr int LinesAsked = 10;
    int tabs = 0;
    int semicolons = 0;
    int commas = 0;
    for (int asked = 0; asked < LinesAsked && !text.empty();) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, newline));
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        ++asked;
        const char separator = separatorOfLine(line);
        tabs += separator == '\t';
        semicolons += separator == ';';
        commas += separator == ',';
    }
    if (tabs > 0 && tabs >= semicolons && tabs >= commas) {
        return '\t';
    }
    return semicolons > 0 && semicolons >= commas ? ';' : ',';
}

// --- Columns ----------------------------------------------------------------

bool isEmptyRecord(const DataRecord& record) {
    for (const std::string& field : record.fields) {
        if (!field.empty()) {
            return false;
        }
    }
    return true;
}

// No field of it is a number: a header or a title above it.
bool isTextRecord(const DataRecord& record) {
    for (const std::string& field : record.fields) {
        double ignored = 0;
        if (parseDataNumber(field, ignored)) {
            return false;
        }
    }
    return true;
}

// The one header rule: at least two fields, none a number, all readable text.
bool isHeader(const DataRecord& record) {
    if (record.fields.size() < 2 || !isTextRecord(record)) {
        return false;
    }
    for (const std::string& field : record.fields) {
        if (!isReadableText(field)) {
            return false;
        }
    }
    return true;
}

enum class Column { Other, Epoch, Velocity, Error, Instrument };

// The names a column's first word may have, as messages list them.
constexpr std::string_view EpochNames[] = {"epoch", "Epoche", "time", "Zeit", "Zeitpunkt", "Datum",
                                           "date",  "day",    "JD",   "HJD",  "BJD",       "MJD"};
constexpr std::string_view VelocityNames[] = {"rv", "vrad", "velocity", "radial",
                                              "Radialgeschwindigkeit"};
constexpr std::string_view InstrumentNames[] = {"instrument",   "spectrograph", "Spektrograf",
                                                "Spektrograph", "telescope",    "Teleskop"};
// Anywhere in the name.
constexpr std::string_view ErrorParts[] = {"err",         "fehler",       "sigma",
                                           "uncertainty", "unsicherheit", "\u03C3"};

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    return lower;
}

template <std::size_t N> bool names(const std::string_view (&list)[N], std::string_view word) {
    for (const std::string_view name : list) {
        if (lowerAscii(name) == word) {
            return true;
        }
    }
    return false;
}

template <std::size_t N> std::string listed(const std::string_view (&list)[N]) {
    std::string text;
    for (const std::string_view name : list) {
        text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text;
}

// What a column name means: "epoch_hjd", "Epoche (Tage)", "HJD-2450000",
// "day" (BH2's chart days) are epochs; "rv_km_s", "Radialgeschwindigkeit
// (km/s)", "radial velocity" velocities; anything with "err", "fehler" or
// "sigma" an error. Other names, such as the table's chart columns ("Tag im
// Diagramm", "Chart velocity"), are ignored.
Column columnOf(std::string_view name) {
    const std::string n = lowerAscii(name);
    for (const std::string_view error : ErrorParts) {
        if (n.find(error) != std::string::npos) {
            return Column::Error;
        }
    }
    // The first word, up to a blank, an underscore, a bracket or punctuation
    // ("instrument; telescope", "Epoche/Tage").
    const std::string word = n.substr(0, n.find_first_of(" _([;,/:.-"));
    return names(EpochNames, word)        ? Column::Epoch
           : names(VelocityNames, word)   ? Column::Velocity
           : names(InstrumentNames, word) ? Column::Instrument
                                          : Column::Other;
}

// The kind of days an epoch column's name says ("BJD_TDB", "Zeit (MJD)");
// nothing when it names none.
std::optional<EpochKind> epochKindOfName(std::string_view name) {
    const std::string n = lowerAscii(name);
    std::optional<EpochKind> kind;
    std::size_t start = 0;
    while (start < n.size()) {
        std::size_t end = start;
        while (end < n.size() &&
               ((n[end] >= 'a' && n[end] <= 'z') || (n[end] >= '0' && n[end] <= '9'))) {
            ++end;
        }
        const std::string_view word = std::string_view(n).substr(start, end - start);
        for (const auto& [spelling, named] :
             {std::pair{"mjd", EpochKind::MJD}, std::pair{"hjd", EpochKind::HJD},
              std::pair{"bjd", EpochKind::BJD}, std::pair{"jd", EpochKind::JD}}) {
            if (!kind && word == spelling) {
                kind = named;
            }
        }
        start = end + 1;
    }
    return kind;
}

// The kind of days the values' size says.
EpochKind epochKindOfValues(const std::vector<Measurement>& rows) {
    const auto within = [&](double low, double high) {
        for (const Measurement& m : rows) {
            if (!(m.epoch >= low && m.epoch < high)) {
                return false;
            }
        }
        return !rows.empty();
    };
    return within(2.0e6, 3.0e6)    ? EpochKind::JD
           : within(15000, 100000) ? EpochKind::MJD
                                   : EpochKind::Days;
}

constexpr std::size_t None = static_cast<std::size_t>(-1);

// Where the values of a row stand.
struct Layout {
    bool named = false; // from the header, else epoch, rv[, error[, instrument]]
    std::size_t epoch = 0;
    std::size_t velocity = 1;
    std::size_t error = 2;
    std::size_t instrument = 3;
    std::size_t columns = 4; // most fields a row may have
};

// The layout a header names; an empty `error` when it is one. A header that
// names none of the columns leaves the plain ones; one that names some but
// not the epoch or the velocity is refused rather than read by position.
Layout layoutOfHeader(const std::vector<std::string>& names, Language language,
                      std::string& error) {
    Layout named{true, None, None, None, None, names.size()};
    const std::pair<Column, std::size_t Layout::*> roles[] = {
        {Column::Epoch, &Layout::epoch},
        {Column::Velocity, &Layout::velocity},
        {Column::Error, &Layout::error},
        {Column::Instrument, &Layout::instrument}};
    bool known = false;
    for (std::size_t c = 0; c < names.size(); ++c) {
        const Column column = columnOf(names[c]);
        known = known || column != Column::Other;
        for (const auto& [role, member] : roles) {
            if (column != role) {
                continue;
            }
            if (named.*member != None) {
                error = text(TextId::DataHeaderNamesTwice, language,
                             {shownField(names[named.*member]), shownField(names[c])});
                return {};
            }
            named.*member = c;
        }
    }
    if (!known) {
        return Layout{};
    }
    if (named.epoch == None || named.velocity == None) {
        const bool epoch = named.epoch == None;
        error = text(TextId::DataHeaderLacksColumn, language,
                     {std::string(text(epoch ? TextId::DataEpoch : TextId::DataVelocity, language)),
                      epoch ? listed(EpochNames) : listed(VelocityNames)});
        return {};
    }
    return named;
}

// Where the header stands among the first records that are not empty: the
// last of the leading records of text that names the epoch and the velocity,
// else the last of them; titles above it are skipped. `first` when the file
// has no title (the first record is the header or a row); `records.size()`
// when it has no records.
std::size_t headerRecord(const std::vector<DataRecord>& records, std::size_t first) {
    std::size_t end = first;
    while (end < records.size() && (isEmptyRecord(records[end]) || isTextRecord(records[end]))) {
        ++end;
    }
    std::size_t header = None;
    std::size_t last = None;
    for (std::size_t r = first; r < end; ++r) {
        if (isEmptyRecord(records[r]) || !isHeader(records[r])) {
            continue;
        }
        last = r;
        bool epoch = false;
        bool velocity = false;
        for (const std::string& name : records[r].fields) {
            epoch = epoch || columnOf(name) == Column::Epoch;
            velocity = velocity || columnOf(name) == Column::Velocity;
        }
        header = epoch && velocity ? r : header;
    }
    header = header != None ? header : last;
    // Without a header, a title above nothing is a row (and refused as one).
    return header != None ? header : first;
}

// --- Rows -------------------------------------------------------------------

// Reads one row into `m`; returns the reason when it is no measurement.
std::string readRow(const std::vector<std::string>& f, const Layout& layout, char separator,
                    Language language, Measurement& m) {
    if (!layout.named && (f.size() < 2 || f.size() > layout.columns)) {
        return message::plainColumnsExpected(separator, f.size(), language);
    }
    if (layout.named && f.size() > layout.columns) {
        return message::moreColumnsThanHeader(f.size(), layout.columns, language);
    }
    if (layout.named && (f.size() <= layout.epoch || f.size() <= layout.velocity)) {
        return message::tooFewColumns(f.size(), language);
    }
    const bool hasError = layout.error != None && f.size() > layout.error;
    const std::pair<TextId, std::size_t> values[] = {
        {TextId::DataEpoch, layout.epoch},
        {TextId::DataVelocity, layout.velocity},
        {TextId::DataError, hasError ? layout.error : None}};
    double* const targets[] = {&m.epoch, &m.rv, &m.rvError};
    for (int i = 0; i < 3; ++i) {
        const auto& [label, column] = values[i];
        if (column != None &&
            (!parseDataNumber(f[column], *targets[i]) || !std::isfinite(*targets[i]))) {
            return text(TextId::DataNotFinite, language,
                        {std::string(text(label, language)), shownField(f[column])});
        }
    }
    if (!(std::abs(m.epoch) <= MaximumEpochMagnitude)) {
        return text(TextId::DataEpochOutOfRange, language, {shownField(f[layout.epoch])});
    }
    if (!(std::abs(m.rv) < SpeedOfLightKmS)) {
        return text(TextId::DataVelocityReachesLight, language, {shownField(f[layout.velocity])});
    }
    if (hasError && !(m.rvError > MinimumVelocityError)) {
        return text(TextId::DataErrorTooSmall, language, {shownField(f[layout.error])});
    }
    if (hasError && m.rvError > SpeedOfLightKmS) {
        return text(TextId::DataErrorAboveLight, language, {shownField(f[layout.error])});
    }
    if (layout.instrument != None && f.size() > layout.instrument) {
        m.instrument = f[layout.instrument];
    }
    return {};
}

// --- The system's description in '#' lines ----------------------------------

enum class Key { None, Name, Source, StarMass, Inclination, CompanionMass, ZeroPoints, Period };

// "Star mass", "star-mass" and "STAR_MASS" are one key.
Key keyOf(std::string_view written) {
    std::string key = lowerAscii(trimmed(written));
    for (char& c : key) {
        c = c == ' ' || c == '-' ? '_' : c;
    }
    const std::pair<std::string_view, Key> keys[] = {{"name", Key::Name},
                                                     {"source", Key::Source},
                                                     {"quelle", Key::Source},
                                                     {"star_mass", Key::StarMass},
                                                     {"sternmasse", Key::StarMass},
                                                     {"masse_des_sterns", Key::StarMass},
                                                     {"inclination", Key::Inclination},
                                                     {"inklination", Key::Inclination},
                                                     {"companion_mass", Key::CompanionMass},
                                                     {"begleitermasse", Key::CompanionMass},
                                                     {"masse_des_begleiters", Key::CompanionMass},
                                                     {"zero_points", Key::ZeroPoints},
                                                     {"nullpunkte", Key::ZeroPoints},
                                                     {"period", Key::Period},
                                                     {"umlaufzeit", Key::Period},
                                                     {"periode", Key::Period}};
    for (const auto& [spelling, k] : keys) {
        if (key == spelling) {
            return k;
        }
    }
    return Key::None;
}

// A number of a stated value, blanks around it allowed.
bool statedNumber(std::string_view text, double& value) {
    return parseDataNumber(trimmed(text), value) && std::isfinite(value);
}

// "0.93", "0.93 ± 0.05", "0.93 +- 0.05", "0.93 +0.06/-0.04", each perhaps
// with its source in brackets at the end; false when it is none of these.
bool parseStatedValue(std::string_view text, StatedValue& stated) {
    text = trimmed(text);
    if (!text.empty() && text.back() == ')') {
        const std::size_t open = text.rfind('(');
        if (open == std::string_view::npos) {
            return false;
        }
        stated.source = std::string(trimmed(text.substr(open + 1, text.size() - open - 2)));
        text = trimmed(text.substr(0, open));
    }
    for (const std::string_view symmetric : {"\u00B1", "+/-", "+-"}) {
        const std::size_t at = text.find(symmetric);
        if (at != std::string_view::npos) {
            double error = 0;
            if (!statedNumber(text.substr(0, at), stated.value) ||
                !statedNumber(text.substr(at + symmetric.size()), error) || error < 0) {
                return false;
            }
            stated.plus = stated.minus = error;
            return true;
        }
    }
    const std::size_t plus = text.find('+');
    if (plus == std::string_view::npos) {
        return statedNumber(text, stated.value);
    }
    // +a/-b: the upper error, then the lower one with its minus sign.
    const std::size_t minus = text.find('-', plus);
    const std::size_t slash = text.find('/', plus);
    const std::size_t upperEnd = slash != std::string_view::npos ? slash : minus;
    return minus != std::string_view::npos && upperEnd <= minus &&
           statedNumber(text.substr(0, plus), stated.value) &&
           statedNumber(text.substr(plus + 1, upperEnd - plus - 1), stated.plus) &&
           (slash == std::string_view::npos ||
            trimmed(text.substr(slash + 1, minus - slash - 1)).empty()) &&
           statedNumber(text.substr(minus + 1), stated.minus) && stated.plus >= 0 &&
           stated.minus >= 0;
}

// "1268 = 126.8°": a slider's position and value, as the table "Messwerte
// (CSV) ..." writes them under the same words ("# Inklination: ..."); a
// comment, not a stated value, so that the table reads back as before.
bool isSliderSetting(std::string_view value) {
    std::size_t i = value.substr(0, 1) == "-" ? 1 : 0;
    const std::size_t digits = i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
        ++i;
    }
    return i > digits && value.substr(i, 3) == " = ";
}

// A problem found in the file: its line and what is wrong there.
struct Problem {
    int line = 0;
    std::string reason;
};

// Reads the keys of `comments` into `description`; the first problem, if any.
std::optional<Problem> readDescription(const std::vector<DataComment>& comments, Language language,
                                       DataDescription& description) {
    const std::string examples = "0.93 \u00B1 0.05, 0.93 +- 0.05, 0.93 +0.06/-0.04";
    for (const DataComment& comment : comments) {
        const std::size_t colon = comment.text.find(':');
        const Key key =
            colon == std::string::npos ? Key::None : keyOf(comment.text.substr(0, colon));
        const std::string_view value =
            key == Key::None ? std::string_view()
                             : trimmed(std::string_view(comment.text).substr(colon + 1));
        if (key == Key::None || isSliderSetting(value)) {
            continue;
        }
        const std::string written(trimmed(std::string_view(comment.text).substr(0, colon)));
        const auto invalid = [&](std::string_view forms) {
            return Problem{comment.line, text(TextId::DataStatedValueInvalid, language,
                                              {written, shownField(value), std::string(forms)})};
        };
        int* const lines[] = {nullptr,
                              &description.nameLine,
                              &description.sourceLine,
                              &description.starMass.line,
                              &description.inclination.line,
                              &description.companionMass.line,
                              &description.zeroPointsLine,
                              &description.period.line};
        int& line = *lines[static_cast<int>(key)];
        if (line > 0) {
            return Problem{comment.line, text(TextId::DataStatedTwice, language,
                                              {written, std::to_string(line)})};
        }
        if (key == Key::Name || key == Key::Source) {
            (key == Key::Name ? description.name : description.source) = std::string(value);
        } else if (key == Key::ZeroPoints) {
            const std::string v = lowerAscii(value);
            if (v == "per_instrument" || v == "pro_instrument" || v == "je_instrument") {
                description.zeroPoints = ZeroPoints::PerInstrument;
            } else if (v == "common" || v == "gemeinsam") {
                description.zeroPoints = ZeroPoints::Common;
            } else {
                return invalid("per_instrument, common");
            }
        } else {
            const bool degrees = key == Key::Inclination;
            const bool days = key == Key::Period;
            StatedValue& stated = key == Key::StarMass      ? description.starMass
                                  : key == Key::Inclination ? description.inclination
                                  : days                    ? description.period
                                                            : description.companionMass;
            std::string number(value);
            for (std::size_t at; degrees && (at = number.find("\u00B0")) != std::string::npos;) {
                number.erase(at, 2); // "126.6° ± 0.4°"
            }
            if (!parseStatedValue(number, stated)) {
                return invalid(examples);
            }
            // Masses from a planet's to far beyond any star's; an inclination
            // of 0 or 180 degrees would show no velocity at all.
            // A period up to a million days (far beyond any measured orbit).
            const double highest = degrees ? 180 : days ? 1e6 : 1000;
            if (!(stated.value > 0 &&
                  (degrees ? stated.value < highest : stated.value <= highest))) {
                return Problem{comment.line, text(TextId::DataStatedValueOutOfRange, language,
                                                  {written, shownField(value), "0",
                                                   degrees ? "180\u00B0"
                                                   : days  ? "1000000 d"
                                                           : "1000 M\u2609"})};
            }
        }
        line = comment.line;
    }
    return std::nullopt;
}

} // namespace

bool parseDataNumber(std::string_view field, double& value) {
    std::string text(field);
    if (text.find('.') == std::string::npos) {
        for (char& c : text) {
            c = c == ',' ? '.' : c;
        }
    }
    std::string_view magnitude = text;
    const bool negative = !magnitude.empty() && magnitude.front() == '-';
    magnitude.remove_prefix(negative ? 1 : 0);
    if (equalsIgnoringCase(magnitude, "inf") || equalsIgnoringCase(magnitude, "infinity")) {
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    if (equalsIgnoringCase(magnitude, "nan")) {
        value = std::nan("");
        return true;
    }
    if (!isDecimalNumber(text)) {
        return false;
    }
    if (exactlyRepresentable(magnitude, value)) {
        value = negative ? -value : value;
        return true;
    }
    // The classic locale: a decimal point whatever the program's locale says.
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    double read = 0;
    stream >> read;
    const std::string_view mantissa = std::string_view(text).substr(0, text.find_first_of("eE"));
    const bool underflow = read == 0 && mantissa.find_first_of("123456789") != std::string::npos;
    if (stream.fail() || underflow) {
        return false; // beyond the range of a double
    }
    value = read;
    return true;
}

DataTable splitDataFile(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3); // a byte order mark, as some spreadsheets write
    }
    DataTable table;
    std::string decoded;
    if (!isValidUtf8(bytes)) {
        decoded = utf8FromWindows1252(bytes);
        bytes = decoded;
        table.encoding = DataEncoding::Windows1252;
    }
    table.separator = fieldSeparator(bytes);
    Scanner(bytes, table).run();
    return table;
}

DataFile parseDataFile(std::string_view bytes, const std::string& name, Language language) {
    DataTable table = splitDataFile(bytes);
    DataFile file;
    file.comments = std::move(table.comments);
    file.encoding = table.encoding;
    // The first problem of the rows, then of the description: the earlier
    // line is named.
    std::optional<Problem> problem;
    Layout layout;
    std::size_t epochColumnName = None;
    std::size_t first = 0;
    while (first < table.records.size() && isEmptyRecord(table.records[first])) {
        ++first;
    }
    const std::size_t header = headerRecord(table.records, first);
    for (std::size_t r = first; r < table.records.size() && !problem; ++r) {
        const DataRecord& record = table.records[r];
        if (r < header || isEmptyRecord(record)) {
            continue; // a title above the header, or a row of empty cells
        }
        if (r == header && isHeader(record)) {
            std::string error;
            layout = layoutOfHeader(record.fields, language, error);
            if (!error.empty()) {
                problem = Problem{record.line, error};
            }
            epochColumnName = layout.named ? layout.epoch : None;
            continue; // column names
        }
        Measurement m;
        std::string reason = readRow(record.fields, layout, table.separator, language, m);
        const bool hasError = !std::isnan(m.rvError);
        if (reason.empty() && !file.rows.empty() && hasError != file.withErrors) {
            reason = text(hasError ? TextId::DataErrorAfterRowsWithout
                                   : TextId::DataNoErrorAfterRowsWith,
                          language);
        }
        if (!reason.empty()) {
            problem = Problem{record.line, reason};
            break;
        }
        file.withErrors = file.rows.empty() ? hasError : file.withErrors;
        file.rows.push_back(std::move(m));
    }
    if (!problem && table.unclosedQuoteLine > 0) {
        problem = Problem{table.unclosedQuoteLine,
                          std::string(text(TextId::DataUnclosedQuote, language))};
    }
    const std::optional<Problem> described =
        readDescription(file.comments, language, file.description);
    if (described && (!problem || described->line < problem->line)) {
        problem = described;
    }
    if (problem) {
        file.rows.clear();
        file.error = message::atLine(name, problem->line, problem->reason);
        return file;
    }
    if (file.rows.empty()) {
        file.error = text(TextId::DataNoRows, language, {name});
        return file;
    }
    const std::optional<EpochKind> named =
        epochColumnName != None ? epochKindOfName(table.records[header].fields[epochColumnName])
                                : std::nullopt;
    file.epochKind = named ? *named : epochKindOfValues(file.rows);
    file.epochEvidence = named ? EpochEvidence::ColumnName : EpochEvidence::Magnitude;
    return file;
}

DataFile readDataFile(const std::string& path, Language language) {
    DataFile failed;
    std::error_code ignored;
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path, ignored)) {
        failed.error = text(TextId::DataCannotRead, language, {path});
        return failed;
    }
    // In pieces, so that a small file costs no buffer of the largest size.
    std::string bytes;
    std::string piece(std::size_t(1) << 16, '\0');
    while (bytes.size() <= MaximumDataFileSize && in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        bytes.append(piece, 0, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        failed.error = text(TextId::DataCannotRead, language, {path});
        return failed;
    }
    if (bytes.size() > MaximumDataFileSize) {
        failed.error = text(TextId::DataTooLarge, language, {path});
        return failed;
    }
    return parseDataFile(bytes, path, language);
}
