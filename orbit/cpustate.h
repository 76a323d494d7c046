// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Clears the upper halves of the AVX registers (vzeroupper) when the
// processor has them. Qt's raster code (QImage::fill, QPainter) runs 256-bit
// vector code and may return without doing so; the plain SSE arithmetic of
// the tracer then pays a transition penalty on every instruction, measured
// here at 9x slower. Call before a long stretch of scalar floating point.
void clearUpperVectorState();
