// SPDX-License-Identifier: GPL-3.0-or-later
// The curve tracer: pixel mapping, start stroke, clear pen left of the time
// origin, pass count, determinism, coordinate bounds, and nested redraws.

#include "testsupport.h"

#include "orbit/tracer.h"
#include "systems/constants.h"

#include <algorithm>
#include <cmath>

namespace {

const Pixel Black = rgbPixel(0, 0, 0);

TraceInput inputFor(SystemId system, const SliderPositions& positions) {
    OrbitState calibration;
    setCalibration(calibration, referenceSystem(system));
    return traceInput(computeOrbit(positions, referenceSystem(system).StarMass), calibration);
}

// The number of passes the time axis alone asks for: up to and including
// the first pass whose column is beyond 940.
std::int64_t expectedPasses(SystemId system, int offset) {
    const double ppd = referenceSystem(system).PixelsPerDay;
    std::int64_t k = 0;
    while (offset + 50 + std::nearbyint(ppd * (k * 8640.0) / 86400.0) <= 940) {
        ++k;
    }
    return k + 1;
}

class ZeroAmplitudeIsTheTimeAxis : public ::testing::TestWithParam<SystemRow> {};

TEST_P(ZeroAmplitudeIsTheTimeAxis, BlackOnTheZeroRowOnly) {
    const SystemId system = GetParam().system;
    const Raster chart = patternRaster();
    SliderPositions positions = StartPositions;
    positions.inclination = 0;
    positions.offset = 0;
    const Raster shown = redrawRaster(system, positions, chart);
    const int zeroRow = referenceSystem(system).ZeroLineY;
    for (int x = 50; x < 940; ++x) {
        ASSERT_EQ(shown.pixel(x, zeroRow), Black);
    }
    // Nothing else changed.
    ASSERT_EQ(differingPixels(shown, chart), 940 - 50);
}

INSTANTIATE_TEST_SUITE_P(Tracer, ZeroAmplitudeIsTheTimeAxis, ::testing::ValuesIn(systemRows()),
                         RowName());

TEST(Tracer, StartStrokeHiddenLeftOfOrigin) {
    const Raster chart = patternRaster();
    SliderPositions positions = StartPositions; // Gaia BH1, offset -150
    Raster shown = redrawRaster(SystemId::GaiaBH1, positions, chart);
    // Column 50 shows only the one curve pixel there, no stroke.
    int blackInColumn50 = 0;
    for (int y = 0; y < 470; ++y) {
        blackInColumn50 += shown.pixel(50, y) == Black;
    }
    ASSERT_TRUE(blackInColumn50 <= 2) << blackInColumn50;

    positions.offset = 0;
    shown = redrawRaster(SystemId::GaiaBH1, positions, chart);
    Recorder recorder;
    traceCurve(inputFor(SystemId::GaiaBH1, positions), recorder);
    // K = 23.49 km/s: start 0.27376 K x 2.52 px below the zero line, first
    // point at apastron, (-1 + 0.0003) K below it.
    ASSERT_EQ(recorder.start, (CanvasPoint{50, 335}));
    ASSERT_EQ(recorder.points.front(), (CanvasPoint{50, 378}));
    for (int y = 335; y < 378; ++y) {
        ASSERT_EQ(shown.pixel(50, y), Black);
    }
}

TEST(Tracer, OffsetShiftsByWholePixels) {
    SliderPositions positions = referenceSystem(SystemId::GaiaNS1).BestFit;
    Recorder a;
    Recorder b;
    positions.offset = -300;
    traceCurve(inputFor(SystemId::GaiaNS1, positions), a);
    positions.offset = 137;
    traceCurve(inputFor(SystemId::GaiaNS1, positions), b);
    ASSERT_EQ(b.start, (a.start + CanvasPoint{437, 0}));
    const std::size_t common = std::min(a.points.size(), b.points.size());
    ASSERT_TRUE(common > 100);
    for (std::size_t i = 0; i < common; ++i) {
        ASSERT_EQ(b.points[i], (a.points[i] + CanvasPoint{437, 0}));
        ASSERT_EQ(b.solid[i], b.points[i].x >= 50);
    }
}

TEST(Tracer, SamePositionsGiveSamePixels) {
    const Raster chart = patternRaster();
    OrbitProgram program;
    program.chooseSystem(referenceSystem(SystemId::GaiaBH2), {}); // the curve alone: no points
    RecordingWindow window(SystemId::GaiaBH2, referenceSystem(SystemId::GaiaBH2).BestFit, chart);
    program.createCurveBitmap(chart.view());
    DrawCurve(program, window);
    const Raster first = window.shown;
    window.positions = {.period = 1,
                        .eccentricity = 999,
                        .omega = 0,
                        .mass = 4000,
                        .offset = -800,
                        .inclination = 900}; // a very different trace between
    DrawCurve(program, window);
    ASSERT_TRUE(differingPixels(first, window.shown) > 1000);
    window.positions = referenceSystem(SystemId::GaiaBH2).BestFit;
    DrawCurve(program, window);
    ASSERT_EQ(differingPixels(first, window.shown), 0);
    ASSERT_TRUE(differingPixels(first, chart) > 500);
}

struct CornerRow {
    std::string name;
    SystemId system;
    int corner;
};

std::vector<CornerRow> cornerRows() {
    std::vector<CornerRow> rows;
    for (const ReferenceSystem& s : referenceSystems()) {
        for (int corner = 0; corner < 64; ++corner) {
            char number[8];
            std::snprintf(number, sizeof number, "%02d", corner);
            rows.push_back({std::string(s.Caption) + " corner " + number, s.id, corner});
        }
    }
    return rows;
}

class CornersStayInBoundsAndEndOnTime : public ::testing::TestWithParam<CornerRow> {};

// Every combination of slider minimum and maximum: the columns stay within
// -750 .. 941 and the rows within +-1.4 million, and the trace ends on the
// pass the time axis asks for, however wild the orbit.
TEST_P(CornersStayInBoundsAndEndOnTime, Trace) {
    const SystemId system = GetParam().system;
    const int corner = GetParam().corner;
    SliderPositions positions{};
    for (int i = 0; i < SliderCount; ++i) {
        const auto slider = static_cast<Slider>(i);
        const SliderRange range = sliderRange(slider, system);
        setPosition(positions, slider, (corner >> i) & 1 ? range.maximum : range.minimum);
    }
    Recorder recorder;
    const TraceSummary summary = traceCurve(inputFor(system, positions), recorder);
    ASSERT_TRUE(std::isfinite(summary.lastRadialVelocity));
    ASSERT_EQ(summary.passes, expectedPasses(system, positions.offset));
    ASSERT_TRUE(std::abs(recorder.start.y) <= 1'400'000);
    for (const CanvasPoint& p : recorder.points) {
        ASSERT_TRUE(p.x >= -750 && p.x <= 941);
        ASSERT_TRUE(std::abs(p.y) <= 1'400'000) << p.y;
    }
    ASSERT_EQ(recorder.points.back().x, 941);
}

INSTANTIATE_TEST_SUITE_P(Tracer, CornersStayInBoundsAndEndOnTime, ::testing::ValuesIn(cornerRows()),
                         RowName());

// Gaia BH1 at the start-up positions: period 200 days = 347.2 px, amplitude
// 23.49 km/s = 59.2 px around row 319.
TEST(Tracer, NearSinusoidAtStartUp) {
    Recorder recorder;
    traceCurve(inputFor(SystemId::GaiaBH1, StartPositions), recorder);
    ASSERT_EQ(recorder.points.front().x, -100);
    int top = 470;
    int bottom = 0;
    std::vector<int> crossings; // columns where the curve passes upwards through 0
    for (std::size_t i = 1; i < recorder.points.size(); ++i) {
        top = std::min(top, recorder.points[i].y);
        bottom = std::max(bottom, recorder.points[i].y);
        if (recorder.points[i - 1].y > 319 && recorder.points[i].y <= 319) {
            crossings.push_back(recorder.points[i].x);
        }
    }
    ASSERT_EQ(top, 319 - 59);
    ASSERT_EQ(bottom, 319 + 59);
    ASSERT_TRUE(crossings.size() >= 3);
    for (std::size_t i = 1; i < crossings.size(); ++i) {
        ASSERT_TRUE(std::abs(crossings[i] - crossings[i - 1] - 347.2) <= 1.5);
    }
}

// A slider change that runs while the redraw lets events run: the inner
// redraw completes first and the outer one then shows the newest picture.
TEST(Tracer, NestedRedrawShowsNewestPicture) {
    const Raster chart = patternRaster();
    const SliderPositions inner = referenceSystem(SystemId::GaiaBH1).BestFit;
    const Raster innerAlone = redrawRaster(SystemId::GaiaBH1, inner, chart);

    OrbitProgram program;
    program.chooseSystem(referenceSystem(SystemId::GaiaBH1), {}); // the curve alone: no points
    RecordingWindow window(SystemId::GaiaBH1, StartPositions, chart);
    program.createCurveBitmap(chart.view());
    window.onPendingEvents = [&] {
        window.positions = inner;
        DrawCurve(program, window);
    };
    DrawCurve(program, window);
    ASSERT_EQ(window.eventRuns, 2);
    ASSERT_EQ(window.paints, 2);
    ASSERT_EQ(window.fields[0], "185.39");
    ASSERT_EQ(differingPixels(window.shown, innerAlone), 0);
}

// Keeps pointing into the picture it was shown, as the real window does, and
// counts the times those pixels changed while it still showed them.
class HoldingWindow : public RecordingWindow {
public:
    using RecordingWindow::RecordingWindow;
    void processPendingEvents() override {
        checkHeld();
        RecordingWindow::processPendingEvents();
    }
    void paintChartArea(const Raster& picture) override {
        checkHeld();
        RecordingWindow::paintChartArea(picture);
        held = &picture;
        heldPixels = picture;
    }
    void checkHeld() {
        if (held && !(*held == heldPixels)) {
            ++changedWhileShown;
        }
    }

    const Raster* held = nullptr;
    Raster heldPixels;
    int changedWhileShown = 0;
};

// The nested redraw draws over the outer one's unfinished picture, not over
// the one on screen; the outer one then shows the nested picture again.
TEST(Tracer, NestedRedrawLeavesShownPictureAlone) {
    const Raster chart = patternRaster();
    const SliderPositions inner = referenceSystem(SystemId::GaiaBH1).BestFit;
    const Raster innerAlone = redrawRaster(SystemId::GaiaBH1, inner, chart);

    OrbitProgram program;
    program.chooseSystem(referenceSystem(SystemId::GaiaBH1), {}); // the curve alone: no points
    HoldingWindow window(SystemId::GaiaBH1, StartPositions, chart);
    program.createCurveBitmap(chart.view());
    DrawCurve(program, window); // on screen now
    window.positions.period += 40;
    window.onPendingEvents = [&] {
        window.positions = inner;
        DrawCurve(program, window);
    };
    DrawCurve(program, window);
    ASSERT_EQ(window.paints, 3);
    window.checkHeld();
    ASSERT_EQ(window.changedWhileShown, 0);
    ASSERT_EQ(differingPixels(window.shown, innerAlone), 0);
    ASSERT_EQ(differingPixels(*window.held, innerAlone), 0);
}

// "Ende" handled while a redraw lets events run releases the picture; the
// interrupted redraw must not use it afterwards.
TEST(Tracer, ReleasedPictureIsNotTouched) {
    const Raster chart = patternRaster();
    OrbitProgram program;
    program.chooseSystem(referenceSystem(SystemId::GaiaBH1), {}); // the curve alone: no points
    RecordingWindow window(SystemId::GaiaBH1, StartPositions, chart);
    program.createCurveBitmap(chart.view());
    window.onPendingEvents = [&] { program.releaseCurveBitmap(); };
    DrawCurve(program, window);
    ASSERT_EQ(window.paints, 0);
    DrawCurve(program, window); // fields still written, nothing drawn
    ASSERT_EQ(window.fields[0], "200");
    ASSERT_EQ(window.paints, 0);
}

} // namespace
