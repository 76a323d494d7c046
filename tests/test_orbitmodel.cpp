// Slider positions to quantities and result texts, against the values the
// program is known to show.

#include "fakewindow.h"
#include "orbit/drawcurve.h"
#include "orbit/orbitmodel.h"

#include "assets/qtext.h"

#include <QTest>

namespace {

using Texts = QStringList;

Texts textsFor(SystemId system, SliderPositions positions, QChar sep) {
    const OrbitQuantities q = computeOrbit(positions, referenceSystem(system).StarMass);
    Texts texts;
    for (const std::string& t : resultTexts(q, separatorText(sep))) {
        texts << qtext(t);
    }
    return texts;
}

Texts withComma(Texts texts) {
    for (QString& t : texts) {
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return texts;
}

} // namespace

class TestOrbitModel : public QObject {
    Q_OBJECT
private slots:
    void knownTexts_data();
    void knownTexts();
    void conversionsInSiUnits();
    void inclinationUsesSine_data();
    void inclinationUsesSine();
    void drawCurveWritesFieldsInOrderAndState();
    void starMassLastCheckedWinsAndNoneKeepsPrevious();
    void catalogueIsConsistent();
};

void TestOrbitModel::knownTexts_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<SliderPositions>("positions");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<Texts>("expected");

    struct Case {
        const char* name;
        SystemId system;
        SliderPositions positions;
        Texts texts;
    };
    const Case cases[] = {
        {"start-up, Gaia BH1",
         SystemId::GaiaBH1,
         StartPositions,
         {"200", "0.000", "0°", "1", "90°", "23.49", "0.83"}},
        {"best fit, Gaia BH1",
         SystemId::GaiaBH1,
         referenceSystem(SystemId::GaiaBH1).BestFit,
         {"185.39", "0.432", "16.51°", "9.27", "126.8°", "65.36", "1.38"}},
        {"best fit, Gaia NS1",
         SystemId::GaiaNS1,
         referenceSystem(SystemId::GaiaNS1).BestFit,
         {"731", "0.124", "260°", "1.9", "68.9°", "21.83", "2.21"}},
        {"best fit, Gaia BH2",
         SystemId::GaiaBH2,
         referenceSystem(SystemId::GaiaBH2).BestFit,
         {"1276.7", "0.518", "130.9°", "8.94", "34.9°", "25.27", "4.96"}},
        {"best fit, Gaia BH3",
         SystemId::GaiaBH3,
         referenceSystem(SystemId::GaiaBH3).BestFit,
         {"4253.1", "0.729", "77.34°", "32.7", "110.6°", "56.62", "16.56"}},
        // Period 0.01 day, e 0.9993, 40 solar masses edge-on: the largest
        // amplitude the sliders allow.
        {"largest amplitude, Gaia BH3",
         SystemId::GaiaBH3,
         {.period = 1,
          .eccentricity = 999,
          .omega = 0,
          .mass = 4000,
          .offset = -150,
          .inclination = 900},
         {"0.01", "0.999", "0°", "40", "90°", "89223.00", "0.00"}},
        {"inclination 0 gives amplitude 0",
         SystemId::GaiaBH1,
         {.period = 20000,
          .eccentricity = 0,
          .omega = 0,
          .mass = 100,
          .offset = -150,
          .inclination = 0},
         {"200", "0.000", "0°", "1", "0°", "0.00", "0.83"}},
        // sin(pi) is a tiny positive or negative number: never "-0.00".
        {"inclination 180 shows no minus",
         SystemId::GaiaNS1,
         {.period = 73100,
          .eccentricity = 124,
          .omega = 26000,
          .mass = 190,
          .offset = -18,
          .inclination = 1800},
         {"731", "0.124", "260°", "1.9", "180°", "0.00", "2.21"}},
    };
    for (const Case& c : cases) {
        QTest::addRow("%s, point", c.name) << c.system << c.positions << QChar('.') << c.texts;
        QTest::addRow("%s, comma", c.name)
            << c.system << c.positions << QChar(',') << withComma(c.texts);
    }
}

void TestOrbitModel::knownTexts() {
    QFETCH(SystemId, system);
    QFETCH(SliderPositions, positions);
    QFETCH(QChar, separator);
    QFETCH(Texts, expected);
    QCOMPARE(textsFor(system, positions, separator), expected);
}

void TestOrbitModel::conversionsInSiUnits() {
    const OrbitQuantities q = computeOrbit({.period = 18539,
                                            .eccentricity = 432,
                                            .omega = 1651,
                                            .mass = 927,
                                            .offset = -84,
                                            .inclination = 1268},
                                           1.84977e30);
    QCOMPARE(q.period, 185.39 * 86400.0);
    QCOMPARE(q.eccentricity, 0.4323);
    QVERIFY(qAbs(q.omega - 16.51 * M_PI / 180.0) < 1e-15);
    QCOMPARE(q.blackHoleMass, 927 * 1.989e30 / 100);
    QCOMPARE(q.inclination, 126.8);
    QCOMPARE(q.timeOffset, -84);
    // Kepler's third law: a^3 / T^2 = G (m + M) / (4 pi^2).
    const double lhs = q.semiMajorAxis * q.semiMajorAxis * q.semiMajorAxis / (q.period * q.period);
    const double rhs = 6.674e-11 * (1.84977e30 + q.blackHoleMass) / (4 * M_PI * M_PI);
    QVERIFY(qAbs(lhs / rhs - 1) < 1e-12);
    QCOMPARE(q.rootFactorCubed, q.rootFactor * q.rootFactor * q.rootFactor);
    QVERIFY(qAbs(q.rootFactor - std::sqrt(1 - 0.4323 * 0.4323)) < 1e-15);
    // Eccentricity slider at 0 still computes with e = 0.0003.
    QCOMPARE(computeOrbit(StartPositions, 1.84977e30).eccentricity, 0.0003);
}

void TestOrbitModel::inclinationUsesSine_data() {
    QTest::addColumn<int>("tenths");
    for (int tenths : {1, 300, 689, 899}) {
        QTest::addRow("%d vs %d", tenths, 1800 - tenths) << tenths;
    }
}

void TestOrbitModel::inclinationUsesSine() {
    QFETCH(int, tenths);
    SliderPositions a = referenceSystem(SystemId::GaiaNS1).BestFit;
    SliderPositions b = a;
    a.inclination = tenths;
    b.inclination = 1800 - tenths;
    const double m = referenceSystem(SystemId::GaiaNS1).StarMass;
    const double ka = computeOrbit(a, m).amplitude;
    const double kb = computeOrbit(b, m).amplitude;
    QVERIFY(ka > 0);
    QVERIFY2(qAbs(ka - kb) <= 1e-12 * ka, qPrintable(QString("%1 vs %2").arg(ka).arg(kb)));
    QCOMPARE(textsFor(SystemId::GaiaNS1, a, '.')[5], textsFor(SystemId::GaiaNS1, b, '.')[5]);
}

void TestOrbitModel::drawCurveWritesFieldsInOrderAndState() {
    OrbitProgram program;
    program.chooseSystem(referenceSystem(SystemId::GaiaBH1), {}); // the curve alone: no points
    program.decimalSeparator = std::string(1, ','); // (a literal trips GCC 12's -Wrestrict)
    FakeWindow window(SystemId::GaiaBH1, referenceSystem(SystemId::GaiaBH1).BestFit,
                      patternChart());
    program.createCurveBitmap(rasterView(window.chart));
    DrawCurve(program, window);
    const std::vector<ResultField> order{ResultField::Period,       ResultField::Eccentricity,
                                         ResultField::Omega,        ResultField::Mass,
                                         ResultField::Inclination,  ResultField::Amplitude,
                                         ResultField::SemiMajorAxis};
    QCOMPARE(window.fieldWrites, order);
    QCOMPARE(window.fields[5], "65,36");
    QCOMPARE(program.state.Period, 185.39 * 86400.0);
    QCOMPARE(program.state.StarMass, 1.84977e30);
    QCOMPARE(program.state.BlackHoleMass, 927 * 1.989e30 / 100);
    QVERIFY(program.state.SemiMajorAxis > 1.3 * 1.495978707e11);
    QVERIFY(program.state.RadialVelocity != 0);
}

// The radio buttons are asked in order; the last checked wins, and with none
// checked the previous star mass stays.
void TestOrbitModel::starMassLastCheckedWinsAndNoneKeepsPrevious() {
    struct Radios : FakeWindow {
        using FakeWindow::FakeWindow;
        std::array<bool, SystemCount> checked{};
        bool isRadioChecked(SystemId s) const override {
            return checked[static_cast<std::size_t>(s)];
        }
    } window(SystemId::GaiaBH1, StartPositions, patternChart());
    QCOMPARE(checkedStarMass(window, 42.0), 42.0);
    window.checked = {true, false, false, true};
    QCOMPARE(checkedStarMass(window, 42.0), 1.51164e30);
    window.checked = {false, true, false, false};
    QCOMPARE(checkedStarMass(window, 42.0), 1.57131e30);
}

void TestOrbitModel::catalogueIsConsistent() {
    int index = 0;
    for (const ReferenceSystem& s : referenceSystems()) {
        QCOMPARE(static_cast<int>(s.id), index);
        QCOMPARE(s.radioButton, index + 1);
        QCOMPARE(systemByCaption(s.Caption), std::optional<SystemId>(s.id));
        // Every best fit lies inside every slider's range for its system.
        for (int i = 0; i < SliderCount; ++i) {
            const auto slider = static_cast<Slider>(i);
            const SliderRange range = sliderRange(slider, s.id);
            const int p = position(s.BestFit, slider);
            QVERIFY2(p >= range.minimum && p <= range.maximum, s.Caption.data());
        }
        ++index;
    }
    QVERIFY(!systemByCaption("Gaia BH4"));
    QCOMPARE(referenceSystem(SystemId::GaiaNS1).PixelsPerKmS, 203.0 / 30.0);
    QCOMPARE(referenceSystem(SystemId::GaiaBH3).PixelsPerDay, 868.0 / 4500.0);
}

QTEST_APPLESS_MAIN(TestOrbitModel)
#include "test_orbitmodel.moc"
