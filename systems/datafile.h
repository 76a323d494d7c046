// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/texts.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The one reader of the data-file format: the program's own data files
// (assets/data, compiled in), rvcurve --data, and the table "Messwerte (CSV)
// ..." writes, also as a German spreadsheet saves it again.
//
// UTF-8 (a byte order mark is skipped), LF or CRLF line ends, '#' lines are
// comments (kept: the program's own files carry their chart placement in
// them). Fields are separated by ',' or, when the first line that is not a
// comment has a ';' outside quotes, by ';', and then numbers may also carry a
// decimal comma. A field may be quoted ("" stands for a quote inside; line
// breaks are allowed there). An optional header line of column names: it is
// one when it has at least two fields and none of them is a number. Where it
// names the epoch and the radial velocity (and perhaps the error), those
// columns are taken wherever they stand and the others are ignored; otherwise
// the columns are epoch, rv[, error[, instrument]]. Either every row has an
// error or none has (the fit then weighs the points equally).
//
// Values that cannot be measurements are refused at the first row that has
// one, so that the fit never sees them. Messages are one line in the language
// asked for (German unless told otherwise), for a row "NAME:LINE: reason".

// A data file is small; anything bigger is not one of them [bytes].
inline constexpr std::size_t MaximumDataFileSize = 1 << 20;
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

// The file cut into comments and records, before any field is read as a value.
struct DataTable {
    char separator = ',';
    std::vector<DataComment> comments; // in file order
    std::vector<DataRecord> records;   // header (if any) and rows, in file order
    // Set when a quote is not closed before the end; the records stop there.
    int unclosedQuoteLine = 0;
};

// Cuts `bytes` into comments and records (a byte order mark is skipped).
DataTable splitDataFile(std::string_view bytes);

struct DataFile {
    std::vector<Measurement> rows;     // in file order
    bool withErrors = false;           // every row has an error (else none has)
    std::vector<DataComment> comments; // in file order
    // Empty when the file was read; otherwise one line in the reader's language.
    std::string error;

    bool ok() const { return error.empty(); }
};

// Reads the bytes of a data file; `name` is the file name for messages.
DataFile parseDataFile(std::string_view bytes, const std::string& name,
                       Language language = Language::German);

// Reads the file at `path` (UTF-8), refusing one above MaximumDataFileSize.
DataFile readDataFile(const std::string& path, Language language = Language::German);

// Reads a number as a data file writes it: a decimal point, or with `separator`
// ';' also a decimal comma. "inf" and "nan" are numbers too (and then refused
// as measurements). Independent of the C locale.
bool parseDataNumber(std::string_view field, char separator, double& value);
