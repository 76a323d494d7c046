// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement data: the parser, the embedded files with their sources,
// the stored placement (t0, gamma) as the least-squares minimum against the
// best-fit curve, and how closely the points follow that curve.

#include "assets/charts.h"
#include "orbit/measuredpoints.h"
#include "systems/embeddeddata.h"
#include "systems/measurements.h"
#include "tracedcurve.h"

#include <QFile>
#include <QTest>

Q_DECLARE_METATYPE(PlacementLines)

class TestMeasurements : public QObject {
    Q_OBJECT
private slots:
    void parser_data();
    void parser();
    void embeddedFiles_data();
    void embeddedFiles();
    void onlyTheEarlyLamostEpochsAreHidden();
    void groundEpochsOfBH3JoinTheGaiaPoints();
    void measuredPointsOfBH2();
    void storedPlacementIsTheLeastSquaresMinimum_data();
    void storedPlacementIsTheLeastSquaresMinimum();
    void pointsFollowTheBestFitCurve_data();
    void pointsFollowTheBestFitCurve();
    void groundEpochsOfBH3SitOnTheCurve();
};

void TestMeasurements::parser_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<PlacementLines>("placement");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("t0");
    QTest::addColumn<double>("gamma");
    QTest::addColumn<QString>("lastInstrument");

    const QString head = "# Source: somebody 2024\n# chart t0: 2459000.5\n# chart gamma: -12.25\n";
    const PlacementLines first = PlacementLines::Required;
    const PlacementLines further = PlacementLines::Absent;
    QTest::newRow("four columns with instrument")
        << head + "epoch,rv,err,instrument\n2459001.0,10.5,0.1,FEROS\n2459002.0,-3,1,MagE\n"
        << first << true << 2 << 2459000.5 << -12.25 << "MagE";
    QTest::newRow("two columns, CRLF and blank lines")
        << head + "day,rv\r\n\r\n655.0,15.15\r\n757.0,1.86\r\n"
        << first << true << 2 << 2459000.5 << -12.25 << "";
    QTest::newRow("placement lines after the header")
        << "day,rv\n1,2\n# chart t0: 3\n# chart gamma: 4\n"
        << first << true << 1 << 3.0 << 4.0 << "";
    QTest::newRow("t0 missing") << "# chart gamma: 1\nday,rv\n1,2\n"
                                << first << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("gamma missing") << "# chart t0: 1\nday,rv\n1,2\n"
                                   << first << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("t0 not a number") << "# chart t0: soon\n# chart gamma: 1\nday,rv\n1,2\n"
                                     << first << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("velocity not a number") << head + "day,rv\n1,fast\n"
                                           << first << false << 0 << 0.0 << 0.0 << "";
    // One header rule for every data file: a row longer than the header, or an
    // error on one row only, is refused.
    QTest::newRow("three fields under a two-column header")
        << head + "day,rv\n1,2,5\n3,4\n"
        << first << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("row with one field") << head + "day,rv\n17\n"
                                        << first << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("rv error zero") << head + "day,rv,err\n1,2,0\n"
                                   << first << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("rv error not a number") << head + "day,rv,err,instrument\n1,2,n/a,MagE\n"
                                           << first << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("no rows") << head + "day,rv\n" << first << false << 0 << 0.0 << 0.0 << "";
    // A system's further file takes the placement of its first one: its
    // own would silently disagree, so it is refused.
    QTest::newRow("further file without placement")
        << "# Source: somebody 2024\nepoch,rv,err,instrument\n2460192.4,-363.15,1,SOPHIE\n"
        << further << true << 1 << 0.0 << 0.0 << "SOPHIE";
    QTest::newRow("further file with its own t0")
        << "# chart t0: 5\nepoch,rv,err,instrument\n1,2,0.5,UVES\n"
        << further << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("further file with its own gamma")
        << "# chart gamma: -357\nepoch,rv,err,instrument\n1,2,0.5,UVES\n"
        << further << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("further file without rows") << "# Source: somebody 2024\nepoch,rv\n"
                                               << further << false << 0 << 0.0 << 0.0 << "";
}

void TestMeasurements::parser() {
    QFETCH(QString, text);
    QFETCH(PlacementLines, placement);
    QFETCH(bool, ok);
    QFETCH(int, points);
    QFETCH(double, t0);
    QFETCH(double, gamma);
    QFETCH(QString, lastInstrument);
    MeasurementSet set;
    std::string error;
    QCOMPARE(parseMeasurements(text.toStdString(), "test.csv", set, &error, placement), ok);
    if (!ok) {
        QVERIFY(!error.empty());
        return;
    }
    QCOMPARE(static_cast<int>(set.points.size()), points);
    QCOMPARE(set.t0, t0);
    QCOMPARE(set.gamma, gamma);
    QCOMPARE(QString::fromStdString(set.points.back().instrument), lastInstrument);
    // Only the row with an instrument also has an error column (1 km/s).
    QCOMPARE(std::isnan(set.points.back().rvError), lastInstrument.isEmpty());
    if (!lastInstrument.isEmpty()) {
        QCOMPARE(set.points.back().rvError, 1.0);
    }
}

void TestMeasurements::embeddedFiles_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<QStringList>("files"); // the one with the placement first
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("source");
    QTest::newRow("BH1: El-Badry 2023, 41 points")
        << SystemId::GaiaBH1 << QStringList{"gaia_bh1.csv"} << 41 << 39 << "MNRAS 518, 1057";
    QTest::newRow("NS1: El-Badry 2024, 59 points")
        << SystemId::GaiaNS1 << QStringList{"gaia_ns1.csv"} << 59 << 59
        << "The Open Journal of Astrophysics 7; DOI 10.33232/001c.116675";
    QTest::newRow("BH2: El-Badry 2023, Table 1, 48 points")
        << SystemId::GaiaBH2 << QStringList{"gaia_bh2.csv"} << 48 << 48 << "MNRAS 521, 4323";
    QTest::newRow("BH3: Gaia Collaboration 2024, 17 Gaia RVS and 4 ground-based points")
        << SystemId::GaiaBH3 << QStringList{"gaia_bh3.csv", "gaia_bh3_ground.csv"} << 21 << 21
        << "A&A 686, L2";
}

void TestMeasurements::embeddedFiles() {
    QFETCH(SystemId, system);
    QFETCH(QStringList, files);
    QFETCH(int, points);
    QFETCH(int, shown);
    QFETCH(QString, source);
    for (const QString& file : files) {
        const std::optional<std::string_view> bytes = embeddedDataFile(file.toStdString());
        QVERIFY2(bytes, qPrintable(file + " is compiled in"));
        // The build compiles the file in unchanged.
        QFile original(QFINDTESTDATA("../../assets/data/" + file));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(QByteArray(bytes->data(), qsizetype(bytes->size())), original.readAll());
        const QString text = QString::fromUtf8(bytes->data(), qsizetype(bytes->size()));
        QVERIFY2(text.contains(source), qPrintable(file + ": source line kept with the data"));
        QVERIFY2(!text.contains("Preprint", Qt::CaseInsensitive), qPrintable(file));
    }

    const MeasurementSet& set = measurements(system);
    QStringList names;
    for (const std::string& name : set.sourceNames) {
        names << QString::fromStdString(name);
    }
    QCOMPARE(names, files);
    QCOMPARE(static_cast<int>(set.points.size()), points);
    const std::vector<ChartPoint> on = shownPoints(set);
    QCOMPARE(static_cast<int>(on.size()), shown);
    // Every point is measured and carries its published error.
    for (const Measurement& m : set.points) {
        QVERIFY2(std::isfinite(m.rvError) && m.rvError > 0, m.instrument.c_str());
    }
    const std::vector<FitPoint> fit = fitPoints(set);
    QCOMPARE(static_cast<int>(fit.size()), shown);
    QCOMPARE(fit.front().day, on.front().day);
    QCOMPARE(fit.back().v, on.back().v);
    // Every shown point lies inside the plot: right of the velocity axis and
    // between its highest and lowest labels.
    const ChartDescription& d = chartDescription(system);
    for (const ChartPoint& p : on) {
        QVERIFY(chartColumn(system, p.day) >= constants::ChartOriginX);
        QVERIFY(chartColumn(system, p.day) <= d.timeAxisEnd);
        QVERIFY(chartRow(system, p.v) >= d.velocityTopRow);
        QVERIFY(chartRow(system, p.v) <= d.velocityBottomRow);
    }
}

void TestMeasurements::onlyTheEarlyLamostEpochsAreHidden() {
    for (const ReferenceSystem& s : referenceSystems()) {
        const MeasurementSet& set = measurements(s.id);
        for (const Measurement& m : set.points) {
            const ChartPoint p = toChart(set, m);
            if (!isShown(s.id, p)) {
                QCOMPARE(s.id, SystemId::GaiaBH1);
                QCOMPARE(m.instrument, std::string("LAMOST"));
                QVERIFY2(p.day < -1000, "years before day 0");
            }
        }
    }
}

// The four ground-based epochs (Table C.1 of the discovery paper) follow the
// Gaia RVS points in the same set, with their spectrographs and errors, and
// reach the chart and the fit measure 2020 to 2023, days 2930 to 3970.
void TestMeasurements::groundEpochsOfBH3JoinTheGaiaPoints() {
    struct Ground {
        const char* instrument;
        double epoch;
        double rv;
        double error;
    };
    const Ground ground[] = {{"UVES", 2459158.5333, -383.20, 0.30},
                             {"HERMES", 2460143.4948, -364.05, 0.20},
                             {"SOPHIE", 2460192.4359, -363.15, 0.02},
                             {"HERMES", 2460193.4833, -363.24, 0.20}};
    const MeasurementSet& set = measurements(SystemId::GaiaBH3);
    QCOMPARE(static_cast<int>(set.points.size()), 21);
    for (std::size_t i = 0; i < 17; ++i) {
        QCOMPARE(set.points[i].instrument, std::string("Gaia RVS"));
    }
    const std::vector<FitPoint> fit = fitPoints(set);
    QCOMPARE(fit.size(), set.points.size());
    for (std::size_t i = 0; i < 4; ++i) {
        const Measurement& m = set.points[17 + i];
        QCOMPARE(m.instrument, std::string(ground[i].instrument));
        QCOMPARE(m.epoch, ground[i].epoch);
        QCOMPARE(m.rv, ground[i].rv);
        QCOMPARE(m.rvError, ground[i].error);
        const ChartPoint p = toChart(set, m);
        QVERIFY2(p.day > 2930 && p.day < 3970, QByteArray::number(p.day));
        QVERIFY(isShown(SystemId::GaiaBH3, p));
        // The fit measure takes them as the chart shows them, with their error.
        QCOMPARE(fit[17 + i].day, p.day);
        QCOMPARE(fit[17 + i].v, p.v);
        QCOMPARE(fit[17 + i].sigma, ground[i].error);
    }
    // After the last Gaia RVS epoch (day 2576) and in time order.
    QVERIFY(toChart(set, set.points[16]).day < 2600);
    QVERIFY(set.points[17].epoch > set.points[16].epoch);
}

// The 48 velocities of Table 1 (El-Badry et al. 2023, MNRAS 521, 4323), 43
// from FEROS and 5 from UVES, with their epochs and errors as published; on
// the chart they fall on days 653 to 858, where the curve of the stored best
// fit passes periastron.
void TestMeasurements::measuredPointsOfBH2() {
    struct Row {
        std::size_t index;
        double epoch;
        double rv;
        double error;
        const char* instrument;
    };
    const Row rows[] = {{0, 2459814.4989, 10.99, 0.04, "FEROS"},
                        {10, 2459935.8419, -7.68, 0.1, "UVES"},
                        {14, 2459957.8637, -15.89, 0.05, "FEROS"},
                        {47, 2460018.8868, -36.27, 0.04, "FEROS"}};
    const MeasurementSet& set = measurements(SystemId::GaiaBH2);
    QCOMPARE(set.points.size(), std::size_t(48));
    for (const Row& r : rows) {
        const Measurement& m = set.points[r.index];
        QCOMPARE(m.epoch, r.epoch);
        QCOMPARE(m.rv, r.rv);
        QCOMPARE(m.rvError, r.error);
        QCOMPARE(m.instrument, std::string(r.instrument));
    }
    int uves = 0;
    for (const Measurement& m : set.points) {
        QVERIFY(m.instrument == "FEROS" || m.instrument == "UVES");
        uves += m.instrument == "UVES";
        QVERIFY2(m.rvError >= 0.02 && m.rvError <= 0.1, QByteArray::number(m.rvError));
        const ChartPoint p = toChart(set, m);
        QVERIFY2(p.day > 653 && p.day < 858, QByteArray::number(p.day));
        QVERIFY(isShown(SystemId::GaiaBH2, p));
    }
    QCOMPARE(uves, 5);
}

void TestMeasurements::storedPlacementIsTheLeastSquaresMinimum_data() {
    addRowPerSystem();
}

// t0 is stored to 0.01 day and gamma to 0.001 km/s. When the data or the best
// fit change, the minimum moves and this fails; the message gives the new
// values to store.
void TestMeasurements::storedPlacementIsTheLeastSquaresMinimum() {
    QFETCH(SystemId, system);
    const MeasurementSet& set = measurements(system);
    const TracedCurve curve = traceBestFit(system);
    const Placement atStored = placementFor(set, curve, set.t0);
    const Placement best = bestPlacement(set, curve, set.t0, 40.0);
    const QByteArray message = QStringLiteral("least squares: t0 %1, gamma %2 (weighted rms %3 "
                                              "km/s); stored: t0 %4, gamma %5 (weighted rms %6 "
                                              "km/s)")
                                   .arg(best.t0, 0, 'f', 2)
                                   .arg(best.gamma, 0, 'f', 3)
                                   .arg(best.rms, 0, 'f', 4)
                                   .arg(set.t0, 0, 'f', 2)
                                   .arg(set.gamma, 0, 'f', 3)
                                   .arg(atStored.rms, 0, 'f', 4)
                                   .toUtf8();
    QVERIFY2(atStored.used == static_cast<int>(shownPoints(set).size()), message);
    // gamma: the best one for the stored t0, up to its stored digits.
    QVERIFY2(std::abs(set.gamma - atStored.gamma) <= 0.0006, message);
    // t0: no other t0 fits noticeably better.
    QVERIFY2(atStored.rms <= best.rms + 0.0005, message);
    QVERIFY2(std::isfinite(best.rms), message);
}

void TestMeasurements::pointsFollowTheBestFitCurve_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<double>("allowed");  // RMS distance [km/s]
    QTest::addColumn<double>("farthest"); // largest distance of one marker [rows]
    // What the data allow: the spread of the real measurements around the
    // published orbit (low-resolution spectra off by several km/s for BH1 and
    // NS1, Gaia RVS errors for BH3); BH2's FEROS and UVES points (errors of
    // 0.02 to 0.1 km/s) sit on it to within the curve's rounding. BH3's markers lie within about
    // seven rows of its curve, except one Gaia RVS point (day 1456, error 1.9 km/s) about eight
    // rows off.
    QTest::newRow("Gaia BH1") << SystemId::GaiaBH1 << 1.25 << 11.0;
    QTest::newRow("Gaia NS1") << SystemId::GaiaNS1 << 0.2 << 8.0;
    QTest::newRow("Gaia BH2") << SystemId::GaiaBH2 << 0.05 << 1.5;
    QTest::newRow("Gaia BH3") << SystemId::GaiaBH3 << 1.5 << 9.0;
}

// Distance in rows between each marker's centre and the nearest curve pixel
// in the marker's column. No measured point may lie further off than its
// published error makes plausible (a wrongly copied row, a point put on the
// wrong day): 2.5 sigma, plus one row for the rounding of the curve.
void TestMeasurements::pointsFollowTheBestFitCurve() {
    QFETCH(SystemId, system);
    QFETCH(double, allowed);
    QFETCH(double, farthest);
    const double pixelsPerKmS = referenceSystem(system).PixelsPerKmS;
    const MeasurementSet& set = measurements(system);
    const TracedCurve curve = traceBestFit(system);
    double squares = 0;
    double worst = 0;
    double worstSigmas = 0;
    int count = 0;
    for (const Measurement& m : set.points) {
        const ChartPoint p = toChart(set, m);
        if (!isShown(system, p)) {
            continue;
        }
        const int column = static_cast<int>(std::lround(chartColumn(system, p.day)));
        QVERIFY2(curve.has(column), "the curve crosses every marker's column");
        const double rows = curve.distance(column, chartRow(system, p.v));
        squares += rows * rows;
        ++count;
        worst = std::max(worst, rows);
        if (!std::isnan(m.rvError)) {
            const double sigmas = std::max(0.0, rows - 1) / pixelsPerKmS / m.rvError;
            worstSigmas = std::max(worstSigmas, sigmas);
            QVERIFY2(sigmas <= 2.5, qPrintable(QString("%1 at day %2: %3 rows, %4 sigma off")
                                                   .arg(QString::fromStdString(m.instrument))
                                                   .arg(p.day, 0, 'f', 1)
                                                   .arg(rows, 0, 'f', 2)
                                                   .arg(sigmas, 0, 'f', 2)));
        }
    }
    const double rmsKmS = std::sqrt(squares / count) / pixelsPerKmS;
    qInfo("%d markers: RMS distance %.3f km/s, farthest %.2f rows, at most %.2f sigma off", count,
          rmsKmS, worst, worstSigmas);
    QVERIFY2(rmsKmS <= allowed, QByteArray::number(rmsKmS));
    QVERIFY2(worst <= farthest, QByteArray::number(worst));
}

// The paper finds the ground-based velocities within 0.5 km/s of its orbit;
// the drawn curve adds its rounding to whole rows (0.39 km/s on this chart)
// and to the slider steps: so each lies within 0.5 km/s and one row of it. A
// t0 a month off or a gamma half a km/s off moves them further.
void TestMeasurements::groundEpochsOfBH3SitOnTheCurve() {
    const SystemId system = SystemId::GaiaBH3;
    const MeasurementSet& set = measurements(system);
    const TracedCurve curve = traceBestFit(system);
    int ground = 0;
    for (const Measurement& m : set.points) {
        if (m.instrument == "Gaia RVS") {
            continue;
        }
        ++ground;
        const ChartPoint p = toChart(set, m);
        const int column = static_cast<int>(std::lround(chartColumn(system, p.day)));
        QVERIFY(curve.has(column));
        const double rows = curve.distance(column, chartRow(system, p.v));
        const double allowed = 1 + 0.5 * referenceSystem(system).PixelsPerKmS;
        QVERIFY2(rows <= allowed, qPrintable(QString("%1 at day %2: %3 rows off")
                                                 .arg(QString::fromStdString(m.instrument))
                                                 .arg(p.day, 0, 'f', 1)
                                                 .arg(rows, 0, 'f', 2)));
    }
    QCOMPARE(ground, 4);
}

QTEST_MAIN(TestMeasurements)
#include "test_measurements.moc"
