// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drawcurve.h"

#include <array>
#include <optional>

// The redraw without a screen: the sliders and the checked system are plain
// values, the fields, the shown picture and the fit report are kept. The
// command-line tool, the tests and the benchmarks all redraw through it.
class HeadlessWindow : public WindowAccess {
public:
    HeadlessWindow(SystemId system, SliderPositions positions, Raster chart)
        : system(system), positions(positions), chart(std::move(chart)) {}

    std::int32_t sliderPosition(Slider slider) const override {
        return position(positions, slider);
    }
    bool isRadioChecked(SystemId s) const override { return s == system; }
    void setFieldText(ResultField field, const std::string& text) override {
        fields[static_cast<std::size_t>(field)] = text;
    }
    RasterView chartPicture() const override { return chart.view(); }
    void processPendingEvents() override {}
    // Keeps a copy of the picture: it outlives the program's off-screen one.
    void paintChartArea(const Raster& picture) override {
        shown = picture;
        ++paints;
    }
    void showFitReport(const FitReport& r) override {
        report = r;
        ++reports;
    }

    SystemId system;
    SliderPositions positions;
    Raster chart;
    Raster shown;
    std::array<std::string, ResultFieldCount> fields;
    std::optional<FitReport> report;
    int paints = 0;
    int reports = 0;
};
