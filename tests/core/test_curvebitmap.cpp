// SPDX-License-Identifier: GPL-3.0-or-later
// The off-screen picture: line convention, clear pen, clipping, and that the
// merged vertical runs give exactly the pixels of a plain line walk.

#include "testsupport.h"

#include "orbit/curvebitmap.h"

#include <cstdint>
#include <limits>
#include <random>

namespace {

const Pixel White = rgbPixel(255, 255, 255);
const Pixel Black = rgbPixel(0, 0, 0);

using Points = std::vector<CanvasPoint>;

// Independent reference: the incremental integer line walk, end pixel left
// out, minor-axis step taken on a tie; plots straight into a raster.
void referenceLine(Raster& image, int x0, int y0, int x1, int y1, Pixel color) {
    const std::int64_t dx = std::abs(std::int64_t(x1) - x0);
    const std::int64_t dy = std::abs(std::int64_t(y1) - y0);
    const int sx = x1 > x0 ? 1 : -1;
    const int sy = y1 > y0 ? 1 : -1;
    const bool steep = dy > dx;
    const std::int64_t major = steep ? dy : dx;
    const std::int64_t minor = steep ? dx : dy;
    std::int64_t x = x0;
    std::int64_t y = y0;
    // d = 2*k*minor + major - 2*major*(minor steps so far); step when d >= 2*major.
    std::int64_t d = major;
    for (std::int64_t k = 0; k < major; ++k) {
        if (x >= 0 && x < image.width() && y >= 0 && y < image.height()) {
            image.row(int(y))[x] = color;
        }
        d += 2 * minor;
        if (d >= 2 * major) {
            d -= 2 * major;
            if (steep) {
                x += sx;
            } else {
                y += sy;
            }
        }
        if (steep) {
            y += sy;
        } else {
            x += sx;
        }
    }
}

Raster white(int w, int h) {
    return Raster(w, h, White);
}

Points blackPixels(const Raster& image) {
    Points points;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == Black) {
                points.push_back({x, y});
            }
        }
    }
    return points;
}

// The random lines these tests have always drawn: a Mersenne twister seeded
// through a seed sequence, and a number below n as the top 32 bits of
// n times a draw.
class LineRandom {
public:
    explicit LineRandom(std::uint32_t seed) {
        std::seed_seq sequence{seed};
        m_engine.seed(sequence);
    }
    // In [0, n).
    int below(int n) { return int((std::uint64_t(m_engine()) * std::uint32_t(n)) >> 32); }
    // In [lowest, highest).
    int between(int lowest, int highest) { return below(highest - lowest) + lowest; }

private:
    std::mt19937 m_engine;
};

TEST(CurveBitmap, NewPictureIsWhiteWithBlackPen) {
    CurveBitmap bitmap(940, 470);
    ASSERT_EQ(bitmap.width(), 940);
    ASSERT_EQ(bitmap.height(), 470);
    ASSERT_EQ(bitmap.penColor(), rgbPixel(0, 0, 0));
    ASSERT_TRUE(blackPixels(bitmap.image()).empty());
    ASSERT_EQ(bitmap.image().pixel(939, 469), White);
}

TEST(CurveBitmap, EndPixelLeftOutAndSegmentsJoin) {
    CurveBitmap bitmap(20, 20);
    bitmap.moveTo(2, 2);
    bitmap.lineTo(2, 6); // vertical down: rows 2..5
    bitmap.lineTo(5, 6); // horizontal right: columns 2..4
    ASSERT_TRUE(bitmap.penPosition() == (CurveBitmap::Point{5, 6}));
    const Points expected{{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 6}, {4, 6}};
    ASSERT_EQ(blackPixels(bitmap.image()), expected);
}

TEST(CurveBitmap, ClearPenMovesWithoutDrawing) {
    CurveBitmap bitmap(20, 20);
    bitmap.moveTo(1, 1);
    bitmap.setPenStyle(CurveBitmap::PenStyle::Clear);
    bitmap.lineTo(1, 10);
    ASSERT_TRUE(bitmap.penPosition() == (CurveBitmap::Point{1, 10}));
    ASSERT_TRUE(blackPixels(bitmap.image()).empty());
    bitmap.setPenStyle(CurveBitmap::PenStyle::Solid);
    bitmap.lineTo(1, 12); // starts where the clear line ended
    const Points expected{{1, 10}, {1, 11}};
    ASSERT_EQ(blackPixels(bitmap.image()), expected);
}

TEST(CurveBitmap, ZeroLengthLineDrawsNothing) {
    CurveBitmap bitmap(10, 10);
    bitmap.moveTo(4, 4);
    bitmap.lineTo(4, 4);
    ASSERT_TRUE(blackPixels(bitmap.image()).empty());
}

TEST(CurveBitmap, DrawImageCopiesAndClips) {
    const Raster picture(4, 3, rgbPixel(10, 20, 30));
    CurveBitmap bitmap(10, 10);
    bitmap.drawImage(picture.view(), 8, -1); // only columns 8, 9 and rows 0, 1 land
    const Raster image = bitmap.image();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 8 && y <= 1;
            ASSERT_EQ(image.pixel(x, y), inside ? rgbPixel(10, 20, 30) : White);
        }
    }
    // Drawing a picture covers earlier lines, even ones not yet written out.
    bitmap.moveTo(0, 0);
    bitmap.lineTo(0, 9);
    const Raster cover(10, 10, rgbPixel(1, 2, 3));
    bitmap.drawImage(cover.view(), 0, 0);
    ASSERT_TRUE(bitmap.image() == cover);
}

struct WalkRow {
    const char* name;
    int maxColumnStep;
    int rowSpread;
    int lines;
};

// The tracer's lines: column step 0 or 1, rows anywhere, heavy overlap.
const WalkRow WalkRows[] = {
    {"tracer-like, rows inside", 1, 470, 3000},
    {"tracer-like, far outside and clipped", 1, 200000, 3000},
    {"general lines", 400, 1500, 600},
    {"general lines, far outside and clipped", 30000, 60000, 300},
};

class LinesMatchPlainWalk : public ::testing::TestWithParam<WalkRow> {};

TEST_P(LinesMatchPlainWalk, RandomLines) {
    const int maxColumnStep = GetParam().maxColumnStep;
    const int rowSpread = GetParam().rowSpread;
    const int lines = GetParam().lines;
    LineRandom random(12345);
    CurveBitmap bitmap(94, 47); // small, so clipping happens on all sides
    Raster expected = white(94, 47);
    int x = -5;
    int y = 20;
    bitmap.moveTo(x, y);
    for (int i = 0; i < lines; ++i) {
        const int step = maxColumnStep == 1 ? random.below(2)
                                            : random.between(-maxColumnStep, maxColumnStep + 1);
        const int nx = x + step;
        const int ny = 23 + random.between(-rowSpread, rowSpread + 1);
        const bool solid = random.below(10) != 0;
        bitmap.setPenStyle(solid ? CurveBitmap::PenStyle::Solid : CurveBitmap::PenStyle::Clear);
        bitmap.lineTo(nx, ny);
        if (solid) {
            referenceLine(expected, x, y, nx, ny, Black);
        }
        x = (nx > 110 || nx < -110) ? -5 : nx;
        y = ny;
        if (x != nx) {
            bitmap.moveTo(x, y);
        }
    }
    ASSERT_EQ(differingPixels(bitmap.image(), expected), 0);
    ASSERT_TRUE(!blackPixels(expected).empty());
}

INSTANTIATE_TEST_SUITE_P(CurveBitmap, LinesMatchPlainWalk, ::testing::ValuesIn(WalkRows),
                         RowName());

struct LineRow {
    const char* name;
    CanvasPoint from;
    CanvasPoint to;
};

constexpr int Far = 1000000;

// Lines up to a million pixels beyond the picture, clipped without being
// walked, against the reference walk of every step.
const LineRow LongLineRows[] = {
    // The tracer's jumps: one column step, from far above to far below and back.
    {"one column step, down", {300, -Far}, {301, Far}},
    {"one column step, up", {300, Far}, {301, -Far}},
    {"one column step left, down", {301, -Far}, {300, Far + 1}},
    {"vertical, down", {500, -Far}, {500, Far}},
    {"vertical, up", {500, Far}, {500, -Far}},
    // Steep and shallow lines crossing the picture from far outside.
    {"steep, down right", {100, -Far}, {400, Far}},
    {"steep, up left", {400, Far}, {100, -Far}},
    {"steep, down left", {900, -Far}, {20, Far + 7}},
    {"shallow, right down", {-2 * Far, 10}, {2 * Far, 400}},
    {"shallow, left up", {2 * Far, 400}, {-2 * Far, 10}},
    {"shallow, right up", {-Far, 460}, {Far + 3, 5}},
    {"horizontal, right", {-Far, 200}, {Far, 200}},
    {"horizontal, left", {Far, 200}, {-Far, 200}},
    {"diagonal, down right", {-Far, -Far}, {Far, Far}},
    {"anti-diagonal, down left", {Far, -Far}, {-Far, Far}},
    {"almost diagonal, steep", {-Far, -Far - 1}, {Far, Far + 1}},
    {"almost diagonal, shallow", {-Far - 1, -Far}, {Far + 1, Far}},
    // Clipped on both axes: in through one edge, out through another.
    {"steep, in left, out bottom", {-300, -100}, {1300, 2000}},
    {"steep, in bottom, out left", {1300, 2000}, {-300, -100}},
    {"shallow, in top, out bottom", {-1000, -600}, {3000, 1400}},
    {"shallow, in right, out top", {3000, 1400}, {-1000, -600}},
    {"shallow, in bottom, out right", {-Far, 3 * Far}, {Far, -Far}},
    // Passing the picture without touching it.
    {"steep, left of the picture", {-5, -Far}, {-3, Far}},
    {"shallow, below the picture", {-Far, 470}, {Far, 475}},
    {"corner missed", {-Far, Far - 5}, {Far, -Far - 5}},
};

class LongClippedLinesMatchPlainWalk : public ::testing::TestWithParam<LineRow> {};

TEST_P(LongClippedLinesMatchPlainWalk, Line) {
    const CanvasPoint from = GetParam().from;
    const CanvasPoint to = GetParam().to;
    CurveBitmap bitmap(940, 470);
    bitmap.moveTo(from.x, from.y);
    bitmap.lineTo(to.x, to.y);
    ASSERT_TRUE(bitmap.penPosition() == (CurveBitmap::Point{to.x, to.y}));
    Raster expected = white(940, 470);
    referenceLine(expected, from.x, from.y, to.x, to.y, Black);
    ASSERT_EQ(differingPixels(bitmap.image(), expected), 0);
}

INSTANTIATE_TEST_SUITE_P(CurveBitmap, LongClippedLinesMatchPlainWalk,
                         ::testing::ValuesIn(LongLineRows), RowName());

struct KnownPixelsRow {
    std::string name;
    CanvasPoint from;
    CanvasPoint to;
    Points expected;
};

// Lines between the ends of the coordinate range, too long for the reference
// walk; their pixels are known exactly.
std::vector<KnownPixelsRow> knownPixelsRows() {
    const int low = std::numeric_limits<int>::min();
    const int high = std::numeric_limits<int>::max();
    Points row7;
    Points column6;
    Points diagonal;
    for (int x = 0; x < 94; ++x) {
        row7.push_back({x, 7});
    }
    for (int y = 0; y < 47; ++y) {
        column6.push_back({6, y});
        diagonal.push_back({y, y});
    }
    return {
        {"horizontal, left to right", {low, 7}, {high, 7}, row7},
        {"horizontal, right to left", {high, 7}, {low, 7}, row7},
        {"vertical, top to bottom", {6, low}, {6, high}, column6},
        {"vertical, bottom to top", {6, high}, {6, low}, column6},
        // 2^32 - 1 rows over one column step: the step comes after 2^31 rows,
        // exactly at row 0, so the whole of column 6 is drawn and none of 5.
        {"one column step, top to bottom", {5, low}, {6, high}, column6},
        {"diagonal", {-2000000000, -2000000000}, {2000000000, 2000000000}, diagonal},
    };
}

class LinesAcrossTheWholeCoordinateRange : public ::testing::TestWithParam<KnownPixelsRow> {};

TEST_P(LinesAcrossTheWholeCoordinateRange, Line) {
    const KnownPixelsRow& row = GetParam();
    CurveBitmap bitmap(94, 47);
    bitmap.moveTo(row.from.x, row.from.y);
    bitmap.lineTo(row.to.x, row.to.y);
    ASSERT_EQ(blackPixels(bitmap.image()), row.expected); // both in row order
}

INSTANTIATE_TEST_SUITE_P(CurveBitmap, LinesAcrossTheWholeCoordinateRange,
                         ::testing::ValuesIn(knownPixelsRows()), RowName());

TEST(CurveBitmap, PenColourChangeKeepsEarlierLines) {
    CurveBitmap bitmap(10, 10);
    bitmap.moveTo(3, 0);
    bitmap.lineTo(3, 5);
    bitmap.setPenColor(rgbPixel(255, 0, 0));
    bitmap.moveTo(3, 2);
    bitmap.lineTo(3, 8);
    const Raster image = bitmap.image();
    ASSERT_EQ(image.pixel(3, 0), Black);
    ASSERT_EQ(image.pixel(3, 1), Black);
    ASSERT_EQ(image.pixel(3, 2), rgbPixel(255, 0, 0)); // later line paints over
    ASSERT_EQ(image.pixel(3, 7), rgbPixel(255, 0, 0));
    ASSERT_EQ(image.pixel(3, 8), White);
}

struct HeldRow {
    const char* name;
    std::string_view steps;
};

// Between two pictures shown: O overwrites the whole picture, H half of
// it, L draws a line in the round's column.
const HeldRow HeldRows[] = {
    {"overwrite, line", "OL"},
    // A redraw nested in another one: the outer picture was never shown, so
    // the second overwrite stays in the same buffer.
    {"overwrite, line, overwrite again, line", "OLOL"},
    {"lines only", "L"},
    {"half overwrite, line", "HL"},
};

class HeldPictureKeepsItsPixels : public ::testing::TestWithParam<HeldRow> {};

// The window keeps pointing into the last picture it was shown (no copy);
// later drawing must not change those pixels, however often the buffers
// alternate.
TEST_P(HeldPictureKeepsItsPixels, Steps) {
    const std::string_view steps = GetParam().steps;
    CurveBitmap bitmap(10, 10);
    const Raster cover(10, 10, rgbPixel(200, 0, 0));
    const Raster* held = nullptr;
    Raster expectedHeld;
    for (int round = 0; round < 4; ++round) {
        for (const char step : steps) {
            if (step == 'O') {
                bitmap.drawImage(cover.view(), 0, 0);
            } else if (step == 'H') {
                bitmap.drawImage(cover.view(), 0, 5);
            } else {
                bitmap.moveTo(round, 0);
                bitmap.lineTo(round, 10);
            }
        }
        if (held) {
            ASSERT_TRUE(*held == expectedHeld); // untouched by this redraw
        }
        held = &bitmap.present();
        expectedHeld = *held;
        ASSERT_EQ(held->pixel(round, 5), rgbPixel(0, 0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(CurveBitmap, HeldPictureKeepsItsPixels, ::testing::ValuesIn(HeldRows),
                         RowName());

} // namespace
