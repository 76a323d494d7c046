// SPDX-License-Identifier: GPL-3.0-or-later
// The whole slider event in the real (offscreen) window: set a slider
// position, then run the event loop until the chart area has painted the new
// picture. The three cases of bench_drawcurve (cases.h), so the figures compare,
// and the sweep over Gaia BH3's period and eccentricity at offset -800
// (BM_SliderEventSweep): the median event of every setting, the worst of
// them reported (counter worst_ms, and in the label where it is).

#include "cases.h"
#include "controls.h"
#include "unit1.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// Notes each paint event of the watched widget. Qt delivers the event
// through this filter and then to the widget's own paintEvent, within the
// same processEvents call, so the loop below still waits for the painting.
class PaintWatcher : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QScrollBar* bar(TForm1& form, int number) {
    return form.findChild<QScrollBar*>(QString("ScrollBar%1").arg(number));
}

void setSliders(TForm1& form, const SliderPositions& p) {
    bar(form, 1)->setValue(p.period);
    bar(form, 2)->setValue(p.eccentricity);
    bar(form, 3)->setValue(p.omega);
    bar(form, 4)->setValue(p.mass);
    bar(form, 6)->setValue(p.inclination);
    bar(form, 5)->setValue(p.offset);
    QApplication::processEvents();
}

// The window past its intro page with `system` chosen, watching the chart
// area's paint events.
struct SliderWindow {
    explicit SliderWindow(SystemId system) {
        form.show();
        form.findChild<QPushButton*>("Button6")->click(); // close the intro page
        form.findChild<QRadioButton*>(
                QStringLiteral("RadioButton%1").arg(referenceSystem(system).radioButton))
            ->click();
        paintBox = form.findChild<PaintBox*>("PaintBox1");
        paintBox->installEventFilter(&watcher);
    }
    ~SliderWindow() { paintBox->removeEventFilter(&watcher); }
    SliderWindow(const SliderWindow&) = delete;
    SliderWindow& operator=(const SliderWindow&) = delete;

    // Omega moves by 0.01 degree back and forth: the same work every time.
    void omegaStep(const SliderPositions& p) {
        watcher.painted = false;
        bar(form, 3)->setValue(p.omega + step);
        step = 1 - step;
        while (!watcher.painted) {
            QApplication::processEvents(QEventLoop::AllEvents);
        }
    }

    TForm1 form;
    PaintBox* paintBox = nullptr;
    PaintWatcher watcher;
    int step = 1;
};

void BM_SliderEvent(benchmark::State& st) {
    const BenchCase c = benchCase(static_cast<int>(st.range(0)));
    SliderWindow window(c.system);
    setSliders(window.form, c.positions);
    for (auto _ : st) {
        window.omegaStep(c.positions);
    }
    st.SetLabel(c.label);
}

// Each iteration goes once through the sweep, timing one slider event per
// setting (the moves to the setting itself are not timed).
void BM_SliderEventSweep(benchmark::State& st) {
    using Clock = std::chrono::steady_clock;
    SliderWindow window(SystemId::GaiaBH3);
    std::vector<std::vector<double>> times(SweepCaseCount);
    for (auto _ : st) {
        for (int i = 0; i < SweepCaseCount; ++i) {
            const SliderPositions p = sweepPositions(i);
            st.PauseTiming();
            setSliders(window.form, p);
            window.step = 1; // omega is at p.omega: a step that moves it
            st.ResumeTiming();
            const Clock::time_point start = Clock::now();
            window.omegaStep(p);
            times[static_cast<std::size_t>(i)].push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    int worst = 0;
    double worstMs = 0;
    int over = 0;
    for (int i = 0; i < SweepCaseCount; ++i) {
        std::vector<double>& t = times[static_cast<std::size_t>(i)];
        std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
        const double median = t[t.size() / 2];
        over += median > 1000.0 / 60 ? 1 : 0;
        if (median > worstMs) {
            worstMs = median;
            worst = i;
        }
    }
    st.counters["worst_ms"] = worstMs;
    st.counters["over_frame"] = over;
    st.SetLabel("worst: " + sweepLabel(sweepPositions(worst)) + " of " +
                std::to_string(SweepCaseCount) + " settings");
}

BENCHMARK(BM_SliderEvent)->DenseRange(0, BenchCaseCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderEventSweep)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
