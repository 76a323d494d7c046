// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/task.h"

#include "lesson/datasystems.h"
#include "systems/datafile.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <locale>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// --- JSON, as much as a task needs: the whole grammar, values kept as text ---

struct Json {
    // The kind decides which fields count: text for String and Number, number for Number and Bool
    // (1 for true, 0 for false), items for Array, members for Object. A new value is Null, so
    // parseValue sets no kind for null.
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    std::string text; // a string's characters, a number as written
    double number = 0;
    std::vector<Json> items;
    // A list instead of a map, so that parseTask meets the entries as written and reports the
    // first faulty one. parseObject ensures that no key occurs twice.
    std::vector<std::pair<std::string, Json>> members; // in file order
};

// Recursive descent with m_at as the one cursor all methods share. Each method moves it past what
// it accepts and returns false on a fault; nothing rewinds, so the cursor then marks where reading
// stopped. The input is only viewed, not copied, and must outlive the reader.
class JsonReader {
public:
    explicit JsonReader(std::string_view in) : m_in(in) {}

    // The whole input as one value; the offset of the first fault in `at`.
    std::optional<Json> document(std::size_t& at) {
        Json value;
        if (!parseValue(value, 0)) {
            at = m_at;
            return std::nullopt;
        }
        // Only blanks may follow the value: "{} x" is refused with the offset 3, that of the x.
        skipBlanks();
        if (m_at != m_in.size()) {
            at = m_at;
            return std::nullopt;
        }
        return value;
    }

private:
    // Deeper nesting is no task; the limit keeps the recursion small.
    static constexpr int MaximumDepth = 32;

    void skipBlanks() {
        while (m_at < m_in.size() && (m_in[m_at] == ' ' || m_in[m_at] == '\t' ||
                                      m_in[m_at] == '\n' || m_in[m_at] == '\r')) {
            ++m_at;
        }
    }
    // substr stops at the end of the input, so a cut word such as "tru" compares unequal instead
    // of reading too far. The cursor moves only on a match.
    bool literal(std::string_view word) {
        if (m_in.substr(m_at, word.size()) != word) {
            return false;
        }
        m_at += word.size();
        return true;
    }

    // The first character after the blanks settles the kind. The depth is 0 for the document and
    // grows by one per object or array, so 33 nested arrays are read and a 34th is refused.
    bool parseValue(Json& v, int depth) {
        skipBlanks();
        if (m_at >= m_in.size() || depth > MaximumDepth) {
            return false;
        }
        switch (m_in[m_at]) {
        case '{':
            return parseObject(v, depth);
        case '[':
            return parseArray(v, depth);
        case '"':
            v.kind = Json::Kind::String;
            return parseString(v.text);
        case 't':
            v.kind = Json::Kind::Bool;
            v.number = 1;
            return literal("true");
        case 'f':
            v.kind = Json::Kind::Bool;
            return literal("false");
        case 'n':
            return literal("null");
        // Whatever starts no other value is tried as a number; a stray letter or closing bracket
        // therefore fails there.
        default:
            return parseNumber(v);
        }
    }

    // Starts on the opening brace. The empty object is dealt with before the loop, because the
    // loop insists on a key in each round; that also makes a trailing comma, as in {"a":1,}, a
    // fault.
    bool parseObject(Json& v, int depth) {
        v.kind = Json::Kind::Object;
        ++m_at;
        skipBlanks();
        if (m_at < m_in.size() && m_in[m_at] == '}') {
            ++m_at;
            return true;
        }
        for (;;) {
            skipBlanks();
            std::string key;
            if (m_at >= m_in.size() || m_in[m_at] != '"' || !parseString(key)) {
                return false;
            }
            for (const auto& member : v.members) {
                if (member.first == key) {
                    return false; // a key twice: which one would the teacher mean?
                }
            }
            skipBlanks();
            if (m_at >= m_in.size() || m_in[m_at] != ':') {
                return false;
            }
            ++m_at;
            Json value;
            if (!parseValue(value, depth + 1)) {
                return false;
            }
            v.members.emplace_back(std::move(key), std::move(value));
            skipBlanks();
            if (m_at < m_in.size() && m_in[m_at] == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_in.size() && m_in[m_at] == '}') {
                ++m_at;
                return true;
            }
            return false;
        }
    }

    // Built like parseObject. In "[1,]" the value after the comma begins with the bracket, which
    // parseNumber refuses.
    bool parseArray(Json& v, int depth) {
        v.kind = Json::Kind::Array;
        ++m_at;
        skipBlanks();
        if (m_at < m_in.size() && m_in[m_at] == ']') {
            ++m_at;
            return true;
        }
        for (;;) {
            Json item;
            if (!parseValue(item, depth + 1)) {
                return false;
            }
            v.items.push_back(std::move(item));
            skipBlanks();
            if (m_at < m_in.size() && m_in[m_at] == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_in.size() && m_in[m_at] == ']') {
                ++m_at;
                return true;
            }
            return false;
        }
    }

    // Writes a code point in one to four bytes, six bits in each byte after the first. U+00E9
    // falls in the second case: 0xC0 | 3 and 0x80 | 0x29 give C3 A9. Surrogates must not arrive
    // here; parseString joins or refuses them first.
    static void appendUtf8(std::string& out, std::uint32_t c) {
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

    // Reads exactly four hex digits in either case. The length is checked up front, so the loop
    // can advance without testing for the end.
    bool hex4(std::uint32_t& c) {
        if (m_at + 4 > m_in.size()) {
            return false;
        }
        c = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = m_in[m_at++];
            const int digit = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                return false;
            }
            c = c * 16 + static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    // Appends the unescaped characters to out and leaves the cursor behind the closing quotation
    // mark. Reaching the end of the input without that mark is a fault, as is an unknown escape.
    bool parseString(std::string& out) {
        ++m_at; // the opening quotation mark
        while (m_at < m_in.size()) {
            const char c = m_in[m_at];
            if (c == '"') {
                ++m_at;
                return true;
            }
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // every non-ASCII letter would be refused here.
            if (static_cast<unsigned char>(c) < 0x20) {
                return false; // a raw line break belongs escaped
            }
            ++m_at;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_in.size()) {
                return false;
            }
            const char e = m_in[m_at++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::uint32_t code = 0;
                if (!hex4(code)) {
                    return false;
                }
                if (code >= 0xD800 && code < 0xDC00) {
                    std::uint32_t low = 0;
                    if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low >= 0xE000) {
                        return false;
                    }
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code < 0xE000) {
                    return false;
                }
                appendUtf8(out, code);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    // Checks the JSON grammar by hand before converting, so that forms such as "+1", ".5" or "1."
    // are refused whatever the conversion would accept.
    bool parseNumber(Json& v) {
        const std::size_t start = m_at;
        const auto digits = [&] {
            const std::size_t from = m_at;
            while (m_at < m_in.size() && m_in[m_at] >= '0' && m_in[m_at] <= '9') {
                ++m_at;
            }
            return m_at > from;
        };
        if (m_at < m_in.size() && m_in[m_at] == '-') {
            ++m_at;
        }
        // A leading zero stands alone. Of "012" only the 0 is taken, and the caller then fails at
        // the 1, where it expects a comma, a bracket or the end.
        if (m_at < m_in.size() && m_in[m_at] == '0') {
            ++m_at;
        } else if (!digits()) {
            return false;
        }
        if (m_at < m_in.size() && m_in[m_at] == '.') {
            ++m_at;
            if (!digits()) {
                return false;
            }
        }
        if (m_at < m_in.size() && (m_in[m_at] == 'e' || m_in[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_in.size() && (m_in[m_at] == '+' || m_in[m_at] == '-')) {
                ++m_at;
            }
            if (!digits()) {
                return false;
            }
        }
        v.kind = Json::Kind::Number;
        v.text = std::string(m_in.substr(start, m_at - start));
        return parseDataNumber(v.text, v.number);
    }

    std::string_view m_in;
    std::size_t m_at = 0;
};

// The counterpart of parseString: it escapes just what that refuses or would misread inside
// quotation marks. Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable in the file.
void writeString(std::string& out, std::string_view s) {
    out += '"';
    for (const char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char digits[] = "0123456789abcdef";
                out += "\\u00";
                out += digits[(c >> 4) & 0xF];
                out += digits[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

std::string say(TextId id, Language l, std::initializer_list<std::string> args = {}) {
    return args.size() == 0 ? std::string(text(id, l))
                            : text(id, l, std::vector<std::string>(args));
}

TaskOutcome fault(std::string line) {
    return {std::nullopt, std::move(line)};
}

} // namespace

std::string knownSystemNames() {
    std::string list;
    for (SystemId id : availableSystems()) {
        if (id == SystemId::Loaded) {
            // parseTask refuses this slot as well, so the message lists no name that it would then
            // turn down.
            continue; // the slot of whatever was loaded last is no name to give
        }
        list += (list.empty() ? "\"" : ", \"") + std::string(referenceSystem(id).Caption) + "\"";
    }
    return list;
}

namespace {

// --- the link's light scrambling: each byte XORed with a fixed stream ---

// A linear congruential stream; the same in every build, so a link made
// anywhere opens everywhere.
void scramble(std::string& bytes) {
    std::uint32_t state = 0x5EC2E7u;
    for (char& c : bytes) {
        // Unsigned arithmetic wraps at 32 bits by definition, which keeps the stream equal on all
        // platforms. It restarts with each call and XOR undoes itself, so taskLink scrambles and
        // parseTaskLink restores with this one function. Changing a constant would make links
        // already handed out unreadable.
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        c = static_cast<char>(static_cast<unsigned char>(c) ^ (state >> 24));
    }
}

// FNV-1a over the JSON, carried after it in the link: a changed or cut link
// is told apart from a task with a fault of its own.
std::string checksum(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (const char c : bytes) {
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    std::string out;
    // Highest byte first and by shifts, so the four characters do not depend on the machine's byte
    // order. Their number has to agree with ChecksumSize, by which parseTaskLink cuts them off.
    for (int s = 24; s >= 0; s -= 8) {
        out += static_cast<char>((h >> s) & 0xFF);
    }
    return out;
}
constexpr std::size_t ChecksumSize = 4;

// A character's position is its six-bit value: A is 0, a is 26, the digit 0 is 52. Encoder and
// decoder share this table. The last two characters replace the '+' and '/' of plain base64, which
// have meanings of their own in an address.
constexpr char Base64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string base64url(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
        const std::uint32_t n = (b(0) << 16) | (b(1) << 8) | b(2);
        for (int s = 18; s >= 0; s -= 6) {
            out += Base64Url[(n >> s) & 63];
        }
    }
    // One byte left over gives two characters, two bytes give three, with the missing bits zero.
    // The single byte 0x41 becomes 16 and 16, that is "QQ".
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) {
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += Base64Url[(n >> 18) & 63];
        out += Base64Url[(n >> 12) & 63];
        if (rest == 2) {
            out += Base64Url[(n >> 6) & 63];
        }
    }
    return out; // without '=': it would need escaping in an address
}

std::optional<std::string> fromBase64url(std::string_view text) {
    // Whole groups have four characters and the rest two or three. A single one left over holds
    // six bits, too few for a byte, so the text was cut.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::string out;
    std::uint32_t n = 0;
    int bits = 0;
    for (const char c : text) {
        const char* at = std::char_traits<char>::find(Base64Url, 64, c);
        if (at == nullptr) {
            return std::nullopt;
        }
        // n is never cleared: old bits fall out at the top and the mask below picks the eight
        // wanted. "QQ" gives 16 * 64 + 16 = 1040 with twelve bits, and 1040 >> 4 is 0x41 again.
        // Bits short of a byte at the end are dropped.
        n = (n << 6) | static_cast<std::uint32_t>(at - Base64Url);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((n >> bits) & 0xFF);
        }
    }
    return out;
}

// The one place that holds the running task, created on first use. The functions below all go
// through it, so setting or ending the task takes effect for each of them at once.
std::optional<RunningTask>& running() {
    static std::optional<RunningTask> task;
    return task;
}

} // namespace

// These words are part of the file format: taskJson writes them and parseTask finds a Hide by
// comparing with them. Renaming one would break task files already handed out.
std::string_view hideWord(Hide hide) {
    switch (hide) {
    case Hide::BestFit:
        return "bestfit";
    case Hide::LeastSquares:
        return "leastsquares";
    case Hide::Verdict:
        return "verdict";
    case Hide::Inclination:
        return "inclination";
    case Hide::Name:
        return "name";
    }
    return {};
}

// The single gate for files and links alike. It stops at the first fault and returns its message;
// a task comes back only when each entry has passed and the system can be found or its data read.
TaskOutcome parseTask(std::string_view json, Language l) {
    loadPreparedSystems(); // their names are names a task may give
    // A byte order mark, as some editors write one.
    if (json.substr(0, 3) == "\xEF\xBB\xBF") {
        json.remove_prefix(3);
    }
    std::size_t at = 0;
    const std::optional<Json> doc = JsonReader(json).document(at);
    if (!doc) {
        // The reader counts bytes from 0, people from 1. A byte order mark is already removed and
        // not counted.
        return fault(say(TextId::TaskNotJson, l, {std::to_string(at + 1)}));
    }
    if (doc->kind != Json::Kind::Object) {
        return fault(say(TextId::TaskNotObject, l));
    }
    Task task;
    bool hasSystem = false;
    for (const auto& [key, value] : doc->members) {
        if (key == "system" || key == "data" || key == "text") {
            if (value.kind != Json::Kind::String) {
                return fault(say(TextId::TaskNotText, l, {key}));
            }
            (key == "system" ? task.system : key == "data" ? task.data : task.text) = value.text;
            hasSystem = hasSystem || key != "text";
        } else if (key == "hide") {
            if (value.kind != Json::Kind::Array) {
                return fault(say(TextId::TaskHideNotList, l));
            }
            for (const Json& item : value.items) {
                if (item.kind != Json::Kind::String) {
                    return fault(say(TextId::TaskHideNotList, l));
                }
                bool known = false;
                // Goes through the enum by number, so HideCount must cover all its values. A word
                // given twice merely sets the same flag again.
                for (int h = 0; h < HideCount; ++h) {
                    if (item.text == hideWord(static_cast<Hide>(h))) {
                        task.setHidden(static_cast<Hide>(h));
                        known = true;
                    }
                }
                if (!known) {
                    return fault(say(TextId::TaskUnknownHide, l, {item.text}));
                }
            }
        } else if (key == "goal_chi2") {
            // The number must be finite and above zero, as a reduced chi-square of zero or less
            // could not serve as a goal to reach.
            if (value.kind != Json::Kind::Number || !std::isfinite(value.number) ||
                value.number <= 0) {
                return fault(say(TextId::TaskBadGoal, l));
            }
            task.goalChi2 = value.number;
        } else {
            // Unknown keys are refused rather than skipped; otherwise a misspelt "hide" would hand
            // out a task that hides nothing without telling the teacher.
            return fault(say(TextId::TaskUnknownKey, l, {key}));
        }
    }
    if (!hasSystem || (task.data.empty() && task.system.empty())) {
        return fault(say(TextId::TaskNoSystem, l));
    }
    // Data given in the task takes precedence, and the system's name is then not looked up. The
    // data is parsed here only to check it; the task keeps the text.
    if (!task.data.empty()) {
        const DataFile file = parseDataFile(task.data, "data", l);
        if (!file.ok()) {
            return fault(say(TextId::TaskBadData, l, {file.error}));
        }
    } else {
        const std::optional<SystemId> id = systemByCaption(task.system);
        if (!id || *id == SystemId::Loaded) {
            return fault(say(TextId::TaskUnknownSystem, l, {task.system, knownSystemNames()}));
        }
    }
    return {std::move(task), {}};
}

TaskOutcome readTaskFile(const std::string& path, Language l) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A task with its data file stays far below the data file's own limit.
    if (!in || !(bytes << in.rdbuf()) || bytes.str().size() > MaximumDataFileSize) {
        return fault(say(TextId::TaskFileUnreadable, l, {path}));
    }
    return parseTask(bytes.str(), l);
}

// Collects the entries first, so that the commas can be set between them whichever are left out.
// "hide" is always written, even as an empty list; the others only where they hold something.
std::string taskJson(const Task& task) {
    std::string out = "{\n";
    std::vector<std::string> entries;
    if (!task.system.empty()) {
        std::string e = "  \"system\": ";
        writeString(e, task.system);
        entries.push_back(e);
    }
    if (!task.data.empty()) {
        std::string e = "  \"data\": ";
        writeString(e, task.data);
        entries.push_back(e);
    }
    std::string hide;
    for (int h = 0; h < HideCount; ++h) {
        if (task.hides(static_cast<Hide>(h))) {
            hide += hide.empty() ? "" : ", ";
            writeString(hide, hideWord(static_cast<Hide>(h)));
        }
    }
    entries.push_back("  \"hide\": [" + hide + "]");
    if (task.goalChi2) {
        std::ostringstream number;
        // The classic locale keeps the decimal point: under a German one 2.5 could become "2,5",
        // which is no JSON number.
        number.imbue(std::locale::classic());
        number << std::setprecision(15) << *task.goalChi2;
        entries.push_back("  \"goal_chi2\": " + number.str());
    }
    if (!task.text.empty()) {
        std::string e = "  \"text\": ";
        writeString(e, task.text);
        entries.push_back(e);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out += entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
    }
    return out + "}\n";
}

// The order matters: the checksum is taken over the plain JSON, and both are scrambled together.
// parseTaskLink undoes the steps in reverse.
std::string taskLink(const Task& task, Language l, std::string* error) {
    std::string bytes = taskJson(task);
    bytes += checksum(bytes);
    scramble(bytes);
    std::string link = "v1." + base64url(bytes);
    // Base64 makes four characters of three bytes, so 24,569 bytes of JSON is the most that fits:
    // with the checksum 24,573 bytes, 32,764 characters and, with "v1.", 32,767.
    if (link.size() > MaximumTaskLinkLength) {
        if (error) {
            *error = say(TextId::TaskLinkTooLong, l,
                         {std::to_string(link.size()), std::to_string(MaximumTaskLinkLength)});
        }
        return {};
    }
    return link;
}

TaskOutcome parseTaskLink(std::string_view link, Language l) {
    // The value of "aufgabe=" wherever it stands in an address.
    const std::size_t key = link.find("aufgabe=");
    // Without the key the whole text is taken as the value. With it, the value ends at the next
    // parameter or fragment, or at the end of the text.
    if (key != std::string_view::npos) {
        link.remove_prefix(key + 8);
        link = link.substr(0, link.find_first_of("&#"));
    }
    const std::size_t dot = link.find('.');
    if (dot == std::string_view::npos) {
        return fault(say(TextId::TaskBadLink, l));
    }
    // The version is checked before decoding, so a link of another form gets a message of its own
    // rather than that for a damaged one.
    if (link.substr(0, dot) != "v1") {
        return fault(say(TextId::TaskLinkVersion, l, {std::string(link.substr(0, dot))}));
    }
    std::optional<std::string> bytes = fromBase64url(link.substr(dot + 1));
    if (!bytes) {
        return fault(say(TextId::TaskBadLink, l));
    }
    scramble(*bytes);
    // Must come before the subtraction below, which would wrap around for fewer than four bytes.
    if (bytes->size() < ChecksumSize) {
        return fault(say(TextId::TaskBadLink, l));
    }
    const std::string json = bytes->substr(0, bytes->size() - ChecksumSize);
    if (checksum(json) != bytes->substr(json.size())) {
        return fault(say(TextId::TaskBadLink, l));
    }
    return parseTask(json, l);
}

// Null while no task runs. The pointer leads into the shared slot, so it must not be used after
// endRunningTask.
const RunningTask* runningTask() {
    return running() ? &*running() : nullptr;
}

// Replaces the former task as a whole, goalReached included; a fresh RunningTask therefore starts
// with its verdict hidden again.
void setRunningTask(const RunningTask& task) {
    running() = task;
}

void endRunningTask() {
    running().reset();
}

// Does nothing without a task. Nothing here sets the flag back, so a verdict once shown stays when
// a later curve fits worse.
void markGoalReached() {
    if (running()) {
        running()->goalReached = true;
    }
}

bool isHidden(Hide hide) {
    const RunningTask* t = runningTask();
    if (t == nullptr || !t->task.hides(hide)) {
        return false;
    }
    // Reaching the goal reveals the verdict alone; everything else stays hidden until the task
    // ends.
    return hide != Hide::Verdict || !t->goalReached;
}

// Only the task's own system is renamed; others keep their caption. Comparing the result with the
// caption, as systemPage does, tells whether the name is hidden.
std::string shownName(SystemId system, Language l) {
    const RunningTask* t = runningTask();
    if (t != nullptr && t->system == system && t->task.hides(Hide::Name)) {
        return say(TextId::MysteryStarName, l);
    }
    return std::string(referenceSystem(system).Caption);
}

// Only compares; recording the success is left to markGoalReached. A task without a goal is never
// met, so its verdict stays hidden throughout.
bool meetsGoal(const Task& task, const FitReport& report) {
    if (!task.goalChi2) {
        return false;
    }
    if (!report.quality.uncertaintiesKnown) {
        return report.match == CurveMatch::Fits; // the verdict's own RMS measure
    }
    // Both limits matter: the curve must be measurable and the value finite. The goal itself
    // counts as reached, so with a goal of 2 a chi-square of exactly 2 passes.
    return report.match != CurveMatch::NotMeasurable && std::isfinite(report.quality.chiSquare) &&
           report.quality.chiSquare <= *task.goalChi2;
}

// Works on its own copy, so the caller's full report is untouched. The goal is passed along for
// display and is empty when the task has none. isHidden being true guarantees that a task is
// running.
FitReport concealed(FitReport report) {
    if (isHidden(Hide::Verdict)) {
        report.verdictConcealed = true;
        report.verdict = Verdict::Undecided; // nothing of it reaches the window
        report.concealedUntilChiSquare = runningTask()->task.goalChi2;
    }
    return report;
}
