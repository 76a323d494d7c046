// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Redraws without a screen for the tests: a window stand-in that records what
// the redraw did, a patterned chart, tracer canvases and the slider corners.
// No toolkit and no test framework: the core's tests and the window's Qt
// tests both build on it.

#include "orbit/headlesswindow.h"
#include "orbit/orbitmodel.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A window stand-in for redraw tests: sliders and the checked system are
// plain values, the fields and the shown picture are kept (HeadlessWindow),
// the order of the field writes is recorded, and "let pending events run"
// calls a hook so a test can nest another redraw there.
class RecordingWindow : public HeadlessWindow {
public:
    using HeadlessWindow::HeadlessWindow;

    void setFieldText(ResultField field, const std::string& text) override {
        HeadlessWindow::setFieldText(field, text);
        fieldWrites.push_back(field);
    }
    void processPendingEvents() override {
        ++eventRuns;
        if (onPendingEvents) {
            auto hook = std::move(onPendingEvents);
            onPendingEvents = nullptr; // one nested run, not endless recursion
            hook();
        }
    }

    std::vector<ResultField> fieldWrites;
    std::function<void()> onPendingEvents;
    int eventRuns = 0;
};

// A chart stand-in with a recognisable pattern, so that a test sees whether
// the picture under the curve is really the chart.
inline Raster patternRaster(int seed = 0) {
    Raster raster(940, 470, 0);
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            raster.row(y)[x] = rgbPixel(200 + (x + seed) % 50, 200 + (y * 3) % 50, 230);
        }
    }
    return raster;
}

// Pixels that differ between two pictures of the same size.
inline int differingPixels(const RasterView& a, const RasterView& b) {
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            count += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return count;
}
inline int differingPixels(const Raster& a, const Raster& b) {
    return differingPixels(a.view(), b.view());
}

// One full redraw of `system` at `positions` over `chart`, as the window
// would do it from a fresh start; returns the picture shown.
inline Raster redrawRaster(SystemId system, const SliderPositions& positions, const Raster& chart) {
    OrbitProgram program;
    program.chooseSystem(referenceSystem(system), {}); // the curve alone: no points
    HeadlessWindow window(system, positions, chart);
    program.createCurveBitmap(chart.view());
    DrawCurve(program, window);
    return window.shown;
}

// The position as rvcurve options, to replay a failing case from the shell.
inline std::string rvcurveArguments(SystemId system, const SliderPositions& p) {
    return "--system \"" + std::string(referenceSystem(system).Caption) + "\" --period " +
           std::to_string(p.period) + " --eccentricity " + std::to_string(p.eccentricity) +
           " --omega " + std::to_string(p.omega) + " --mass " + std::to_string(p.mass) +
           " --inclination " + std::to_string(p.inclination) + " --offset " +
           std::to_string(p.offset);
}

// A tracer sampler that keeps every pass's velocity, in pass order, for
// recomputing the fit measure by hand.
struct AllPasses {
    static constexpr bool enabled = true;
    std::vector<double> v;
    std::int64_t nextPass() const { return static_cast<std::int64_t>(v.size()); }
    void take(double velocity) { v.push_back(velocity); }
};

// A pixel position of the tracer's canvas.
struct CanvasPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
    friend CanvasPoint operator+(CanvasPoint a, CanvasPoint b) { return {a.x + b.x, a.y + b.y}; }
    friend std::ostream& operator<<(std::ostream& out, const CanvasPoint& p) {
        return out << '(' << p.x << ", " << p.y << ')';
    }
};

// A tracer canvas that keeps the start point and every line, for checking
// the trace without pixels.
struct Recorder {
    CanvasPoint start;
    std::vector<CanvasPoint> points;
    std::vector<bool> solid;
    void moveTo(int x, int y) { start = {x, y}; }
    void lineTo(int x, int y, bool isSolid) {
        points.push_back({x, y});
        solid.push_back(isSolid);
    }
    void clear() {
        points.clear();
        solid.clear();
    }
};

// A tracer canvas that draws nothing: for the arithmetic and the sampler alone.
struct NoCanvas {
    void moveTo(int, int) {}
    void lineTo(int, int, bool) {}
};

// Every corner of the six slider ranges of `system` (64), then the 32
// corners of the other five with the inclination at 90 degrees: the
// inclination's own ends give no amplitude at all, and the largest
// velocities and rows lie at these.
inline std::vector<SliderPositions> sliderCorners(SystemId system) {
    std::vector<SliderPositions> positions;
    for (int corner = 0; corner < 64; ++corner) {
        SliderPositions p{};
        for (int i = 0; i < SliderCount; ++i) {
            const auto slider = static_cast<Slider>(i);
            const SliderRange range = sliderRange(slider, system);
            setPosition(p, slider, (corner >> i) & 1 ? range.maximum : range.minimum);
        }
        positions.push_back(p);
    }
    for (int corner = 0; corner < 32; ++corner) {
        SliderPositions p{};
        for (int i = 0; i < SliderCount; ++i) {
            const auto slider = static_cast<Slider>(i);
            const SliderRange range = sliderRange(slider, system);
            const int bit = i < static_cast<int>(Slider::Inclination) ? i : i - 1;
            setPosition(p, slider,
                        slider == Slider::Inclination ? 900
                        : (corner >> bit) & 1         ? range.maximum
                                                      : range.minimum);
        }
        positions.push_back(p);
    }
    return positions;
}
