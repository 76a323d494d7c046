// SPDX-License-Identifier: GPL-3.0-or-later
// The live fit measure and what the curve says about the companion: against
// a plain recomputation from the data files, against published orbits, and
// the texts of the panel.

#include "testsupport.h"

#include "orbit/companion.h"
#include "orbit/fitreport.h"
#include "orbit/measuredpoints.h"
#include "orbit/tracer.h"
#include "systems/constants.h"
#include "systems/measurements.h"

#include <cmath>
#include <cstdio>

namespace {

// What one full redraw of `system` at `positions` reports, with the system's
// measured points as the window gives them.
FitReport redrawReport(SystemId system, const SliderPositions& positions) {
    OrbitProgram program;
    chooseSystem(program, system);
    RecordingWindow window(system, positions, patternRaster());
    program.createCurveBitmap(window.chart.view());
    DrawCurve(program, window);
    if (window.reports != 1 || !window.report) {
        ADD_FAILURE() << "a redraw reported " << window.reports << " times";
        return {};
    }
    return *window.report;
}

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
    bool errors = true;
    for (const Measurement& m : set.points) {
        const double day = m.epoch - set.t0;
        if (day < 0 || 50 + s.PixelsPerDay * day >= 940) {
            continue;
        }
        ++e.shown;
        const double pass = (day - p.offset / s.PixelsPerDay) * 10.0;
        if (pass < 0) {
            continue;
        }
        const double shifted = pass + shift * 10.0;
        if (shifted < 0) {
            e.reachable = false;
            continue;
        }
        const auto n = static_cast<std::size_t>(shifted);
        if (n + 1 >= passes.v.size()) {
            ADD_FAILURE() << "the trace ends before the point at day " << day;
            return {};
        }
        const double curve = passes.v[n] + (shifted - n) * (passes.v[n + 1] - passes.v[n]);
        residuals.push_back((m.rv - set.gamma) - curve);
        sigmas.push_back(m.rvError);
        errors = errors && !std::isnan(m.rvError);
        ++e.used;
    }
    if (e.used == 0) {
        return e;
    }
    double sum = 0;
    double weights = 0;
    for (std::size_t i = 0; i < residuals.size(); ++i) {
        const double w = errors ? 1 / (sigmas[i] * sigmas[i]) : 1.0;
        sum += w * residuals[i];
        weights += w;
    }
    e.systemic = sum / weights;
    double squares = 0;
    double chi = 0;
    for (std::size_t i = 0; i < residuals.size(); ++i) {
        const double r = residuals[i] - e.systemic;
        squares += r * r;
        chi += errors ? r * r / (sigmas[i] * sigmas[i]) : 0;
    }
    e.rms = std::sqrt(squares / e.used);
    if (errors && e.used > 6) {
        e.chiSquare = chi / (e.used - 6);
    }
    return e;
}

// The quantity the measure minimises over the shift.
double objective(double rms, double chiSquare) {
    return std::isnan(chiSquare) ? rms : chiSquare;
}

bool close(double a, double b, double relative) {
    return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A system at a slider setting.
struct PositionRow {
    std::string name;
    SystemId system;
    SliderPositions positions;
};

std::vector<PositionRow> measureRows() {
    std::vector<PositionRow> rows;
    for (const ReferenceSystem& s : referenceSystems()) {
        rows.push_back({std::string(s.Caption) + " best fit", s.id, s.BestFit});
    }
    SliderPositions late = referenceSystem(SystemId::GaiaBH1).BestFit;
    late.offset = 200; // the curve starts right of the first points
    rows.push_back({"Gaia BH1 curve starting late", SystemId::GaiaBH1, late});
    rows.push_back({"Gaia NS1 start positions", SystemId::GaiaNS1, StartPositions});
    SliderPositions early = referenceSystem(SystemId::GaiaBH3).BestFit;
    early.offset = -800;
    early.eccentricity = 950;
    rows.push_back({"Gaia BH3 offset -800, e 0.95", SystemId::GaiaBH3, early});
    SliderPositions heavy = referenceSystem(SystemId::GaiaBH2).BestFit;
    heavy.mass = 2500;
    rows.push_back({"Gaia BH2 heavier companion", SystemId::GaiaBH2, heavy});
    return rows;
}

class MeasureMatchesRecomputation : public ::testing::TestWithParam<PositionRow> {};

TEST_P(MeasureMatchesRecomputation, AtTheChosenShift) {
    const SystemId system = GetParam().system;
    const SliderPositions positions = GetParam().positions;
    const FitQuality q = redrawReport(system, positions).quality;
    // The shift stays within half an offset pixel.
    const double halfPixel = 0.5 / referenceSystem(system).PixelsPerDay;
    ASSERT_TRUE(std::abs(q.timeShift) <= halfPixel * (1 + 1e-12)) << q.timeShift;

    // The figures at the shift the measure chose, recomputed by hand.
    const Expected e = recompute(system, positions, q.timeShift);
    ASSERT_EQ(q.shown, e.shown);
    ASSERT_EQ(q.used, e.used);
    ASSERT_TRUE(close(q.rms, e.rms, 1e-9)) << q.rms << " vs " << e.rms;
    ASSERT_EQ(std::isnan(q.chiSquare), std::isnan(e.chiSquare));
    if (!std::isnan(e.chiSquare)) {
        ASSERT_TRUE(close(q.chiSquare, e.chiSquare, 1e-9)) << q.chiSquare << " vs " << e.chiSquare;
    }
    if (q.used > 0) {
        ASSERT_TRUE(close(q.systemicShift, e.systemic, 1e-9) || std::abs(e.systemic) < 1e-12)
            << q.systemicShift << " vs " << e.systemic;
    }
    // No shift in the window does better (a fine grid, by hand).
    const double chosen = objective(q.rms, q.chiSquare);
    for (int k = -400; k <= 400; ++k) {
        const Expected at = recompute(system, positions, halfPixel * k / 400.0);
        if (at.used == 0 || !at.reachable || at.used != e.used) {
            continue;
        }
        ASSERT_TRUE(objective(at.rms, at.chiSquare) >= chosen * (1 - 1e-9))
            << "shift " << halfPixel * k / 400.0 << ": " << objective(at.rms, at.chiSquare) << " < "
            << chosen;
    }
    if (positions.offset == 200) {
        ASSERT_TRUE(q.used < q.shown) << "points left of the curve's start do not count";
    }
}

INSTANTIATE_TEST_SUITE_P(FitReport, MeasureMatchesRecomputation, ::testing::ValuesIn(measureRows()),
                         RowName());

// The published 2023 orbit of Gaia BH1 (P 185.59 d, e 0.451, omega 12.8
// degrees, i 126.6 degrees, companion 9.62 solar masses), set on the sliders as
// closely as they allow, at its best offset, fits about as well as the
// stored fit: the measure must not punish it for the zero line and the
// whole-pixel offset it cannot change.
TEST(FitReport, PublishedOrbitFitsAsWellAsTheStoredOne) {
    const SystemId system = SystemId::GaiaBH1;
    const FitQuality stored = redrawReport(system, referenceSystem(system).BestFit).quality;
    SliderPositions published{.period = 18559,
                              .eccentricity = 451,
                              .omega = 1280,
                              .mass = 962,
                              .offset = 0,
                              .inclination = 1266};
    // One program and chart for the whole offset search, as in the window.
    OrbitProgram program;
    chooseSystem(program, system);
    RecordingWindow window(system, published, patternRaster());
    program.createCurveBitmap(window.chart.view());
    double best = INFINITY;
    int bestOffset = 0;
    for (int offset = -200; offset <= 50; ++offset) {
        window.positions.offset = offset;
        DrawCurve(program, window);
        ASSERT_TRUE(window.report.has_value());
        const FitQuality& q = window.report->quality;
        if (q.used == q.shown && q.chiSquare < best) {
            best = q.chiSquare;
            bestOffset = offset;
        }
    }
    std::printf("published orbit: chi2 %.2f at offset %d; stored fit: chi2 %.2f\n", best,
                bestOffset, stored.chiSquare);
    ASSERT_TRUE(best <= 1.5 * stored.chiSquare)
        << "published " << best << ", stored " << stored.chiSquare;
}

// A slider moved from a system's best fit by a step anyone would see.
struct StepRow {
    std::string name;
    SystemId system;
    Slider slider;
    int step;
};

std::vector<StepRow> stepRows() {
    std::vector<StepRow> rows;
    for (const ReferenceSystem& s : referenceSystems()) {
        const std::pair<Slider, int> steps[] = {
            {Slider::Period, static_cast<int>(std::lround(s.BestFit.period * 0.01))}, // 1 %
            {Slider::Eccentricity, 50},                                               // 0.05
            {Slider::Omega, 1000},                                                    // 10 degrees
            {Slider::Mass, static_cast<int>(std::lround(s.BestFit.mass * 0.1))},      // 10 %
            {Slider::Inclination, 50},                                                // 5 degrees
            {Slider::Offset, 5},                                                      // 5 px
        };
        const char* const names[] = {"period", "e", "omega", "mass", "inclination", "offset"};
        for (const auto& [slider, step] : steps) {
            rows.push_back({std::string(s.Caption) + " " + names[static_cast<int>(slider)], s.id,
                            slider, step});
        }
    }
    return rows;
}

class BestFitIsNearTheMinimum : public ::testing::TestWithParam<StepRow> {};

TEST_P(BestFitIsNearTheMinimum, BothWays) {
    const SystemId system = GetParam().system;
    const Slider slider = GetParam().slider;
    const int step = GetParam().step;
    const SliderPositions best = referenceSystem(system).BestFit;
    const FitQuality atBest = redrawReport(system, best).quality;
    for (int sign : {-1, 1}) {
        SliderPositions moved = best;
        setPosition(moved, slider, position(best, slider) + sign * step);
        const FitQuality q = redrawReport(system, moved).quality;
        ASSERT_TRUE(q.rms > atBest.rms) << sign * step << ": rms " << q.rms;
        if (!std::isnan(atBest.chiSquare)) {
            ASSERT_TRUE(q.chiSquare > atBest.chiSquare) << sign * step << ": chi2 " << q.chiSquare;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FitReport, BestFitIsNearTheMinimum, ::testing::ValuesIn(stepRows()),
                         RowName());

struct PublishedRow {
    std::string name;
    SystemId system;
    double published;        // f(M) by hand [solar masses]
    double publishedMinimum; // minimum mass as published; 0: none given
    Verdict verdict;
};

// f(M) = (M2 sin i)^3 / (M1 + M2)^2 from the published masses and
// inclinations, or P K^3 (1 - e^2)^(3/2) / (2 pi G) from the published
// spectroscopic orbit (1.0361e-7 solar masses per day (km/s)^3).
double fromMasses(double m1, double m2, double inclination) {
    const double projected = m2 * std::sin(inclination * M_PI / 180.0);
    return projected * projected * projected / ((m1 + m2) * (m1 + m2));
}
double fromOrbit(double periodDays, double kKmS, double e) {
    return 1.0361e-7 * periodDays * kKmS * kKmS * kKmS * std::pow(1 - e * e, 1.5);
}

const PublishedRow PublishedRows[] = {
    // El-Badry et al. 2023 (i = 126.6 deg) with the ESPRESSO mass 9.27 (their
    // spectroscopic f(M) is 3.9358): about 3.96. Minimum mass "> 5".
    {"Gaia BH1", SystemId::GaiaBH1, fromMasses(0.93, 9.27, 126.6), 0.0, Verdict::BlackHole},
    // El-Badry et al. 2024: M1 0.79, M2 1.90, i 68.7 deg; "M2 > 1.67" edge-on.
    {"Gaia NS1", SystemId::GaiaNS1, fromMasses(0.79, 1.90, 68.7), 1.67,
     Verdict::NeutronStarOrBlackHole},
    // El-Badry et al. 2023: P 1276.7 d, K 25.23 km/s, e 0.5176.
    // Its minimum mass, about 2.6, is above every known neutron star but
    // below the causal limit: "very probably", not "must".
    {"Gaia BH2", SystemId::GaiaBH2, fromOrbit(1276.7, 25.23, 0.5176), 0.0,
     Verdict::ProbablyBlackHole},
    // Gaia Collaboration 2024: M1 0.76, M2 32.70, i 110.58 deg.
    {"Gaia BH3", SystemId::GaiaBH3, fromMasses(0.76, 32.70, 110.58), 0.0, Verdict::BlackHole},
};

class MassFunctionOfPublishedOrbits : public ::testing::TestWithParam<PublishedRow> {};

TEST_P(MassFunctionOfPublishedOrbits, AtTheStoredBestFit) {
    const SystemId system = GetParam().system;
    const double published = GetParam().published;
    const double publishedMinimum = GetParam().publishedMinimum;
    const ReferenceSystem& s = referenceSystem(system);
    const FitReport r = redrawReport(system, s.BestFit);
    // The stored best fit is a fit by eye on slider steps: within 2 %.
    ASSERT_TRUE(close(r.massFunction, published, 0.02))
        << "f(M) " << r.massFunction << ", published " << published;

    // The minimum mass by Newton's method on m^3 - f (M1 + m)^2 = 0.
    const double f = r.massFunction;
    const double m1 = s.StarMass / constants::SolarMass;
    double m = f + m1;
    for (int i = 0; i < 100; ++i) {
        const double g = m * m * m - f * (m1 + m) * (m1 + m);
        const double slope = 3 * m * m - 2 * f * (m1 + m);
        m -= g / slope;
    }
    ASSERT_TRUE(close(r.minimumMass, m, 1e-12)) << "minimum " << r.minimumMass << ", by hand " << m;
    ASSERT_TRUE(r.minimumMass < s.BestFit.mass / 100.0 || s.BestFit.inclination == 900);
    if (publishedMinimum > 0) {
        ASSERT_TRUE(close(r.minimumMass, publishedMinimum, 0.02)) << r.minimumMass;
    }
    ASSERT_EQ(r.verdict, GetParam().verdict);
    ASSERT_SAME_DOUBLE(r.starMass, m1);
}

INSTANTIATE_TEST_SUITE_P(FitReport, MassFunctionOfPublishedOrbits,
                         ::testing::ValuesIn(PublishedRows), RowName());

const PositionRow ProjectedRows[] = {
    {"start", SystemId::GaiaBH1, StartPositions},
    {"edge-on, e 0.9", SystemId::GaiaNS1,
     SliderPositions{.period = 5000,
                     .eccentricity = 900,
                     .omega = 100,
                     .mass = 40,
                     .offset = 0,
                     .inclination = 900}},
    {"light companion", SystemId::GaiaBH2,
     SliderPositions{.period = 90000,
                     .eccentricity = 300,
                     .omega = 5000,
                     .mass = 1,
                     .offset = 0,
                     .inclination = 300}},
    {"heavy, long period", SystemId::GaiaBH3,
     SliderPositions{.period = 500000,
                     .eccentricity = 0,
                     .omega = 0,
                     .mass = 4000,
                     .offset = -800,
                     .inclination = 1500}},
};

class MassFunctionIsTheProjectedMassRatio : public ::testing::TestWithParam<PositionRow> {};

// For any slider setting the program's f(M) equals (M2 sin i)^3 / (M1 + M2)^2
// of the masses and inclination it was set up with.
TEST_P(MassFunctionIsTheProjectedMassRatio, OfTheSetMasses) {
    const SystemId system = GetParam().system;
    const SliderPositions positions = GetParam().positions;
    const double m1 = referenceSystem(system).StarMass / constants::SolarMass;
    const double m2 = positions.mass / 100.0;
    const double projected = m2 * std::sin(positions.inclination / 10.0 * M_PI / 180.0);
    const double expected = projected * projected * projected / ((m1 + m2) * (m1 + m2));
    const FitReport r = redrawReport(system, positions);
    ASSERT_TRUE(close(r.massFunction, expected, 1e-9)) << r.massFunction << " vs " << expected;
    if (positions.inclination == 900) {
        ASSERT_TRUE(close(r.minimumMass, m2, 1e-9)) << "edge-on: the set mass is the minimum";
    }
}

INSTANTIATE_TEST_SUITE_P(FitReport, MassFunctionIsTheProjectedMassRatio,
                         ::testing::ValuesIn(ProjectedRows), RowName());

TEST(FitReport, MinimumMassEdges) {
    ASSERT_SAME_DOUBLE(minimumCompanionMass(0, 0.93), 0.0);
    ASSERT_SAME_DOUBLE(minimumCompanionMass(-1, 0.93), 0.0);
    ASSERT_SAME_DOUBLE(minimumCompanionMass(NAN, 0.93), 0.0);
    ASSERT_TRUE(close(minimumCompanionMass(2.5, 0), 2.5, 1e-15)); // no star mass: m = f
    for (double f : {1e-9, 0.5, 40.0, 1e6}) {
        const double m = minimumCompanionMass(f, 1.07);
        ASSERT_TRUE(close(m * m * m / ((1.07 + m) * (1.07 + m)), f, 1e-12)) << f;
    }
}

struct VerdictRow {
    std::string name;
    double minimumMass;
    Verdict verdict;
};

const VerdictRow VerdictRows[] = {
    {"0", 0.0, Verdict::Undecided},
    {"1.4, a white dwarf is possible", 1.4, Verdict::Undecided},
    {"1.41", 1.41, Verdict::NeutronStarOrBlackHole},
    {"2.3, a neutron star is possible", 2.3, Verdict::NeutronStarOrBlackHole},
    {"2.31, heavier than any known neutron star", 2.31, Verdict::ProbablyBlackHole},
    {"2.64, Gaia BH2 from its velocities", 2.64, Verdict::ProbablyBlackHole},
    {"3.0, the causal limit", 3.0, Verdict::ProbablyBlackHole},
    {"3.01", 3.01, Verdict::BlackHole},
    {"33", 33.0, Verdict::BlackHole},
};

class VerdictLimits : public ::testing::TestWithParam<VerdictRow> {};

TEST_P(VerdictLimits, ForTheMinimumMass) {
    ASSERT_EQ(verdictFor(GetParam().minimumMass), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(FitReport, VerdictLimits, ::testing::ValuesIn(VerdictRows), RowName());

struct MatchRow {
    std::string name;
    SystemId system;
    SliderPositions positions;
    CurveMatch match;
    std::string verdictContains;
};

SliderPositions with(SystemId system, Slider slider, std::int32_t position) {
    SliderPositions p = referenceSystem(system).BestFit;
    setPosition(p, slider, position);
    return p;
}

std::vector<MatchRow> matchRows() {
    const SystemId bh1 = SystemId::GaiaBH1;
    const SystemId ns1 = SystemId::GaiaNS1;
    const SystemId bh2 = SystemId::GaiaBH2;
    const SystemId bh3 = SystemId::GaiaBH3;
    return {
        {"Gaia BH1 best fit", bh1, referenceSystem(bh1).BestFit, CurveMatch::Fits,
         "muss ein Schwarzes Loch sein"},
        {"Gaia NS1 best fit", ns1, referenceSystem(ns1).BestFit, CurveMatch::Fits,
         "Neutronenstern oder ein Schwarzes Loch"},
        {"Gaia BH2 best fit", bh2, referenceSystem(bh2).BestFit, CurveMatch::Fits,
         "sehr wahrscheinlich"},
        {"Gaia BH3 best fit", bh3, referenceSystem(bh3).BestFit, CurveMatch::Fits,
         "muss ein Schwarzes Loch sein"},
        {"Gaia NS1, M_BH at 40 (the reported case)", ns1, with(ns1, Slider::Mass, 4000),
         CurveMatch::MissesPoints, "Noch kein Urteil"},
        {"Gaia BH1, period 10 % short", bh1, with(bh1, Slider::Period, 16685),
         CurveMatch::MissesPoints, "passt nicht zu den Messpunkten"},
        {"Gaia BH2, eccentricity 0", bh2, with(bh2, Slider::Eccentricity, 0),
         CurveMatch::MissesPoints, "passt nicht zu den Messpunkten"},
        {"Gaia BH3, inclination edge-on", bh3, with(bh3, Slider::Inclination, 900),
         CurveMatch::MissesPoints, "Noch kein Urteil"},
        {"Gaia BH1, curve starts right of every point", bh1, with(bh1, Slider::Offset, 200),
         CurveMatch::NotMeasurable, "Zu wenige Messpunkte"},
    };
}

class VerdictOnlyForAFittingCurve : public ::testing::TestWithParam<MatchRow> {};

// The verdict follows the measure beside it: at each stored best fit it
// speaks as before; one slider far off makes the curve miss the points, and
// the panel says so instead of judging the companion.
TEST_P(VerdictOnlyForAFittingCurve, SaysWhatToDoOtherwise) {
    const CurveMatch match = GetParam().match;
    const FitReport r = redrawReport(GetParam().system, GetParam().positions);
    ASSERT_EQ(r.match, match);
    ASSERT_EQ(r.verdictShown(), match == CurveMatch::Fits);
    const FitReportTexts texts = fitReportTexts(r, Language::German, ",");
    const std::string& verdict = texts.verdict;
    const std::string& note = texts.verdictNote;
    ASSERT_TRUE(contains(verdict, GetParam().verdictContains)) << verdict;
    if (match != CurveMatch::Fits) {
        // Nothing about the companion, and what to do instead.
        for (const char* judgement : {"Schwarzes Loch", "Neutronenstern", "zu entscheiden"}) {
            ASSERT_TRUE(!contains(verdict, judgement)) << verdict;
        }
        ASSERT_TRUE(contains(note, "optimaler Fit")) << note;
        ASSERT_TRUE(contains(note, "Ausgleichsrechnung")) << note;
    } else {
        ASSERT_EQ(texts.verdictNote, verdictNote(Language::German, ","));
    }
    // f(M) and the minimum mass still describe the drawn curve.
    ASSERT_TRUE(r.massFunction > 0);
    ASSERT_EQ(texts.minimumMass.empty(), false);
    ASSERT_TRUE(texts.minimumMass != "\u2013");
}

INSTANTIATE_TEST_SUITE_P(FitReport, VerdictOnlyForAFittingCurve, ::testing::ValuesIn(matchRows()),
                         RowName());

class BestFitChiSquare : public ::testing::TestWithParam<SystemRow> {};

// Every system's points carry their published errors, so the panel judges
// every stored best fit by its reduced chi-square (the 0.1-day steps of the
// drawn curve add to the measurement errors), and it stays within the limit.
TEST_P(BestFitChiSquare, IsANumberWithinTheLimit) {
    const SystemId system = GetParam().system;
    const FitReport r = redrawReport(system, referenceSystem(system).BestFit);
    std::printf("%s: chi2red %.2f, RMS %.3f km/s over %d points\n", GetParam().name.c_str(),
                r.quality.chiSquare, r.quality.rms, r.quality.used);
    ASSERT_TRUE(r.quality.uncertaintiesKnown);
    ASSERT_TRUE(std::isfinite(r.quality.chiSquare));
    ASSERT_LE(r.quality.chiSquare, MaximumVerdictChiSquare);
    ASSERT_EQ(r.match, CurveMatch::Fits);
}

INSTANTIATE_TEST_SUITE_P(FitReport, BestFitChiSquare, ::testing::ValuesIn(systemRows()), RowName());

struct CurveMatchRow {
    std::string name;
    FitQuality quality;
    double amplitude;
    CurveMatch match;
};

const CurveMatchRow CurveMatchRows[] = {
    {"chi2 3.00, at the limit", FitQuality{20, 20, true, 1.0, 3.0}, 30.0, CurveMatch::Fits},
    {"chi2 3.01", FitQuality{20, 20, true, 1.0, 3.01}, 30.0, CurveMatch::MissesPoints},
    {"errors, 6 points: no chi2", FitQuality{20, 6, true, 0.1, NAN}, 30.0,
     CurveMatch::NotMeasurable},
    {"errors, 7 points", FitQuality{20, 7, true, 0.1, 0.5}, 30.0, CurveMatch::Fits},
    {"none reached", FitQuality{20, 0, true, NAN, NAN}, 30.0, CurveMatch::NotMeasurable},
    {"no errors, RMS 2 % of K", FitQuality{39, 39, false, 0.5, NAN}, 25.0, CurveMatch::Fits},
    {"no errors, RMS 2.1 % of K", FitQuality{39, 39, false, 0.525, NAN}, 25.0,
     CurveMatch::MissesPoints},
    {"no errors, flat curve", FitQuality{39, 39, false, 0.01, NAN}, 0.0, CurveMatch::MissesPoints},
    {"no errors, 6 points", FitQuality{39, 6, false, 0.01, NAN}, 25.0, CurveMatch::NotMeasurable},
};

class CurveMatchLimits : public ::testing::TestWithParam<CurveMatchRow> {};

TEST_P(CurveMatchLimits, OfTheMeasure) {
    ASSERT_EQ(curveMatch(GetParam().quality, GetParam().amplitude), GetParam().match);
}

INSTANTIATE_TEST_SUITE_P(FitReport, CurveMatchLimits, ::testing::ValuesIn(CurveMatchRows),
                         RowName());

struct CountRow {
    std::string name;
    int count;
};

const CountRow CountRows[] = {
    {"six points", 6},
    {"seven points", 7},
    {"nine points", 9},
};

class ChiSquareNeedsMoreThanSixPoints : public ::testing::TestWithParam<CountRow> {};

// With errors, chi-square is divided by N - 6: six points leave no degree of
// freedom and give no chi-square (not an infinity), seven give the plain sum.
TEST_P(ChiSquareNeedsMoreThanSixPoints, DividedByNMinusSix) {
    const int count = GetParam().count;
    std::vector<FitPoint> points;
    std::vector<double> curve;
    for (int i = 0; i < count; ++i) {
        // Residuals +-1 and +-2 around a mean of zero, errors 0.5 and 1.
        const double residual = (i % 2 ? 1.0 : -1.0) * (i % 4 < 2 ? 1.0 : 2.0);
        points.push_back({10.0 * i, 5.0 + residual, i % 3 ? 1.0 : 0.5});
        curve.push_back(5.0);
    }
    const FitQuality q = fitQuality(points, curve);
    ASSERT_EQ(q.used, count);
    ASSERT_TRUE(q.uncertaintiesKnown);
    double weighted = 0;
    double weights = 0;
    for (const FitPoint& p : points) {
        weighted += (p.v - 5.0) / (p.sigma * p.sigma);
        weights += 1 / (p.sigma * p.sigma);
    }
    const double systemic = weighted / weights;
    double sum = 0;
    for (const FitPoint& p : points) {
        const double r = (p.v - 5.0 - systemic) / p.sigma;
        sum += r * r;
    }
    if (count <= FittedParameterCount) {
        ASSERT_TRUE(std::isnan(q.chiSquare)) << q.chiSquare;
        // The panel and the verdict take that without failing.
        FitReport r;
        r.quality = q;
        r.amplitude = 30;
        r.match = curveMatch(q, r.amplitude);
        ASSERT_EQ(r.match, CurveMatch::NotMeasurable);
        ASSERT_EQ(fitReportTexts(r, Language::German, ",").chiSquare, "\u2013");
    } else {
        const double expected = sum / (count - FittedParameterCount);
        ASSERT_TRUE(std::abs(q.chiSquare - expected) <= 1e-12 * expected)
            << q.chiSquare << " vs " << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(FitReport, ChiSquareNeedsMoreThanSixPoints, ::testing::ValuesIn(CountRows),
                         RowName());

struct TextRow {
    std::string name;
    FitReport report;
    std::string rms;
    std::string chiSquare;
    std::string noteContains;
    std::string verdictContains;
};

std::vector<TextRow> textRows() {
    FitReport r;
    r.quality = {39, 39, true, 1.2024, 2.6731};
    r.massFunction = 3.9312;
    r.minimumMass = 5.4011;
    r.starMass = 0.93;
    r.verdict = Verdict::BlackHole;
    r.match = CurveMatch::Fits;
    std::vector<TextRow> rows;
    rows.push_back(
        {"measured, all reached", r, "1,20", "2,67", "der 39 Punkte", "Schwarzes Loch sein"});
    FitReport moved = r;
    moved.quality.systemicShift = -0.4213;
    rows.push_back({"systemic velocity moved", moved, "1,20", "2,67", "um -0,42 km/s verschoben",
                    "Schwarzes Loch sein"});
    FitReport probably = r;
    probably.verdict = Verdict::ProbablyBlackHole;
    rows.push_back({"above known neutron stars", probably, "1,20", "2,67", "N \u2212 6",
                    "sehr wahrscheinlich ein Schwarzes Loch"});
    FitReport late = r;
    late.quality = {39, 30, true, 3.5, 12.25};
    late.verdict = Verdict::NeutronStarOrBlackHole;
    late.match = CurveMatch::MissesPoints;
    rows.push_back({"some before the curve, missing them", late, "3,50", "12,25",
                    "von 30 der 39 Punkte", "passt nicht zu den Messpunkten"});
    FitReport model = r;
    model.quality = {39, 39, false, 0.0378, NAN};
    model.verdict = Verdict::Undecided;
    rows.push_back({"points without errors", model, "0,04", "\u2013", "keine Messfehler",
                    "nicht zu entscheiden"});
    FitReport few = r;
    few.quality = {17, 4, true, 0.8, NAN};
    few.match = CurveMatch::NotMeasurable;
    rows.push_back(
        {"too few for chi2", few, "0,80", "\u2013", "mehr als 6 Punkte", "Zu wenige Messpunkte"});
    FitReport none = r;
    none.quality = {17, 0, false, NAN, NAN};
    none.match = CurveMatch::NotMeasurable;
    rows.push_back(
        {"none reached", none, "\u2013", "\u2013", "keinen der 17 Punkte", "Noch kein Urteil"});
    return rows;
}

class Texts : public ::testing::TestWithParam<TextRow> {};

TEST_P(Texts, OfThePanel) {
    const TextRow& row = GetParam();
    const FitReportTexts t = fitReportTexts(row.report, Language::German, ",");
    ASSERT_EQ(t.rms, row.rms);
    ASSERT_EQ(t.chiSquare, row.chiSquare);
    ASSERT_TRUE(contains(t.fitNote, row.noteContains)) << t.fitNote;
    ASSERT_TRUE(contains(t.verdict, row.verdictContains)) << t.verdict;
    ASSERT_EQ(t.massFunction, "3,93");
    ASSERT_EQ(t.minimumMass, "5,40");
    ASSERT_TRUE(contains(t.minimumNote, "90\u00B0") &&
                contains(t.minimumNote, "0,93 Sonnenmassen") &&
                contains(t.minimumNote, "jeder anderen Inklination ist er schwerer"))
        << t.minimumNote;
    ASSERT_EQ(fitReportTexts(row.report, Language::German, ".").massFunction, "3.93");
}

INSTANTIATE_TEST_SUITE_P(FitReport, Texts, ::testing::ValuesIn(textRows()), RowName());

TEST(FitReport, FixedNotesFollowTheSeparator) {
    const std::string comma = verdictNote(Language::German, ",");
    ASSERT_TRUE(contains(comma, "1,4 Sonnenmassen (Chandrasekhar-Grenze)") &&
                contains(comma, "2,3"))
        << comma;
    ASSERT_TRUE(contains(verdictNote(Language::German, "."), "1.4 Sonnenmassen"));
    // The condition (a single dark object) stands in each verdict line; the
    // note names what else could be as heavy.
    ASSERT_TRUE(contains(comma, "leuchtender Stern") && contains(comma, "etwa 3 ")) << comma;
    ASSERT_TRUE(contains(massFunctionNote(Language::German), "(2\u03C0G)"));
}

// One report per redraw, before pending events run: a redraw nested there
// reports last, so the panel ends with the newest curve. After the picture
// is released nothing is traced and nothing reported.
TEST(FitReport, ReportComesWithEveryRedraw) {
    const SystemId system = SystemId::GaiaNS1;
    OrbitProgram program;
    chooseSystem(program, system);
    RecordingWindow window(system, referenceSystem(system).BestFit, patternRaster());
    program.createCurveBitmap(window.chart.view());
    SliderPositions nested = referenceSystem(system).BestFit;
    nested.mass = 300;
    int reportsWhenNested = -1;
    window.onPendingEvents = [&] {
        reportsWhenNested = window.reports;
        window.positions = nested;
        DrawCurve(program, window);
    };
    DrawCurve(program, window);
    ASSERT_EQ(reportsWhenNested, 1);
    ASSERT_EQ(window.reports, 2);
    ASSERT_SAME_DOUBLE(window.report->massFunction, redrawReport(system, nested).massFunction);

    program.releaseCurveBitmap();
    DrawCurve(program, window);
    ASSERT_EQ(window.reports, 2);
}

TEST(FitReport, UncalibratedSamplerReachesNothing) {
    const std::vector<FitPoint> points{{10, 5, 1}, {20, -5, 1}};
    VelocitySampler sampler;
    sampler.prepare(points, 0, 0.0);
    ASSERT_EQ(sampler.nextPass(), VelocitySampler::NoPass);
    const FitQuality q = fitQuality(points, sampler);
    ASSERT_EQ(q.shown, 2);
    ASSERT_EQ(q.used, 0);
    ASSERT_TRUE(std::isnan(q.rms));
}

} // namespace
