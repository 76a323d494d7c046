#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

struct ResultSummary;

// --- "Messwerte (CSV) ..." --------------------------------------------------

// A decimal comma needs another field separator, as spreadsheets with such a
// locale expect: ',' -> ';' between fields, '.' -> ','.
struct CsvDialect {
    QChar fieldSeparator;
    QChar decimalSeparator;
};
CsvDialect csvDialect(QChar decimalSeparator);

// The table in the summary's dialect, UTF-8 with CRLF line ends. First '#'
// lines in the summary's language: the system, the six slider positions with
// their values, t0 and the systemic velocity gamma and how the chart's
// columns follow from the published ones. Then a header line and one line per shown point, sorted
// by epoch: the published epoch and radial velocity, the published error (no
// such column where no point has one, as for BH2's computed points), the
// instrument, the chart day, the chart velocity and the curve's velocity as
// the fit measure reads it. Fields are quoted where they contain a separator,
// a quote or a line break. The file reads back as a data file (datafile.h).
QByteArray measurementsCsv(const ResultSummary& summary);

bool saveMeasurementsCsv(const QString& path, const ResultSummary& summary, QString* error);
