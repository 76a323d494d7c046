// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

struct ResultSummary;

// --- "Messwerte (CSV) ..." --------------------------------------------------
// The table itself is the core's (lesson/csvtable.h); these take the Qt
// summary and write the file.

struct CsvDialect {
    QChar fieldSeparator;
    QChar decimalSeparator;
};
CsvDialect csvDialect(QChar decimalSeparator);

// The core's table for the summary, UTF-8 with CRLF line ends.
QByteArray measurementsCsv(const ResultSummary& summary);

bool saveMeasurementsCsv(const QString& path, const ResultSummary& summary, QString* error);
