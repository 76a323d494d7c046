#include "curvebitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Pixel offset along the minor axis after k steps along the major axis of a
// line with extents major >= minor >= 0: k * minor / major rounded, halves up.
// This is the closed form of the classic integer line algorithm, which lets a
// line millions of pixels long be clipped without walking it.
std::int64_t minorOffset(std::int64_t k, std::int64_t minor, std::int64_t major) {
    return (2 * k * minor + major) / (2 * major);
}

} // namespace

CurveBitmap::CurveBitmap(int width, int height)
    : m_image(width, height, QImage::Format_RGB32),
      m_pending(static_cast<std::size_t>(std::max(width, 0))) {
    m_image.fill(qRgb(255, 255, 255));
}

void CurveBitmap::drawImage(const QImage& picture, int x, int y) {
    const QImage source = picture.format() == QImage::Format_RGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    const int left = std::max(x, 0);
    const int right = std::min(x + source.width(), m_image.width());
    const int top = std::max(y, 0);
    const int bottom = std::min(y + source.height(), m_image.height());
    const bool coversAll =
        left == 0 && top == 0 && right == m_image.width() && bottom == m_image.height();
    if (coversAll) {
        discardPending();
        takeUnsharedBuffer();
    } else {
        flush();
    }
    if (left >= right || top >= bottom) {
        return;
    }
    const auto bytes = static_cast<std::size_t>(right - left) * sizeof(QRgb);
    for (int row = top; row < bottom; ++row) {
        const auto* from =
            reinterpret_cast<const QRgb*>(source.constScanLine(row - y)) + (left - x);
        auto* to = reinterpret_cast<QRgb*>(m_image.scanLine(row)) + left;
        std::memcpy(to, from, bytes);
    }
}

// The window keeps showing the last picture it was given, which shares this
// picture's pixels. Before a full overwrite, switch to a buffer nobody else
// holds instead of letting the write copy 1.7 MB that is overwritten anyway;
// two buffers take turns, so nothing is allocated per redraw.
void CurveBitmap::takeUnsharedBuffer() {
    if (m_image.isDetached()) {
        return;
    }
    if (m_spare.isNull() || !m_spare.isDetached() || m_spare.size() != m_image.size()) {
        m_spare = QImage(m_image.size(), QImage::Format_RGB32);
    }
    std::swap(m_image, m_spare);
}

void CurveBitmap::discardPending() {
    for (int column : m_dirtyColumns) {
        m_pending[static_cast<std::size_t>(column)] = Run{};
    }
    m_dirtyColumns.clear();
}

void CurveBitmap::setPenColor(QRgb color) {
    if (color != m_penColor) {
        flush(); // pending runs belong to the old colour
        m_penColor = color;
    }
}

void CurveBitmap::fillRun(int column, int top, int bottom) const {
    const qsizetype stride = m_image.bytesPerLine();
    uchar* pixel = m_image.scanLine(top) + static_cast<qsizetype>(column) * sizeof(QRgb);
    for (int row = top; row <= bottom; ++row, pixel += stride) {
        *reinterpret_cast<QRgb*>(pixel) = m_penColor;
    }
}

void CurveBitmap::plot(int x, int y) {
    if (x >= 0 && x < m_image.width() && y >= 0 && y < m_image.height()) {
        addRun(x, y, y);
    }
}

// Any other line, walked pixel by pixel over its visible steps only.
void CurveBitmap::drawGeneralLine(int x0, int y0, int x1, int y1) {
    const std::int64_t dx = std::llabs(std::int64_t{x1} - x0);
    const std::int64_t dy = std::llabs(std::int64_t{y1} - y0);
    const int sx = x1 > x0 ? 1 : -1;
    const int sy = y1 > y0 ? 1 : -1;
    const bool steep = dy > dx;
    const std::int64_t major = steep ? dy : dx;
    const std::int64_t minor = steep ? dx : dy;
    // Only steps whose major coordinate lies inside the picture can plot.
    const int majorStart = steep ? y0 : x0;
    const int majorSign = steep ? sy : sx;
    const int majorLimit = steep ? m_image.height() : m_image.width();
    std::int64_t kFirst = 0;
    std::int64_t kLast = major - 1;
    const std::int64_t kAtZero = (0 - std::int64_t{majorStart}) * majorSign;
    const std::int64_t kAtLimit = (std::int64_t{majorLimit} - 1 - majorStart) * majorSign;
    kFirst = std::max(kFirst, std::min(kAtZero, kAtLimit));
    kLast = std::min(kLast, std::max(kAtZero, kAtLimit));
    for (std::int64_t k = kFirst; k <= kLast; ++k) {
        const std::int64_t m = minorOffset(k, minor, major);
        const std::int64_t px = steep ? x0 + sx * m : x0 + sx * k;
        const std::int64_t py = steep ? y0 + sy * k : y0 + sy * m;
        if (px >= 0 && px < m_image.width() && py >= 0 && py < m_image.height()) {
            plot(static_cast<int>(px), static_cast<int>(py));
        }
    }
}

void CurveBitmap::flush() const {
    for (int column : m_dirtyColumns) {
        Run& run = m_pending[static_cast<std::size_t>(column)];
        if (run.top <= run.bottom) {
            fillRun(column, run.top, run.bottom);
        }
        run = Run{};
    }
    m_dirtyColumns.clear();
}

const QImage& CurveBitmap::image() const {
    flush();
    return m_image;
}
