// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/chartcontent.h"
#include "texts/texts.h"

#include <QImage>
#include <QPainter>
#include <QRgb>
#include <QString>

// The four charts drawn from their content (lesson/chartcontent.h): where
// the axes, ticks, labels and markers go is the core's; this draws them.

// Paints a chart in chart coordinates (940 x 470, one unit per screen pixel)
// onto any painter: a screen picture, a larger image or a PDF page, scaled by
// the painter's transform. The painter's state is left as it was.
void paintChart(QPainter& painter, const ChartContent& chart);

// Renders a chart: a 940 x 470 opaque RGB picture.
QImage renderChart(const ChartContent& chart);

// The system's chart with its measurements, its title and the time axis's
// caption in `language`.
QImage renderChart(SystemId system, Language language = Language::German);

// Marker colour of every chart.
inline constexpr QRgb MarkerColor = ChartMarkerColour;

// The title text (without formatting).
QString chartTitle(SystemId system, Language language = Language::German);
