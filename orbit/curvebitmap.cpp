// SPDX-License-Identifier: GPL-3.0-or-later
#include "curvebitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Wide enough for 2 k minor with k and minor anywhere in 33 bits.
__extension__ typedef __int128 Wide;

// The classic integer line walk, in closed form: after k steps along the
// major axis of a line with extents major >= minor >= 0 the minor offset is
// k * minor / major rounded with halves up, (2 k minor + major) / (2 major)
// rounded down. This gives the first step whose offset reaches `offset`
// (minor > 0): the least k >= 0 with 2 k minor >= (2 offset - 1) major. It lets
// a line millions of pixels long be clipped without walking it.
std::int64_t firstStepAt(std::int64_t offset, std::int64_t minor, std::int64_t major) {
    if (offset <= 0) {
        return 0;
    }
    const Wide need = Wide{2 * offset - 1} * major;
    const Wide twoMinor = Wide{2} * minor;
    return static_cast<std::int64_t>((need + twoMinor - 1) / twoMinor);
}

} // namespace

CurveBitmap::CurveBitmap(int width, int height)
    : m_pending(static_cast<std::size_t>(std::max(width, 0))) {
    m_buffers[0] = Raster(width, height, rgbPixel(255, 255, 255));
    m_width = m_buffers[0].width();
    m_height = m_buffers[0].height();
    m_stride = m_buffers[0].stride();
}

void CurveBitmap::drawImage(const RasterView& picture, int x, int y) {
    const int left = std::max(x, 0);
    const int right = std::min(x + picture.width, m_width);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + picture.height, m_height);
    const bool coversAll = left == 0 && top == 0 && right == m_width && bottom == m_height;
    if (coversAll) {
        discardPending();
        takeFreeBuffer();
    } else {
        flush();
    }
    if (left >= right || top >= bottom) {
        return;
    }
    const std::ptrdiff_t fromStride = picture.stride;
    const Pixel* from = picture.pixels + (top - y) * fromStride + (left - x);
    Pixel* to = pixels() + top * m_stride + left;
    const auto bytes = static_cast<std::size_t>(right - left) * sizeof(Pixel);
#ifdef __EMSCRIPTEN__
    // In WebAssembly every large memcpy is a call out to JavaScript: one
    // call for a whole picture whose rows lie back to back, not one per row.
    if (coversAll && fromStride == m_stride && fromStride == m_width) {
        std::memcpy(to, from, bytes * static_cast<std::size_t>(m_height));
        return;
    }
#endif
    // Row by row: one copy of the whole picture is large enough for the C
    // library to write past the cache, and the lines then read it back.
    for (int row = top; row < bottom; ++row, from += fromStride, to += m_stride) {
        std::memcpy(to, from, bytes);
    }
}

// The window keeps showing the last picture it was given, straight from our
// memory. Before a full overwrite of that picture, switch to the other
// buffer instead of copying 1.7 MB that is overwritten anyway; a picture
// never handed out is overwritten in place (a redraw nested in another one
// draws over the outer one's unfinished picture, which nobody shows).
void CurveBitmap::takeFreeBuffer() {
    if (!m_handedOut) {
        return;
    }
    m_current = 1 - m_current;
    Raster& next = m_buffers[m_current];
    if (next.width() != m_width || next.height() != m_height) {
        next = Raster(m_width, m_height, rgbPixel(255, 255, 255));
    }
    m_handedOut = false;
    m_bits = nullptr;
}

// Drawing on a picture that was handed out first copies it into the other
// buffer, so that what the window holds keeps its pixels.
Pixel* CurveBitmap::pixels() const {
    if (m_bits == nullptr) {
        if (m_handedOut) {
            m_buffers[1 - m_current] = m_buffers[m_current];
            m_current = 1 - m_current;
            m_handedOut = false;
        }
        m_bits = m_buffers[m_current].data();
    }
    return m_bits;
}

void CurveBitmap::discardPending() {
    for (int column = m_firstPending; column <= m_lastPending; ++column) {
        m_pending[static_cast<std::size_t>(column)] = Run{};
    }
    m_firstPending = std::numeric_limits<int>::max();
    m_lastPending = -1;
}

void CurveBitmap::setPenColor(Pixel color) {
    if (color != m_penColor) {
        flush(); // pending runs belong to the old colour
        m_penColor = color;
    }
}

void CurveBitmap::fillRun(int column, int top, int bottom) const {
    Pixel* pixel = pixels();
    const std::ptrdiff_t stride = m_stride;
    pixel += top * stride + column;
    for (int row = top; row <= bottom; ++row, pixel += stride) {
        *pixel = m_penColor;
    }
}

// Any line with more than one column step, clipped in closed form to the
// steps that land inside the picture, then walked over those alone.
void CurveBitmap::drawLine(int x0, int y0, int x1, int y1) {
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    const bool steep = std::abs(dy) > std::abs(dx);
    // a: the major axis, one step per pixel; b: the minor axis.
    const std::int64_t da = steep ? dy : dx;
    const std::int64_t db = steep ? dx : dy;
    const std::int64_t major = std::abs(da);
    const std::int64_t minor = std::abs(db);
    if (major == 0) {
        return;
    }
    const std::int64_t a0 = steep ? y0 : x0;
    const std::int64_t b0 = steep ? x0 : y0;
    const std::int64_t sa = da < 0 ? -1 : 1;
    const std::int64_t sb = db < 0 ? -1 : 1;
    const std::int64_t aSize = steep ? m_height : m_width;
    const std::int64_t bSize = steep ? m_width : m_height;

    // Steps whose major coordinate a0 + sa k lies inside 0 .. aSize-1.
    const std::int64_t kAtZero = -a0 * sa;
    const std::int64_t kAtEnd = (aSize - 1 - a0) * sa;
    std::int64_t kFirst = std::max<std::int64_t>(0, std::min(kAtZero, kAtEnd));
    std::int64_t kLast = std::min(major - 1, std::max(kAtZero, kAtEnd));
    // Minor offsets whose coordinate b0 + sb o lies inside 0 .. bSize-1, and
    // the steps that have them.
    const std::int64_t oAtZero = -b0 * sb;
    const std::int64_t oAtEnd = (bSize - 1 - b0) * sb;
    const std::int64_t oLow = std::max<std::int64_t>(0, std::min(oAtZero, oAtEnd));
    const std::int64_t oHigh = std::min(minor, std::max(oAtZero, oAtEnd));
    if (oLow > oHigh) {
        return;
    }
    if (minor > 0) {
        kFirst = std::max(kFirst, firstStepAt(oLow, minor, major));
        kLast = std::min(kLast, firstStepAt(oHigh + 1, minor, major) - 1);
    }
    if (kFirst > kLast) {
        return;
    }

    // Offset and remainder of 2 k minor + major at the first step, then the
    // incremental walk: every step adds 2 minor, every 2 major carry one offset.
    const Wide start = Wide{2} * kFirst * minor + major;
    const std::int64_t twoMajor = 2 * major;
    const std::int64_t twoMinor = 2 * minor;
    std::int64_t offset = static_cast<std::int64_t>(start / twoMajor);
    std::int64_t rest = static_cast<std::int64_t>(start % twoMajor);
    if (steep) {
        // One vertical run per column.
        std::int64_t runStart = kFirst;
        for (std::int64_t k = kFirst; k <= kLast; ++k) {
            rest += twoMinor;
            if (rest >= twoMajor || k == kLast) {
                const auto column = static_cast<int>(b0 + sb * offset);
                const auto from = static_cast<int>(a0 + sa * runStart);
                const auto to = static_cast<int>(a0 + sa * k);
                addRun(column, std::min(from, to), std::max(from, to));
                runStart = k + 1;
            }
            if (rest >= twoMajor) {
                rest -= twoMajor;
                ++offset;
            }
        }
        return;
    }
    // Shallow: every pixel of the clipped part, straight into its row.
    Pixel* const bits = pixels();
    for (std::int64_t k = kFirst; k <= kLast; ++k) {
        const std::int64_t column = a0 + sa * k;
        const std::int64_t row = b0 + sb * offset;
        bits[row * m_stride + column] = m_penColor;
        rest += twoMinor;
        if (rest >= twoMajor) {
            rest -= twoMajor;
            ++offset;
        }
    }
}

void CurveBitmap::flush() const {
    for (int column = m_firstPending; column <= m_lastPending; ++column) {
        Run& run = m_pending[static_cast<std::size_t>(column)];
        if (run.top <= run.bottom) {
            fillRun(column, run.top, run.bottom);
            run = Run{};
        }
    }
    m_firstPending = std::numeric_limits<int>::max();
    m_lastPending = -1;
}

const Raster& CurveBitmap::image() const {
    flush();
    return m_buffers[m_current];
}

const Raster& CurveBitmap::present() {
    flush();
    m_handedOut = true;
    m_bits = nullptr; // the next write must not reach what was handed out
    return m_buffers[m_current];
}
