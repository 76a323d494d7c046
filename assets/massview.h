// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lesson/massview.h"

#include <QImage>
#include <QPainter>

// The view "Masse und Neigung" drawn from its content (lesson/massview.h):
// where the axes, bands, line and points go is the core's; this draws them.

// Paints the view in canvas coordinates (one unit per screen pixel) onto any
// painter; the painter's state is left as it was.
void paintMassView(QPainter& painter, const MassViewContent& content);

// Renders the view: a MassViewWidth x MassViewHeight opaque picture.
QImage renderMassView(const MassViewContent& content);
