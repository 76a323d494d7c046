// SPDX-License-Identifier: GPL-3.0-or-later
// The data-file reader on its own (standard library only): the one header
// rule, the rows it takes, the refusals with their exact messages, the
// comments it keeps, numbers whatever the locale, and files on disk.

#include "testsupport.h"

#include "fixtures.h" // generated from fixtures/ (CMakeLists.txt)
#include "systems/datafile.h"
#include "systems/embeddeddata.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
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

// A file and what the reader makes of it, as describe() writes it: its rows,
// or the lines of its description.
struct ReadingRow {
    std::string name;
    std::string content;
    std::vector<std::string> lines;
};

const ReadingRow HeaderRows[] = {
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

class HeaderRule : public ::testing::TestWithParam<ReadingRow> {};

// Whether the first record names columns decides how every row is read.
TEST_P(HeaderRule, DecidesTheColumns) {
    const DataFile file = parse(GetParam().content);
    ASSERT_TRUE(file.ok()) << file.error;
    ASSERT_EQ(describe(file), GetParam().lines);
    ASSERT_EQ(file.withErrors, GetParam().lines.front().find(" - ") == std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(DataFile, HeaderRule, ::testing::ValuesIn(HeaderRows), RowName());

// The files teachers have, each as its program writes it. Every row reads
// the same two measurements unless it says otherwise.
struct FormatRow {
    std::string name;
    std::string content;
    std::vector<std::string> rows; // as describe() writes them
    DataEncoding encoding;
    EpochKind epochKind;
    EpochEvidence epochEvidence;
};

const std::vector<std::string> TwoPoints = {"2459767.6226 63.8 3 MagE",
                                            "2459791.4643 -26.26 0.05 ESPRESSO"};
const std::vector<std::string> TwoPointsWithoutErrors = {"2459767.6226 63.8 - MagE",
                                                         "2459791.4643 -26.26 - ESPRESSO"};

const FormatRow FormatRows[] = {
    {"LibreOffice German default: ',' between fields, decimal commas quoted, a title, rows of "
     "empty cells at the end",
     "\"Radialgeschwindigkeiten, Gaia BH1\",,,\n"
     "Epoche (HJD),Radialgeschwindigkeit (km/s),Fehler (km/s),Instrument\n"
     "\"2459767,6226\",\"63,8\",3,MagE\n\"2459791,4643\",\"-26,26\",\"0,05\",ESPRESSO\n,,,\n,,,\n",
     TwoPoints, DataEncoding::Utf8, EpochKind::HJD, EpochEvidence::ColumnName},
    {"German Excel: ';' and decimal commas, Windows-1252 umlauts, CRLF, a title",
     "Messwerte f\xFCr Gaia BH1;;;;\r\n"
     "Zeitpunkt (HJD);Radialgeschwindigkeit;Messunsicherheit;Ger\xE4t;Instrument\r\n"
     "2459767,6226;63,8;3;Spektrograf;MagE\r\n2459791,4643;-26,26;0,05;S\xFC"
     "d;ESPRESSO\r\n"
     ";;;;\r\n",
     TwoPoints, DataEncoding::Windows1252, EpochKind::HJD, EpochEvidence::ColumnName},
    {"Windows-1252 umlauts in the instrument, no title",
     "Epoche;RV;Fehler;Instrument\r\n2459767,6226;63,8;3;K\xF6nigsstuhl\r\n",
     {"2459767.6226 63.8 3 K\xC3\xB6nigsstuhl"},
     DataEncoding::Windows1252,
     EpochKind::JD,
     EpochEvidence::Magnitude},
    {"';' with decimal commas, UTF-8 with a byte order mark",
     "\xEF\xBB\xBF"
     "Epoche;Radialgeschwindigkeit (km/s);Fehler (km/s);Instrument\n"
     "2459767,6226;63,8;3;MagE\n2459791,4643;-26,26;0,05;ESPRESSO\n",
     TwoPoints, DataEncoding::Utf8, EpochKind::JD, EpochEvidence::Magnitude},
    {"',' with points, English names in another order, CRLF",
     "instrument,error (km/s),radial velocity (km/s),time (BJD_TDB)\r\n"
     "MagE,3,63.8,2459767.6226\r\nESPRESSO,0.05,-26.26,2459791.4643\r\n",
     TwoPoints, DataEncoding::Utf8, EpochKind::BJD, EpochEvidence::ColumnName},
    {"tab-separated, pasted from a German spreadsheet, empty cells at the end",
     "Epoche\tRV\tFehler\tInstrument\n2459767,6226\t63,8\t3\tMagE\n"
     "2459791,4643\t-26,26\t0,05\tESPRESSO\n\t\t\t\n",
     TwoPoints, DataEncoding::Utf8, EpochKind::JD, EpochEvidence::Magnitude},
    {"tab-separated with points, no header, blanks around fields",
     "2459767.6226\t 63.8 \t3\tMagE\r\n2459791.4643\t-26.26\t0.05\tESPRESSO\r\n", TwoPoints,
     DataEncoding::Utf8, EpochKind::JD, EpochEvidence::Magnitude},
    {"tab-separated with an empty instrument cell",
     "JD\tvrad\terr\tinstrument\n2459767.6226\t63.8\t3\t\n",
     {"2459767.6226 63.8 3 "},
     DataEncoding::Utf8,
     EpochKind::JD,
     EpochEvidence::ColumnName},
    {"a comma file aligned with tabs keeps its commas",
     "epoch,\trv\n1,\t2\n",
     {"1 2 - "},
     DataEncoding::Utf8,
     EpochKind::Days,
     EpochEvidence::Magnitude},
    {"a title with a comma above a ';' file",
     "Messungen, Sommer 2024\nEpoche;RV\n2459767,6226;63,8\n2459791,4643;-26,26\n",
     {"2459767.6226 63.8 - ", "2459791.4643 -26.26 - "},
     DataEncoding::Utf8,
     EpochKind::JD,
     EpochEvidence::Magnitude},
    {"two title lines above the header",
     "Gaia BH1\nvon der Sternwarte\nepoch,rv\n1,2\n",
     {"1 2 - "},
     DataEncoding::Utf8,
     EpochKind::Days,
     EpochEvidence::Magnitude},
    {"MJD by the column's name",
     "MJD;rv;err\n59767,1226;63,8;3\n",
     {"59767.1226 63.8 3 "},
     DataEncoding::Utf8,
     EpochKind::MJD,
     EpochEvidence::ColumnName},
    {"MJD by the values",
     "Zeit,rv\n59767.1226,63.8\n59791.9643,-26.26\n",
     {"59767.1226 63.8 - ", "59791.9643 -26.26 - "},
     DataEncoding::Utf8,
     EpochKind::MJD,
     EpochEvidence::Magnitude},
    {"reduced HJD by the column's name",
     "HJD-2450000,rv\n9767.6226,63.8\n",
     {"9767.6226 63.8 - "},
     DataEncoding::Utf8,
     EpochKind::HJD,
     EpochEvidence::ColumnName},
    {"the program's own file: HJD by its column's name",
     "# Source: a paper\nepoch_hjd,rv_km_s,rv_err_km_s,instrument\n2459767.6226,63.8,3,MagE\n",
     {"2459767.6226 63.8 3 MagE"},
     DataEncoding::Utf8,
     EpochKind::HJD,
     EpochEvidence::ColumnName},
    {"chart days",
     "day,rv_km_s\n655.0,15.15\n",
     {"655 15.15 - "},
     DataEncoding::Utf8,
     EpochKind::Days,
     EpochEvidence::Magnitude},
    {"epochs of both sizes say no kind",
     "1,2\n2459767.6226,3\n",
     {"1 2 - ", "2459767.6226 3 - "},
     DataEncoding::Utf8,
     EpochKind::Days,
     EpochEvidence::Magnitude},
};

class Format : public ::testing::TestWithParam<FormatRow> {};

// Each written to a file and read back from disk, as a teacher's file is.
TEST_P(Format, ReadsTheMeasurements) {
    const FormatRow& row = GetParam();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("rv-format-" + std::to_string(std::random_device()()) + ".csv"))
                                 .string();
    std::ofstream(path, std::ios::binary) << row.content;
    const DataFile file = readDataFile(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(file.ok()) << file.error;
    ASSERT_EQ(describe(file), row.rows);
    ASSERT_EQ(file.withErrors, row.rows.front().find(" - ") == std::string::npos);
    ASSERT_EQ(file.encoding, row.encoding);
    ASSERT_EQ(file.epochKind, row.epochKind);
    ASSERT_EQ(file.epochEvidence, row.epochEvidence);
}

INSTANTIATE_TEST_SUITE_P(DataFile, Format, ::testing::ValuesIn(FormatRows), RowName());

// Exported once by LibreOffice Calc itself with German settings
// (fixtures/README.md): a title, decimal commas in quotes, a note column with
// a quoted comma and quotes, and rows of empty cells at the end; with the
// default options in an 8-bit character set, and once in UTF-8 with every
// text in quotes.
struct LibreOfficeRow {
    std::string name;
    std::string_view content;
    DataEncoding encoding;
};

class LibreOffice : public ::testing::TestWithParam<LibreOfficeRow> {};

TEST_P(LibreOffice, ExportReads) {
    const DataFile file = parse(GetParam().content);
    ASSERT_TRUE(file.ok()) << file.error;
    ASSERT_EQ(describe(file), (std::vector<std::string>{"2459767.6226 63.8 3 MagE",
                                                        "2459791.4643 -26.26 0.05 ESPRESSO",
                                                        "2459805.5054 -16.92 0.1 FEROS"}));
    ASSERT_EQ(splitDataFile(GetParam().content).separator, ',');
    ASSERT_EQ(file.encoding, GetParam().encoding);
    ASSERT_EQ(file.epochKind, EpochKind::HJD);
    ASSERT_EQ(file.epochEvidence, EpochEvidence::ColumnName);
}

INSTANTIATE_TEST_SUITE_P(DataFile, LibreOffice,
                         ::testing::Values(LibreOfficeRow{"default options", LibreOfficeGermanCsv,
                                                          DataEncoding::Windows1252},
                                           LibreOfficeRow{"UTF-8, all text quoted",
                                                          LibreOfficeGermanUtf8Csv,
                                                          DataEncoding::Utf8}),
                         RowName());

// Any number of up to 15 digits takes the short way; it must give exactly
// the double the stream reads.
TEST(DataFile, NumbersAsTheStreamReadsThem) {
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> magnitude(-12, 8);
    for (int i = 0; i < 20000; ++i) {
        const double v = std::pow(10.0, magnitude(random)) * (i % 2 ? -1 : 1);
        char text[40];
        std::snprintf(text, sizeof text, i % 3 ? "%.*f" : "%.*e", i % 16, v);
        std::istringstream stream(text);
        stream.imbue(std::locale::classic());
        double expected = 0;
        stream >> expected;
        double read = 0;
        ASSERT_TRUE(parseDataNumber(text, read)) << text;
        ASSERT_EQ(read, expected) << text;
    }
}

// What the '#' lines say about the system, as one line per key.
std::string describe(const StatedValue& v) {
    return v.given() ? std::to_string(v.line) + ": " + number(v.value) + " +" + number(v.plus) +
                           " -" + number(v.minus) + " (" + v.source + ")"
                     : "-";
}

std::vector<std::string> describe(const DataDescription& d) {
    return {std::to_string(d.nameLine) + ": " + d.name,
            std::to_string(d.sourceLine) + ": " + d.source,
            "star " + describe(d.starMass),
            "inclination " + describe(d.inclination),
            "companion " + describe(d.companionMass),
            std::to_string(d.zeroPointsLine) +
                (d.zeroPoints == ZeroPoints::PerInstrument ? ": per instrument" : ": common")};
}

const ReadingRow DescriptionRows[] = {
    {"every key in English, each form of error",
     "# name: Gaia BH1\n# star_mass: 0.93 ± 0.05\n# source: El-Badry et al. 2023\n"
     "# inclination: 126.6 ± 0.4 (Gaia DR3)\n# companion_mass: 9.62 +- 0.18 (El-Badry 2023)\n"
     "# zero_points: per_instrument\n1,2\n",
     {"1: Gaia BH1", "3: El-Badry et al. 2023", "star 2: 0.93 +0.05 -0.05 ()",
      "inclination 4: 126.6 +0.4 -0.4 (Gaia DR3)", "companion 5: 9.62 +0.18 -0.18 (El-Badry 2023)",
      "6: per instrument"}},
    {"German keys, decimal commas, +a/-b and degrees",
     "#Name:   Stern X  \n# Sternmasse: 0,93 +0,06/-0,04\n# Quelle: Lehrbuch, S. 12\n"
     "# Inklination: 126,6° +/- 0,4°\n# Begleitermasse: 1,70 +0,07 -0,05 (Aufgabe 3)\n"
     "# Nullpunkte: gemeinsam\n1;2\n",
     {"1: Stern X", "3: Lehrbuch, S. 12", "star 2: 0.93 +0.06 -0.04 ()",
      "inclination 4: 126.6 +0.4 -0.4 ()", "companion 5: 1.7 +0.07 -0.05 (Aufgabe 3)",
      "6: common"}},
    {"a value without its error; keys in any case and spelling",
     "# STAR MASS: 1.1\n# Companion-Mass: 0.001 (a planet)\n1,2\n",
     {"0: ", "0: ", "star 1: 1.1 +- -- ()", "inclination -", "companion 2: 0.001 +- -- (a planet)",
      "0: common"}},
    {"the slider lines of the table \"Messwerte (CSV) ...\" stay comments",
     "# Reglerstellungen (Position = Wert):\n# Inklination: 1268 = 126,8°\n"
     "# Slider settings (position = value):\n# Inclination: 1268 = 126.8°\n1;2\n",
     {"0: ", "0: ", "star -", "inclination -", "companion -", "0: common"}},
    {"other '#' lines stay comments: the program's own file",
     "# Gaia BH1: radial velocities\n# Epoch: HJD (UTC), days.\n# chart t0: 2459756.77\n"
     "# Source: El-Badry, K., et al. 2023, MNRAS 518, 1057\nepoch_hjd,rv_km_s\n1,2\n",
     {"0: ", "4: El-Badry, K., et al. 2023, MNRAS 518, 1057", "star -", "inclination -",
      "companion -", "0: common"}},
};

class Description : public ::testing::TestWithParam<ReadingRow> {};

TEST_P(Description, ReadFromTheHashLines) {
    const DataFile file = parse(GetParam().content);
    ASSERT_TRUE(file.ok()) << file.error;
    ASSERT_EQ(describe(file.description), GetParam().lines);
    // The '#' lines stay comments too, every one of them.
    ASSERT_EQ(file.comments.size(),
              std::size_t(std::count(GetParam().content.begin(), GetParam().content.end(), '#')));
}

INSTANTIATE_TEST_SUITE_P(DataFile, Description, ::testing::ValuesIn(DescriptionRows), RowName());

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
     "ep\x81och,rv\n1,2\n", "points.csv:1: Epoche „ep\xEF\xBF\xBDoch“ ist keine endliche Zahl"},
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
    // The files teachers have, and what goes wrong in them.
    {"a header that names an error but no velocity", "epoch,err\n1,2\n",
     "points.csv:1: Die Kopfzeile hat keine Spalte „Radialgeschwindigkeit“ (Namen dafür: rv, vrad, "
     "velocity, radial, Radialgeschwindigkeit)"},
    {"a header that names the velocity but no epoch, under a title",
     "Messwerte;;\nFehler;RV\n1;2\n",
     "points.csv:2: Die Kopfzeile hat keine Spalte „Epoche“ (Namen dafür: epoch, Epoche, time, "
     "Zeit, Zeitpunkt, Datum, date, day, JD, HJD, BJD, MJD)"},
    {"a title above rows without a header is a row", "Messwerte\n1,2\n",
     "points.csv:1: „epoch,rv[,error[,instrument]]“ erwartet, aber 1 Spalte gefunden"},
    {"Windows-1252: a bad field is shown decoded",
     "1;Gr\xF6\xDF"
     "e\n",
     "points.csv:1: Radialgeschwindigkeit „Größe“ ist keine endliche Zahl"},
    {"tab-separated: too many plain columns, the tab shown as its key's sign", "1\t2\t3\tA\t5\n",
     "points.csv:1: „epoch⇥rv[⇥error[⇥instrument]]“ erwartet, aber 5 Spalten gefunden"},
    {"tab-separated: a bad value on its line", "1\t2\n3\tx\n",
     "points.csv:2: Radialgeschwindigkeit „x“ ist keine endliche Zahl"},
    {"tab-separated: an empty first field stays a field", "1\t2\n\t4\n",
     "points.csv:2: Epoche „“ ist keine endliche Zahl"},
    {"a quoted field with two commas in a comma file", "\"1,2,3\",4\n",
     "points.csv:1: Epoche „1,2,3“ ist keine endliche Zahl"},
    {"a row of empty cells in the middle is skipped, the lines count on", "1,2\n,,\n3,x\n",
     "points.csv:3: Radialgeschwindigkeit „x“ ist keine endliche Zahl"},
    {"a star mass that is no number", "# star_mass: 0.93 ± x\n1,2\n",
     "points.csv:1: „0.93 ± x“ ist kein gültiger Wert für „star_mass“ (Beispiele: 0.93 ± 0.05, "
     "0.93 +- 0.05, 0.93 +0.06/-0.04)"},
    {"a negative star mass, German key", "1,2\n# Sternmasse: -1\n",
     "points.csv:2: „-1“ für „Sternmasse“ liegt nicht zwischen 0 und 1000 M☉"},
    {"an inclination of 180 degrees", "# inclination: 180 (edge on)\n1,2\n",
     "points.csv:1: „180 (edge on)“ für „inclination“ liegt nicht zwischen 0 und 180°"},
    {"an error with two plus signs", "# companion_mass: 1.7 +0.1/+0.2\n1,2\n",
     "points.csv:1: „1.7 +0.1/+0.2“ ist kein gültiger Wert für „companion_mass“ (Beispiele: 0.93 "
     "± 0.05, 0.93 +- 0.05, 0.93 +0.06/-0.04)"},
    {"a negative error", "# companion_mass: 1.7 ± -0.1\n1,2\n",
     "points.csv:1: „1.7 ± -0.1“ ist kein gültiger Wert für „companion_mass“ (Beispiele: 0.93 ± "
     "0.05, 0.93 +- 0.05, 0.93 +0.06/-0.04)"},
    {"a source bracket never closed", "# inclination: 126.6 ± 0.4 (Gaia\n1,2\n",
     "points.csv:1: „126.6 ± 0.4 (Gaia“ ist kein gültiger Wert für „inclination“ (Beispiele: "
     "0.93 ± 0.05, 0.93 +- 0.05, 0.93 +0.06/-0.04)"},
    {"zero points neither per instrument nor common", "# Nullpunkte: jeder\n1,2\n",
     "points.csv:1: „jeder“ ist kein gültiger Wert für „Nullpunkte“ (Beispiele: per_instrument, "
     "common)"},
    {"a name given twice, in both languages", "# name: A\n# Name: B\n1,2\n",
     "points.csv:2: „Name“ steht schon in Zeile 1"},
    {"a bad row before a bad description is named first", "1,x\n# star_mass: heavy\n",
     "points.csv:1: Radialgeschwindigkeit „x“ ist keine endliche Zahl"},
    {"a bad description before a bad row is named first", "# star_mass: heavy\n1,x\n",
     "points.csv:1: „heavy“ ist kein gültiger Wert für „star_mass“ (Beispiele: 0.93 ± 0.05, 0.93 "
     "+- 0.05, 0.93 +0.06/-0.04)"},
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
    {"a header that names an error but no velocity", "epoch,err\n1,2\n",
     "points.csv:1: The header has no column \u201CRadial velocity\u201D (names for it: rv, vrad, "
     "velocity, radial, Radialgeschwindigkeit)"},
    {"a star mass that is no number", "# star_mass: heavy\n1,2\n",
     "points.csv:1: \u201Cheavy\u201D is not a valid value for \u201Cstar_mass\u201D (examples: "
     "0.93 ± 0.05, 0.93 +- 0.05, 0.93 +0.06/-0.04)"},
    {"an inclination of 0", "# inclination: 0\n1,2\n",
     "points.csv:1: \u201C0\u201D for \u201Cinclination\u201D is not between 0 and 180°"},
    {"a source given twice", "# source: A\n# Quelle: B\n1,2\n",
     "points.csv:2: \u201CQuelle\u201D is already given on line 1"},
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

namespace {

// The further systems' files, as the program carries them: each read by the
// reader with its points, instruments and the published values of its '#'
// lines (the data sources' published_orbits.md and each file's own lines).
struct PreparedRow {
    std::string file;
    std::string name;
    std::size_t points;
    std::vector<std::string> instruments;
    double starMass;
    double inclination;   // NaN: not stated
    double companionMass; // NaN: not stated
    ZeroPoints zeroPoints;
};

void PrintTo(const PreparedRow& row, std::ostream* out) {
    *out << row.file;
}

const double NotStated = std::numeric_limits<double>::quiet_NaN();

const PreparedRow PreparedRows[] = {
    {"j0553-1349.csv",
     "J0553-1349",
     20,
     {"FEROS", "TRES", "PEPSI", "MIKE"},
     0.98,
     NotStated,
     1.33,
     ZeroPoints::Common},
    {"j0639-3655.csv",
     "J0639-3655",
     10,
     {"FEROS", "MIKE"},
     1.32,
     NotStated,
     1.70,
     ZeroPoints::Common},
    {"hd114762.csv",
     "HD 114762",
     59,
     {"lick", "j"},
     1.046,
     2.8,
     NotStated,
     ZeroPoints::PerInstrument},
    {"gaia4.csv",
     "Gaia-4",
     23,
     {"HPF", "FIES", "NEID"},
     0.644,
     NotStated,
     0.01126,
     ZeroPoints::PerInstrument},
};

bool sameOrBothMissing(double stated, const StatedValue& read) {
    return std::isnan(stated) ? !read.given() : read.given() && read.value == stated;
}

class PreparedFile : public ::testing::TestWithParam<PreparedRow> {};

TEST_P(PreparedFile, ReadsWithItsDescription) {
    const PreparedRow& row = GetParam();
    const std::optional<std::string_view> bytes = embeddedDataFile(row.file);
    ASSERT_TRUE(bytes) << row.file << " is compiled in";
    const DataFile file = parseDataFile(*bytes, row.file, Language::English);
    ASSERT_TRUE(file.ok()) << file.error;
    EXPECT_EQ(file.rows.size(), row.points);
    EXPECT_TRUE(file.withErrors);
    std::vector<std::string> instruments;
    for (const Measurement& m : file.rows) {
        if (std::find(instruments.begin(), instruments.end(), m.instrument) == instruments.end()) {
            instruments.push_back(m.instrument);
        }
    }
    EXPECT_EQ(instruments, row.instruments);
    const DataDescription& d = file.description;
    EXPECT_EQ(d.name, row.name);
    EXPECT_FALSE(d.source.empty());
    EXPECT_EQ(d.starMass.value, row.starMass);
    EXPECT_GT(d.starMass.plus, 0);
    EXPECT_TRUE(sameOrBothMissing(row.inclination, d.inclination));
    EXPECT_TRUE(sameOrBothMissing(row.companionMass, d.companionMass));
    EXPECT_EQ(d.zeroPoints, row.zeroPoints);
    EXPECT_TRUE(file.epochKind == EpochKind::JD || file.epochKind == EpochKind::BJD)
        << static_cast<int>(file.epochKind);
}

INSTANTIATE_TEST_SUITE_P(DataFile, PreparedFile, ::testing::ValuesIn(PreparedRows),
                         [](const ::testing::TestParamInfo<PreparedRow>& info) {
                             std::string name;
                             for (char c : info.param.name) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

} // namespace
