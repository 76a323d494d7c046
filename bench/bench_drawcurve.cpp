// The whole redraw (compute, copy of the chart, trace, picture ready to
// show) against its reference: the same trace loop without any drawing plus
// one copy of the chart picture. Three cases span the work a redraw can be.
// The window's redraw also measures the fit against the chosen system's
// points; BM_DrawCurveWithFit shows what that adds. BM_FitMeasure (the shift
// search after the trace) and BM_Lines (the pen's work, replayed without the
// arithmetic) time the two parts above the reference on their own.

#include "assets/measurements.h"
#include "assets/pictures.h"
#include "orbit/headlesswindow.h"
#include "orbit/tracer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

struct Case {
    SystemId system;
    SliderPositions positions;
};

Case caseFor(int index) {
    switch (index) {
    case 0: // Gaia BH1 best fit, about 5,600 passes
        return {SystemId::GaiaBH1, referenceSystem(SystemId::GaiaBH1).BestFit};
    case 1: { // Gaia BH3 best fit at offset -800, about 88,000 passes
        SliderPositions p = referenceSystem(SystemId::GaiaBH3).BestFit;
        p.offset = -800;
        return {SystemId::GaiaBH3, p};
    }
    default: // degenerate corner: nearly every pass a line across the chart
        return {SystemId::GaiaBH3,
                {.period = 1,
                 .eccentricity = 999,
                 .omega = 0,
                 .mass = 4000,
                 .offset = -800,
                 .inclination = 900}};
    }
}

const char* const CaseNames[] = {"BH1 best fit", "BH3 best fit offset -800",
                                 "BH3 degenerate corner"};

// The headless window, except that it lets the picture go after looking at
// it: holding it would make the next redraw copy the whole picture.
class BenchWindow : public HeadlessWindow {
public:
    BenchWindow(const Case& c, QImage chart)
        : HeadlessWindow(c.system, c.positions, std::move(chart)) {}
    void paintChartArea(const QImage& picture) override {
        benchmark::DoNotOptimize(picture.constBits()[0]);
    }
};

const PictureSet& pictures() {
    static const PictureSet set = renderPictures();
    return set;
}

void runDrawCurve(benchmark::State& st, bool withPoints) {
    const Case c = caseFor(static_cast<int>(st.range(0)));
    OrbitProgram program;
    if (withPoints) {
        chooseSystem(program, c.system);
    } else {
        program.chooseSystem(referenceSystem(c.system), {}); // the curve alone: no points
    }
    BenchWindow window(c, pictures().chart(c.system));
    program.createCurveBitmap(pictures().chart(c.system));
    for (auto _ : st) {
        DrawCurve(program, window);
    }
    st.SetLabel(CaseNames[st.range(0)]);
}

void BM_DrawCurve(benchmark::State& st) {
    runDrawCurve(st, false);
}

void BM_DrawCurveWithFit(benchmark::State& st) {
    runDrawCurve(st, true);
}

// The trace's arithmetic alone (same loop, no drawing) plus one chart copy.
struct NullCanvas {
    std::int64_t sum = 0;
    void moveTo(int x, int y) { sum += x + y; }
    void lineTo(int x, int y, bool solid) { sum += x + y + solid; }
};

void BM_Reference(benchmark::State& st) {
    const Case c = caseFor(static_cast<int>(st.range(0)));
    OrbitState calibration;
    setCalibration(calibration, referenceSystem(c.system));
    const OrbitQuantities q = computeOrbit(c.positions, referenceSystem(c.system).StarMass);
    const TraceInput input = traceInput(q, calibration);
    CurveBitmap copyTarget(940, 470);
    std::int64_t passes = 0;
    for (auto _ : st) {
        copyTarget.drawImage(pictures().chart(c.system), 0, 0);
        NullCanvas canvas;
        passes = traceCurve(input, canvas).passes;
        benchmark::DoNotOptimize(canvas.sum);
        benchmark::DoNotOptimize(copyTarget.image().constBits());
    }
    st.counters["passes"] = static_cast<double>(passes);
    st.SetLabel(CaseNames[st.range(0)]);
}

// The parts of the redraw above the reference, each on its own.

// The fit measure once the trace has sampled the curve: what the window adds
// after the trace (shift search over the sampled passes).
void BM_FitMeasure(benchmark::State& st) {
    const Case c = caseFor(static_cast<int>(st.range(0)));
    OrbitState calibration;
    setCalibration(calibration, referenceSystem(c.system));
    const OrbitQuantities q = computeOrbit(c.positions, referenceSystem(c.system).StarMass);
    const std::vector<FitPoint> points = fitPoints(measurements(c.system));
    VelocitySampler sampler;
    sampler.prepare(points, q.timeOffset, calibration.PixelsPerDay);
    NullCanvas canvas;
    traceCurve(traceInput(q, calibration), canvas, sampler);
    for (auto _ : st) {
        benchmark::DoNotOptimize(fitQuality(points, sampler).rms);
    }
    st.counters["points"] = static_cast<double>(points.size());
    st.SetLabel(CaseNames[st.range(0)]);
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
    const Case c = caseFor(static_cast<int>(st.range(0)));
    OrbitState calibration;
    setCalibration(calibration, referenceSystem(c.system));
    const OrbitQuantities q = computeOrbit(c.positions, referenceSystem(c.system).StarMass);
    RecordingCanvas recorded;
    traceCurve(traceInput(q, calibration), recorded);
    CurveBitmap bitmap(940, 470);
    for (auto _ : st) {
        bitmap.moveTo(recorded.calls.front().x, recorded.calls.front().y);
        for (std::size_t i = 1; i < recorded.calls.size(); ++i) {
            const RecordingCanvas::Call& call = recorded.calls[i];
            bitmap.setPenStyle(call.solid ? CurveBitmap::PenStyle::Solid
                                          : CurveBitmap::PenStyle::Clear);
            bitmap.lineTo(call.x, call.y);
        }
        benchmark::DoNotOptimize(bitmap.image().constBits());
    }
    st.counters["lines"] = static_cast<double>(recorded.calls.size() - 1);
    st.SetLabel(CaseNames[st.range(0)]);
}

BENCHMARK(BM_DrawCurve)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawCurveWithFit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitMeasure)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lines)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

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
