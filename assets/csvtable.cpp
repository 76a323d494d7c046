#include "csvtable.h"

#include "qtext.h"
#include "results.h"
#include "systems/measurements.h"

#include "orbit/numberformat.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace {

QString csvNumber(double value, int decimals, QChar decimalSeparator) {
    if (std::isnan(value)) {
        return {};
    }
    return qtext(formatDecimals(value, decimals, separatorText(decimalSeparator)));
}

// The shortest text without exponent that reads back as the same double: a
// published value comes out as it was published ("2459767.6226", "131.9").
QString exactNumber(double value, QChar decimalSeparator) {
    if (std::isnan(value)) {
        return {};
    }
    char buffer[400]; // room for any double in fixed notation
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) {
        return {};
    }
    return QString::fromLatin1(buffer, end - buffer).replace(QLatin1Char('.'), decimalSeparator);
}

QString csvField(const QString& field, QChar fieldSeparator) {
    const bool quote = field.contains(fieldSeparator) || field.contains(QLatin1Char('"')) ||
                       field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'));
    if (!quote) {
        return field;
    }
    QString escaped = field;
    escaped.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString withUnit(const QString& value, const QString& unit) {
    return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}

// The comment lines above the table. They hold neither separator, so that a
// spreadsheet shows each in one cell.
QStringList commentLines(const ResultSummary& s, const MeasurementSet& set) {
    const QChar d = s.decimalSeparator;
    const ReferenceSystem& system = referenceSystem(s.system);
    const std::string_view caption = system.Caption;
    const Language l = s.language;
    QStringList lines{
        qtext(TextId::CsvTitle, l)
            .arg(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))),
        qtext(TextId::CsvSliders, l)};
    const std::pair<ResultField, std::int32_t> sliders[] = {
        {ResultField::Period, s.positions.period},
        {ResultField::Eccentricity, s.positions.eccentricity},
        {ResultField::Omega, s.positions.omega},
        {ResultField::Mass, s.positions.mass},
        {ResultField::Inclination, s.positions.inclination}};
    for (const auto& [field, position] : sliders) {
        const FieldLabel label = resultFieldLabel(field, l);
        lines << QStringLiteral("%1: %2 = %3")
                     .arg(label.label)
                     .arg(position)
                     .arg(withUnit(s.fieldTexts[static_cast<std::size_t>(field)], label.unit));
    }
    lines << qtext(TextId::CsvOffset, l)
                 .arg(s.positions.offset)
                 .arg(csvNumber(s.positions.offset / system.PixelsPerDay, 2, d));
    lines << qtext(TextId::CsvT0, l).arg(exactNumber(set.t0, d))
          << qtext(TextId::CsvGamma, l).arg(exactNumber(set.gamma, d))
          << qtext(TextId::CsvDayRule, l) << qtext(TextId::CsvVelocityRule, l)
          << qtext(TextId::CsvCurveRule, l);
    if (s.computedPoints) {
        lines << qtext(TextId::CsvComputedPoints, l);
    }
    return lines;
}

} // namespace

CsvDialect csvDialect(QChar decimalSeparator) {
    return decimalSeparator == QLatin1Char(',') ? CsvDialect{QLatin1Char(';'), QLatin1Char(',')}
                                                : CsvDialect{QLatin1Char(','), QLatin1Char('.')};
}

QByteArray measurementsCsv(const ResultSummary& s) {
    const CsvDialect dialect = csvDialect(s.decimalSeparator);
    const QString lineEnd = QStringLiteral("\r\n");
    auto line = [&](const QStringList& fields) {
        QStringList quoted;
        for (const QString& f : fields) {
            quoted << csvField(f, dialect.fieldSeparator);
        }
        return quoted.join(dialect.fieldSeparator) + lineEnd;
    };
    const MeasurementSet& set = measurements(s.system);
    QString text;
    for (const QString& comment : commentLines(s, set)) {
        text += QStringLiteral("# ") + comment + lineEnd;
    }

    // The summary's points are the shown ones in file order; their published
    // epoch and velocity come from the measurements themselves, exactly.
    const std::vector<const Measurement*> shown = shownMeasurements(set);
    const QChar d = dialect.decimalSeparator;
    auto epoch = [&](std::size_t i) {
        return i < shown.size() ? shown[i]->epoch : s.points[i].day + set.t0;
    };
    auto rv = [&](std::size_t i) {
        return i < shown.size() ? shown[i]->rv : s.points[i].v + set.gamma;
    };
    const bool withErrors = std::any_of(s.points.begin(), s.points.end(),
                                        [](const ResultPoint& p) { return !std::isnan(p.sigma); });
    const Language l = s.language;
    QStringList header{qtext(TextId::CsvEpochColumn, l), qtext(TextId::CsvVelocityColumn, l)};
    if (withErrors) {
        header << qtext(TextId::CsvErrorColumn, l);
    }
    header << qtext(TextId::CsvInstrumentColumn, l) << qtext(TextId::CsvDayColumn, l)
           << qtext(TextId::CsvChartVelocityColumn, l) << qtext(TextId::CsvCurveColumn, l);
    text += line(header);

    std::vector<std::size_t> order(s.points.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return epoch(a) < epoch(b); });
    for (const std::size_t i : order) {
        const ResultPoint& p = s.points[i];
        QStringList fields{exactNumber(epoch(i), d), exactNumber(rv(i), d)};
        if (withErrors) {
            fields << exactNumber(p.sigma, d);
        }
        fields << (s.computedPoints ? qtext(TextId::CsvComputedInstrument, l) : p.instrument)
               << csvNumber(p.day, 4, d) << csvNumber(p.v, 3, d) << csvNumber(p.curve, 3, d);
        text += line(fields);
    }
    return text.toUtf8();
}

bool saveMeasurementsCsv(const QString& path, const ResultSummary& summary, QString* error) {
    return writeFileAtomically(path, measurementsCsv(summary), error, summary.language);
}
