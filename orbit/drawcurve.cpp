#include "drawcurve.h"

#include "tracer.h"

namespace {

// Adapts the tracer's reports to the pen of the off-screen picture.
struct PenCanvas {
    CurveBitmap& bitmap;
    void moveTo(int x, int y) { bitmap.moveTo(x, y); }
    void lineTo(int x, int y, bool solid) {
        bitmap.setPenStyle(solid ? CurveBitmap::PenStyle::Solid : CurveBitmap::PenStyle::Clear);
        bitmap.lineTo(x, y);
    }
};

} // namespace

void createCurveBitmap(OrbitProgram& program, const QImage& chart) {
    program.curveBitmap =
        std::make_unique<CurveBitmap>(constants::ChartWidth, constants::ChartHeight);
    program.curveBitmap->drawImage(chart, 0, 0);
    program.curveBitmap->setPenColor(qRgb(0, 0, 0));
}

double checkedStarMass(const WindowAccess& window, double previous) {
    double starMass = previous;
    for (const ReferenceSystem& system : referenceSystems()) {
        if (window.isRadioChecked(system.id)) {
            starMass = system.StarMass;
        }
    }
    return starMass;
}

void DrawCurve(OrbitProgram& program, WindowAccess& window) {
    OrbitState& state = program.state;
    const QChar sep = program.decimalSeparator;

    SliderPositions positions{};
    for (int i = 0; i < SliderCount; ++i) {
        const auto slider = static_cast<Slider>(i);
        setPosition(positions, slider, window.sliderPosition(slider));
    }
    const OrbitQuantities q = computeOrbit(positions, checkedStarMass(window, state.StarMass));
    storeOrbit(state, q);
    for (ResultField field : {ResultField::Period, ResultField::Eccentricity, ResultField::Omega,
                              ResultField::Mass, ResultField::Inclination}) {
        window.setFieldText(field, resultText(field, q, sep));
    }
    window.setFieldText(ResultField::Amplitude, resultText(ResultField::Amplitude, q, sep));
    window.setFieldText(ResultField::SemiMajorAxis, resultText(ResultField::SemiMajorAxis, q, sep));

    if (!program.curveBitmap) {
        return; // released on exit: nothing may draw any more
    }
    CurveBitmap& bitmap = *program.curveBitmap;
    bitmap.drawImage(window.chartPicture(), 0, 0);
    PenCanvas canvas{bitmap};
    program.sampler.prepare(program.fitPoints, q.timeOffset, state.PixelsPerDay);
    state.RadialVelocity =
        traceCurve(traceInput(q, state), canvas, program.sampler).lastRadialVelocity;
    window.showFitReport(makeFitReport(q, fitQuality(program.fitPoints, program.sampler)));

    // A slider change waiting here runs its own DrawCurve to completion; the
    // picture shown below is then the newest one. An exit handled here
    // releases the picture, so look again before using it.
    window.processPendingEvents();
    if (program.curveBitmap) {
        window.paintChartArea(program.curveBitmap->image());
    }
}
