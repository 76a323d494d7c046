// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/texts.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The one reader of the data-file format: the program's own data files
// (assets/data, compiled in), rvcurve --data, the table "Messwerte (CSV)
// ..." writes, also as a German spreadsheet saves it again, and the files
// teachers have from their spreadsheets.
//
// UTF-8 (a byte order mark is skipped); bytes that are not UTF-8 are read as
// Windows-1252, as German Excel saves "CSV (Trennzeichen-getrennt)". LF or
// CRLF line ends, '#' lines are comments (kept: the program's own files carry
// their chart placement in them, and a few keys describe the system, see
// DataDescription). Fields are separated by ',', ';' or a tab: among the
// first lines that are not comments, each votes for a tab between values,
// else ';', else ',' outside quotes, and the most votes win (a tie goes to
// the tab, then ';'). A number may carry a decimal comma where it has no
// point (in a ',' file only inside quotes, as LibreOffice writes it). A field
// may be quoted ("" stands for a quote inside; line breaks are allowed
// there). Rows with only empty fields count as blank lines.
//
// An optional header line of column names: it is one when it has at least two
// fields and none of them is a number; title lines of text (no number in
// them) may stand above it. Where it names the epoch and the radial velocity
// (and perhaps the error and the instrument), in German or English, those
// columns are taken wherever they stand and the others are ignored; a header
// that names some of these but not the epoch or the velocity is refused;
// without known names the columns are epoch, rv[, error[, instrument]].
// Either every row has an error or none has (the fit then weighs the points
// equally).
//
// Values that cannot be measurements are refused at the first row that has
// one, so that the fit never sees them. Messages are one line in the language
// asked for (German unless told otherwise), for a row "NAME:LINE: reason".

// Far above any spreadsheet of measurements (100,000 rows are about 3.5 MiB);
// anything bigger is not a data file [bytes].
inline constexpr std::size_t MaximumDataFileSize = std::size_t(32) << 20;
// Epochs as days (JD, HJD, BJD, MJD or days of a chart) lie within this [day].
inline constexpr double MaximumEpochMagnitude = 1e7;
// An error at or below this is no published uncertainty [km/s].
inline constexpr double MinimumVelocityError = 1e-6;
inline constexpr double SpeedOfLightKmS = 299792.458;

// One measured radial velocity, as the file gives it.
struct Measurement {
    double epoch = 0; // as in the source: HJD or JD [day]; for BH2 already chart days
    double rv = 0;    // as published, including the systemic velocity [km/s]
    double rvError =
        std::numeric_limits<double>::quiet_NaN(); // published 1-sigma [km/s]; NaN where none
    std::string instrument;                       // empty where the source names none
};

// A '#' line: its text after the '#', without the blanks around it.
struct DataComment {
    int line = 0;
    std::string text;
};

// A record of fields as the file writes them (quotes undone), starting at `line`.
struct DataRecord {
    int line = 0;
    std::vector<std::string> fields;
};

enum class DataEncoding { Utf8, Windows1252 };

// The file cut into comments and records, before any field is read as a value.
// Comments and fields are UTF-8 whatever the file's encoding.
struct DataTable {
    char separator = ','; // ',', ';' or '\t'
    DataEncoding encoding = DataEncoding::Utf8;
    std::vector<DataComment> comments; // in file order
    std::vector<DataRecord> records;   // header (if any) and rows, in file order
    // Set when a quote is not closed before the end; the records stop there.
    int unclosedQuoteLine = 0;
};

// Cuts `bytes` into comments and records (a byte order mark is skipped).
DataTable splitDataFile(std::string_view bytes);

// What the epochs count: Julian days (also heliocentric or barycentric),
// modified Julian days, or other days (a chart's, or reduced ones).
enum class EpochKind { Days, JD, HJD, BJD, MJD };
// Where the reader took the kind from: the epoch column's name ("epoch_hjd",
// "MJD", "Zeit (BJD)") or, where that names none, the size of the values
// (all between 2.0e6 and 3.0e6: JD; all between 15000 and 100000: MJD).
enum class EpochEvidence { ColumnName, Magnitude };

// A figure a '#' line states: "0.93", "0.93 ± 0.05", "0.93 +- 0.05" or
// "0.93 +0.06/-0.04", each perhaps followed by its source in brackets.
struct StatedValue {
    int line = 0; // 0: the file does not state it
    double value = std::numeric_limits<double>::quiet_NaN();
    double plus = std::numeric_limits<double>::quiet_NaN();  // upper error; NaN where none
    double minus = std::numeric_limits<double>::quiet_NaN(); // lower error, positive
    std::string source;                                      // the text in brackets

    bool given() const { return line > 0; }
};

// One systemic velocity for all points, or one per instrument.
enum class ZeroPoints { Common, PerInstrument };

// What the file's '#' lines say about its system, under these keys (German
// ones beside them; case, blanks and '_' do not matter):
//   # name: ...                      (Name)
//   # source: ...                    (Quelle)
//   # star_mass: 0.93 ± 0.05         (Sternmasse) [solar masses]
//   # inclination: 126.6 ± 0.4 (...) (Inklination) [degrees]
//   # companion_mass: 1.70 ± 0.07    (Begleitermasse) [solar masses]
//   # zero_points: per_instrument    (Nullpunkte; or common / gemeinsam)
//   # period: 571.3 ± 1.4 (...)      (Umlaufzeit) [days], where more than these
//                                    velocities fixed it (astrometry)
// Other '#' lines are comments. A key given twice or a value that is not
// of its form is refused with its line.
struct DataDescription {
    int nameLine = 0;
    std::string name;
    int sourceLine = 0;
    std::string source;
    StatedValue starMass;      // [solar masses]
    StatedValue inclination;   // [degrees]
    StatedValue companionMass; // [solar masses]
    int zeroPointsLine = 0;
    ZeroPoints zeroPoints = ZeroPoints::Common;
    StatedValue period; // [days]
};

struct DataFile {
    std::vector<Measurement> rows;     // in file order
    bool withErrors = false;           // every row has an error (else none has)
    std::vector<DataComment> comments; // in file order
    DataDescription description;
    DataEncoding encoding = DataEncoding::Utf8;
    EpochKind epochKind = EpochKind::Days;
    EpochEvidence epochEvidence = EpochEvidence::Magnitude;
    // Empty when the file was read; otherwise one line in the reader's language.
    std::string error;

    bool ok() const { return error.empty(); }
};

// Reads the bytes of a data file; `name` is the file name for messages.
DataFile parseDataFile(std::string_view bytes, const std::string& name,
                       Language language = Language::German);

// Reads the file at `path`, refusing one above MaximumDataFileSize.
DataFile readDataFile(const std::string& path, Language language = Language::German);

// Reads a number as a data file writes it: a decimal point, or a decimal
// comma where there is no point. "inf" and "nan" are numbers too (and then
// refused as measurements). Independent of the C locale.
bool parseDataNumber(std::string_view field, double& value);
