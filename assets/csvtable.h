// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/pointsummary.h"

#include <QChar>
#include <QString>

// --- "Messwerte (CSV) ..." --------------------------------------------------
// The table itself is the core's (lesson/csvtable.h); this writes it.

struct CsvDialect {
    QChar fieldSeparator;
    QChar decimalSeparator;
};
CsvDialect csvDialect(QChar decimalSeparator);

// The core's table for the summary, UTF-8 with CRLF line ends, as a file.
bool saveMeasurementsCsv(const QString& path, const PointSummary& summary, QString* error);
