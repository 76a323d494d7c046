// SPDX-License-Identifier: GPL-3.0-or-later
// The whole slider event in the real (offscreen) window: set a slider
// position, then run the event loop until the chart area has painted the new
// picture. The three cases of bench_drawcurve (cases.h), so the figures compare.

#include "cases.h"
#include "controls.h"
#include "unit1.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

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

void BM_SliderEvent(benchmark::State& st) {
    const BenchCase c = benchCase(static_cast<int>(st.range(0)));
    TForm1 form;
    form.show();
    form.findChild<QPushButton*>("Button6")->click(); // close the intro page
    form.findChild<QRadioButton*>(
            QStringLiteral("RadioButton%1").arg(referenceSystem(c.system).radioButton))
        ->click();
    const SliderPositions& p = c.positions;
    bar(form, 1)->setValue(p.period);
    bar(form, 2)->setValue(p.eccentricity);
    bar(form, 3)->setValue(p.omega);
    bar(form, 4)->setValue(p.mass);
    bar(form, 6)->setValue(p.inclination);
    bar(form, 5)->setValue(p.offset);
    auto* paintBox = form.findChild<PaintBox*>("PaintBox1");
    PaintWatcher watcher;
    paintBox->installEventFilter(&watcher);
    QApplication::processEvents();

    // Omega moves by 0.01 degree back and forth: the same work every time.
    QScrollBar* omega = bar(form, 3);
    int step = 1;
    for (auto _ : st) {
        watcher.painted = false;
        omega->setValue(p.omega + step);
        step = 1 - step;
        while (!watcher.painted) {
            QApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    paintBox->removeEventFilter(&watcher);
    st.SetLabel(c.label);
}

BENCHMARK(BM_SliderEvent)->DenseRange(0, BenchCaseCount - 1)->Unit(benchmark::kMillisecond);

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
