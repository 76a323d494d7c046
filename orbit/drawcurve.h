#pragma once

#include "curvebitmap.h"
#include "fitreport.h"
#include "orbitmodel.h"

#include <QChar>
#include <QImage>
#include <QString>

#include <memory>

// What the redraw needs of the window, and nothing more. The window
// implements it; tests implement it with a fake.
class WindowAccess {
public:
    virtual ~WindowAccess() = default;
    virtual std::int32_t sliderPosition(Slider slider) const = 0;
    virtual bool isRadioChecked(SystemId system) const = 0;
    virtual void setFieldText(ResultField field, const QString& text) = 0;
    // The picture of the visible chart control: a copy of the chosen chart.
    virtual const QImage& chartPicture() const = 0;
    // Lets pending window events run; handlers started there may call
    // DrawCurve again and run to completion before this returns.
    virtual void processPendingEvents() = 0;
    // Puts `picture` into the chart area at (0, 0).
    virtual void paintChartArea(const QImage& picture) = 0;
    // The fit measure and the companion's mass of the curve just traced.
    // A window without a place for them ignores it.
    virtual void showFitReport(const FitReport&) {}
};

// The program state outside the window: the orbit model, the off-screen
// picture (alive from window creation until released on exit), the
// decimal separator of the user's locale and the measured points of the
// chosen chart, which the fit measure compares with the curve.
struct OrbitProgram {
    OrbitState state;
    std::unique_ptr<CurveBitmap> curveBitmap;
    QChar decimalSeparator = QLatin1Char('.');
    std::vector<FitPoint> fitPoints; // set together with the chart calibration
    VelocitySampler sampler;         // kept to reuse its buffers
};

// Creates the off-screen picture as a copy of the chart, pen black.
void createCurveBitmap(OrbitProgram& program, const QImage& chart);

// The one routine that recomputes and redraws everything after any change:
// reads the sliders and the chosen system, writes the seven result fields,
// traces the curve over a fresh copy of the chart, lets pending events run and
// shows the picture. Right after the trace it reports the fit measure and the
// companion's mass. After the off-screen picture has been released only the
// fields are written.
void DrawCurve(OrbitProgram& program, WindowAccess& window);

// The star mass of the checked system: the radio buttons are asked in order
// and the last checked one wins; none checked keeps `previous`.
double checkedStarMass(const WindowAccess& window, double previous);
