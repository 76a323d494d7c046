// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

// How the window fits the screen it opens on. The layout is drawn for
// 1226 x 717 pixels; a projector with less room (1024 x 768, 1280 x 720)
// gets the whole window scaled down instead of scroll bars, a larger screen
// gets it unchanged.

// What a maximised window loses to its frame and title bar [px]. The real
// frame is known only once the window is shown, after the choice between
// scaling and not, so this is a generous estimate (title bars are 20 to 40
// px high); the scaled window then fits its real size exactly.
inline constexpr QSize FrameAllowance{16, 48};

// Below this the text would be too small to read; such a screen scrolls.
inline constexpr double SmallestWindowScale = 0.5;

// The factor that makes `layout` fit into `available` (a screen's free
// area, frame not yet taken off): 1 where it fits, else the largest
// hundredth that fits, never below SmallestWindowScale.
double windowScaleFor(QSize available, QSize layout);

// The size of the restored (not maximised) window: `designed`, limited to
// what the screen's free area leaves inside a frame.
QSize restoredWindowSize(QSize designed, QSize available);
