// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile.h"

#include "texts/texts.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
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
    return text(TextId::DataPlainColumnsExpected, language,
                {std::string(1, separator), columns(found, language)});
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
                m_pos = p;
                return;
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
            while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t')) {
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
            field += trimmed(m_text.substr(start, m_pos - start));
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

// ';' when the first line that is not blank or a comment has one outside quotes.
char fieldSeparator(std::string_view text) {
    for (;;) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, newline));
        if (!line.empty() && line.front() != '#') {
            bool inQuotes = false;
            for (char c : line) {
                inQuotes = c == '"' ? !inQuotes : inQuotes;
                if (c == ';' && !inQuotes) {
                    return ';';
                }
            }
            return ',';
        }
        if (newline == std::string_view::npos) {
            return ',';
        }
        text.remove_prefix(newline + 1);
    }
}

// --- Columns ----------------------------------------------------------------

// The one header rule: at least two fields, none a number, all readable text.
bool isHeader(const DataRecord& record, char separator) {
    if (record.fields.size() < 2) {
        return false;
    }
    for (const std::string& field : record.fields) {
        double ignored = 0;
        if (parseDataNumber(field, separator, ignored) || !isReadableText(field)) {
            return false;
        }
    }
    return true;
}

enum class Column { Other, Epoch, Velocity, Error, Instrument };

// What a column name means: "epoch_hjd", "Epoche (Tage)", "day" (BH2's chart
// days) are epochs; "rv_km_s", "Radialgeschwindigkeit (km/s)" velocities;
// anything with "err", "fehler" or "sigma" an error. Other names, such as
// the table's chart columns ("Tag im Diagramm"), are ignored.
Column columnOf(std::string_view name) {
    std::string n(name);
    for (char& c : n) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    for (const char* error : {"err", "fehler", "sigma"}) {
        if (n.find(error) != std::string::npos) {
            return Column::Error;
        }
    }
    // The first word, up to a blank, an underscore, a bracket or punctuation
    // ("instrument; telescope", "Epoche/Tage").
    const std::string word = n.substr(0, n.find_first_of(" _(;,/:."));
    for (const char* epoch : {"epoch", "epoche", "day", "jd", "hjd", "bjd", "mjd", "time"}) {
        if (word == epoch) {
            return Column::Epoch;
        }
    }
    for (const char* velocity : {"rv", "radialgeschwindigkeit", "velocity", "vrad"}) {
        if (word == velocity) {
            return Column::Velocity;
        }
    }
    return word == "instrument" ? Column::Instrument : Column::Other;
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
// names no epoch or no velocity leaves the plain columns.
Layout layoutOfHeader(const std::vector<std::string>& names, Language language,
                      std::string& error) {
    Layout named{true, None, None, None, None, names.size()};
    const std::pair<Column, std::size_t Layout::*> roles[] = {
        {Column::Epoch, &Layout::epoch},
        {Column::Velocity, &Layout::velocity},
        {Column::Error, &Layout::error},
        {Column::Instrument, &Layout::instrument}};
    for (std::size_t c = 0; c < names.size(); ++c) {
        const Column column = columnOf(names[c]);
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
    return named.epoch != None && named.velocity != None ? named : Layout{};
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
            (!parseDataNumber(f[column], separator, *targets[i]) || !std::isfinite(*targets[i]))) {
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

} // namespace

bool parseDataNumber(std::string_view field, char separator, double& value) {
    std::string text(field);
    if (separator == ';' && text.find('.') == std::string::npos) {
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
    table.separator = fieldSeparator(bytes);
    Scanner(bytes, table).run();
    return table;
}

DataFile parseDataFile(std::string_view bytes, const std::string& name, Language language) {
    DataTable table = splitDataFile(bytes);
    DataFile file;
    file.comments = std::move(table.comments);
    auto fail = [&](int line, const std::string& reason) {
        file.rows.clear();
        file.error = message::atLine(name, line, reason);
        return file;
    };
    Layout layout;
    for (std::size_t r = 0; r < table.records.size(); ++r) {
        const DataRecord& record = table.records[r];
        if (r == 0 && isHeader(record, table.separator)) {
            std::string error;
            layout = layoutOfHeader(record.fields, language, error);
            if (!error.empty()) {
                return fail(record.line, error);
            }
            continue; // column names
        }
        Measurement m;
        const std::string reason = readRow(record.fields, layout, table.separator, language, m);
        if (!reason.empty()) {
            return fail(record.line, reason);
        }
        const bool hasError = !std::isnan(m.rvError);
        if (file.rows.empty()) {
            file.withErrors = hasError;
        } else if (hasError != file.withErrors) {
            return fail(record.line, std::string(text(hasError ? TextId::DataErrorAfterRowsWithout
                                                               : TextId::DataNoErrorAfterRowsWith,
                                                      language)));
        }
        file.rows.push_back(std::move(m));
    }
    if (table.unclosedQuoteLine > 0) {
        return fail(table.unclosedQuoteLine,
                    std::string(text(TextId::DataUnclosedQuote, language)));
    }
    if (file.rows.empty()) {
        file.error = text(TextId::DataNoRows, language, {name});
    }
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
    std::string bytes(MaximumDataFileSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        failed.error = text(TextId::DataCannotRead, language, {path});
        return failed;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > MaximumDataFileSize) {
        failed.error = text(TextId::DataTooLarge, language, {path});
        return failed;
    }
    return parseDataFile(bytes, path, language);
}
