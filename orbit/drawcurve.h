// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curvebitmap.h"
#include "fitreport.h"
#include "orbitmodel.h"

#include "raster.h"

#include <memory>
#include <optional>
#include <string>

// What the redraw needs of the window, and nothing more. The window
// implements it; tests implement it with a fake.
class WindowAccess {
public:
    virtual ~WindowAccess() = default;
    virtual std::int32_t sliderPosition(Slider slider) const = 0;
    virtual bool isRadioChecked(SystemId system) const = 0;
    virtual void setFieldText(ResultField field, const std::string& text) = 0;
    // The picture of the visible chart control: the chosen chart, valid
    // until the window changes it.
    virtual RasterView chartPicture() const = 0;
    // Lets pending window events run; handlers started there may call
    // DrawCurve again and run to completion before this returns.
    virtual void processPendingEvents() = 0;
    // Puts `picture` into the chart area at (0, 0). The window may keep
    // pointing into it: it stays unchanged until the next picture arrives or
    // the off-screen picture is released.
    virtual void paintChartArea(const Raster& picture) = 0;
    // The fit measure and the companion's mass of the curve just traced.
    // A window without a place for them ignores it.
    virtual void showFitReport(const FitReport&) {}
};

// The program state outside the window: the orbit model with the chart
// calibration of the chosen system, the measured points the fit measure
// compares with the curve, the off-screen picture (alive from window
// creation until released on exit) and the decimal separator of the user's
// locale.
class OrbitProgram {
public:
    OrbitState state;
    std::string decimalSeparator = ".";

    // Chooses a system: its chart calibration and the points of its chart,
    // set together so that the measure never judges the curve against
    // another chart's points. (Callers with the measurement data use
    // chooseSystem(OrbitProgram&, SystemId) of the assets.)
    void chooseSystem(const ReferenceSystem& system, std::vector<FitPoint> points);
    const std::vector<FitPoint>& fitPoints() const { return m_fitPoints; }

    // Creates the off-screen picture as a copy of the chart, pen black.
    void createCurveBitmap(const RasterView& chart);
    // Releases it (on exit); redraws then write the fields only.
    void releaseCurveBitmap() { m_curveBitmap.reset(); }
    CurveBitmap* curveBitmap() { return m_curveBitmap.get(); }
    const CurveBitmap* curveBitmap() const { return m_curveBitmap.get(); }

private:
    friend void DrawCurve(OrbitProgram& program, WindowAccess& window);

    std::unique_ptr<CurveBitmap> m_curveBitmap;
    std::vector<FitPoint> m_fitPoints;
    VelocitySampler m_sampler; // kept to reuse its buffers
};

// The one routine that recomputes and redraws everything after any change:
// reads the sliders and the chosen system, writes the seven result fields,
// traces the curve over a fresh copy of the chart, lets pending events run and
// shows the picture. Right after the trace it reports the fit measure and the
// companion's mass. After the off-screen picture has been released only the
// fields are written.
void DrawCurve(OrbitProgram& program, WindowAccess& window);

// The checked system: the radio buttons are asked in order and the last
// checked one wins; none when none is checked.
std::optional<SystemId> checkedSystem(const WindowAccess& window);

// The star mass of the checked system; none checked keeps `previous`.
double checkedStarMass(const WindowAccess& window, double previous);

// The six slider positions as the window holds them.
SliderPositions sliderPositions(const WindowAccess& window);
