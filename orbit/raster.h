// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One opaque pixel: 0xffRRGGBB, the same values a 32-bit RGB image holds.
using Pixel = std::uint32_t;

constexpr Pixel rgbPixel(int red, int green, int blue) {
    return 0xff000000u | (static_cast<Pixel>(red & 0xff) << 16) |
           (static_cast<Pixel>(green & 0xff) << 8) | static_cast<Pixel>(blue & 0xff);
}

// Someone else's pixels, read only: rows of `stride` pixels, of which the
// first `width` belong to the picture. The owner keeps them alive and
// unchanged while the view is in use.
struct RasterView {
    const Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0; // in pixels

    const Pixel* row(int y) const { return pixels + y * stride; }
    Pixel pixel(int x, int y) const { return row(y)[x]; }
};

// A picture of our own: width x height opaque pixels, rows packed without
// padding (stride == width).
class Raster {
public:
    Raster() = default;
    Raster(int width, int height, Pixel fill)
        : m_pixels(static_cast<std::size_t>(width > 0 && height > 0 ? width : 0) *
                       static_cast<std::size_t>(height > 0 && width > 0 ? height : 0),
                   fill),
          m_width(width > 0 && height > 0 ? width : 0),
          m_height(width > 0 && height > 0 ? height : 0) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::ptrdiff_t stride() const { return m_width; }
    bool isNull() const { return m_pixels.empty(); }

    Pixel* row(int y) { return m_pixels.data() + y * stride(); }
    const Pixel* row(int y) const { return m_pixels.data() + y * stride(); }
    Pixel* data() { return m_pixels.data(); }
    const Pixel* data() const { return m_pixels.data(); }
    Pixel pixel(int x, int y) const { return row(y)[x]; }

    RasterView view() const { return {m_pixels.data(), m_width, m_height, stride()}; }

    friend bool operator==(const Raster&, const Raster&) = default;

private:
    std::vector<Pixel> m_pixels;
    int m_width = 0;
    int m_height = 0;
};
