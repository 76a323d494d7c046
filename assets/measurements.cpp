#include "measurements.h"

#include "orbit/drawcurve.h"

#include "orbit/constants.h"
#include "resources.h"

#include <QFile>
#include <QStringList>

#include <array>
#include <mutex>

namespace {

// The files of a system, the one with the chart placement first.
QStringList resourcePaths(SystemId system) {
    QStringList paths;
    for (std::string_view name : referenceSystem(system).dataFiles) {
        if (!name.empty()) {
            paths << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        }
    }
    return paths;
}

bool parseNumber(const QString& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok); // C locale: '.' as separator, always
    return ok;
}

} // namespace

bool parseMeasurements(const QString& text, MeasurementSet& set, QString* error,
                       PlacementLines placement) {
    auto fail = [&](const QString& reason) {
        if (error) {
            *error = reason;
        }
        return false;
    };
    const QString t0Key = QStringLiteral("# chart t0:");
    const QString gammaKey = QStringLiteral("# chart gamma:");
    bool haveT0 = false;
    bool haveGamma = false;
    bool haveHeader = false;
    set.points.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const QString where = QStringLiteral("line %1: ").arg(i + 1);
        if (line.isEmpty()) {
            continue;
        }
        if (line.startsWith(QLatin1Char('#'))) {
            if (placement == PlacementLines::Absent &&
                (line.startsWith(t0Key) || line.startsWith(gammaKey))) {
                return fail(where + QStringLiteral(
                                        "the chart placement belongs in the system's first file"));
            }
            if (line.startsWith(t0Key)) {
                haveT0 = parseNumber(line.mid(t0Key.size()), set.t0);
                if (!haveT0) {
                    return fail(where + QStringLiteral("t0 is not a number"));
                }
            } else if (line.startsWith(gammaKey)) {
                haveGamma = parseNumber(line.mid(gammaKey.size()), set.gamma);
                if (!haveGamma) {
                    return fail(where + QStringLiteral("gamma is not a number"));
                }
            }
            continue;
        }
        if (!haveHeader) {
            haveHeader = true; // column names, e.g. "epoch_hjd,rv_km_s,rv_err_km_s,instrument"
            continue;
        }
        const QStringList fields = line.split(QLatin1Char(','));
        Measurement m;
        if (fields.size() < 2 || !parseNumber(fields[0], m.epoch) ||
            !parseNumber(fields[1], m.rv)) {
            return fail(where + QStringLiteral("expected 'epoch,rv,...', got '%1'").arg(line));
        }
        if (fields.size() >= 3 && !fields[2].trimmed().isEmpty()) {
            // An uncertainty that is not a positive number is a broken file.
            if (!parseNumber(fields[2], m.rvError) || !(m.rvError > 0)) {
                return fail(where + QStringLiteral("rv error must be a positive number, got '%1'")
                                        .arg(fields[2].trimmed()));
            }
        }
        if (fields.size() >= 4) {
            m.instrument = fields[3].trimmed();
        }
        set.points.push_back(m);
    }
    if (placement == PlacementLines::Required && (!haveT0 || !haveGamma)) {
        return fail(QStringLiteral("the lines '# chart t0:' and '# chart gamma:' are required"));
    }
    if (set.points.empty()) {
        return fail(QStringLiteral("no data rows"));
    }
    return true;
}

const MeasurementSet& measurements(SystemId system) {
    static std::array<MeasurementSet, SystemCount> sets;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        initAssetResources();
        for (const ReferenceSystem& s : referenceSystems()) {
            MeasurementSet& set = sets[static_cast<std::size_t>(s.id)];
            set.system = s.id;
            set.sourceNames = resourcePaths(s.id);
            for (qsizetype i = 0; i < set.sourceNames.size(); ++i) {
                const QString& name = set.sourceNames[i];
                const bool first = i == 0;
                QFile file(name);
                QString error;
                // The files are compiled in; a broken one is a build mistake that
                // the tests catch, so stop at once instead of drawing a wrong chart.
                if (!file.open(QIODevice::ReadOnly)) {
                    qFatal("measurement data %s missing", qPrintable(name));
                }
                MeasurementSet part;
                if (!parseMeasurements(QString::fromUtf8(file.readAll()), first ? set : part,
                                       &error,
                                       first ? PlacementLines::Required : PlacementLines::Absent)) {
                    qFatal("%s: %s", qPrintable(name), qPrintable(error));
                }
                set.points.insert(set.points.end(), part.points.begin(), part.points.end());
            }
        }
    });
    return sets[static_cast<std::size_t>(system)];
}

ChartPoint toChart(const MeasurementSet& set, const Measurement& point) {
    return {point.epoch - set.t0, point.rv - set.gamma};
}

double chartColumn(SystemId system, double day) {
    return constants::ChartOriginX + referenceSystem(system).PixelsPerDay * day;
}

double chartRow(SystemId system, double v) {
    const ReferenceSystem& s = referenceSystem(system);
    return s.ZeroLineY - s.PixelsPerKmS * v;
}

bool isShown(SystemId system, const ChartPoint& point) {
    return point.day >= 0 && chartColumn(system, point.day) < constants::ChartWidth;
}

std::vector<ChartPoint> shownPoints(const MeasurementSet& set) {
    std::vector<ChartPoint> shown;
    for (const Measurement& m : set.points) {
        const ChartPoint p = toChart(set, m);
        if (isShown(set.system, p)) {
            shown.push_back(p);
        }
    }
    return shown;
}

std::vector<FitPoint> fitPoints(const MeasurementSet& set) {
    std::vector<FitPoint> points;
    for (const Measurement& m : set.points) {
        const ChartPoint p = toChart(set, m);
        if (isShown(set.system, p)) {
            points.push_back({p.day, p.v, m.rvError});
        }
    }
    return points;
}

void chooseSystem(OrbitProgram& program, SystemId system) {
    program.chooseSystem(referenceSystem(system), fitPoints(measurements(system)));
}
