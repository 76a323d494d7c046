// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenfit.h"

#include <algorithm>
#include <cmath>

double windowScaleFor(QSize available, QSize layout) {
    const QSize room = available - FrameAllowance;
    if (room.width() >= layout.width() && room.height() >= layout.height()) {
        return 1.0;
    }
    const double exact =
        std::min(double(room.width()) / layout.width(), double(room.height()) / layout.height());
    // Rounded down: a factor a hair too large would bring the scroll bars back.
    return std::max(SmallestWindowScale, std::floor(exact * 100.0) / 100.0);
}

QSize restoredWindowSize(QSize designed, QSize available) {
    return designed.boundedTo((available - FrameAllowance).expandedTo(QSize(1, 1)));
}
