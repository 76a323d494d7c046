#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
// most of them over pixels already painted. A line whose columns differ by at
// most one is recorded as one or two vertical runs, and runs in one column
// that overlap or touch are merged before any pixel is written. All writes of
// one colour are idempotent, so the result is exactly the same picture as
// drawing every line pixel by pixel, at a fraction of the cost. The runs are
// written out before the picture is read or drawn over.
class CurveBitmap {
public:
    enum class PenStyle { Solid, Clear };

    // A white picture of the given size, pen black and solid at (0, 0).
    CurveBitmap(int width, int height);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

    // Copies `picture` onto this one with its top-left pixel at (x, y),
    // clipped to both pictures.
    void drawImage(const QImage& picture, int x, int y);

    void setPenColor(QRgb color);
    QRgb penColor() const { return m_penColor; }
    void setPenStyle(PenStyle style) { m_penStyle = style; }
    PenStyle penStyle() const { return m_penStyle; }
    QPoint penPosition() const { return m_pen; }

    void moveTo(int x, int y) { m_pen = QPoint(x, y); }
    // Line from the pen position to (x, y), end pixel left out; pen ends at (x, y).
    void lineTo(int x, int y);

    // The picture with every line drawn so far (RGB32, opaque).
    const QImage& image() const;

private:
    struct Run {
        int top = 0;
        int bottom = -1; // inclusive; bottom < top means no pending run
    };

    void addRun(int column, int top, int bottom);
    void fillRun(int column, int top, int bottom) const;
    void plot(int x, int y);
    void drawGeneralLine(int x0, int y0, int x1, int y1);
    void flush() const;
    void discardPending();
    void takeUnsharedBuffer();

    mutable QImage m_image;
    QImage m_spare;                     // second buffer, see takeUnsharedBuffer()
    mutable std::vector<Run> m_pending; // one per column
    mutable std::vector<int> m_dirtyColumns;
    QRgb m_penColor = qRgb(0, 0, 0);
    PenStyle m_penStyle = PenStyle::Solid;
    QPoint m_pen{0, 0};
};

// The two calls the tracer makes on almost every pass, inline so that they
// cost no more than the few comparisons they are.

inline void CurveBitmap::lineTo(int x, int y) {
    const int x0 = m_pen.x();
    const int y0 = m_pen.y();
    m_pen = QPoint(x, y);
    if (m_penStyle == PenStyle::Clear) {
        return;
    }
    const std::int64_t dx = std::llabs(std::int64_t{x} - x0);
    const std::int64_t dy = std::llabs(std::int64_t{y} - y0);
    if (dx > 1 || (dx == 1 && dy == 0)) {
        drawGeneralLine(x0, y0, x, y);
        return;
    }
    if (dy == 0) {
        return; // zero length: nothing to draw
    }
    // Steep line with at most one column step: steps k = 0 .. dy-1 (end pixel
    // left out); the column moves by minorOffset(k, dx, dy), which for dx = 1
    // is 0 for k < ceil(dy / 2) and 1 from there on.
    const int sy = y > y0 ? 1 : -1;
    const std::int64_t switchAt = dx == 0 ? dy : (dy + 1) / 2;
    auto rowAt = [&](std::int64_t k) { return std::int64_t{y0} + sy * k; };
    auto addSteps = [&](int column, std::int64_t kFirst, std::int64_t kLast) {
        if (kFirst > kLast) {
            return;
        }
        std::int64_t a = rowAt(kFirst);
        std::int64_t b = rowAt(kLast);
        if (a > b) {
            std::swap(a, b);
        }
        a = std::max<std::int64_t>(a, 0);
        b = std::min<std::int64_t>(b, m_image.height() - 1);
        if (a <= b) {
            addRun(column, static_cast<int>(a), static_cast<int>(b));
        }
    };
    addSteps(x0, 0, switchAt - 1);
    if (dx == 1) {
        addSteps(x, switchAt, dy - 1);
    }
}

inline void CurveBitmap::addRun(int column, int top, int bottom) {
    if (column < 0 || column >= m_image.width()) {
        return;
    }
    Run& run = m_pending[static_cast<std::size_t>(column)];
    if (run.bottom < run.top) {
        run = {top, bottom};
        m_dirtyColumns.push_back(column);
        return;
    }
    if (top <= run.bottom + 1 && bottom >= run.top - 1) {
        run.top = std::min(run.top, top);
        run.bottom = std::max(run.bottom, bottom);
        return;
    }
    // Disjoint from what is pending: write the old run, keep the new one.
    fillRun(column, run.top, run.bottom);
    run = {top, bottom};
}
