// The measurement data: the parser, the embedded files with their sources,
// the stored placement (t0, gamma) as the least-squares minimum against the
// best-fit curve, and how closely the points follow that curve.

#include "assets/charts.h"
#include "assets/measurements.h"
#include "assets/resources.h"
#include "tracedcurve.h"

#include <QFile>
#include <QTest>

class TestMeasurements : public QObject {
    Q_OBJECT
private slots:
    void parser_data();
    void parser();
    void embeddedFiles_data();
    void embeddedFiles();
    void onlyTheEarlyLamostEpochsAreHidden();
    void storedPlacementIsTheLeastSquaresMinimum_data();
    void storedPlacementIsTheLeastSquaresMinimum();
    void pointsFollowTheBestFitCurve_data();
    void pointsFollowTheBestFitCurve();
};

void TestMeasurements::parser_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("t0");
    QTest::addColumn<double>("gamma");
    QTest::addColumn<QString>("lastInstrument");

    const QString head = "# Source: somebody 2024\n# chart t0: 2459000.5\n# chart gamma: -12.25\n";
    QTest::newRow("four columns with instrument")
        << head + "epoch,rv,err,instrument\n2459001.0,10.5,0.1,FEROS\n2459002.0,-3,1,MagE\n"
        << true << 2 << 2459000.5 << -12.25 << "MagE";
    QTest::newRow("two columns, CRLF and blank lines")
        << head + "day,rv\r\n\r\n655.0,15.15\r\n757.0,1.86\r\n"
        << true << 2 << 2459000.5 << -12.25 << "";
    QTest::newRow("placement lines after the header")
        << "day,rv\n1,2\n# chart t0: 3\n# chart gamma: 4\n"
        << true << 1 << 3.0 << 4.0 << "";
    QTest::newRow("t0 missing") << "# chart gamma: 1\nday,rv\n1,2\n"
                                << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("gamma missing") << "# chart t0: 1\nday,rv\n1,2\n"
                                   << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("t0 not a number") << "# chart t0: soon\n# chart gamma: 1\nday,rv\n1,2\n"
                                     << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("velocity not a number") << head + "day,rv\n1,fast\n"
                                           << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("three fields, no instrument") << head + "day,rv\n1,2,5\n3,4\n"
                                                 << true << 2 << 2459000.5 << -12.25 << "";
    QTest::newRow("row with one field") << head + "day,rv\n17\n" << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("rv error zero") << head + "day,rv,err\n1,2,0\n"
                                   << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("rv error not a number") << head + "day,rv,err,instrument\n1,2,n/a,MagE\n"
                                           << false << 0 << 0.0 << 0.0 << "";
    QTest::newRow("no rows") << head + "day,rv\n" << false << 0 << 0.0 << 0.0 << "";
}

void TestMeasurements::parser() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, points);
    QFETCH(double, t0);
    QFETCH(double, gamma);
    QFETCH(QString, lastInstrument);
    MeasurementSet set;
    QString error;
    QCOMPARE(parseMeasurements(text, set, &error), ok);
    if (!ok) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(static_cast<int>(set.points.size()), points);
    QCOMPARE(set.t0, t0);
    QCOMPARE(set.gamma, gamma);
    QCOMPARE(set.points.back().instrument, lastInstrument);
    // Only the row with an instrument also has an error column (1 km/s).
    QCOMPARE(std::isnan(set.points.back().rvError), lastInstrument.isEmpty());
    if (!lastInstrument.isEmpty()) {
        QCOMPARE(set.points.back().rvError, 1.0);
    }
}

void TestMeasurements::embeddedFiles_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("source");
    QTest::newRow("BH1: El-Badry 2023, 41 points")
        << SystemId::GaiaBH1 << "gaia_bh1.csv" << 41 << 39 << "MNRAS 518, 1057";
    QTest::newRow("NS1: El-Badry 2024, 59 points")
        << SystemId::GaiaNS1 << "gaia_ns1.csv" << 59 << 59 << "arXiv:2402.06722";
    QTest::newRow("BH2: model points, 39") << SystemId::GaiaBH2 << "gaia_bh2_model.csv" << 39 << 39
                                           << "MODEL POINTS, not measurements";
    QTest::newRow("BH3: Gaia Collaboration 2024, 17 points")
        << SystemId::GaiaBH3 << "gaia_bh3.csv" << 17 << 17 << "A&A 686, L2";
}

void TestMeasurements::embeddedFiles() {
    QFETCH(SystemId, system);
    QFETCH(QString, file);
    QFETCH(int, points);
    QFETCH(int, shown);
    QFETCH(QString, source);
    initAssetResources();
    QFile f(":/assets/data/" + file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY2(QString::fromUtf8(f.readAll()).contains(source), "source line kept with the data");

    const MeasurementSet& set = measurements(system);
    QCOMPARE(static_cast<int>(set.points.size()), points);
    const std::vector<ChartPoint> on = shownPoints(set);
    QCOMPARE(static_cast<int>(on.size()), shown);
    // Measured points carry their published error; BH2's computed points none.
    for (const Measurement& m : set.points) {
        QCOMPARE(std::isnan(m.rvError), system == SystemId::GaiaBH2);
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
                QCOMPARE(m.instrument, QString("LAMOST"));
                QVERIFY2(p.day < -1000, "years before day 0");
            }
        }
    }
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
    const QByteArray message = QStringLiteral("least squares: t0 %1, gamma %2 (rms %3 km/s); "
                                              "stored: t0 %4, gamma %5 (rms %6 km/s)")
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
    QTest::addColumn<double>("allowed"); // RMS distance [km/s]
    // What the data allow: the spread of the real measurements around the
    // published orbit (low-resolution spectra off by several km/s for BH1,
    // Gaia RVS errors for BH3); BH2's points are computed, so they sit on it.
    QTest::newRow("Gaia BH1") << SystemId::GaiaBH1 << 1.25;
    QTest::newRow("Gaia NS1") << SystemId::GaiaNS1 << 0.2;
    QTest::newRow("Gaia BH2 (model points)") << SystemId::GaiaBH2 << 0.15; // about one pixel row
    QTest::newRow("Gaia BH3") << SystemId::GaiaBH3 << 1.5;
}

// Distance in rows between each marker's centre and the nearest curve pixel
// in the marker's column.
void TestMeasurements::pointsFollowTheBestFitCurve() {
    QFETCH(SystemId, system);
    QFETCH(double, allowed);
    const TracedCurve curve = traceBestFit(system);
    double squares = 0;
    int count = 0;
    for (const ChartPoint& p : shownPoints(measurements(system))) {
        const int column = static_cast<int>(std::lround(chartColumn(system, p.day)));
        QVERIFY2(curve.has(column), "the curve crosses every marker's column");
        const double rows = curve.distance(column, chartRow(system, p.v));
        squares += rows * rows;
        ++count;
    }
    const double rmsKmS = std::sqrt(squares / count) / referenceSystem(system).PixelsPerKmS;
    qInfo("RMS distance of %d markers: %.3f km/s", count, rmsKmS);
    QVERIFY2(rmsKmS <= allowed, QByteArray::number(rmsKmS));
}

QTEST_MAIN(TestMeasurements)
#include "test_measurements.moc"
