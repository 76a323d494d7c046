// SPDX-License-Identifier: GPL-3.0-or-later
// The whole redraw (compute, copy of the chart, trace, picture ready to
// show) against its reference: the same trace loop without any drawing plus
// one copy of the chart picture. Three cases span the work a redraw can be.
// The window's redraw also measures the fit against the chosen system's
// points; BM_DrawCurveWithFit shows what that adds. BM_FitMeasure (the shift
// search after the trace) and BM_Lines (the pen's work, replayed without the
// arithmetic) time the two parts above the reference on their own.
// BM_RedrawOverReference times the redraw with the fit measure and the
// reference in turn and reports their ratio; BM_FitMeasureShare times the
// redraw with and without the fit measure in turn and reports what the
// measure adds as a share of the redraw without it (counter `share`, at most
// 0.05 wanted).

#include "cases.h"

#include "assets/pictures.h"
#include "assets/rasterimage.h"
#include "orbit/headlesswindow.h"
#include "orbit/measuredpoints.h"
#include "orbit/tracer.h"
#include "systems/measurements.h"

#include <QGuiApplication>

#include <chrono>

#include <benchmark/benchmark.h>

namespace {

using Case = BenchCase;

Case caseFor(const benchmark::State& st) {
    return benchCase(static_cast<int>(st.range(0)));
}

// What the trace of a case gets: the orbit of its sliders on its chart.
TraceInput traceInputFor(const Case& c) {
    OrbitState calibration;
    setCalibration(calibration, referenceSystem(c.system));
    return traceInput(computeOrbit(c.positions, referenceSystem(c.system).StarMass), calibration);
}

// The headless window, except that it only looks at the picture, as the
// real window does, instead of keeping a copy.
class BenchWindow : public HeadlessWindow {
public:
    BenchWindow(const Case& c, const QImage& chart)
        : HeadlessWindow(c.system, c.positions, rasterCopy(chart)) {}
    void paintChartArea(const Raster& picture) override {
        benchmark::DoNotOptimize(picture.data()[0]);
    }
};

const PictureSet& pictures() {
    static const PictureSet set = renderPictures();
    return set;
}

// The redraw as the window runs it, set up for one case.
struct Redraw {
    Redraw(const Case& c, bool withPoints) : window(c, pictures().chart(c.system)) {
        if (withPoints) {
            chooseSystem(program, c.system);
        } else {
            program.chooseSystem(referenceSystem(c.system), {}); // the curve alone: no points
        }
        program.createCurveBitmap(rasterView(pictures().chart(c.system)));
    }
    void run() { DrawCurve(program, window); }

    OrbitProgram program;
    BenchWindow window;
};

// The trace's arithmetic alone (same loop, no drawing) plus one chart copy.
// The copy's target is handed out like the redraw's picture, so that both
// take turns between the same two buffers.
struct NullCanvas {
    std::int64_t sum = 0;
    void moveTo(int x, int y) { sum += x + y; }
    void lineTo(int x, int y, bool solid) { sum += x + y + solid; }
};

struct Reference {
    explicit Reference(const Case& c) : chart(pictures().chart(c.system)) {
        OrbitState calibration;
        setCalibration(calibration, referenceSystem(c.system));
        input =
            traceInput(computeOrbit(c.positions, referenceSystem(c.system).StarMass), calibration);
    }
    std::int64_t run() {
        copyTarget.drawImage(rasterView(chart), 0, 0);
        NullCanvas canvas;
        const std::int64_t passes = traceCurve(input, canvas).passes;
        benchmark::DoNotOptimize(canvas.sum);
        benchmark::DoNotOptimize(copyTarget.present().data());
        return passes;
    }

    QImage chart;
    TraceInput input;
    CurveBitmap copyTarget{940, 470};
};

void runDrawCurve(benchmark::State& st, bool withPoints) {
    Redraw redraw(caseFor(st), withPoints);
    for (auto _ : st) {
        redraw.run();
    }
    st.SetLabel(caseFor(st).label);
}

void BM_DrawCurve(benchmark::State& st) {
    runDrawCurve(st, false);
}

void BM_DrawCurveWithFit(benchmark::State& st) {
    runDrawCurve(st, true);
}

void BM_Reference(benchmark::State& st) {
    Reference reference(caseFor(st));
    std::int64_t passes = 0;
    for (auto _ : st) {
        passes = reference.run();
    }
    st.counters["passes"] = static_cast<double>(passes);
    st.SetLabel(caseFor(st).label);
}

// The redraw with the fit measure and its reference, timed in turn within
// each iteration (which one goes first alternates). This machine's speed
// drifts by a quarter over seconds; two benchmarks run one after the other
// can see different speeds, and their ratio then says more about the drift
// than about the code. Timed in turn, both see the same drift: the counter
// "ratio" is redraw time over reference time.
void BM_RedrawOverReference(benchmark::State& st) {
    const Case c = caseFor(st);
    Redraw redraw(c, true);
    Reference reference(c);
    using Clock = std::chrono::steady_clock;
    Clock::duration redrawTime{};
    Clock::duration referenceTime{};
    bool redrawFirst = true;
    for (auto _ : st) {
        const Clock::time_point start = Clock::now();
        if (redrawFirst) {
            redraw.run();
        } else {
            reference.run();
        }
        const Clock::time_point middle = Clock::now();
        if (redrawFirst) {
            reference.run();
        } else {
            redraw.run();
        }
        const Clock::time_point end = Clock::now();
        redrawTime += redrawFirst ? middle - start : end - middle;
        referenceTime += redrawFirst ? end - middle : middle - start;
        redrawFirst = !redrawFirst;
    }
    const auto ms = [&st](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() /
               static_cast<double>(st.iterations());
    };
    st.counters["redraw_ms"] = ms(redrawTime);
    st.counters["reference_ms"] = ms(referenceTime);
    st.counters["ratio"] = ms(redrawTime) / ms(referenceTime);
    st.SetLabel(caseFor(st).label);
}

// The redraw with the points and without, in turn (which one goes first
// alternates), for the same reason as above.
void BM_FitMeasureShare(benchmark::State& st) {
    const Case c = caseFor(st);
    Redraw withFit(c, true);
    Redraw without(c, false);
    using Clock = std::chrono::steady_clock;
    Clock::duration withTime{};
    Clock::duration withoutTime{};
    bool withFirst = true;
    for (auto _ : st) {
        Redraw& first = withFirst ? withFit : without;
        Redraw& second = withFirst ? without : withFit;
        const Clock::time_point start = Clock::now();
        first.run();
        const Clock::time_point middle = Clock::now();
        second.run();
        const Clock::time_point end = Clock::now();
        withTime += withFirst ? middle - start : end - middle;
        withoutTime += withFirst ? end - middle : middle - start;
        withFirst = !withFirst;
    }
    const auto us = [&st](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() /
               static_cast<double>(st.iterations());
    };
    st.counters["with_us"] = us(withTime);
    st.counters["without_us"] = us(withoutTime);
    st.counters["share"] = (us(withTime) - us(withoutTime)) / us(withoutTime);
    st.SetLabel(caseFor(st).label);
}

// The parts of the redraw above the reference, each on its own.

// The fit measure once the trace has sampled the curve: what the window adds
// after the trace (shift search over the sampled passes).
void BM_FitMeasure(benchmark::State& st) {
    const Case c = caseFor(st);
    const TraceInput input = traceInputFor(c);
    const std::vector<FitPoint> points = fitPoints(measurements(c.system));
    VelocitySampler sampler;
    sampler.prepare(points, input.timeOffset, input.pixelsPerDay);
    NullCanvas canvas;
    traceCurve(input, canvas, sampler);
    for (auto _ : st) {
        benchmark::DoNotOptimize(fitQuality(points, sampler).rms);
    }
    st.counters["points"] = static_cast<double>(points.size());
    st.SetLabel(caseFor(st).label);
}

// The pen's work alone: the trace's moves and lines, recorded once, replayed
// onto the picture until it is ready to show.
struct RecordingCanvas {
    struct Call {
        int x;
        int y;
        bool solid;
    };
    std::vector<Call> calls; // the first one is the move
    void moveTo(int x, int y) { calls.push_back({x, y, false}); }
    void lineTo(int x, int y, bool solid) { calls.push_back({x, y, solid}); }
};

void BM_Lines(benchmark::State& st) {
    RecordingCanvas recorded;
    traceCurve(traceInputFor(caseFor(st)), recorded);
    CurveBitmap bitmap(940, 470);
    for (auto _ : st) {
        bitmap.moveTo(recorded.calls.front().x, recorded.calls.front().y);
        for (std::size_t i = 1; i < recorded.calls.size(); ++i) {
            const RecordingCanvas::Call& call = recorded.calls[i];
            bitmap.setPenStyle(call.solid ? CurveBitmap::PenStyle::Solid
                                          : CurveBitmap::PenStyle::Clear);
            bitmap.lineTo(call.x, call.y);
        }
        benchmark::DoNotOptimize(bitmap.image().data());
    }
    st.counters["lines"] = static_cast<double>(recorded.calls.size() - 1);
    st.SetLabel(caseFor(st).label);
}

BENCHMARK(BM_DrawCurve)->DenseRange(0, BenchCaseCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawCurveWithFit)->DenseRange(0, BenchCaseCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference)->DenseRange(0, BenchCaseCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawOverReference)->DenseRange(0, BenchCaseCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitMeasureShare)->DenseRange(0, BenchCaseCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitMeasure)->DenseRange(0, BenchCaseCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lines)->DenseRange(0, BenchCaseCount - 1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
