// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/pointsummary.h"

#include "lesson/task.h"
#include "orbit/measuredpoints.h"
#include "orbit/tracer.h"
#include "systems/measurements.h"

#include <algorithm>
#include <cmath>

namespace {

struct NoCanvas {
    void moveTo(int, int) {}
    void lineTo(int, int, bool) {}
};

} // namespace

VelocitySampler sampledCurve(SystemId system, const SliderPositions& positions,
                             const std::vector<FitPoint>& points) {
    const ReferenceSystem& s = referenceSystem(system);
    const OrbitQuantities q = computeOrbit(positions, s);
    OrbitState calibration;
    setCalibration(calibration, s);
    NoCanvas canvas;
    VelocitySampler sampler;
    sampler.prepare(points, q.timeOffset, calibration.PixelsPerDay);
    traceCurve(traceInput(q, calibration), canvas, sampler);
    return sampler;
}

PointSummary summarizePoints(SystemId system, const SliderPositions& positions,
                             std::string_view decimalSeparator, Language language) {
    PointSummary s;
    s.language = language;
    s.system = system;
    s.positions = positions;
    s.decimalSeparator = std::string(decimalSeparator);
    s.orbit = computeOrbit(positions, referenceSystem(system));
    s.fieldTexts = resultTexts(s.orbit, decimalSeparator);

    const MeasurementSet& set = measurements(system);
    const std::vector<FitPoint> points = fitPoints(set);
    const VelocitySampler sampler = sampledCurve(system, positions, points);
    // As the panel showed it: a task may hide the verdict.
    s.report = concealed(makeFitReport(s.orbit, fitQuality(points, sampler)));
    // The curve as the fit measure reads it (moved by the systemic velocity
    // and the sub-pixel time shift chosen for it), so that the table's
    // columns give the panel's RMS.
    std::vector<double> curve = sampler.curveVelocities(s.report.quality.timeShift);
    for (double& v : curve) {
        v += s.report.quality.systemicShift;
    }
    s.reportTexts = fitReportTexts(s.report, language, decimalSeparator);

    // The same points in the same order as fitPoints(), with their instrument.
    bool anyError = false;
    for (const Measurement* m : shownMeasurements(set)) {
        const ChartPoint p = toChart(set, *m);
        const std::size_t i = s.points.size();
        s.points.push_back({p.day, p.v, m->rvError, m->instrument, curve[i]});
        anyError = anyError || !std::isnan(m->rvError);
    }
    // The four systems' points all carry their published errors; a file
    // without any is fitted and described as unweighted.
    s.withoutErrors = !anyError;
    return s;
}

FieldCaption fieldCaption(ResultField field, Language l) {
    const auto say = [l](TextId id) { return std::string(text(id, l)); };
    switch (field) {
    case ResultField::Period:
        return {say(TextId::FieldPeriod), say(TextId::FieldPeriodUnit),
                say(TextId::FieldPeriodMeaning)};
    case ResultField::Eccentricity:
        return {say(TextId::FieldEccentricity), {}, say(TextId::FieldEccentricityMeaning)};
    case ResultField::Omega:
        return {say(TextId::FieldOmega), {}, say(TextId::FieldOmegaMeaning)};
    case ResultField::Mass:
        return {say(TextId::FieldMass), say(TextId::UnitSolarMassShort),
                say(TextId::FieldMassMeaning)};
    case ResultField::Inclination:
        return {say(TextId::FieldInclination), {}, say(TextId::FieldInclinationMeaning)};
    case ResultField::Amplitude:
        return {say(TextId::FieldAmplitude), "km/s", say(TextId::FieldAmplitudeMeaning)};
    case ResultField::SemiMajorAxis:
        return {say(TextId::FieldSemiMajorAxis), "AU", say(TextId::FieldSemiMajorAxisMeaning)};
    }
    return {};
}
