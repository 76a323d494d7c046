#pragma once

// A window stand-in for redraw tests: sliders and the checked system are
// plain values, fields and the shown picture are recorded, and "let pending
// events run" calls a hook so a test can nest another redraw there.

#include "assets/rasterimage.h"
#include "orbit/headlesswindow.h"
#include "orbit/orbitmodel.h"

#include <QPoint>
#include <QTest>

#include <functional>
#include <optional>

// The chart and the shown picture are QImages here, for comparing pixels
// with Qt's tools; they stand in for the rasters of the same name.
class FakeWindow : public HeadlessWindow {
public:
    FakeWindow(SystemId system, SliderPositions positions, QImage chartImage)
        : HeadlessWindow(system, positions, rasterCopy(chartImage)), chart(std::move(chartImage)) {}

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
    // A deep copy: what was on screen at that moment, whatever happens to
    // the off-screen picture afterwards.
    void paintChartArea(const Raster& picture) override {
        shown = imageCopy(picture);
        ++paints;
    }

    QImage chart;
    QImage shown;
    std::vector<ResultField> fieldWrites;
    std::function<void()> onPendingEvents;
    int eventRuns = 0;
};

// Data-driven tests take systems and positions as row values.
Q_DECLARE_METATYPE(SystemId)
Q_DECLARE_METATYPE(SliderPositions)

// One row per reference system, named by its caption, in a "system" column.
inline void addRowPerSystem() {
    QTest::addColumn<SystemId>("system");
    for (const ReferenceSystem& s : referenceSystems()) {
        QTest::newRow(s.Caption.data()) << s.id;
    }
}

// A chart stand-in with a recognisable pattern, so that a test sees whether
// the picture under the curve is really the chart.
inline QImage patternChart(int seed = 0) {
    QImage image(940, 470, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(200 + (x + seed) % 50, 200 + (y * 3) % 50, 230));
        }
    }
    return image;
}

// Pixels that differ between two pictures of the same size.
inline int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return count;
}

// One full redraw of `system` at `positions` over `chart`, as the window
// would do it from a fresh start; returns the picture shown.
inline QImage redrawPicture(SystemId system, const SliderPositions& positions,
                            const QImage& chart) {
    OrbitProgram program;
    program.chooseSystem(referenceSystem(system), {}); // the curve alone: no points
    FakeWindow window(system, positions, chart);
    program.createCurveBitmap(rasterView(chart));
    DrawCurve(program, window);
    return window.shown;
}

// The position as rvcurve options, to replay a failing case from the shell.
inline QString rvcurveArguments(SystemId system, const SliderPositions& p) {
    const std::string_view caption = referenceSystem(system).Caption;
    return QStringLiteral("--system \"%1\" --period %2 --eccentricity %3 --omega %4 --mass %5 "
                          "--inclination %6 --offset %7")
        .arg(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())))
        .arg(p.period)
        .arg(p.eccentricity)
        .arg(p.omega)
        .arg(p.mass)
        .arg(p.inclination)
        .arg(p.offset);
}

// A tracer sampler that keeps every pass's velocity, in pass order, for
// recomputing the fit measure by hand.
struct AllPasses {
    static constexpr bool enabled = true;
    std::vector<double> v;
    std::int64_t nextPass() const { return static_cast<std::int64_t>(v.size()); }
    void take(double velocity) { v.push_back(velocity); }
};

// A tracer canvas that keeps the start point and every line, for checking
// the trace without pixels.
struct Recorder {
    QPoint start;
    std::vector<QPoint> points;
    std::vector<bool> solid;
    void moveTo(int x, int y) { start = QPoint(x, y); }
    void lineTo(int x, int y, bool isSolid) {
        points.emplace_back(x, y);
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
