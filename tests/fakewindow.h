// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The redraw stand-ins of core/testwindow.h for the Qt tests, with QImages
// for the chart and the shown picture.

#include "core/testwindow.h"

#include "assets/rasterimage.h"

#include <QTest>

// The chart and the shown picture are QImages here, for comparing pixels
// with Qt's tools; they stand in for the rasters of the same name.
class FakeWindow : public RecordingWindow {
public:
    FakeWindow(SystemId system, SliderPositions positions, QImage chartImage)
        : RecordingWindow(system, positions, rasterCopy(chartImage)), chart(std::move(chartImage)) {
    }

    // A deep copy: what was on screen at that moment, whatever happens to
    // the off-screen picture afterwards.
    void paintChartArea(const Raster& picture) override {
        shown = imageCopy(picture);
        ++paints;
    }

    QImage chart;
    QImage shown;
};

// Data-driven tests take systems and positions as row values.
Q_DECLARE_METATYPE(SystemId)
Q_DECLARE_METATYPE(SliderPositions)

// One row per reference system, named by its caption, in a "system" column.
inline void addRowPerSystem() {
    QTest::addColumn<SystemId>("system");
    for (const ReferenceSystem& s : referenceSystems()) {
        QTest::newRow(s.Caption.data()) << s.id;
    }
}

// The patterned chart stand-in as a QImage.
inline QImage patternChart(int seed = 0) {
    return imageCopy(patternRaster(seed));
}

// Pixels that differ between two pictures of the same size.
inline int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return count;
}

// One full redraw of `system` at `positions` over `chart`, as the window
// would do it from a fresh start; returns the picture shown.
inline QImage redrawPicture(SystemId system, const SliderPositions& positions,
                            const QImage& chart) {
    return imageCopy(redrawRaster(system, positions, rasterCopy(chart)));
}
