// SPDX-License-Identifier: GPL-3.0-or-later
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

void OrbitProgram::chooseSystem(const ReferenceSystem& system, std::vector<FitPoint> points) {
    setCalibration(state, system);
    m_fitPoints = std::move(points);
}

void OrbitProgram::createCurveBitmap(const RasterView& chart) {
    m_curveBitmap = std::make_unique<CurveBitmap>(constants::ChartWidth, constants::ChartHeight);
    m_curveBitmap->drawImage(chart, 0, 0);
    m_curveBitmap->setPenColor(rgbPixel(0, 0, 0));
}

std::optional<SystemId> checkedSystem(const WindowAccess& window) {
    std::optional<SystemId> checked;
    for (SystemId system : availableSystems()) {
        if (window.isRadioChecked(system)) {
            checked = system;
        }
    }
    return checked;
}

double checkedStarMass(const WindowAccess& window, double previous) {
    const std::optional<SystemId> system = checkedSystem(window);
    return system ? referenceSystem(*system).StarMass : previous;
}

SliderPositions sliderPositions(const WindowAccess& window) {
    SliderPositions positions{};
    for (int i = 0; i < SliderCount; ++i) {
        const auto slider = static_cast<Slider>(i);
        setPosition(positions, slider, window.sliderPosition(slider));
    }
    return positions;
}

void DrawCurve(OrbitProgram& program, WindowAccess& window) {
    OrbitState& state = program.state;

    // The mass slider's scale follows the chosen chart (setCalibration).
    const OrbitQuantities q =
        computeOrbit(sliderPositions(window), checkedStarMass(window, state.StarMass),
                     state.MassPositionsPerSolarMass);
    storeOrbit(state, q);
    const std::array<std::string, ResultFieldCount> texts =
        resultTexts(q, program.decimalSeparator);
    for (int i = 0; i < ResultFieldCount; ++i) {
        window.setFieldText(static_cast<ResultField>(i), texts[static_cast<std::size_t>(i)]);
    }

    if (!program.m_curveBitmap) {
        return; // released on exit: nothing may draw any more
    }
    CurveBitmap& bitmap = *program.m_curveBitmap;
    bitmap.drawImage(window.chartPicture(), 0, 0);
    PenCanvas canvas{bitmap};
    program.m_sampler.prepare(program.m_fitPoints, q.timeOffset, state.PixelsPerDay);
    state.RadialVelocity =
        traceCurve(traceInput(q, state), canvas, program.m_sampler).lastRadialVelocity;
    window.showFitReport(makeFitReport(q, fitQuality(program.m_fitPoints, program.m_sampler)));

    // A slider change waiting here runs its own DrawCurve to completion; the
    // picture shown below is then the newest one. An exit handled here
    // releases the picture, so look again before using it.
    window.processPendingEvents();
    if (program.m_curveBitmap) {
        window.paintChartArea(program.m_curveBitmap->present());
    }
}
