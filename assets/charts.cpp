// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts.h"

#include "qtext.h"
#include "resources.h"
#include "systems/constants.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace {

using constants::ChartOriginX;

const QRgb Black = qRgb(0, 0, 0);
const QRgb GridGrey = qRgb(218, 218, 218);
constexpr int TickLength = 5;      // [px]
constexpr int LabelRightEdge = 35; // velocity labels end here [px]
constexpr double TitleCentre = 465;
constexpr int TitleBaseline = 25;
constexpr int LabelPixelSize = 14; // digits about 10 px high
constexpr int TitlePixelSize = 15; // about 16 px from ascender to descender

// The tick pixels below were measured so that every labelled tick is within
// one pixel of its calibrated position (checked by test_charts).
constexpr std::array<ChartDescription, SystemCount> Descriptions{{
    {
        .system = SystemId::GaiaBH1,
        .velocityTop = 110,
        .velocityBottom = -50,
        .velocityStep = 10,
        .velocityTopRow = 41,
        .velocityBottomRow = 445,
        .velocityTicksLeft = false,
        .velocityLabelColor = qRgb(89, 89, 89),
        .timeAxisEnd = 938,
        .dayStep = 50,
        .firstLabelledDay = 50,
        .lastDay = 500,
        .firstTickDay = 50,
        .firstTickColumn = 137,
        .lastTickColumn = 917,
        .dayTicksBelow = false,
        .dayLabelTop = 335,
        .velocityCaptionTop = 46,
        .timeCaption = QRect(836, 296, 82, 16),
        .timeCaptionPixelSize = 14,
        .boldTitle = false,
        .grid = false,
        .markerDiameter = 7,
    },
    {
        .system = SystemId::GaiaNS1,
        .velocityTop = 30,
        .velocityBottom = -30,
        .velocityStep = 10,
        .velocityTopRow = 34,
        .velocityBottomRow = 440,
        .velocityTicksLeft = false,
        .velocityLabelColor = qRgb(51, 51, 51),
        .timeAxisEnd = 917,
        .dayStep = 50,
        .firstLabelledDay = 0,
        .lastDay = 1100,
        .firstTickDay = 50,
        .firstTickColumn = 90,
        .lastTickColumn = 917,
        .dayTicksBelow = false,
        .dayLabelTop = 253,
        .velocityCaptionTop = 39,
        .timeCaption = QRect(836, 214, 82, 16),
        .timeCaptionPixelSize = 14,
        .boldTitle = false,
        .grid = false,
        .markerDiameter = 7,
    },
    {
        .system = SystemId::GaiaBH2,
        .velocityTop = 20,
        .velocityBottom = -35,
        .velocityStep = 5,
        .velocityTopRow = 48,
        .velocityBottomRow = 456,
        .velocityTicksLeft = true,
        .velocityLabelColor = qRgb(0, 0, 0),
        .timeAxisEnd = 919,
        .dayStep = 100,
        .firstLabelledDay = 100,
        .lastDay = 1500,
        .firstTickDay = 100,
        .firstTickColumn = 108,
        .lastTickColumn = 919,
        .dayTicksBelow = true,
        .dayLabelTop = 212,
        .velocityCaptionTop = 53,
        .timeCaption = QRect(838, 231, 82, 16),
        .timeCaptionPixelSize = 14,
        .boldTitle = false,
        .grid = false,
        .markerDiameter = 7,
    },
    {
        .system = SystemId::GaiaBH3,
        .velocityTop = 80,
        .velocityBottom = -60,
        .velocityStep = 10,
        .velocityTopRow = 63,
        .velocityBottomRow = 420,
        .velocityTicksLeft = false,
        .velocityLabelColor = qRgb(51, 51, 51),
        .timeAxisEnd = 917,
        .dayStep = 500,
        .firstLabelledDay = 0,
        .lastDay = 4500,
        .firstTickDay = 500,
        .firstTickColumn = 146,
        .lastTickColumn = 917,
        .dayTicksBelow = false,
        .dayLabelTop = 435,
        .velocityCaptionTop = 68,
        .timeCaption = QRect(786, 413, 92, 19),
        .timeCaptionPixelSize = 17,
        .boldTitle = true,
        .grid = true,
        .markerDiameter = 9,
    },
}};

QFont sansFont(int pixelSize, bool bold = false, bool italic = false) {
    QFont font(assetFonts().sans);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting); // same shapes on every platform
    return font;
}

QString numberText(int value) {
    // A real minus sign, as in print.
    return value < 0 ? QStringLiteral("\u2212") + QString::number(-value) : QString::number(value);
}

// Pixel centre of a chart point: the tracer rounds day and velocity to a
// pixel index, so index i covers [i, i + 1) and its centre is i + 0.5.
QPointF markerCentre(SystemId system, const ChartPoint& p) {
    return {chartColumn(system, p.day) + 0.5, chartRow(system, p.v) + 0.5};
}

void drawTitle(QPainter& painter, const ChartDescription& d, Language language) {
    const QString lead = qtext(TextId::ChartTitleLead, language);
    const QString name =
        QString::fromUtf8(referenceSystem(d.system).Caption.data(),
                          static_cast<int>(referenceSystem(d.system).Caption.size()));
    const QFont upright = sansFont(TitlePixelSize, d.boldTitle, false);
    const QFont italic = sansFont(TitlePixelSize, d.boldTitle, true);
    const double leadWidth = QFontMetricsF(upright).horizontalAdvance(lead);
    const double nameWidth = QFontMetricsF(italic).horizontalAdvance(name);
    const double left = std::round(TitleCentre - (leadWidth + nameWidth) / 2);
    painter.setPen(Black);
    painter.setFont(upright);
    painter.drawText(QPointF(left, TitleBaseline), lead);
    painter.setFont(italic);
    painter.drawText(QPointF(left + leadWidth, TitleBaseline), name);
}

} // namespace

// A system without its own description would silently get a default one
// (no axis, no ticks): each row sits at the index of its system.
constexpr bool everySystemDescribed() {
    for (int i = 0; i < SystemCount; ++i) {
        const ChartDescription& d = Descriptions[static_cast<std::size_t>(i)];
        if (static_cast<int>(d.system) != i || d.velocityStep <= 0 || d.dayStep <= 0 ||
            d.markerDiameter <= 0) {
            return false;
        }
    }
    return true;
}
static_assert(everySystemDescribed(), "every reference system needs its chart description here");

const ChartDescription& chartDescription(SystemId system) {
    return Descriptions[static_cast<std::size_t>(system)];
}

QString chartTitle(SystemId system, Language language) {
    return qtext(TextId::ChartTitleLead, language) +
           QString::fromUtf8(referenceSystem(system).Caption.data(),
                             static_cast<int>(referenceSystem(system).Caption.size()));
}

std::vector<Tick> velocityTicks(const ChartDescription& d) {
    std::vector<Tick> ticks;
    const double span = d.velocityTop - d.velocityBottom;
    for (int v = d.velocityTop; v >= d.velocityBottom; v -= d.velocityStep) {
        const double row = d.velocityTopRow +
                           (d.velocityTop - v) * (d.velocityBottomRow - d.velocityTopRow) / span;
        ticks.push_back({v, static_cast<int>(std::lround(row))});
    }
    return ticks;
}

std::vector<Tick> dayTicks(const ChartDescription& d) {
    std::vector<Tick> ticks;
    const double span = d.lastDay - d.firstTickDay;
    for (int day = d.firstLabelledDay; day <= d.lastDay; day += d.dayStep) {
        if (day == 0) {
            ticks.push_back({0, ChartOriginX});
            continue;
        }
        const double column = d.firstTickColumn + (day - d.firstTickDay) *
                                                      (d.lastTickColumn - d.firstTickColumn) / span;
        ticks.push_back({day, static_cast<int>(std::lround(column))});
    }
    return ticks;
}

void paintChart(QPainter& painter, const ChartDescription& d, const std::vector<ChartPoint>& points,
                Language language) {
    const ReferenceSystem& system = referenceSystem(d.system);
    const int zeroRow = system.ZeroLineY;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false); // as on a fresh painter
    painter.fillRect(QRect(0, 0, constants::ChartWidth, constants::ChartHeight),
                     QColor(255, 255, 255));

    const std::vector<Tick> vTicks = velocityTicks(d);
    const std::vector<Tick> dTicks = dayTicks(d);

    // Grid under everything else, at each labelled day after day 0.
    if (d.grid) {
        for (const Tick& t : dTicks) {
            if (t.value > 0) {
                painter.fillRect(
                    QRect(t.pixel, d.velocityTopRow, 1, d.velocityBottomRow - d.velocityTopRow),
                    QColor(GridGrey));
            }
        }
    }

    // Markers as one shape, so that overlapping discs merge without seams.
    QPainterPath markers;
    markers.setFillRule(Qt::WindingFill);
    const double radius = d.markerDiameter / 2;
    for (const ChartPoint& p : points) {
        markers.addEllipse(markerCentre(d.system, p), radius, radius);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(markers, QColor(MarkerColor));
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Axes and ticks last among the lines and exact to the pixel.
    const QColor black(Black);
    painter.fillRect(
        QRect(ChartOriginX, d.velocityTopRow, 1, d.velocityBottomRow - d.velocityTopRow + 1),
        black);
    painter.fillRect(QRect(ChartOriginX, zeroRow, d.timeAxisEnd - ChartOriginX + 1, 1), black);
    for (const Tick& t : vTicks) {
        const int left = d.velocityTicksLeft ? ChartOriginX - TickLength : ChartOriginX + 1;
        painter.fillRect(QRect(left, t.pixel, TickLength, 1), black);
    }
    for (const Tick& t : dTicks) {
        if (t.value == 0) {
            continue; // day 0 is the velocity axis itself
        }
        const int top = d.dayTicksBelow ? zeroRow + 1 : zeroRow - TickLength;
        painter.fillRect(QRect(t.pixel, top, 1, TickLength), black);
    }

    // Text, anti-aliased.
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont labelFont = sansFont(LabelPixelSize);
    const QFontMetricsF labelMetrics(labelFont);
    const QRectF digits = labelMetrics.tightBoundingRect(QStringLiteral("0123456789"));
    const double digitHeight = -digits.top(); // digits stand on the baseline
    painter.setFont(labelFont);
    painter.setPen(QColor(d.velocityLabelColor));
    for (const Tick& t : vTicks) {
        const QString text = numberText(t.value);
        const double width = labelMetrics.horizontalAdvance(text);
        painter.drawText(QPointF(LabelRightEdge - width, t.pixel + 0.5 + digitHeight / 2), text);
    }
    painter.setPen(Black);
    for (const Tick& t : dTicks) {
        const QString text = numberText(t.value);
        const double width = labelMetrics.horizontalAdvance(text);
        const QRectF box(t.pixel + 0.5 - width / 2, d.dayLabelTop, width, digitHeight);
        // A marker on the label's place wins; the tick still shows the value.
        bool covered = false;
        for (const ChartPoint& p : points) {
            const QPointF c = markerCentre(d.system, p);
            covered = covered || box.adjusted(-radius, -radius, radius, radius).contains(c);
        }
        if (!covered) {
            painter.drawText(QPointF(box.left(), d.dayLabelTop + digitHeight), text);
        }
    }

    // "rv  (km/s)", reading from bottom to top just right of the axis.
    const QString vCaption = QStringLiteral("rv  (km/s)");
    const double captionWidth = labelMetrics.horizontalAdvance(vCaption);
    painter.save();
    painter.translate(ChartOriginX + 23, d.velocityCaptionTop + captionWidth);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), vCaption);
    painter.restore();

    painter.setFont(sansFont(d.timeCaptionPixelSize));
    painter.drawText(d.timeCaption, Qt::AlignCenter, qtext(TextId::ChartTimeCaption, language));

    drawTitle(painter, d, language);
    painter.restore();
}

QImage renderChart(const ChartDescription& d, const std::vector<ChartPoint>& points,
                   Language language) {
    QImage image(constants::ChartWidth, constants::ChartHeight, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    QPainter painter(&image);
    paintChart(painter, d, points, language);
    painter.end();
    return image;
}

QImage renderChart(SystemId system, Language language) {
    return renderChart(chartDescription(system), shownPoints(measurements(system)), language);
}
