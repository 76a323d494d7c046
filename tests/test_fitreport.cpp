// The live fit measure and what the curve says about the companion: against
// a plain recomputation from the data files, against published orbits, and
// the texts of the panel.

#include "fitredraw.h"

#include "orbit/constants.h"
#include "orbit/tracer.h"
#include "systems/measurements.h"

#include "assets/qtext.h"

#include <QTest>

#include <cmath>

// Test columns store their values in QVariant, which needs these types registered. The macro has
// to stand at global scope, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(Verdict)
Q_DECLARE_METATYPE(FitReport)

namespace {

// NaN means "no such figure" and is what remains when no point is reached. `shown` counts the
// points on the chart and `used` those among them that the curve reaches, so used is at most
// shown.
struct Expected {
    double rms = NAN;
    double chiSquare = NAN;
    double systemic = NAN;
    int used = 0;
    int shown = 0;
    bool reachable = true; // every point reached unshifted is reached at this shift
};

// Straight from the data file: day = epoch - t0 and v = rv - gamma; a point
// is on the chart from day 0 up to the right edge; the curve passes a day
// `offset / pixels per day` later than its start, one pass per 0.1 day, and
// between two passes the velocity is taken on the straight line. The points'
// times move by `shift` days, and the curve moves by the systemic velocity
// that fits best: the weighted mean residual (plain mean without errors).
Expected recompute(SystemId system, const SliderPositions& p, double shift = 0) {
    const ReferenceSystem& s = referenceSystem(system);
    OrbitState calibration;
    setCalibration(calibration, s);
    // One trace per setting: the shift search below reads it many times.
    static SystemId tracedSystem{};
    static SliderPositions tracedPositions{};
    static AllPasses passes;
    // The empty check covers the first call, when the value-initialised system and positions could
    // happen to equal the ones asked for.
    if (passes.v.empty() || tracedSystem != system || tracedPositions != p) {
        passes.v.clear();
        NoCanvas canvas;
        traceCurve(traceInput(computeOrbit(p, s.StarMass), calibration), canvas, passes);
        tracedSystem = system;
        tracedPositions = p;
    }

    const MeasurementSet& set = measurements(system);
    Expected e;
    std::vector<double> residuals;
    std::vector<double> sigmas;
    // Stays true while each used point has an error. One point without an error switches the whole
    // sum to equal weights, since weighted and unweighted residuals cannot be mixed.
    bool errors = true;
    for (const Measurement& m : set.points) {
        const double day = m.epoch - set.t0;
        // Day 0 lies at x = 50 and the right edge, 940, is excluded. With 2 pixels per day, day
        // 445 gives 50 + 890 = 940 and is no longer shown.
        if (day < 0 || 50 + s.PixelsPerDay * day >= 940) {
            continue;
        }
        ++e.shown;
        // The number of the pass at this point, with a fraction. With 2 pixels per day and offset
        // 20 the curve starts 10 days late, so day 12.5 falls on pass (12.5 - 10) * 10 = 25.
        const double pass = (day - p.offset / s.PixelsPerDay) * 10.0;
        // Decided before the shift is applied: a point left of the curve's start is shown but not
        // used, and no shift brings it in.
        if (pass < 0) {
            continue;
        }
        const double shifted = pass + shift * 10.0;
        // The shift moved a point off the start that the curve reached before. It is dropped from
        // the sums, so the figures of this shift cover fewer points and may look better;
        // `reachable` tells the caller not to compare them.
        if (shifted < 0) {
            e.reachable = false;
            continue;
        }
        // The cast cuts towards zero, which is rounding down here because negative values have
        // left the loop already.
        const auto n = static_cast<std::size_t>(shifted);
        // An assertion instead of QVERIFY, because QVERIFY returns without a value and this
        // function has to return an Expected.
        QTEST_ASSERT(n + 1 < passes.v.size()); // the trace runs past every shown point
        // At 25.4 this takes v[25] plus 0.4 of the step to v[26]. Pass n + 1 is read even when the
        // fraction is zero, hence the strict bound above.
        const double curve = passes.v[n] + (shifted - n) * (passes.v[n + 1] - passes.v[n]);
        residuals.push_back((m.rv - set.gamma) - curve);
        sigmas.push_back(m.rvError);
        errors = errors && !std::isnan(m.rvError);
        ++e.used;
    }
    // Without a point the mean would be 0 / 0; the NaN defaults are returned instead, along with
    // the number of points shown.
    if (e.used == 0) {
        return e;
    }
    double sum = 0;
    double weights = 0;
    for (std::size_t i = 0; i < residuals.size(); ++i) {
        // Residuals 1 and 4 with errors 1 and 2 have weights 1 and 0.25, so the mean is (1 + 1) /
        // 1.25 = 1.6, where the plain mean gives 2.5.
        const double w = errors ? 1 / (sigmas[i] * sigmas[i]) : 1.0;
        sum += w * residuals[i];
        weights += w;
    }
    e.systemic = sum / weights;
    double squares = 0;
    double chi = 0;
    for (std::size_t i = 0; i < residuals.size(); ++i) {
        // The mean has to be complete before this second loop, because each residual is measured
        // from it.
        const double r = residuals[i] - e.systemic;
        squares += r * r;
        chi += errors ? r * r / (sigmas[i] * sigmas[i]) : 0;
    }
    // The RMS is unweighted even when errors are known; they enter it just through the systemic
    // velocity taken off above.
    e.rms = std::sqrt(squares / e.used);
    // With seven points the divisor is 1. With six or fewer chiSquare stays NaN, and objective()
    // falls back to the RMS.
    if (errors && e.used > 6) {
        e.chiSquare = chi / (e.used - 6);
    }
    return e;
}

// The quantity the measure minimises over the shift.
double objective(double rms, double chiSquare) {
    return std::isnan(chiSquare) ? rms : chiSquare;
}

// The tolerance is relative to the larger magnitude. Two zeros are close, a zero and any other
// number are not for the small tolerances used here, and a NaN on either side gives false, so a
// missing figure fails the check.
bool close(double a, double b, double relative) {
    return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

} // namespace

// Most tests get a finished report for one slider setting from redrawReport(). Where several
// redraws must share one program and window, as in the offset search and the nested redraw, they
// build the FakeWindow themselves and call DrawCurve().
class TestFitReport : public QObject {
    Q_OBJECT
private slots:
    void measureMatchesRecomputation_data();
    void measureMatchesRecomputation();
    void publishedOrbitFitsAsWellAsTheStoredOne();
    void bestFitIsNearTheMinimum_data();
    void bestFitIsNearTheMinimum();
    void massFunctionOfPublishedOrbits_data();
    void massFunctionOfPublishedOrbits();
    void massFunctionIsTheProjectedMassRatio_data();
    void massFunctionIsTheProjectedMassRatio();
    void minimumMassEdges();
    void verdictLimits_data();
    void verdictLimits();
    void verdictOnlyForAFittingCurve_data();
    void verdictOnlyForAFittingCurve();
    void curveMatchLimits_data();
    void curveMatchLimits();
    void chiSquareNeedsMoreThanSixPoints_data();
    void chiSquareNeedsMoreThanSixPoints();
    void texts_data();
    void texts();
    void fixedNotesFollowTheSeparator();
    void reportComesWithEveryRedraw();
    void uncalibratedSamplerReachesNothing();
};

void TestFitReport::measureMatchesRecomputation_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<SliderPositions>("positions");
    for (const ReferenceSystem& s : referenceSystems()) {
        // addRow() formats like printf, so %s needs the caption to end in a zero byte.
        QTest::addRow("%s best fit", s.Caption.data()) << s.id << s.BestFit;
    }
    SliderPositions late = referenceSystem(SystemId::GaiaBH1).BestFit;
    late.offset = 200; // the curve starts right of the first points
    QTest::newRow("Gaia BH1 curve starting late") << SystemId::GaiaBH1 << late;
    QTest::newRow("Gaia NS1 start positions") << SystemId::GaiaNS1 << StartPositions;
    SliderPositions early = referenceSystem(SystemId::GaiaBH3).BestFit;
    // A curve that starts 800 pixels earlier is read far along its trace, and e = 0.95 makes the
    // velocity change steeply near closest approach, where the straight line between two passes
    // matters most.
    early.offset = -800;
    early.eccentricity = 950;
    QTest::newRow("Gaia BH3 offset -800, e 0.95") << SystemId::GaiaBH3 << early;
    SliderPositions heavy = referenceSystem(SystemId::GaiaBH2).BestFit;
    // Hundredths of a solar mass: 2500 is 25.
    heavy.mass = 2500;
    QTest::newRow("Gaia BH2 heavier companion") << SystemId::GaiaBH2 << heavy;
}

void TestFitReport::measureMatchesRecomputation() {
    QFETCH(SystemId, system);
    QFETCH(SliderPositions, positions);
    const FitQuality q = redrawReport(system, positions).quality;
    // The shift stays within half an offset pixel.
    const double halfPixel = 0.5 / referenceSystem(system).PixelsPerDay;
    // The best shift may lie right at the edge of the window, where rounding can carry it over by
    // a few last digits.
    QVERIFY2(std::abs(q.timeShift) <= halfPixel * (1 + 1e-12), QByteArray::number(q.timeShift));

    // The figures at the shift the measure chose, recomputed by hand.
    const Expected e = recompute(system, positions, q.timeShift);
    QCOMPARE(q.shown, e.shown);
    QCOMPARE(q.used, e.used);
    // close() is false for NaN, so each row of this test must reach at least one point.
    QVERIFY2(close(q.rms, e.rms, 1e-9), qPrintable(QString("%1 vs %2").arg(q.rms).arg(e.rms)));
    QCOMPARE(std::isnan(q.chiSquare), std::isnan(e.chiSquare));
    if (!std::isnan(e.chiSquare)) {
        QVERIFY2(close(q.chiSquare, e.chiSquare, 1e-9),
                 qPrintable(QString("%1 vs %2").arg(q.chiSquare).arg(e.chiSquare)));
    }
    if (q.used > 0) {
        // When the residuals nearly cancel, both means are rounding noise and a relative
        // comparison says nothing; a mean below 1e-12 km/s is therefore accepted.
        QVERIFY2(close(q.systemicShift, e.systemic, 1e-9) || std::abs(e.systemic) < 1e-12,
                 qPrintable(QString("%1 vs %2").arg(q.systemicShift).arg(e.systemic)));
    }
    // No shift in the window does better (a fine grid, by hand).
    const double chosen = objective(q.rms, q.chiSquare);
    // 801 shifts from minus to plus half a pixel, both ends and zero included.
    for (int k = -400; k <= 400; ++k) {
        const Expected at = recompute(system, positions, halfPixel * k / 400.0);
        // A shift that loses a point sums over fewer residuals and could beat the chosen one for
        // that reason alone, so it is left out.
        if (at.used == 0 || !at.reachable || at.used != e.used) {
            continue;
        }
        QVERIFY2(objective(at.rms, at.chiSquare) >= chosen * (1 - 1e-9),
                 qPrintable(QString("shift %1: %2 < %3")
                                .arg(halfPixel * k / 400.0)
                                .arg(objective(at.rms, at.chiSquare))
                                .arg(chosen)));
    }
    // Guards the row itself: if its data or scale changed so that the curve reached each point, it
    // would no longer test a late start.
    if (positions.offset == 200) {
        QVERIFY2(q.used < q.shown, "points left of the curve's start do not count");
    }
}

// The published 2023 orbit of Gaia BH1 (P 185.59 d, e 0.451, omega 12.8
// degrees, i 126.6 degrees, companion 9.62 solar masses), set on the sliders as
// closely as they allow, at its best offset, fits about as well as the
// stored fit: the measure must not punish it for the zero line and the
// whole-pixel offset it cannot change.
void TestFitReport::publishedOrbitFitsAsWellAsTheStoredOne() {
    const SystemId system = SystemId::GaiaBH1;
    const FitQuality stored = redrawReport(system, referenceSystem(system).BestFit).quality;
    // The units can be read off the published values: period and omega in hundredths, eccentricity
    // in thousandths, mass in hundredths and inclination in tenths, so 18559 is 185.59 days and
    // 1266 is 126.6 degrees. The offset is a start value that the search replaces.
    SliderPositions published{.period = 18559,
                              .eccentricity = 451,
                              .omega = 1280,
                              .mass = 962,
                              .offset = 0,
                              .inclination = 1266};
    // One program and chart for the whole offset search, as in the window.
    OrbitProgram program;
    chooseSystem(program, system);
    // The window begins with the published setting, and the search changes its offset alone. The
    // curve bitmap has to exist before the first DrawCurve(): without it nothing is traced or
    // reported.
    FakeWindow window(system, published, patternChart());
    program.createCurveBitmap(rasterView(window.chart));
    double best = INFINITY;
    int bestOffset = 0;
    for (int offset = -200; offset <= 50; ++offset) {
        window.positions.offset = offset;
        DrawCurve(program, window);
        // Refers into the window's latest report, so it is read before the next redraw replaces
        // that report.
        const FitQuality& q = window.report->quality;
        // An offset that leaves points out could win by dropping the ones that fit badly, so each
        // shown point must be used. A NaN chi-square fails the comparison and is passed over. If
        // no offset qualifies, best stays infinite and the final check fails.
        if (q.used == q.shown && q.chiSquare < best) {
            best = q.chiSquare;
            bestOffset = offset;
        }
    }
    qInfo("published orbit: chi2 %.2f at offset %d; stored fit: chi2 %.2f", best, bestOffset,
          stored.chiSquare);
    QVERIFY2(best <= 1.5 * stored.chiSquare,
             qPrintable(QString("published %1, stored %2").arg(best).arg(stored.chiSquare)));
}

void TestFitReport::bestFitIsNearTheMinimum_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("step"); // a move anyone would see on the slider
    for (const ReferenceSystem& s : referenceSystems()) {
        // Period and mass move by a share of their value, because an absolute step would be large
        // for one system and tiny for another: a period position of 18559 gives a step of 186. The
        // other sliders move by a fixed amount.
        const std::pair<Slider, int> steps[] = {
            {Slider::Period, static_cast<int>(std::lround(s.BestFit.period * 0.01))}, // 1 %
            {Slider::Eccentricity, 50},                                               // 0.05
            {Slider::Omega, 1000},                                                    // 10 degrees
            {Slider::Mass, static_cast<int>(std::lround(s.BestFit.mass * 0.1))},      // 10 %
            {Slider::Inclination, 50},                                                // 5 degrees
            {Slider::Offset, 5},                                                      // 5 px
        };
        // Indexed by the number of the Slider value, so the names must follow the order of that
        // enum. The steps above carry their slider with them and may stand in any order.
        const char* const names[] = {"period", "e", "omega", "mass", "inclination", "offset"};
        for (const auto& [slider, step] : steps) {
            QTest::addRow("%s %s", s.Caption.data(), names[static_cast<int>(slider)])
                << s.id << static_cast<int>(slider) << step;
        }
    }
}

void TestFitReport::bestFitIsNearTheMinimum() {
    QFETCH(SystemId, system);
    QFETCH(int, slider);
    QFETCH(int, step);
    const SliderPositions best = referenceSystem(system).BestFit;
    const FitQuality atBest = redrawReport(system, best).quality;
    // Both directions are tried: on a slope one neighbour would be worse and the other better. The
    // stored fit need not be the exact minimum, but it must beat both neighbours.
    for (int sign : {-1, 1}) {
        SliderPositions moved = best;
        // Each move starts again from the best fit, so one slider differs at a time.
        setPosition(moved, static_cast<Slider>(slider),
                    position(best, static_cast<Slider>(slider)) + sign * step);
        const FitQuality q = redrawReport(system, moved).quality;
        const QByteArray where = QByteArray::number(sign * step);
        QVERIFY2(q.rms > atBest.rms, where + ": rms " + QByteArray::number(q.rms));
        // Systems without errors are judged by the RMS alone. If the move costs so many points
        // that chi-square becomes NaN, the comparison is false and the test fails.
        if (!std::isnan(atBest.chiSquare)) {
            QVERIFY2(q.chiSquare > atBest.chiSquare,
                     where + ": chi2 " + QByteArray::number(q.chiSquare));
        }
    }
}

void TestFitReport::massFunctionOfPublishedOrbits_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<double>("published");        // f(M) by hand [solar masses]
    QTest::addColumn<double>("publishedMinimum"); // minimum mass as published; 0: none given
    QTest::addColumn<Verdict>("verdict");
    // f(M) = (M2 sin i)^3 / (M1 + M2)^2 from the published masses and
    // inclinations, or P K^3 (1 - e^2)^(3/2) / (2 pi G) from the published
    // spectroscopic orbit (1.0361e-7 solar masses per day (km/s)^3).
    auto fromMasses = [](double m1, double m2, double inclination) {
        const double projected = m2 * std::sin(inclination * M_PI / 180.0);
        return projected * projected * projected / ((m1 + m2) * (m1 + m2));
    };
    // The constant already includes 1 / (2 pi G) and the change from days and km/s. For Gaia BH2
    // this gives about 2.124 * 0.626 = 1.33 solar masses.
    auto fromOrbit = [](double periodDays, double kKmS, double e) {
        return 1.0361e-7 * periodDays * kKmS * kKmS * kKmS * std::pow(1 - e * e, 1.5);
    };
    // El-Badry et al. 2023 (i = 126.6 deg) with the ESPRESSO mass 9.27 (their
    // spectroscopic f(M) is 3.9358): about 3.96. Minimum mass "> 5".
    QTest::newRow("Gaia BH1") << SystemId::GaiaBH1 << fromMasses(0.93, 9.27, 126.6) << 0.0
                              << Verdict::BlackHole;
    // El-Badry et al. 2024: M1 0.79, M2 1.90, i 68.7 deg; "M2 > 1.67" edge-on.
    QTest::newRow("Gaia NS1") << SystemId::GaiaNS1 << fromMasses(0.79, 1.90, 68.7) << 1.67
                              << Verdict::NeutronStarOrBlackHole;
    // El-Badry et al. 2023: P 1276.7 d, K 25.23 km/s, e 0.5176.
    // Its minimum mass, about 2.6, is above every known neutron star but
    // below the causal limit: "very probably", not "must".
    QTest::newRow("Gaia BH2") << SystemId::GaiaBH2 << fromOrbit(1276.7, 25.23, 0.5176) << 0.0
                              << Verdict::ProbablyBlackHole;
    // Gaia Collaboration 2024: M1 0.76, M2 32.70, i 110.58 deg.
    QTest::newRow("Gaia BH3") << SystemId::GaiaBH3 << fromMasses(0.76, 32.70, 110.58) << 0.0
                              << Verdict::BlackHole;
}

void TestFitReport::massFunctionOfPublishedOrbits() {
    QFETCH(SystemId, system);
    QFETCH(double, published);
    QFETCH(double, publishedMinimum);
    QFETCH(Verdict, verdict);
    const ReferenceSystem& s = referenceSystem(system);
    const FitReport r = redrawReport(system, s.BestFit);
    // The stored best fit is a fit by eye on slider steps: within 2 %.
    QVERIFY2(close(r.massFunction, published, 0.02),
             qPrintable(QString("f(M) %1, published %2").arg(r.massFunction).arg(published)));

    // The minimum mass by Newton's method on m^3 - f (M1 + m)^2 = 0.
    const double f = r.massFunction;
    const double m1 = s.StarMass / constants::SolarMass;
    // At m = f + M1 the slope is f^2 + 2 f M1 + 3 M1^2, which is positive, so the first division
    // is well defined and the steps run towards the one positive root. With f = 0.767 and M1 =
    // 0.79 they start at 1.557 and settle near 1.67.
    double m = f + m1;
    for (int i = 0; i < 100; ++i) {
        const double g = m * m * m - f * (m1 + m) * (m1 + m);
        const double slope = 3 * m * m - 2 * f * (m1 + m);
        m -= g / slope;
    }
    QVERIFY2(close(r.minimumMass, m, 1e-12),
             qPrintable(QString("minimum %1, by hand %2").arg(r.minimumMass).arg(m)));
    // The minimum belongs to an edge-on orbit, so at any other inclination the set mass must be
    // larger. At 90 degrees the two are equal up to rounding and a strict comparison could fail.
    QVERIFY(r.minimumMass < s.BestFit.mass / 100.0 || s.BestFit.inclination == 900);
    if (publishedMinimum > 0) {
        QVERIFY2(close(r.minimumMass, publishedMinimum, 0.02), QByteArray::number(r.minimumMass));
    }
    QCOMPARE(r.verdict, verdict);
    QCOMPARE(r.starMass, m1);
}

void TestFitReport::massFunctionIsTheProjectedMassRatio_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<SliderPositions>("positions");
    QTest::newRow("start") << SystemId::GaiaBH1 << StartPositions;
    // An inclination of 900 is 90 degrees, so sin i = 1 and the set mass of 0.40 must come back as
    // the minimum mass.
    QTest::newRow("edge-on, e 0.9") << SystemId::GaiaNS1
                                    << SliderPositions{.period = 5000,
                                                       .eccentricity = 900,
                                                       .omega = 100,
                                                       .mass = 40,
                                                       .offset = 0,
                                                       .inclination = 900};
    // A companion of 0.01 solar masses at 30 degrees: f(M) becomes tiny, and a relative error in
    // the program would stand out here.
    QTest::newRow("light companion") << SystemId::GaiaBH2
                                     << SliderPositions{.period = 90000,
                                                        .eccentricity = 300,
                                                        .omega = 5000,
                                                        .mass = 1,
                                                        .offset = 0,
                                                        .inclination = 300};
    // The circular orbit, the inclination above 90 degrees and a curve starting far to the left,
    // together with the largest mass in this table.
    QTest::newRow("heavy, long period") << SystemId::GaiaBH3
                                        << SliderPositions{.period = 500000,
                                                           .eccentricity = 0,
                                                           .omega = 0,
                                                           .mass = 4000,
                                                           .offset = -800,
                                                           .inclination = 1500};
}

// For any slider setting the program's f(M) equals (M2 sin i)^3 / (M1 + M2)^2
// of the masses and inclination it was set up with.
void TestFitReport::massFunctionIsTheProjectedMassRatio() {
    QFETCH(SystemId, system);
    QFETCH(SliderPositions, positions);
    const double m1 = referenceSystem(system).StarMass / constants::SolarMass;
    const double m2 = positions.mass / 100.0;
    const double projected = m2 * std::sin(positions.inclination / 10.0 * M_PI / 180.0);
    // Period, eccentricity, omega and offset do not occur here, so the program's f(M) must not
    // depend on them even though it draws with them. For 0.40 solar masses edge-on around a star
    // of 0.79 this is 0.064 / 1.4161 = 0.0452.
    const double expected = projected * projected * projected / ((m1 + m2) * (m1 + m2));
    const FitReport r = redrawReport(system, positions);
    QVERIFY2(close(r.massFunction, expected, 1e-9),
             qPrintable(QString("%1 vs %2").arg(r.massFunction).arg(expected)));
    if (positions.inclination == 900) {
        QVERIFY2(close(r.minimumMass, m2, 1e-9), "edge-on: the set mass is the minimum");
    }
}

void TestFitReport::minimumMassEdges() {
    QCOMPARE(minimumCompanionMass(0, 0.93), 0.0);
    QCOMPARE(minimumCompanionMass(-1, 0.93), 0.0);
    // Zero, negative and NaN all give 0 and not NaN, a mass for which verdictFor() answers
    // Undecided.
    QCOMPARE(minimumCompanionMass(NAN, 0.93), 0.0);
    QVERIFY(close(minimumCompanionMass(2.5, 0), 2.5, 1e-15)); // no star mass: m = f
    // Checked by putting the result back into the equation. The values run from a companion far
    // lighter than the star, where m is about the cube root of f M1^2, to one that dwarfs it,
    // where m is close to f + 2 M1.
    for (double f : {1e-9, 0.5, 40.0, 1e6}) {
        const double m = minimumCompanionMass(f, 1.07);
        QVERIFY2(close(m * m * m / ((1.07 + m) * (1.07 + m)), f, 1e-12), QByteArray::number(f));
    }
}

// Each limit is tested on both sides. The limit itself still belongs to the more careful verdict:
// 1.4, 2.3 and 3.0 do not count as exceeded, while 0.01 more does.
void TestFitReport::verdictLimits_data() {
    QTest::addColumn<double>("minimumMass");
    QTest::addColumn<Verdict>("verdict");
    QTest::newRow("0") << 0.0 << Verdict::Undecided;
    QTest::newRow("1.4, a white dwarf is possible") << 1.4 << Verdict::Undecided;
    QTest::newRow("1.41") << 1.41 << Verdict::NeutronStarOrBlackHole;
    QTest::newRow("2.3, a neutron star is possible") << 2.3 << Verdict::NeutronStarOrBlackHole;
    QTest::newRow("2.31, heavier than any known neutron star")
        << 2.31 << Verdict::ProbablyBlackHole;
    QTest::newRow("2.64, Gaia BH2 from its velocities") << 2.64 << Verdict::ProbablyBlackHole;
    QTest::newRow("3.0, the causal limit") << 3.0 << Verdict::ProbablyBlackHole;
    QTest::newRow("3.01") << 3.01 << Verdict::BlackHole;
    QTest::newRow("33") << 33.0 << Verdict::BlackHole;
}

void TestFitReport::verdictLimits() {
    QFETCH(double, minimumMass);
    QFETCH(Verdict, verdict);
    QCOMPARE(verdictFor(minimumMass), verdict);
}

// Needed before the first column of these types further down, and again at global scope.
Q_DECLARE_METATYPE(CurveMatch)
Q_DECLARE_METATYPE(FitQuality)

// The verdict follows the measure beside it: at each stored best fit it
// speaks as before; one slider far off makes the curve miss the points, and
// the panel says so instead of judging the companion.
void TestFitReport::verdictOnlyForAFittingCurve_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<SliderPositions>("positions");
    QTest::addColumn<CurveMatch>("match");
    QTest::addColumn<QString>("verdictContains");
    // Starts from the stored best fit and changes one slider, so a curve that misses the points
    // does so because of that slider.
    auto with = [](SystemId system, Slider slider, std::int32_t position) {
        SliderPositions p = referenceSystem(system).BestFit;
        setPosition(p, slider, position);
        return p;
    };
    const SystemId bh1 = SystemId::GaiaBH1;
    const SystemId ns1 = SystemId::GaiaNS1;
    const SystemId bh2 = SystemId::GaiaBH2;
    const SystemId bh3 = SystemId::GaiaBH3;
    QTest::newRow("Gaia BH1 best fit") << bh1 << referenceSystem(bh1).BestFit << CurveMatch::Fits
                                       << "muss ein Schwarzes Loch sein";
    QTest::newRow("Gaia NS1 best fit") << ns1 << referenceSystem(ns1).BestFit << CurveMatch::Fits
                                       << "Neutronenstern oder ein Schwarzes Loch";
    QTest::newRow("Gaia BH2 best fit, no errors")
        << bh2 << referenceSystem(bh2).BestFit << CurveMatch::Fits << "sehr wahrscheinlich";
    QTest::newRow("Gaia BH3 best fit") << bh3 << referenceSystem(bh3).BestFit << CurveMatch::Fits
                                       << "muss ein Schwarzes Loch sein";
    // The mass position 4000 is 40 solar masses. Judged by its minimum mass alone this companion
    // would be called a black hole; the poor match has to come first.
    QTest::newRow("Gaia NS1, M_BH at 40 (the reported case)")
        << ns1 << with(ns1, Slider::Mass, 4000) << CurveMatch::MissesPoints << "Noch kein Urteil";
    QTest::newRow("Gaia BH1, period 10 % short")
        << bh1 << with(bh1, Slider::Period, 16685) << CurveMatch::MissesPoints
        << "passt nicht zu den Messpunkten";
    QTest::newRow("Gaia BH2, eccentricity 0")
        << bh2 << with(bh2, Slider::Eccentricity, 0) << CurveMatch::MissesPoints
        << "passt nicht zu den Messpunkten";
    QTest::newRow("Gaia BH3, inclination edge-on")
        << bh3 << with(bh3, Slider::Inclination, 900) << CurveMatch::MissesPoints
        << "Noch kein Urteil";
    QTest::newRow("Gaia BH1, curve starts right of every point")
        << bh1 << with(bh1, Slider::Offset, 200) << CurveMatch::NotMeasurable
        << "Zu wenige Messpunkte";
}

void TestFitReport::verdictOnlyForAFittingCurve() {
    QFETCH(SystemId, system);
    QFETCH(SliderPositions, positions);
    QFETCH(CurveMatch, match);
    QFETCH(QString, verdictContains);
    const FitReport r = redrawReport(system, positions);
    QCOMPARE(r.match, match);
    // The verdict itself is still computed for a curve that misses; verdictShown() tells whether
    // it may be displayed.
    QCOMPARE(r.verdictShown(), match == CurveMatch::Fits);
    const FitReportTexts texts = fitReportTexts(r, Language::German, ",");
    const QString verdict = qtext(texts.verdict);
    const QString note = qtext(texts.verdictNote);
    QVERIFY2(verdict.contains(verdictContains), qPrintable(verdict));
    if (match != CurveMatch::Fits) {
        // Nothing about the companion, and what to do instead.
        for (const char* judgement : {"Schwarzes Loch", "Neutronenstern", "zu entscheiden"}) {
            QVERIFY2(!verdict.contains(QString::fromUtf8(judgement)), qPrintable(verdict));
        }
        QVERIFY2(note.contains(QStringLiteral("optimaler Fit")), qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("Ausgleichsrechnung")), qPrintable(note));
    } else {
        // For a fitting curve the note is the fixed explanation of the limits, the same text
        // whichever verdict stands above it.
        QCOMPARE(texts.verdictNote, verdictNote(Language::German, ","));
    }
    // f(M) and the minimum mass still describe the drawn curve.
    QVERIFY(r.massFunction > 0);
    QCOMPARE(texts.minimumMass.empty(), false);
    // The dash is what the panel writes for a missing figure, so it must not appear here even when
    // the curve misses the points.
    QVERIFY(texts.minimumMass != "\u2013");
}

void TestFitReport::curveMatchLimits_data() {
    QTest::addColumn<FitQuality>("quality");
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<CurveMatch>("match");
    // The values in braces are points shown, points used, whether errors are known, RMS and
    // chi-square. At 3.00 the curve still fits, so the limit is included.
    QTest::newRow("chi2 3.00, at the limit")
        << FitQuality{20, 20, true, 1.0, 3.0} << 30.0 << CurveMatch::Fits;
    QTest::newRow("chi2 3.01") << FitQuality{20, 20, true, 1.0, 3.01} << 30.0
                               << CurveMatch::MissesPoints;
    // An RMS as small as 0.1 does not help: with errors known chi-square decides, and six points
    // give none.
    QTest::newRow("errors, 6 points: no chi2")
        << FitQuality{20, 6, true, 0.1, NAN} << 30.0 << CurveMatch::NotMeasurable;
    QTest::newRow("errors, 7 points")
        << FitQuality{20, 7, true, 0.1, 0.5} << 30.0 << CurveMatch::Fits;
    QTest::newRow("none reached") << FitQuality{20, 0, true, NAN, NAN} << 30.0
                                  << CurveMatch::NotMeasurable;
    // Without errors the RMS is measured against the amplitude: 0.5 / 25 is 2 % and still fits,
    // 0.525 / 25 is 2.1 % and does not.
    QTest::newRow("no errors, RMS 2 % of K")
        << FitQuality{39, 39, false, 0.5, NAN} << 25.0 << CurveMatch::Fits;
    QTest::newRow("no errors, RMS 2.1 % of K")
        << FitQuality{39, 39, false, 0.525, NAN} << 25.0 << CurveMatch::MissesPoints;
    // 2 % of an amplitude of zero is zero, so even a tiny RMS lies above the limit.
    QTest::newRow("no errors, flat curve")
        << FitQuality{39, 39, false, 0.01, NAN} << 0.0 << CurveMatch::MissesPoints;
    // The demand for more than six points holds without errors too, although the RMS exists and
    // would be small enough.
    QTest::newRow("no errors, 6 points")
        << FitQuality{39, 6, false, 0.01, NAN} << 25.0 << CurveMatch::NotMeasurable;
}

void TestFitReport::curveMatchLimits() {
    QFETCH(FitQuality, quality);
    QFETCH(double, amplitude);
    QFETCH(CurveMatch, match);
    QCOMPARE(curveMatch(quality, amplitude), match);
}

// With errors, chi-square is divided by N - 6: six points leave no degree of
// freedom and give no chi-square (not an infinity), seven give the plain sum.
void TestFitReport::chiSquareNeedsMoreThanSixPoints_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("six points") << 6;
    QTest::newRow("seven points") << 7;
    QTest::newRow("nine points") << 9;
}

void TestFitReport::chiSquareNeedsMoreThanSixPoints() {
    QFETCH(int, count);
    std::vector<FitPoint> points;
    std::vector<double> curve;
    for (int i = 0; i < count; ++i) {
        // Residuals +-1 and +-2 around a mean of zero, errors 0.5 and 1.
        const double residual = (i % 2 ? 1.0 : -1.0) * (i % 4 < 2 ? 1.0 : 2.0);
        points.push_back({10.0 * i, 5.0 + residual, i % 3 ? 1.0 : 0.5});
        curve.push_back(5.0);
    }
    // Here the curve is given as one velocity per point, so no time shift comes into play and the
    // systemic velocity is the one thing to be fitted.
    const FitQuality q = fitQuality(points, curve);
    QCOMPARE(q.used, count);
    QVERIFY(q.uncertaintiesKnown);
    double weighted = 0;
    double weights = 0;
    for (const FitPoint& p : points) {
        weighted += (p.v - 5.0) / (p.sigma * p.sigma);
        weights += 1 / (p.sigma * p.sigma);
    }
    const double systemic = weighted / weights;
    double sum = 0;
    for (const FitPoint& p : points) {
        // Dividing by the error before squaring gives each square the weight 1 / sigma^2. For
        // seven points the systemic velocity is -5 / 16 = -0.3125 and the sum 43 - 25 / 16 =
        // 41.4375.
        const double r = (p.v - 5.0 - systemic) / p.sigma;
        sum += r * r;
    }
    if (count <= FittedParameterCount) {
        QVERIFY2(std::isnan(q.chiSquare), qPrintable(QString::number(q.chiSquare)));
        // The panel and the verdict take that without failing.
        FitReport r;
        r.quality = q;
        r.amplitude = 30;
        r.match = curveMatch(q, r.amplitude);
        QCOMPARE(r.match, CurveMatch::NotMeasurable);
        QCOMPARE(fitReportTexts(r, Language::German, ",").chiSquare, "\u2013");
    } else {
        // At seven points the divisor is 1 and chi-square equals the sum; at nine it is a third of
        // it.
        const double expected = sum / (count - FittedParameterCount);
        QVERIFY2(std::abs(q.chiSquare - expected) <= 1e-12 * expected,
                 qPrintable(QString("%1 vs %2").arg(q.chiSquare).arg(expected)));
    }
}

void TestFitReport::texts_data() {
    QTest::addColumn<FitReport>("report");
    QTest::addColumn<QString>("rms");
    QTest::addColumn<QString>("chiSquare");
    QTest::addColumn<QString>("noteContains");
    QTest::addColumn<QString>("verdictContains");

    // The base of the rows below. They change the quality, the verdict or the match but leave
    // f(M), the minimum mass and the star's mass alone, because texts() expects the same figures
    // for these in each row.
    FitReport r;
    r.quality = {39, 39, true, 1.2024, 2.6731};
    r.massFunction = 3.9312;
    r.minimumMass = 5.4011;
    r.starMass = 0.93;
    r.verdict = Verdict::BlackHole;
    r.match = CurveMatch::Fits;
    QTest::newRow("measured, all reached") << r << "1,20"
                                           << "2,67"
                                           << "der 39 Punkte"
                                           << "Schwarzes Loch sein";
    FitReport moved = r;
    moved.quality.systemicShift = -0.4213;
    QTest::newRow("systemic velocity moved") << moved << "1,20"
                                             << "2,67"
                                             << "um -0,42 km/s verschoben"
                                             << "Schwarzes Loch sein";
    FitReport probably = r;
    probably.verdict = Verdict::ProbablyBlackHole;
    QTest::newRow("above known neutron stars") << probably << "1,20"
                                               << "2,67"
                                               << "N \u2212 6"
                                               << "sehr wahrscheinlich ein Schwarzes Loch";
    FitReport late = r;
    // With 30 of 39 points used the note must name both numbers. 3.5 becomes "3,50": two decimals
    // are kept even when the last is zero. The match outranks the verdict set in the next line, so
    // no neutron star is mentioned.
    late.quality = {39, 30, true, 3.5, 12.25};
    late.verdict = Verdict::NeutronStarOrBlackHole;
    late.match = CurveMatch::MissesPoints;
    QTest::newRow("some before the curve, missing them") << late << "3,50"
                                                         << "12,25"
                                                         << "von 30 der 39 Punkte"
                                                         << "passt nicht zu den Messpunkten";
    FitReport model = r;
    // NaN for chi-square becomes a dash, while 0.0378 is rounded to "0,04". The match stays Fits
    // from the base report, so this verdict is displayed.
    model.quality = {39, 39, false, 0.0378, NAN};
    model.verdict = Verdict::Undecided;
    QTest::newRow("computed points") << model << "0,04"
                                     << "\u2013"
                                     << "keine Messfehler"
                                     << "nicht zu entscheiden";
    FitReport few = r;
    // Four points are enough for an RMS but not for chi-square, so one figure is shown beside a
    // dash.
    few.quality = {17, 4, true, 0.8, NAN};
    few.match = CurveMatch::NotMeasurable;
    QTest::newRow("too few for chi2") << few << "0,80"
                                      << "\u2013"
                                      << "mehr als 6 Punkte"
                                      << "Zu wenige Messpunkte";
    FitReport none = r;
    // With no point reached both figures are NaN, and the panel must write two dashes instead of
    // "nan".
    none.quality = {17, 0, false, NAN, NAN};
    none.match = CurveMatch::NotMeasurable;
    QTest::newRow("none reached") << none << "\u2013"
                                  << "\u2013"
                                  << "keinen der 17 Punkte"
                                  << "Noch kein Urteil";
}

void TestFitReport::texts() {
    QFETCH(FitReport, report);
    QFETCH(QString, rms);
    QFETCH(QString, chiSquare);
    QFETCH(QString, noteContains);
    QFETCH(QString, verdictContains);
    const FitReportTexts t = fitReportTexts(report, Language::German, ",");
    QCOMPARE(qtext(t.rms), rms);
    QCOMPARE(qtext(t.chiSquare), chiSquare);
    const QString fitNote = qtext(t.fitNote);
    const QString verdict = qtext(t.verdict);
    const QString minimumNote = qtext(t.minimumNote);
    QVERIFY2(fitNote.contains(noteContains), qPrintable(fitNote));
    QVERIFY2(verdict.contains(verdictContains), qPrintable(verdict));
    QCOMPARE(t.massFunction, "3,93");
    QCOMPARE(t.minimumMass, "5,40");
    QVERIFY2(minimumNote.contains("90\u00B0") && minimumNote.contains("0,93 Sonnenmassen") &&
                 minimumNote.contains("jeder anderen Inklination ist er schwerer"),
             qPrintable(minimumNote));
    // The same report with a point: the separator comes from the caller and is not tied to the
    // language.
    QCOMPARE(fitReportTexts(report, Language::German, ".").massFunction, "3.93");
}

void TestFitReport::fixedNotesFollowTheSeparator() {
    const QString comma = qtext(verdictNote(Language::German, ","));
    QVERIFY2(comma.contains("1,4 Sonnenmassen (Chandrasekhar-Grenze)") && comma.contains("2,3"),
             qPrintable(comma));
    QVERIFY(qtext(verdictNote(Language::German, ".")).contains("1.4 Sonnenmassen"));
    QVERIFY2(comma.contains("einzelnes dunkles Objekt") && comma.contains("etwa 3 "),
             qPrintable(comma));
    QVERIFY(qtext(massFunctionNote(Language::German)).contains("(2\u03C0G)"));
}

// One report per redraw, before pending events run: a redraw nested there
// reports last, so the panel ends with the newest curve. After the picture
// is released nothing is traced and nothing reported.
void TestFitReport::reportComesWithEveryRedraw() {
    const SystemId system = SystemId::GaiaNS1;
    OrbitProgram program;
    chooseSystem(program, system);
    FakeWindow window(system, referenceSystem(system).BestFit, patternChart());
    program.createCurveBitmap(rasterView(window.chart));
    SliderPositions nested = referenceSystem(system).BestFit;
    nested.mass = 300;
    // Stands in for a slider moved while the window handles its events during a redraw. Program,
    // window and positions are captured by reference and live as long as the window that holds the
    // callback.
    window.onPendingEvents = [&] {
        // The outer redraw has already reported at this moment. If that fails, QCOMPARE leaves the
        // callback alone, the nested redraw is skipped, and the count of 2 below fails as well.
        QCOMPARE(window.reports, 1);
        window.positions = nested;
        DrawCurve(program, window);
    };
    DrawCurve(program, window);
    QCOMPARE(window.reports, 2);
    // The mass of 3.00 gives another f(M) than the best fit, so equality with a fresh report for
    // the nested setting shows that the outer curve did not report again after it.
    QCOMPARE(window.report->massFunction, redrawReport(system, nested).massFunction);

    program.releaseCurveBitmap();
    DrawCurve(program, window);
    // Still 2: without the bitmap DrawCurve() returns with no new report, and the window keeps the
    // last one.
    QCOMPARE(window.reports, 2);
}

void TestFitReport::uncalibratedSamplerReachesNothing() {
    const std::vector<FitPoint> points{{10, 5, 1}, {20, -5, 1}};
    VelocitySampler sampler;
    // With no usable scale the sampler has no pass to ask for and says so at once with NoPass,
    // instead of dividing by zero or waiting for a pass that never comes.
    sampler.prepare(points, 0, 0.0);
    QCOMPARE(sampler.nextPass(), VelocitySampler::NoPass);
    const FitQuality q = fitQuality(points, sampler);
    // Both points count as shown though neither is reached. The RMS has to be NaN, because a zero
    // would read as a perfect fit.
    QCOMPARE(q.shown, 2);
    QCOMPARE(q.used, 0);
    QVERIFY(std::isnan(q.rms));
}

// Creates an application object before the tests run, unlike the data-file test, which does
// without one.
QTEST_MAIN(TestFitReport)
#include "test_fitreport.moc"
