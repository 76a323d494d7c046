// SPDX-License-Identifier: GPL-3.0-or-later
#include "massview.h"

#include "qtext.h"
#include "resources.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>

namespace {

constexpr int TickLength = 4;      // [px]
constexpr int LabelPixelSize = 11; // the axes' figures and captions
constexpr int BandPixelSize = 10;  // the bands' names

QFont sansFont(int pixelSize, bool bold = false) {
    QFont font(assetFonts().sans);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QColor colour(std::uint32_t argb) {
    return QColor::fromRgba(argb);
}

void paintAxes(QPainter& p, const MassViewContent& c) {
    const QRectF plot(c.plot.left, c.plot.top, c.plot.width, c.plot.height);
    p.setFont(sansFont(BandPixelSize));
    for (const MassViewBand& b : c.bands) {
        const QRectF band(plot.left(), b.top, plot.width(), b.bottom - b.top);
        p.fillRect(band, colour(b.colour));
        if (band.height() >= BandPixelSize) {
            p.setPen(QColor(0x40, 0x40, 0x40));
            p.drawText(band.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                       qtext(b.label));
        }
    }
    p.setPen(QPen(colour(ChartGridColour), 1));
    for (const MassViewTick& t : c.massTicks) {
        p.drawLine(QPointF(plot.left(), t.pixel), QPointF(plot.right(), t.pixel));
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    p.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    const QFont labels = sansFont(LabelPixelSize);
    p.setFont(labels);
    const QFontMetricsF metrics(labels);
    const double digitHeight = metrics.capHeight();
    for (const MassViewTick& t : c.massTicks) {
        p.drawLine(QPointF(plot.left() - TickLength, t.pixel), QPointF(plot.left(), t.pixel));
        const QString label = qtext(t.text);
        p.drawText(QPointF(plot.left() - TickLength - 2 - metrics.horizontalAdvance(label),
                           t.pixel + digitHeight / 2),
                   label);
    }
    for (const MassViewTick& t : c.inclinationTicks) {
        p.drawLine(QPointF(t.pixel, plot.bottom()), QPointF(t.pixel, plot.bottom() + TickLength));
        const QString label = qtext(t.text);
        p.drawText(QPointF(t.pixel - metrics.horizontalAdvance(label) / 2,
                           plot.bottom() + TickLength + 2 + digitHeight),
                   label);
    }
    const QString below = qtext(c.inclinationCaption);
    p.drawText(QPointF(plot.center().x() - metrics.horizontalAdvance(below) / 2, c.height - 6),
               below);
    p.drawText(QPointF(4, c.plot.top - 8), qtext(c.massCaption));
}

void paintMarks(QPainter& p, const MassViewContent& c) {
    const QRectF plot(c.plot.left, c.plot.top, c.plot.width, c.plot.height);
    p.setClipRect(plot.adjusted(-1, -1, 1, 1));
    QPolygonF line;
    for (const MassViewPoint& q : c.line) {
        line << QPointF(q.x, q.y);
    }
    p.setPen(QPen(colour(MassViewLineColour), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(line);

    const QColor published = colour(MassViewPublishedColour);
    if (c.publishedPoint && c.publishedInside) {
        const MassViewPoint& q = *c.publishedPoint;
        p.setPen(QPen(published, 1, Qt::DashLine));
        p.drawLine(QPointF(q.x, plot.top()), QPointF(q.x, plot.bottom()));
        p.setPen(QPen(published, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(q.x, q.y), 6, 6);
        if (c.publishedMass) {
            const MassViewPoint& m = *c.publishedMass;
            p.setPen(QPen(published, 1.5));
            p.drawLine(QPointF(m.x, c.publishedMassTop), QPointF(m.x, c.publishedMassBottom));
            p.drawLine(QPointF(m.x - 4, m.y - 4), QPointF(m.x + 4, m.y + 4));
            p.drawLine(QPointF(m.x - 4, m.y + 4), QPointF(m.x + 4, m.y - 4));
        }
    }
    p.setClipping(false);
    if (c.publishedMassOnAxis) {
        const double y = *c.publishedMassOnAxis;
        QPolygonF triangle;
        triangle << QPointF(plot.left() + 1, y) << QPointF(plot.left() + 9, y - 5)
                 << QPointF(plot.left() + 9, y + 5);
        p.setPen(Qt::NoPen);
        p.setBrush(published);
        p.drawPolygon(triangle);
    }
    if (c.sliderPointInside) {
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(colour(MassViewSliderColour));
        p.drawEllipse(QPointF(c.sliderPoint.x, c.sliderPoint.y), MassViewPointRadius,
                      MassViewPointRadius);
    }
}

} // namespace

void paintMassView(QPainter& painter, const MassViewContent& c) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(0, 0, c.width, c.height), Qt::white);
    paintAxes(painter, c);
    if (c.shown) {
        paintMarks(painter, c);
    }
    painter.restore();
}

QImage renderMassView(const MassViewContent& c) {
    QImage image(c.width, c.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintMassView(painter, c);
    return image;
}
