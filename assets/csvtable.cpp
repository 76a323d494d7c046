// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvtable.h"

#include "lesson/csvtable.h"
#include "qtext.h"
#include "results.h"

CsvDialect csvDialect(QChar decimalSeparator) {
    const char field = csvFieldSeparator(separatorText(decimalSeparator));
    return {QLatin1Char(field), field == ';' ? QLatin1Char(',') : QLatin1Char('.')};
}

bool saveMeasurementsCsv(const QString& path, const PointSummary& summary, QString* error) {
    return writeFileAtomically(path, QByteArray::fromStdString(measurementsCsv(summary)), error,
                               summary.language);
}
