// SPDX-License-Identifier: GPL-3.0-or-later
// The data-file reader on its own (standard library only): the one header
// rule, the rows it takes, the refusals with their exact messages, the
// comments it keeps, numbers whatever the locale, and files on disk.

#include "testsupport.h"

#include "systems/datafile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <random>
#include <string>

namespace {

// A number as the shortest text that reads back to it ("-" for NaN).
std::string number(double v) {
    if (std::isnan(v)) {
        return "-";
    }
    char text[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v) {
            break;
        }
    }
    return text;
}

// A row as one line of text: epoch, rv, error (or "-") and instrument.
std::string describe(const Measurement& m) {
    return number(m.epoch) + " " + number(m.rv) + " " + number(m.rvError) + " " + m.instrument;
}

std::vector<std::string> describe(const DataFile& file) {
    std::vector<std::string> rows;
    for (const Measurement& m : file.rows) {
        rows.push_back(describe(m));
    }
    return rows;
}

DataFile parse(std::string_view bytes) {
    return parseDataFile(bytes, "points.csv");
}

// A decimal comma in the C++ global locale, as a German user's settings may give.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

struct HeaderRow {
    std::string name;
    std::string content;
    std::vector<std::string> rows; // as describe() writes them
};

const HeaderRow HeaderRows[] = {
    {"numbers on the first line are the first row, not a header",
     "1,2\n3,4\n",
     {"1 2 - ", "3 4 - "}},
    {"the program's own layout: names with units",
     "# chart t0: 1\nepoch_hjd,rv_km_s,rv_err_km_s,instrument\n2459767.6226,63.8,3,MagE\n",
     {"2459767.6226 63.8 3 MagE"}},
    {"chart days without errors", "day,rv_km_s\n655.0,15.15\n", {"655 15.15 - "}},
    {"a quoted ';' in a header of a comma file keeps the comma",
     "epoch,rv,err,\"instrument; telescope\"\n2459767.6226,63.8,3,MagE\n",
     {"2459767.6226 63.8 3 MagE"}},
    {"names the reader does not know keep the plain columns", "a,b,c,d\n1,2,3,x\n", {"1 2 3 x"}},
    {"names in another order are taken by name",
     "Fehler;Instrument;Radialgeschwindigkeit (km/s);Epoche (Tage)\n0,5;UVES;-1,5;7\n",
     {"7 -1.5 0.5 UVES"}},
    {"header after a byte order mark, comments and blank lines",
     "\xEF\xBB\xBF# a\r\n\r\n  # b\r\ntime,vrad\r\n1,2\r\n",
     {"1 2 - "}},
    {"header with quoted names", "\"epoch\",\"rv (km/s)\"\n1,2\n", {"1 2 - "}},
};

class HeaderRule : public ::testing::TestWithParam<HeaderRow> {};

// Whether the first record names columns decides how every row is read.
TEST_P(HeaderRule, DecidesTheColumns) {
    const DataFile file = parse(GetParam().content);
    ASSERT_TRUE(file.ok()) << file.error;
    ASSERT_EQ(describe(file), GetParam().rows);
    ASSERT_EQ(file.withErrors, GetParam().rows.front().find(" - ") == std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(DataFile, HeaderRule, ::testing::ValuesIn(HeaderRows), RowName());

struct RefusalRow {
    std::string name;
    std::string content;
    std::string message;
};

const RefusalRow RefusalRows[] = {
    {"one name alone is no header", "epoch\n1,2\n",
     "points.csv:1: „epoch,rv[,error[,instrument]]“ erwartet, aber 1 Spalte gefunden"},
    {"a name beside a number is no header", "epoch,5\n1,2\n",
     "points.csv:1: Epoche „epoch“ ist keine endliche Zahl"},
    {"nan and inf are numbers, so no header", "nan,inf\n1,2\n",
     "points.csv:1: Epoche „nan“ ist keine endliche Zahl"},
    {"a control character makes no header and is shown as ?", "ep\x01och,rv\n1,2\n",
     "points.csv:1: Epoche „ep?och“ ist keine endliche Zahl"},
    {"a byte Windows-1252 leaves unassigned makes no header and is shown replaced",
     "ep\x81och,rv\n1,2\n",
     "points.csv:1: Epoche „ep\xEF\xBF\xBDoch“ ist keine endliche Zahl"},
    {"a long field is cut to 40 characters", "1," + std::string(45, 'x') + "\n",
     "points.csv:1: Radialgeschwindigkeit „" + std::string(40, 'x') + "…“ ist keine endliche Zahl"},
    {"a second header line is a row", "epoch,rv\n1,2\nepoch,rv\n",
     "points.csv:3: Epoche „epoch“ ist keine endliche Zahl"},
    {"a header naming the velocity twice", "epoch,rv,velocity\n1,2,3\n",
     "points.csv:1: Die Kopfzeile nennt „rv“ und „velocity“ für dieselbe Größe; nur eine "
     "Spalte ist erlaubt"},
    {"a row longer than the header", "epoch,rv\n1,2,3\n",
     "points.csv:2: 3 Spalten, die Kopfzeile hat nur 2 Spalten"},
    {"an error only on the second row", "1,2\n3,4,5\n",
     "points.csv:2: Messfehler, aber die Zeilen davor haben keinen (alle Zeilen mit "
     "Messfehler oder keine)"},
    {"an empty error field", "1,2,0.5,A\n3,4,,B\n",
     "points.csv:2: Messfehler „“ ist keine endliche Zahl"},
    {"a decimal comma in a comma file", "1,2,0,5\n",
     "points.csv:1: Messfehler „0“ km/s ist nicht größer als 10⁻⁶ km/s"},
    {"a decimal comma in a semicolon file with a point as well", "1;2.000,5\n",
     "points.csv:1: Radialgeschwindigkeit „2.000,5“ ist keine endliche Zahl"},
    {"an epoch just beyond 10^7 days", "10000000.001,2\n",
     "points.csv:1: Epoche „10000000.001“ liegt nicht zwischen −10⁷ und 10⁷ Tagen: keine "
     "Messung"},
    {"a velocity at the speed of light", "1;-299792,458\n",
     "points.csv:1: Radialgeschwindigkeit „-299792,458“ km/s erreicht die "
     "Lichtgeschwindigkeit (299792,458 km/s)"},
    {"an error above the speed of light", "1,2,299792.5\n",
     "points.csv:1: Messfehler „299792.5“ km/s ist größer als die Lichtgeschwindigkeit "
     "(299792,458 km/s)"},
    {"a quote that is never closed, counted from where its row starts", "1,2\n3,\"4\n\n",
     "points.csv:2: ein Anführungszeichen wird bis zum Ende der Datei nicht geschlossen"},
    {"a bad row before an unclosed quote is named first", "1,x\n3,\"4\n",
     "points.csv:1: Radialgeschwindigkeit „x“ ist keine endliche Zahl"},
    {"a row without the named columns", "a,epoch,rv\n1,2\n",
     "points.csv:2: 2 Spalten sind zu wenige: Epoche und Radialgeschwindigkeit fehlen"},
    {"no error after rows with one", "1,2,0.5\n3,4\n",
     "points.csv:2: kein Messfehler, aber die Zeilen davor haben einen (alle Zeilen mit "
     "Messfehler oder keine)"},
    {"only a header", "epoch,rv\n", "„points.csv“ enthält keine Datenzeilen"},
    {"only comments", "# chart t0: 1\n# chart gamma: 2", "„points.csv“ enthält keine Datenzeilen"},
};

class Refusal : public ::testing::TestWithParam<RefusalRow> {};

// Each refusal names the file and the line, in the words a user reads.
TEST_P(Refusal, NamesFileAndLine) {
    const DataFile file = parse(GetParam().content);
    ASSERT_TRUE(!file.ok());
    ASSERT_EQ(file.error, GetParam().message);
    ASSERT_TRUE(file.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(DataFile, Refusal, ::testing::ValuesIn(RefusalRows), RowName());

// Every message in English, for a reader asked for it: the same places,
// English quotes and a decimal point.
const RefusalRow EnglishRefusalRows[] = {
    {"one name alone is no header", "epoch\n1,2\n",
     "points.csv:1: \u201Cepoch,rv[,error[,instrument]]\u201D expected, but 1 column found"},
    {"plain columns in a semicolon file", "1;2;3;A;5\n",
     "points.csv:1: \u201Cepoch;rv[;error[;instrument]]\u201D expected, but 5 columns found"},
    {"an epoch that is no number", "epoch,5\n1,2\n",
     "points.csv:1: Epoch \u201Cepoch\u201D is not a finite number"},
    {"a velocity that is no number", "1,x\n",
     "points.csv:1: Radial velocity \u201Cx\u201D is not a finite number"},
    {"an empty error field", "1,2,0.5,A\n3,4,,B\n",
     "points.csv:2: Error \u201C\u201D is not a finite number"},
    {"a header naming the velocity twice", "epoch,rv,velocity\n1,2,3\n",
     "points.csv:1: The header names \u201Crv\u201D and \u201Cvelocity\u201D for the same "
     "quantity; only one column is allowed"},
    {"a row longer than the header", "epoch,rv\n1,2,3\n",
     "points.csv:2: 3 columns, the header has only 2 columns"},
    {"a row without the named columns", "a,epoch,rv\n1\n",
     "points.csv:2: only 1 column: epoch and radial velocity are missing"},
    {"an error only on the second row", "1,2\n3,4,5\n",
     "points.csv:2: An error, but the rows before have none (every row with an error or none)"},
    {"no error after rows with one", "1,2,0.5\n3,4\n",
     "points.csv:2: No error, but the rows before have one (every row with an error or none)"},
    {"an error of zero", "1,2,0,5\n",
     "points.csv:1: Error \u201C0\u201D km/s is not above 10⁻⁶ km/s"},
    {"an epoch just beyond 10^7 days", "10000000.001,2\n",
     "points.csv:1: Epoch \u201C10000000.001\u201D is not between −10⁷ and 10⁷ days: no "
     "measurement"},
    {"a velocity at the speed of light", "1;-299792,458\n",
     "points.csv:1: Radial velocity \u201C-299792,458\u201D km/s reaches the speed of light "
     "(299792.458 km/s)"},
    {"an error above the speed of light", "1,2,299792.5\n",
     "points.csv:1: Error \u201C299792.5\u201D km/s is above the speed of light (299792.458 "
     "km/s)"},
    {"a quote that is never closed", "1,2\n3,\"4\n\n",
     "points.csv:2: a quotation mark is not closed before the end of the file"},
    {"only a header", "epoch,rv\n", "\u201Cpoints.csv\u201D contains no data rows"},
};

class EnglishRefusal : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(EnglishRefusal, NamesFileAndLine) {
    const DataFile file = parseDataFile(GetParam().content, "points.csv", Language::English);
    ASSERT_TRUE(!file.ok());
    ASSERT_EQ(file.error, GetParam().message);
    ASSERT_TRUE(file.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(DataFile, EnglishRefusal, ::testing::ValuesIn(EnglishRefusalRows),
                         RowName());

// The '#' lines reach the caller with their line numbers (the program's own
// files keep their chart placement there), wherever they stand.
TEST(DataFile, CommentsAreKept) {
    const DataFile file =
        parse("\xEF\xBB\xBF# chart t0: 2459756.77\r\nepoch,rv\r\n1,2\r\n\t#  after   \r\n3,4\n#");
    ASSERT_TRUE(file.ok()) << file.error;
    ASSERT_EQ(file.rows.size(), std::size_t(2));
    ASSERT_EQ(file.comments.size(), std::size_t(3));
    ASSERT_EQ(file.comments[0].line, 1);
    ASSERT_EQ(file.comments[0].text, "chart t0: 2459756.77");
    ASSERT_EQ(file.comments[1].line, 4);
    ASSERT_EQ(file.comments[1].text, "after");
    ASSERT_EQ(file.comments[2].line, 6);
    ASSERT_EQ(file.comments[2].text, "");
}

struct NumberRow {
    std::string name;
    std::string text;
    bool number;
    double value; // NaN: not compared
};

const NumberRow NumberRows[] = {
    {"decimal point", "-63.8", true, -63.8},
    {"exponent", "1.1E-6", true, 1.1e-6},
    {"no digit before the point", ".5", true, 0.5},
    {"no digit after the point", "5.", true, 5.0},
    {"decimal comma", "2459767,6226", true, 2459767.6226},
    {"decimal comma as a quoted field of a comma file has it", "-2,5", true, -2.5},
    {"two decimal commas", "1,2,3", false, 0.0},
    {"both decimal signs", "1.234,5", false, 0.0},
    {"plus sign", "+1", false, 0.0},
    {"blank before", " 1", false, 0.0},
    {"exponent without digits", "1e", false, 0.0},
    {"hexadecimal", "0x10", false, 0.0},
    {"beyond a double", "1e400", false, 0.0},
    {"below a double", "1e-400", false, 0.0},
    {"zero with an exponent", "0e-400", true, 0.0},
    {"16 significant digits, beyond the short way", "2459767.622600001", true, 2459767.622600001},
    {"a power of ten beyond 22", "1.5e-23", true, 1.5e-23},
    {"leading zeros are not significant", "0000000000000000.5", true, 0.5},
    {"infinity", "-Infinity", true, -HUGE_VAL},
    {"not a number", "NaN", true, std::nan("")},
    {"empty", "", false, 0.0},
};

class Number : public ::testing::TestWithParam<NumberRow> {};

TEST_P(Number, AsTheFormatWritesIt) {
    const NumberRow& row = GetParam();
    double read = 12345;
    ASSERT_EQ(parseDataNumber(row.text, read), row.number);
    if (row.number && !std::isnan(row.value)) {
        ASSERT_EQ(read, row.value);
    } else if (row.number) {
        ASSERT_TRUE(std::isnan(read));
    }
}

INSTANTIATE_TEST_SUITE_P(DataFile, Number, ::testing::ValuesIn(NumberRows), RowName());

// A German user's locale must not turn "2459767.6226" into another number or
// refuse it: the format has its own decimal signs.
TEST(DataFile, NumbersIgnoreTheGlobalLocale) {
    const std::locale before =
        std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    double value = 0;
    const bool point = parseDataNumber("2459767.6226", value);
    const double pointValue = value;
    const bool grouped = parseDataNumber("2.459.767,6226", value);
    std::locale::global(before);
    ASSERT_TRUE(point);
    ASSERT_EQ(pointValue, 2459767.6226);
    ASSERT_TRUE(!grouped);
}

// A fresh folder for the test's files, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
                 ("rv-" + std::string(test->name()) + "-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

TEST(DataFile, FilesOnDisk) {
    TemporaryFolder dir;
    ASSERT_TRUE(std::filesystem::is_directory(dir.path()));
    const std::string folder = dir.path();
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
        return folder + "/" + name;
    };
    // Exactly 32 MiB is still a data file; one byte more is not.
    std::string largest = "1,2\n";
    largest.resize(MaximumDataFileSize, '\n');
    const DataFile fits = readDataFile(write("largest.csv", largest));
    ASSERT_TRUE(fits.ok()) << fits.error;
    ASSERT_EQ(describe(fits), std::vector<std::string>{"1 2 - "});
    const std::string tooLarge = write("too-large.csv", largest + "\n");
    ASSERT_EQ(readDataFile(tooLarge).error,
              "„" + tooLarge + "“ ist größer als 32 MiB und damit keine Datendatei");

    const std::string missing = folder + "/missing.csv";
    ASSERT_EQ(readDataFile(missing).error, "„" + missing + "“ lässt sich nicht lesen");
    ASSERT_EQ(readDataFile(folder).error, "„" + folder + "“ lässt sich nicht lesen");

    // In English the same, in English quotes.
    ASSERT_EQ(readDataFile(tooLarge, Language::English).error,
              "\u201C" + tooLarge + "\u201D is larger than 32 MiB and so no data file");
    ASSERT_EQ(readDataFile(missing, Language::English).error,
              "\u201C" + missing + "\u201D cannot be read");
    ASSERT_TRUE(readDataFile(write("english.csv", "1,2\n"), Language::English).ok());

    // Messages name the file as given.
    const std::string bad = write("bad.csv", "1,2\n3,x\n");
    ASSERT_EQ(readDataFile(bad).error,
              bad + ":2: Radialgeschwindigkeit „x“ ist keine endliche Zahl");
}

} // namespace
