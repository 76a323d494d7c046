// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts.h"

#include "lesson/task.h"
#include "qtext.h"
#include "resources.h"
#include "systems/constants.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

using constants::ChartOriginX;

const QRgb Black = qRgb(0, 0, 0);
constexpr int TickLength = 5;      // [px]
constexpr int LabelPixelSize = 14; // digits about 10 px high
constexpr int TitlePixelSize = 15; // about 16 px from ascender to descender

QFont sansFont(int pixelSize, bool bold = false, bool italic = false) {
    QFont font(assetFonts().sans);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting); // same shapes on every platform
    return font;
}

void drawTitle(QPainter& painter, const ChartContent& c) {
    const QString lead = qtext(c.titleLead);
    const QString name = qtext(c.titleName);
    const QFont upright = sansFont(TitlePixelSize, c.boldTitle, false);
    const QFont italic = sansFont(TitlePixelSize, c.boldTitle, true);
    const double leadWidth = QFontMetricsF(upright).horizontalAdvance(lead);
    const double nameWidth = QFontMetricsF(italic).horizontalAdvance(name);
    const double left = std::round(c.titleCentre - (leadWidth + nameWidth) / 2);
    painter.setPen(Black);
    painter.setFont(upright);
    painter.drawText(QPointF(left, c.titleBaseline), lead);
    painter.setFont(italic);
    painter.drawText(QPointF(left + leadWidth, c.titleBaseline), name);
}

} // namespace

QString chartTitle(SystemId system, Language language) {
    return qtext(TextId::ChartTitleLead, language) + qtext(shownName(system, language));
}

void paintChart(QPainter& painter, const ChartContent& c) {
    const int zeroRow = c.zeroRow;
    const int origin = c.originColumn;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false); // as on a fresh painter
    painter.fillRect(QRect(0, 0, c.width, c.height), QColor(255, 255, 255));

    // Grid under everything else, at each labelled day after day 0.
    if (c.grid) {
        for (const ChartLabel& t : c.dayLabels) {
            if (t.value > 0) {
                painter.fillRect(
                    QRect(t.pixel, c.velocityTopRow, 1, c.velocityBottomRow - c.velocityTopRow),
                    QColor(QRgb(c.gridColour)));
            }
        }
    }

    // Error bars under the markers, where the chart shows them.
    const QColor markerColour{QRgb(c.markerColour)};
    if (c.errorBars) {
        painter.setPen(QPen(markerColour, 1));
        for (const ChartMarker& p : c.points) {
            if (!std::isnan(p.sigma)) {
                const double half = p.sigma * c.pixelsPerKmS;
                painter.drawLine(QPointF(p.x, p.y - half), QPointF(p.x, p.y + half));
            }
        }
    }

    // Markers as one shape, so that overlapping discs merge without seams.
    QPainterPath markers;
    markers.setFillRule(Qt::WindingFill);
    const double radius = c.markerDiameter / 2;
    for (const ChartMarker& p : c.points) {
        markers.addEllipse(QPointF(p.x, p.y), radius, radius);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(markers, markerColour);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Axes and ticks last among the lines and exact to the pixel.
    const QColor black(Black);
    painter.fillRect(QRect(origin, c.velocityTopRow, 1, c.velocityBottomRow - c.velocityTopRow + 1),
                     black);
    painter.fillRect(QRect(origin, zeroRow, c.timeAxisEnd - origin + 1, 1), black);
    for (const ChartLabel& t : c.velocityLabels) {
        const int left = c.velocityTicksLeft ? origin - TickLength : origin + 1;
        painter.fillRect(QRect(left, t.pixel, TickLength, 1), black);
    }
    for (const ChartLabel& t : c.dayLabels) {
        if (t.value == 0) {
            continue; // day 0 is the velocity axis itself
        }
        const int top = c.dayTicksBelow ? zeroRow + 1 : zeroRow - TickLength;
        painter.fillRect(QRect(t.pixel, top, 1, TickLength), black);
    }

    // Text, anti-aliased.
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont labelFont = sansFont(LabelPixelSize);
    const QFontMetricsF labelMetrics(labelFont);
    const QRectF digits = labelMetrics.tightBoundingRect(QStringLiteral("0123456789"));
    const double digitHeight = -digits.top(); // digits stand on the baseline
    painter.setFont(labelFont);
    painter.setPen(QColor(QRgb(c.velocityLabelColour)));
    for (const ChartLabel& t : c.velocityLabels) {
        const QString text = qtext(t.text);
        const double width = labelMetrics.horizontalAdvance(text);
        painter.drawText(QPointF(c.labelRightEdge - width, t.pixel + 0.5 + digitHeight / 2), text);
    }
    painter.setPen(Black);
    for (const ChartLabel& t : c.dayLabels) {
        const QString text = qtext(t.text);
        const double width = labelMetrics.horizontalAdvance(text);
        const QRectF box(t.pixel + 0.5 - width / 2, c.dayLabelTop, width, digitHeight);
        // A marker on the label's place wins; the tick still shows the value.
        bool covered = false;
        for (const ChartMarker& p : c.points) {
            covered = covered ||
                      box.adjusted(-radius, -radius, radius, radius).contains(QPointF(p.x, p.y));
        }
        if (!covered) {
            painter.drawText(QPointF(box.left(), c.dayLabelTop + digitHeight), text);
        }
    }

    // "rv  (km/s)", reading from bottom to top just right of the axis.
    const QString vCaption = qtext(c.velocityCaption);
    const double captionWidth = labelMetrics.horizontalAdvance(vCaption);
    painter.save();
    painter.translate(origin + 23, c.velocityCaptionTop + captionWidth);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), vCaption);
    painter.restore();

    painter.setFont(sansFont(c.timeCaptionPixelSize));
    const ChartBox& box = c.timeCaptionBox;
    painter.drawText(QRect(box.left, box.top, box.width, box.height), Qt::AlignCenter,
                     qtext(c.timeCaption));

    drawTitle(painter, c);
    painter.restore();
}

QImage renderChart(const ChartContent& chart) {
    QImage image(chart.width, chart.height, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    QPainter painter(&image);
    paintChart(painter, chart);
    painter.end();
    return image;
}

QImage renderChart(SystemId system, Language language) {
    return renderChart(chartContent(system, language));
}
