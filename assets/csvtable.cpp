// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvtable.h"

#include "lesson/csvtable.h"
#include "qtext.h"
#include "results.h"

CsvDialect csvDialect(QChar decimalSeparator) {
    const char field = csvFieldSeparator(separatorText(decimalSeparator));
    return {QLatin1Char(field), field == ';' ? QLatin1Char(',') : QLatin1Char('.')};
}

QByteArray measurementsCsv(const ResultSummary& s) {
    return QByteArray::fromStdString(measurementsCsv(pointSummary(s)));
}

bool saveMeasurementsCsv(const QString& path, const ResultSummary& summary, QString* error) {
    return writeFileAtomically(path, measurementsCsv(summary), error, summary.language);
}
