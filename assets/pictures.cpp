#include "pictures.h"

#include "orbit/constants.h"

namespace {

QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    return image;
}

} // namespace

PictureSet renderPictures() {
    PictureSet set;
    for (QImage& chart : set.charts) {
        chart = blank(constants::ChartWidth, constants::ChartHeight);
    }
    set.introPage = blank(1028, 686);
    set.dataPage = blank(987, 620);
    return set;
}
