// Kepler's equation and the velocity of the visible star from the elements.

#include "orbit/constants.h"
#include "orbit/kepler.h"

#include <QTest>

#include <cmath>

using constants::Pi;

class TestKepler : public QObject {
    Q_OBJECT
private slots:
    void solvesKeplersEquation_data();
    void solvesKeplersEquation();
    void keepsTheTurn();
    void velocityAtPeriastronAndApastron_data();
    void velocityAtPeriastronAndApastron();
    void velocityAgreesWithTrueAnomalyFormula();
};

void TestKepler::solvesKeplersEquation_data() {
    QTest::addColumn<double>("e");
    for (double e : {0.0, 0.0003, 0.1, 0.3, 0.5, 0.7, 0.8, 0.9, 0.95, 0.98, 0.99}) {
        QTest::addRow("e = %g", e) << e;
    }
}

// The residual E - e sin E - M stays below 1e-12 over several turns of M,
// including the steep corner near periastron at high e.
void TestKepler::solvesKeplersEquation() {
    QFETCH(double, e);
    double worst = 0;
    double worstM = 0;
    const int steps = 20000;
    for (int i = 0; i <= steps; ++i) {
        const double M = -6.0 * Pi + 18.0 * Pi * i / steps; // -3 to +6 turns
        const double E = eccentricAnomaly(M, e);
        const double residual = std::abs(E - e * std::sin(E) - M);
        if (!(residual <= worst)) {
            worst = residual;
            worstM = M;
        }
    }
    // Mean anomalies right at and around periastron, where e close to 1 is hardest.
    for (double M : {0.0, 1e-12, -1e-12, 1e-8, 1e-5, 1e-3, 2 * Pi + 1e-7, Pi, -Pi, 3 * Pi}) {
        const double E = eccentricAnomaly(M, e);
        const double residual = std::abs(E - e * std::sin(E) - M);
        if (!(residual <= worst)) {
            worst = residual;
            worstM = M;
        }
    }
    QVERIFY2(worst < 1e-12, qPrintable(QString("residual %1 at M = %2").arg(worst).arg(worstM)));
}

// E stays on the same turn as M: the fit differentiates the mean anomaly of
// any turn, and the velocity must not depend on which turn it is.
void TestKepler::keepsTheTurn() {
    for (double e : {0.2, 0.9}) {
        for (int turn = -3; turn <= 5; ++turn) {
            const double M = 1.0 + 2 * Pi * turn;
            QCOMPARE(std::floor(eccentricAnomaly(M, e) / (2 * Pi)), double(turn));
        }
    }
}

void TestKepler::velocityAtPeriastronAndApastron_data() {
    QTest::addColumn<double>("e");
    QTest::addColumn<double>("omega");
    QTest::newRow("circular, omega 0") << 0.0 << 0.0;
    QTest::newRow("e 0.45, omega 15 deg") << 0.45 << 15 * Pi / 180;
    QTest::newRow("e 0.9, omega 260 deg") << 0.9 << 260 * Pi / 180;
}

// nu = 0 at T_p and nu = pi half a period later: v = gamma + K (1 + e) cos omega
// and gamma - K (1 - e) cos omega. No minus sign in front of K.
void TestKepler::velocityAtPeriastronAndApastron() {
    QFETCH(double, e);
    QFETCH(double, omega);
    const OrbitElements o{100.0, e, omega, 30.0, 12.5, -4.0};
    QVERIFY(std::abs(orbitVelocity(o, 12.5) - (-4.0 + 30.0 * (1 + e) * std::cos(omega))) < 1e-9);
    QVERIFY(std::abs(orbitVelocity(o, 62.5) - (-4.0 - 30.0 * (1 - e) * std::cos(omega))) < 1e-9);
    QVERIFY(std::abs(orbitVelocity(o, 312.5) - orbitVelocity(o, 12.5)) < 1e-9); // periodic
}

// The same curve through the textbook route nu = 2 atan(sqrt((1+e)/(1-e)) tan(E/2)).
void TestKepler::velocityAgreesWithTrueAnomalyFormula() {
    const OrbitElements o{185.6, 0.7, 1.2, 66.0, 40.0, 3.0};
    for (double day = -300; day <= 300; day += 0.7) {
        const double E = eccentricAnomaly(2 * Pi * (day - o.periastronDay) / o.period, 0.7);
        const double nu = 2 * std::atan(std::sqrt(1.7 / 0.3) * std::tan(E / 2));
        const double expected =
            o.gamma + o.amplitude * (std::cos(nu + o.omega) + 0.7 * std::cos(o.omega));
        QVERIFY2(std::abs(orbitVelocity(o, day) - expected) < 1e-9,
                 qPrintable(QString::number(day)));
    }
}

QTEST_GUILESS_MAIN(TestKepler)
#include "test_kepler.moc"
