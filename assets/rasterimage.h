// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Between the program's own pixel rasters and Qt's images. Both hold the
// same 32-bit pixels (0xffRRGGBB), so nothing is converted.

#include "orbit/raster.h"

#include <QImage>

// A view of an RGB32 image's pixels; the image must outlive the view and
// stay unchanged while it is used.
inline RasterView rasterView(const QImage& image) {
    if (!image.isNull() && image.format() != QImage::Format_RGB32) {
        qFatal("rasterView: the image is not RGB32");
    }
    return {reinterpret_cast<const Pixel*>(image.constBits()), image.width(), image.height(),
            image.bytesPerLine() / static_cast<qsizetype>(sizeof(Pixel))};
}

// An image that reads the raster's pixels where they are, without a copy:
// valid while the raster lives and keeps its size. Qt never writes into it
// (painting on it copies first).
inline QImage wrappedImage(const Raster& raster) {
    if (raster.isNull()) {
        return QImage();
    }
    return QImage(reinterpret_cast<const uchar*>(raster.data()), raster.width(), raster.height(),
                  static_cast<qsizetype>(raster.stride() * sizeof(Pixel)), QImage::Format_RGB32);
}

// A QImage of its own with the raster's pixels.
inline QImage imageCopy(const Raster& raster) {
    return wrappedImage(raster).copy();
}

// A raster of its own with the image's pixels (converted to RGB32 if needed).
inline Raster rasterCopy(const QImage& image) {
    const QImage rgb = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    Raster raster(rgb.width(), rgb.height(), 0);
    for (int y = 0; y < raster.height(); ++y) {
        const auto* from = reinterpret_cast<const Pixel*>(rgb.constScanLine(y));
        std::copy(from, from + raster.width(), raster.row(y));
    }
    return raster;
}
