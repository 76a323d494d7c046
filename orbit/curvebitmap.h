// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "raster.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

// An off-screen picture with a pen, in the manner of a classic canvas: a pen
// colour, a pen style (solid or clear), a pen position, move-to and line-to.
//
// line-to draws from the pen position up to but not including the end pixel,
// and moves the pen to the end point also when the pen is clear, so that
// consecutive segments join without gaps or double pixels. This class is the
// only place that knows how a line is rasterised.
//
// Speed: the curve tracer draws up to ~90,000 near-vertical lines per redraw,
// most of them over pixels already painted, and some of them millions of
// rows long. Every line is clipped to the picture in closed form before any
// pixel is touched. A line whose columns differ by at most one is recorded as
// one or two vertical runs, and runs in one column that overlap or touch are
// merged; the merged runs are written when the picture is read or drawn over.
// All writes of one colour are idempotent, so the result is exactly the same
// picture as drawing every line pixel by pixel, at a fraction of the cost.
class CurveBitmap {
public:
    enum class PenStyle { Solid, Clear };
    struct Point {
        int x = 0;
        int y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };

    // A white picture of the given size, pen black and solid at (0, 0).
    CurveBitmap(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Copies `picture` onto this one with its top-left pixel at (x, y),
    // clipped to both pictures.
    void drawImage(const RasterView& picture, int x, int y);

    void setPenColor(Pixel color);
    Pixel penColor() const { return m_penColor; }
    void setPenStyle(PenStyle style) { m_penStyle = style; }
    PenStyle penStyle() const { return m_penStyle; }
    Point penPosition() const { return m_pen; }

    void moveTo(int x, int y) { m_pen = Point{x, y}; }
    // Line from the pen position to (x, y), end pixel left out; pen ends at (x, y).
    void lineTo(int x, int y);

    // The picture with every line drawn so far, to read now (the next
    // drawing may change it).
    const Raster& image() const;
    // The same picture, handed out to be shown: the caller may keep pointing
    // into it until the next present() or the end of this bitmap. Drawing
    // afterwards goes to the other buffer, see takeFreeBuffer() and pixels().
    const Raster& present();

private:
    // A pending vertical run of one column, rows top..bottom inclusive.
    struct Run {
        int top = NoRow;
        int bottom = -NoRow;
    };
    // Far enough outside every picture that an empty run touches nothing.
    static constexpr int NoRow = 1 << 30;

    void addClippedRun(std::int64_t column, std::int64_t fromRow, std::int64_t toRow);
    void addRun(int column, int top, int bottom);
    void fillRun(int column, int top, int bottom) const;
    void drawLine(int x0, int y0, int x1, int y1);
    void flush() const;
    void discardPending();
    void takeFreeBuffer();
    Pixel* pixels() const;

    // Two buffers take turns; m_current is the picture being drawn, and
    // m_handedOut says whether present() gave it away since it became current.
    mutable Raster m_buffers[2];
    mutable int m_current = 0;
    mutable bool m_handedOut = false;
    mutable std::vector<Run> m_pending; // one per column
    // Columns that may hold a pending run: first..last (none when first > last).
    mutable int m_firstPending = std::numeric_limits<int>::max();
    mutable int m_lastPending = -1;
    // The pixels of the current buffer for writing, fetched once nobody else
    // holds them (null: fetch again, they may have been handed out since).
    mutable Pixel* m_bits = nullptr;
    std::ptrdiff_t m_stride = 0; // in pixels
    int m_width = 0;
    int m_height = 0;
    Pixel m_penColor = rgbPixel(0, 0, 0);
    PenStyle m_penStyle = PenStyle::Solid;
    Point m_pen{0, 0};
};

// The calls the tracer makes on almost every pass, inline so that they cost
// no more than the few comparisons they are.

inline void CurveBitmap::lineTo(int x, int y) {
    const int x0 = m_pen.x;
    const int y0 = m_pen.y;
    m_pen = Point{x, y};
    if (m_penStyle == PenStyle::Clear) {
        return;
    }
    const std::int64_t dx = std::int64_t{x} - x0;
    const std::int64_t dy = std::int64_t{y} - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    if (adx > 1 || (adx == 0 && ady == 0)) {
        if (adx != 0) {
            drawLine(x0, y0, x, y);
        }
        return; // zero length: nothing to draw
    }
    // At most one column step: the steps k = 0 .. n-1 (end pixel left out,
    // n = max(|dx|, |dy|)) lie in column x0 up to the step where the column
    // offset k |dx| / n, rounded with halves up, becomes 1, that is
    // k = ceil(|dy| / 2), and in column x from there on.
    const std::int64_t sy = dy < 0 ? -1 : 1;
    const std::int64_t steps = std::max(adx, ady);
    const std::int64_t inFirst = adx == 0 ? steps : std::max<std::int64_t>((ady + 1) / 2, 1);
    addClippedRun(x0, y0, y0 + sy * (inFirst - 1));
    if (inFirst < steps) {
        addClippedRun(x, y0 + sy * inFirst, y0 + sy * (steps - 1));
    }
}

// Rows fromRow..toRow (either order) of one column, clipped to the picture.
inline void CurveBitmap::addClippedRun(std::int64_t column, std::int64_t fromRow,
                                       std::int64_t toRow) {
    const std::int64_t top = std::max<std::int64_t>(std::min(fromRow, toRow), 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::max(fromRow, toRow), m_height - 1);
    if (static_cast<std::uint64_t>(column) < static_cast<std::uint64_t>(m_width) && top <= bottom) {
        addRun(static_cast<int>(column), static_cast<int>(top), static_cast<int>(bottom));
    }
}

inline void CurveBitmap::addRun(int column, int top, int bottom) {
    Run& run = m_pending[static_cast<std::size_t>(column)];
    if (top <= run.bottom + 1 && bottom >= run.top - 1) {
        run.top = std::min(run.top, top);
        run.bottom = std::max(run.bottom, bottom);
        return;
    }
    // Empty, or disjoint from what is pending: write the old run, keep the new one.
    if (run.top <= run.bottom) {
        fillRun(column, run.top, run.bottom);
    }
    run = {top, bottom};
    m_firstPending = std::min(m_firstPending, column);
    m_lastPending = std::max(m_lastPending, column);
}
