// SPDX-License-Identifier: GPL-3.0-or-later
// Slider positions to quantities and result texts, against the values the
// program is known to show.

#include "testsupport.h"

#include "orbit/drawcurve.h"
#include "orbit/orbitmodel.h"
#include "systems/constants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

using Texts = std::vector<std::string>;

Texts textsFor(SystemId system, SliderPositions positions, const std::string& separator) {
    const OrbitQuantities q = computeOrbit(positions, referenceSystem(system).StarMass);
    Texts texts;
    for (const std::string& t : resultTexts(q, separator)) {
        texts.push_back(t);
    }
    return texts;
}

Texts withComma(Texts texts) {
    for (std::string& t : texts) {
        std::replace(t.begin(), t.end(), '.', ',');
    }
    return texts;
}

struct KnownTextsRow {
    std::string name;
    SystemId system;
    SliderPositions positions;
    std::string separator;
    Texts expected;
};

std::vector<KnownTextsRow> knownTextsRows() {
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
    std::vector<KnownTextsRow> rows;
    for (const Case& c : cases) {
        rows.push_back({std::string(c.name) + ", point", c.system, c.positions, ".", c.texts});
        rows.push_back(
            {std::string(c.name) + ", comma", c.system, c.positions, ",", withComma(c.texts)});
    }
    return rows;
}

class KnownTexts : public ::testing::TestWithParam<KnownTextsRow> {};

TEST_P(KnownTexts, AreShown) {
    const KnownTextsRow& row = GetParam();
    ASSERT_EQ(textsFor(row.system, row.positions, row.separator), row.expected);
}

INSTANTIATE_TEST_SUITE_P(OrbitModel, KnownTexts, ::testing::ValuesIn(knownTextsRows()), RowName());

TEST(OrbitModel, ConversionsInSiUnits) {
    using constants::Pi;
    const OrbitQuantities q = computeOrbit({.period = 18539,
                                            .eccentricity = 432,
                                            .omega = 1651,
                                            .mass = 927,
                                            .offset = -84,
                                            .inclination = 1268},
                                           1.84977e30);
    ASSERT_SAME_DOUBLE(q.period, 185.39 * 86400.0);
    ASSERT_SAME_DOUBLE(q.eccentricity, 0.4323);
    ASSERT_TRUE(std::abs(q.omega - 16.51 * Pi / 180.0) < 1e-15);
    ASSERT_SAME_DOUBLE(q.blackHoleMass, 927 * 1.989e30 / 100);
    ASSERT_SAME_DOUBLE(q.inclination, 126.8);
    ASSERT_EQ(q.timeOffset, -84);
    // Kepler's third law: a^3 / T^2 = G (m + M) / (4 pi^2).
    const double lhs = q.semiMajorAxis * q.semiMajorAxis * q.semiMajorAxis / (q.period * q.period);
    const double rhs = 6.674e-11 * (1.84977e30 + q.blackHoleMass) / (4 * Pi * Pi);
    ASSERT_TRUE(std::abs(lhs / rhs - 1) < 1e-12);
    ASSERT_SAME_DOUBLE(q.rootFactorCubed, q.rootFactor * q.rootFactor * q.rootFactor);
    ASSERT_TRUE(std::abs(q.rootFactor - std::sqrt(1 - 0.4323 * 0.4323)) < 1e-15);
    // Eccentricity slider at 0 still computes with e = 0.0003.
    ASSERT_SAME_DOUBLE(computeOrbit(StartPositions, 1.84977e30).eccentricity, 0.0003);
}

struct InclinationRow {
    std::string name;
    int tenths;
};

std::vector<InclinationRow> inclinationRows() {
    std::vector<InclinationRow> rows;
    for (int tenths : {1, 300, 689, 899}) {
        rows.push_back({std::to_string(tenths) + " vs " + std::to_string(1800 - tenths), tenths});
    }
    return rows;
}

class InclinationUsesSine : public ::testing::TestWithParam<InclinationRow> {};

TEST_P(InclinationUsesSine, SameAmplitudeMirroredAt90Degrees) {
    const int tenths = GetParam().tenths;
    SliderPositions a = referenceSystem(SystemId::GaiaNS1).BestFit;
    SliderPositions b = a;
    a.inclination = tenths;
    b.inclination = 1800 - tenths;
    const double m = referenceSystem(SystemId::GaiaNS1).StarMass;
    const double ka = computeOrbit(a, m).amplitude;
    const double kb = computeOrbit(b, m).amplitude;
    ASSERT_TRUE(ka > 0);
    ASSERT_TRUE(std::abs(ka - kb) <= 1e-12 * ka) << ka << " vs " << kb;
    ASSERT_EQ(textsFor(SystemId::GaiaNS1, a, ".")[5], textsFor(SystemId::GaiaNS1, b, ".")[5]);
}

INSTANTIATE_TEST_SUITE_P(OrbitModel, InclinationUsesSine, ::testing::ValuesIn(inclinationRows()),
                         RowName());

TEST(OrbitModel, DrawCurveWritesFieldsInOrderAndState) {
    OrbitProgram program;
    program.chooseSystem(referenceSystem(SystemId::GaiaBH1), {}); // the curve alone: no points
    program.decimalSeparator = std::string(1, ','); // (a literal trips GCC 12's -Wrestrict)
    RecordingWindow window(SystemId::GaiaBH1, referenceSystem(SystemId::GaiaBH1).BestFit,
                           patternRaster());
    program.createCurveBitmap(window.chart.view());
    DrawCurve(program, window);
    const std::vector<ResultField> order{ResultField::Period,       ResultField::Eccentricity,
                                         ResultField::Omega,        ResultField::Mass,
                                         ResultField::Inclination,  ResultField::Amplitude,
                                         ResultField::SemiMajorAxis};
    ASSERT_EQ(window.fieldWrites, order);
    ASSERT_EQ(window.fields[5], "65,36");
    ASSERT_SAME_DOUBLE(program.state.Period, 185.39 * 86400.0);
    ASSERT_SAME_DOUBLE(program.state.StarMass, 1.84977e30);
    ASSERT_SAME_DOUBLE(program.state.BlackHoleMass, 927 * 1.989e30 / 100);
    ASSERT_TRUE(program.state.SemiMajorAxis > 1.3 * 1.495978707e11);
    ASSERT_TRUE(program.state.RadialVelocity != 0);
}

// The radio buttons are asked in order; the last checked wins, and with none
// checked the previous star mass stays.
TEST(OrbitModel, StarMassLastCheckedWinsAndNoneKeepsPrevious) {
    struct Radios : RecordingWindow {
        using RecordingWindow::RecordingWindow;
        std::array<bool, SystemCount> checked{};
        bool isRadioChecked(SystemId s) const override {
            return checked[static_cast<std::size_t>(s)];
        }
    } window(SystemId::GaiaBH1, StartPositions, patternRaster());
    ASSERT_SAME_DOUBLE(checkedStarMass(window, 42.0), 42.0);
    window.checked = {true, false, false, true};
    ASSERT_SAME_DOUBLE(checkedStarMass(window, 42.0), 1.51164e30);
    window.checked = {false, true, false, false};
    ASSERT_SAME_DOUBLE(checkedStarMass(window, 42.0), 1.57131e30);
}

TEST(OrbitModel, CatalogueIsConsistent) {
    int index = 0;
    for (const ReferenceSystem& s : referenceSystems()) {
        ASSERT_EQ(static_cast<int>(s.id), index);
        ASSERT_EQ(s.radioButton, index + 1);
        ASSERT_EQ(systemByCaption(s.Caption), std::optional<SystemId>(s.id));
        // Every best fit lies inside every slider's range for its system.
        for (int i = 0; i < SliderCount; ++i) {
            const auto slider = static_cast<Slider>(i);
            const SliderRange range = sliderRange(slider, s.id);
            const int p = position(s.BestFit, slider);
            ASSERT_TRUE(p >= range.minimum && p <= range.maximum) << s.Caption;
        }
        ++index;
    }
    ASSERT_TRUE(!systemByCaption("Gaia BH4"));
    ASSERT_SAME_DOUBLE(referenceSystem(SystemId::GaiaNS1).PixelsPerKmS, 203.0 / 30.0);
    ASSERT_SAME_DOUBLE(referenceSystem(SystemId::GaiaBH3).PixelsPerDay, 868.0 / 4500.0);
}

} // namespace
