// SPDX-License-Identifier: GPL-3.0-or-later
#include "formula.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>

namespace formula {

namespace {

QFont fontOf(const Style& s, bool italic) {
    QFont font(s.family);
    font.setPixelSize(qRound(s.pixelSize));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Height of the fraction bar above the baseline: the middle of a minus sign.
double mathAxis(const Style& s) {
    return QFontMetricsF(fontOf(s, false)).xHeight() * 0.55;
}

double lineWidth(const Style& s) {
    return std::max(1.0, s.pixelSize / 16.0);
}

} // namespace

Box text(const Style& s, const QString& t, bool italic) {
    const QFont font = fontOf(s, italic);
    const QFontMetricsF m(font);
    Box b;
    b.width = m.horizontalAdvance(t);
    b.ascent = m.ascent() * 0.8; // the glyphs used stay below the full ascent
    b.descent = m.descent();
    const QColor color = s.color;
    b.draw = [font, t, color](QPainter& p, QPointF base) {
        p.setFont(font);
        p.setPen(color);
        p.drawText(base, t);
    };
    return b;
}

Box row(std::vector<Box> items) {
    Box b;
    for (const Box& item : items) {
        b.width += item.width;
        b.ascent = std::max(b.ascent, item.ascent);
        b.descent = std::max(b.descent, item.descent);
    }
    b.draw = [items = std::move(items)](QPainter& p, QPointF base) {
        double x = base.x();
        for (const Box& item : items) {
            item.draw(p, QPointF(x, base.y()));
            x += item.width;
        }
    };
    return b;
}

Box fraction(const Style& s, Box numerator, Box denominator) {
    const double pad = s.pixelSize * 0.15;
    const double gap = s.pixelSize * 0.12;
    const double axis = mathAxis(s);
    const double bar = lineWidth(s);
    Box b;
    b.width = std::max(numerator.width, denominator.width) + 2 * pad;
    b.ascent = axis + bar / 2 + gap + numerator.descent + numerator.ascent;
    b.descent = -axis + bar / 2 + gap + denominator.ascent + denominator.descent;
    const QColor color = s.color;
    const double width = b.width;
    b.draw = [=](QPainter& p, QPointF base) {
        const double barY = base.y() - axis;
        p.fillRect(QRectF(base.x() + pad / 2, barY - bar / 2, width - pad, bar), color);
        numerator.draw(p, QPointF(base.x() + (width - numerator.width) / 2,
                                  barY - bar / 2 - gap - numerator.descent));
        denominator.draw(p, QPointF(base.x() + (width - denominator.width) / 2,
                                    barY + bar / 2 + gap + denominator.ascent));
    };
    return b;
}

Box root(const Style& s, Box radicand) {
    const double w = lineWidth(s);
    const double gap = s.pixelSize * 0.12;
    const double signWidth = s.pixelSize * 0.6;
    Box b;
    b.width = signWidth + radicand.width + s.pixelSize * 0.1;
    b.ascent = radicand.ascent + gap + w;
    b.descent = radicand.descent;
    const QColor color = s.color;
    const double top = b.ascent;
    const double bottom = b.descent;
    b.draw = [=](QPainter& p, QPointF base) {
        // Hook, down stroke to the foot, long up stroke, then the overbar.
        QPainterPath path;
        const double x = base.x();
        const double foot = base.y() + bottom - w / 2;
        const double mid = base.y() - (top - bottom) * 0.3;
        path.moveTo(x + signWidth * 0.05, mid + signWidth * 0.15);
        path.lineTo(x + signWidth * 0.25, mid);
        path.lineTo(x + signWidth * 0.5, foot);
        path.lineTo(x + signWidth * 0.9, base.y() - top + w / 2);
        path.lineTo(x + b.width, base.y() - top + w / 2);
        p.save();
        p.setPen(QPen(color, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.restore();
        radicand.draw(p, QPointF(x + signWidth, base.y()));
    };
    return b;
}

Box superscript(const Style& s, Box base, Box exponent) {
    const double raise = std::max(base.ascent - exponent.ascent * 0.5, s.pixelSize * 0.35);
    Box b;
    b.width = base.width + exponent.width + s.pixelSize * 0.05;
    b.ascent = std::max(base.ascent, raise + exponent.ascent);
    b.descent = std::max(base.descent, exponent.descent - raise);
    b.draw = [=](QPainter& p, QPointF at) {
        base.draw(p, at);
        exponent.draw(p, QPointF(at.x() + base.width + s.pixelSize * 0.05, at.y() - raise));
    };
    return b;
}

Box subscript(const Style& s, Box base, Box index) {
    const double drop = s.pixelSize * 0.25;
    Box b;
    b.width = base.width + index.width;
    b.ascent = base.ascent;
    b.descent = std::max(base.descent, drop + index.descent);
    b.draw = [=](QPainter& p, QPointF at) {
        base.draw(p, at);
        index.draw(p, QPointF(at.x() + base.width, at.y() + drop));
    };
    return b;
}

Box dotAccent(const Style& s, Box base) {
    const double r = s.pixelSize * 0.08;
    Box b = base;
    b.ascent = base.ascent + 4 * r;
    const QColor color = s.color;
    b.draw = [=](QPainter& p, QPointF at) {
        base.draw(p, at);
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(at.x() + base.width * 0.55, at.y() - base.ascent - 2 * r), r, r);
        p.restore();
    };
    return b;
}

Box parens(const Style& s, Box content) {
    const double w = lineWidth(s);
    const double parenWidth = s.pixelSize * 0.35;
    Box b;
    b.width = content.width + 2 * parenWidth;
    b.ascent = content.ascent + s.pixelSize * 0.05;
    b.descent = content.descent + s.pixelSize * 0.05;
    const QColor color = s.color;
    b.draw = [=](QPainter& p, QPointF at) {
        const double top = at.y() - b.ascent;
        const double bottom = at.y() + b.descent;
        const double height = bottom - top;
        p.save();
        p.setPen(QPen(color, w * 1.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Two arcs, bulging outwards.
        QPainterPath left;
        left.moveTo(at.x() + parenWidth * 0.8, top);
        left.quadTo(at.x() + parenWidth * 0.05, top + height / 2, at.x() + parenWidth * 0.8,
                    bottom);
        QPainterPath right;
        const double rx = at.x() + parenWidth + content.width;
        right.moveTo(rx + parenWidth * 0.2, top);
        right.quadTo(rx + parenWidth * 0.95, top + height / 2, rx + parenWidth * 0.2, bottom);
        p.drawPath(left);
        p.drawPath(right);
        p.restore();
        content.draw(p, QPointF(at.x() + parenWidth, at.y()));
    };
    return b;
}

Box space(double width) {
    Box b;
    b.width = width;
    b.draw = [](QPainter&, QPointF) {};
    return b;
}

} // namespace formula
