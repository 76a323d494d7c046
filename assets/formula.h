// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QPainter>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A very small formula setter for the three formulas of the intro page:
// text runs, stacked fractions, root signs with overbar, superscripts,
// subscripts, a dot accent and parentheses that grow with their content.
// Every box knows its width and its extent above and below the baseline.
namespace formula {

struct Box {
    double width = 0;
    double ascent = 0;  // above the baseline [px]
    double descent = 0; // below the baseline [px]
    std::function<void(QPainter&, QPointF baseline)> draw;
};

// Font of the formulas: serif, upright or italic, at `pixelSize`.
struct Style {
    QString family;
    double pixelSize = 16;
    QColor color;
    Style scaled(double factor) const { return {family, pixelSize * factor, color}; }
};

Box text(const Style& s, const QString& t, bool italic = false);
Box row(std::vector<Box> items);
Box fraction(const Style& s, Box numerator, Box denominator);
Box root(const Style& s, Box radicand);
Box superscript(const Style& s, Box base, Box exponent);
Box subscript(const Style& s, Box base, Box index);
Box dotAccent(const Style& s, Box base);
Box parens(const Style& s, Box content);
Box space(double width);

} // namespace formula
