// The curve tracer: pixel mapping, start stroke, clear pen left of the time
// origin, pass count, determinism, coordinate bounds, and nested redraws.

#include "fakewindow.h"
#include "orbit/constants.h"
#include "orbit/tracer.h"

#include <QTest>

namespace {

const QRgb Black = qRgb(0, 0, 0);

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

} // namespace

class TestTracer : public QObject {
    Q_OBJECT
private slots:
    void zeroAmplitudeIsTheTimeAxis_data();
    void zeroAmplitudeIsTheTimeAxis();
    void startStrokeHiddenLeftOfOrigin();
    void offsetShiftsByWholePixels();
    void samePositionsGiveSamePixels();
    void cornersStayInBoundsAndEndOnTime_data();
    void cornersStayInBoundsAndEndOnTime();
    void nearSinusoidAtStartUp();
    void nestedRedrawShowsNewestPicture();
    void nestedRedrawLeavesShownPictureAlone();
    void releasedPictureIsNotTouched();
};

void TestTracer::zeroAmplitudeIsTheTimeAxis_data() {
    addRowPerSystem();
}

void TestTracer::zeroAmplitudeIsTheTimeAxis() {
    QFETCH(SystemId, system);
    const QImage chart = patternChart();
    SliderPositions positions = StartPositions;
    positions.inclination = 0;
    positions.offset = 0;
    const QImage shown = redrawPicture(system, positions, chart);
    const int zeroRow = referenceSystem(system).ZeroLineY;
    for (int x = 50; x < 940; ++x) {
        QCOMPARE(shown.pixel(x, zeroRow), Black);
    }
    // Nothing else changed.
    QCOMPARE(differingPixels(shown, chart), 940 - 50);
}

void TestTracer::startStrokeHiddenLeftOfOrigin() {
    const QImage chart = patternChart();
    SliderPositions positions = StartPositions; // Gaia BH1, offset -150
    QImage shown = redrawPicture(SystemId::GaiaBH1, positions, chart);
    // Column 50 shows only the one curve pixel there, no stroke.
    int blackInColumn50 = 0;
    for (int y = 0; y < 470; ++y) {
        blackInColumn50 += shown.pixel(50, y) == Black;
    }
    QVERIFY2(blackInColumn50 <= 2, qPrintable(QString::number(blackInColumn50)));

    positions.offset = 0;
    shown = redrawPicture(SystemId::GaiaBH1, positions, chart);
    Recorder recorder;
    traceCurve(inputFor(SystemId::GaiaBH1, positions), recorder);
    // K = 23.49 km/s: start 0.27376 K x 2.52 px below the zero line, first
    // point at apastron, (-1 + 0.0003) K below it.
    QCOMPARE(recorder.start, QPoint(50, 335));
    QCOMPARE(recorder.points.front(), QPoint(50, 378));
    for (int y = 335; y < 378; ++y) {
        QCOMPARE(shown.pixel(50, y), Black);
    }
}

void TestTracer::offsetShiftsByWholePixels() {
    SliderPositions positions = referenceSystem(SystemId::GaiaNS1).BestFit;
    Recorder a;
    Recorder b;
    positions.offset = -300;
    traceCurve(inputFor(SystemId::GaiaNS1, positions), a);
    positions.offset = 137;
    traceCurve(inputFor(SystemId::GaiaNS1, positions), b);
    QCOMPARE(b.start, a.start + QPoint(437, 0));
    const std::size_t common = std::min(a.points.size(), b.points.size());
    QVERIFY(common > 100);
    for (std::size_t i = 0; i < common; ++i) {
        QCOMPARE(b.points[i], a.points[i] + QPoint(437, 0));
        QCOMPARE(b.solid[i], b.points[i].x() >= 50);
    }
}

void TestTracer::samePositionsGiveSamePixels() {
    const QImage chart = patternChart();
    OrbitProgram program;
    program.chooseSystem(referenceSystem(SystemId::GaiaBH2), {}); // the curve alone: no points
    FakeWindow window(SystemId::GaiaBH2, referenceSystem(SystemId::GaiaBH2).BestFit, chart);
    program.createCurveBitmap(rasterView(chart));
    DrawCurve(program, window);
    const QImage first = window.shown;
    window.positions = {.period = 1,
                        .eccentricity = 999,
                        .omega = 0,
                        .mass = 4000,
                        .offset = -800,
                        .inclination = 900}; // a very different trace between
    DrawCurve(program, window);
    QVERIFY(differingPixels(first, window.shown) > 1000);
    window.positions = referenceSystem(SystemId::GaiaBH2).BestFit;
    DrawCurve(program, window);
    QCOMPARE(differingPixels(first, window.shown), 0);
    QVERIFY(differingPixels(first, chart) > 500);
}

void TestTracer::cornersStayInBoundsAndEndOnTime_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<int>("corner");
    for (const ReferenceSystem& s : referenceSystems()) {
        for (int corner = 0; corner < 64; ++corner) {
            QTest::addRow("%s corner %02d", s.Caption.data(), corner) << s.id << corner;
        }
    }
}

// Every combination of slider minimum and maximum: the columns stay within
// -750 .. 941 and the rows within +-1.4 million, and the trace ends on the
// pass the time axis asks for, however wild the orbit.
void TestTracer::cornersStayInBoundsAndEndOnTime() {
    QFETCH(SystemId, system);
    QFETCH(int, corner);
    SliderPositions positions{};
    for (int i = 0; i < SliderCount; ++i) {
        const auto slider = static_cast<Slider>(i);
        const SliderRange range = sliderRange(slider, system);
        setPosition(positions, slider, (corner >> i) & 1 ? range.maximum : range.minimum);
    }
    Recorder recorder;
    const TraceSummary summary = traceCurve(inputFor(system, positions), recorder);
    QVERIFY(std::isfinite(summary.lastRadialVelocity));
    QCOMPARE(summary.passes, expectedPasses(system, positions.offset));
    QVERIFY(qAbs(recorder.start.y()) <= 1'400'000);
    for (const QPoint& p : recorder.points) {
        QVERIFY(p.x() >= -750 && p.x() <= 941);
        QVERIFY2(qAbs(p.y()) <= 1'400'000, qPrintable(QString::number(p.y())));
    }
    QCOMPARE(recorder.points.back().x(), 941);
}

// Gaia BH1 at the start-up positions: period 200 days = 347.2 px, amplitude
// 23.49 km/s = 59.2 px around row 319.
void TestTracer::nearSinusoidAtStartUp() {
    Recorder recorder;
    traceCurve(inputFor(SystemId::GaiaBH1, StartPositions), recorder);
    QCOMPARE(recorder.points.front().x(), -100);
    int top = 470;
    int bottom = 0;
    std::vector<int> crossings; // columns where the curve passes upwards through 0
    for (std::size_t i = 1; i < recorder.points.size(); ++i) {
        top = std::min(top, recorder.points[i].y());
        bottom = std::max(bottom, recorder.points[i].y());
        if (recorder.points[i - 1].y() > 319 && recorder.points[i].y() <= 319) {
            crossings.push_back(recorder.points[i].x());
        }
    }
    QCOMPARE(top, 319 - 59);
    QCOMPARE(bottom, 319 + 59);
    QVERIFY(crossings.size() >= 3);
    for (std::size_t i = 1; i < crossings.size(); ++i) {
        QVERIFY(qAbs(crossings[i] - crossings[i - 1] - 347.2) <= 1.5);
    }
}

// A slider change that runs while the redraw lets events run: the inner
// redraw completes first and the outer one then shows the newest picture.
void TestTracer::nestedRedrawShowsNewestPicture() {
    const QImage chart = patternChart();
    const SliderPositions inner = referenceSystem(SystemId::GaiaBH1).BestFit;
    const QImage innerAlone = redrawPicture(SystemId::GaiaBH1, inner, chart);

    OrbitProgram program;
    program.chooseSystem(referenceSystem(SystemId::GaiaBH1), {}); // the curve alone: no points
    FakeWindow window(SystemId::GaiaBH1, StartPositions, chart);
    program.createCurveBitmap(rasterView(chart));
    window.onPendingEvents = [&] {
        window.positions = inner;
        DrawCurve(program, window);
    };
    DrawCurve(program, window);
    QCOMPARE(window.eventRuns, 2);
    QCOMPARE(window.paints, 2);
    QCOMPARE(window.fields[0], "185.39");
    QCOMPARE(differingPixels(window.shown, innerAlone), 0);
}

namespace {

// Keeps pointing into the picture it was shown, as the real window does, and
// counts the times those pixels changed while it still showed them.
class HoldingWindow : public FakeWindow {
public:
    using FakeWindow::FakeWindow;
    void processPendingEvents() override {
        checkHeld();
        FakeWindow::processPendingEvents();
    }
    void paintChartArea(const Raster& picture) override {
        checkHeld();
        FakeWindow::paintChartArea(picture);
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

} // namespace

// The nested redraw draws over the outer one's unfinished picture, not over
// the one on screen; the outer one then shows the nested picture again.
void TestTracer::nestedRedrawLeavesShownPictureAlone() {
    const QImage chart = patternChart();
    const SliderPositions inner = referenceSystem(SystemId::GaiaBH1).BestFit;
    const QImage innerAlone = redrawPicture(SystemId::GaiaBH1, inner, chart);

    OrbitProgram program;
    program.chooseSystem(referenceSystem(SystemId::GaiaBH1), {}); // the curve alone: no points
    HoldingWindow window(SystemId::GaiaBH1, StartPositions, chart);
    program.createCurveBitmap(rasterView(chart));
    DrawCurve(program, window); // on screen now
    window.positions.period += 40;
    window.onPendingEvents = [&] {
        window.positions = inner;
        DrawCurve(program, window);
    };
    DrawCurve(program, window);
    QCOMPARE(window.paints, 3);
    window.checkHeld();
    QCOMPARE(window.changedWhileShown, 0);
    QCOMPARE(differingPixels(window.shown, innerAlone), 0);
    QCOMPARE(differingPixels(imageCopy(*window.held), innerAlone), 0);
}

// "Ende" handled while a redraw lets events run releases the picture; the
// interrupted redraw must not use it afterwards.
void TestTracer::releasedPictureIsNotTouched() {
    const QImage chart = patternChart();
    OrbitProgram program;
    program.chooseSystem(referenceSystem(SystemId::GaiaBH1), {}); // the curve alone: no points
    FakeWindow window(SystemId::GaiaBH1, StartPositions, chart);
    program.createCurveBitmap(rasterView(chart));
    window.onPendingEvents = [&] { program.releaseCurveBitmap(); };
    DrawCurve(program, window);
    QCOMPARE(window.paints, 0);
    DrawCurve(program, window); // fields still written, nothing drawn
    QCOMPARE(window.fields[0], "200");
    QCOMPARE(window.paints, 0);
}

QTEST_APPLESS_MAIN(TestTracer)
#include "test_tracer.moc"
