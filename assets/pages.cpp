#include "pages.h"

QImage renderIntroPage() {
    QImage image(IntroPageWidth, IntroPageHeight, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    return image;
}

QImage renderDataPage() {
    QImage image(DataPageWidth, DataPageHeight, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    return image;
}
