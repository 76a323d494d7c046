// SPDX-License-Identifier: GPL-3.0-or-later
// How the window fits a screen: the scale chosen for a screen's free area,
// the restored size, and the pictures painted at a scale below 1 (every
// device pixel painted, one-pixel lines kept).

#include "controls.h"
#include "screenfit.h"
#include "unit1.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QtMath>

namespace {

const QRgb Unpainted = qRgb(255, 0, 255);

// A widget painted into an image of the device pixels it covers at `scale`,
// as the scaled window paints it (a painter scaled by the factor).
QImage paintedAt(QWidget& widget, double scale) {
    QImage image(qCeil(widget.width() * scale), qCeil(widget.height() * scale),
                 QImage::Format_RGB32);
    image.fill(Unpainted);
    QPainter painter(&image);
    painter.scale(scale, scale);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return image;
}

int unpaintedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixel(x, y) == Unpainted;
        }
    }
    return n;
}

// White with one-pixel black lines: vertical every 7 columns, horizontal every 9 rows.
QImage finelyRuled(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (x % 7 == 3 || y % 9 == 4) {
                picture.setPixel(x, y, qRgb(0, 0, 0));
            }
        }
    }
    return picture;
}

// Darkest grey in device column `column` (or row) of `image`.
int darkestInColumn(const QImage& image, int column) {
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        darkest = std::min(darkest, qGray(image.pixel(column, y)));
    }
    return darkest;
}

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void scaleForScreen_data();
    void scaleForScreen();
    void restoredSize_data();
    void restoredSize();
    void windowStartsWithinTheScreen();
    void picturesPaintedWholeAndSharp_data();
    void picturesPaintedWholeAndSharp();
    void shapeOutlineStaysVisible();
};

void TestScreenFit::scaleForScreen_data() {
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("scale");
    QTest::newRow("1024 x 768 projector: by the width") << QSize(1024, 768) << 0.82;
    QTest::newRow("1280 x 720 projector: by the height") << QSize(1280, 720) << 0.93;
    QTest::newRow("1280 x 800: fits") << QSize(1280, 800) << 1.0;
    QTest::newRow("1366 x 768: fits") << QSize(1366, 768) << 1.0;
    QTest::newRow("1920 x 1080: fits") << QSize(1920, 1080) << 1.0;
    QTest::newRow("1366 x 768 with a 30 px panel: just short") << QSize(1366, 738) << 0.96;
    QTest::newRow("320 x 240: no smaller than readable") << QSize(320, 240) << 0.5;
}

void TestScreenFit::scaleForScreen() {
    QFETCH(QSize, available);
    QFETCH(double, scale);
    QCOMPARE(TForm1::layoutSize(), QSize(1226, 717));
    QCOMPARE(windowScaleFor(available, TForm1::layoutSize()), scale);
    if (scale < 1.0 && scale > SmallestWindowScale) {
        // The layout at that scale fits the room left inside the frame.
        const QSize room = available - FrameAllowance;
        QVERIFY(TForm1::layoutSize().width() * scale <= room.width());
        QVERIFY(TForm1::layoutSize().height() * scale <= room.height());
        // and one hundredth more would not.
        QVERIFY(TForm1::layoutSize().width() * (scale + 0.01) > room.width() ||
                TForm1::layoutSize().height() * (scale + 0.01) > room.height());
    }
}

void TestScreenFit::restoredSize_data() {
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("restored");
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QSize(1008, 720);
    QTest::newRow("1920 x 1080: the designed width") << QSize(1920, 1080) << QSize(1086, 1032);
    QTest::newRow("2560 x 1600: as designed") << QSize(2560, 1600) << QSize(1086, 1337);
}

// The designed restored size (1086 x 1337) is taller than any school screen.
void TestScreenFit::restoredSize() {
    QFETCH(QSize, available);
    QFETCH(QSize, restored);
    QCOMPARE(restoredWindowSize(QSize(1086, 1337), available), restored);
}

// The window's own restored size, before any window manager limits it.
void TestScreenFit::windowStartsWithinTheScreen() {
    TForm1 form;
    const QSize available = form.screen()->availableGeometry().size();
    QCOMPARE(form.size(), restoredWindowSize(QSize(1086, 1337), available));
    QVERIFY(form.height() < available.height());
    QVERIFY(form.width() < available.width());
}

void TestScreenFit::picturesPaintedWholeAndSharp_data() {
    QTest::addColumn<bool>("paintBox");
    QTest::addColumn<double>("scale");
    QTest::newRow("picture control at 0.82") << false << 0.82;
    QTest::newRow("picture control at 0.93") << false << 0.93;
    QTest::newRow("paint box at 0.82") << true << 0.82;
    QTest::newRow("paint box at 0.5") << true << 0.5;
}

// At a scale below 1 the whole control is painted, and every one-pixel line
// of the picture still darkens the device pixels it falls into.
void TestScreenFit::picturesPaintedWholeAndSharp() {
    QFETCH(bool, paintBox);
    QFETCH(double, scale);
    QWidget parent;
    const QImage picture = finelyRuled(QSize(300, 120));
    QWidget* control = nullptr;
    if (paintBox) {
        auto* box = new PaintBox(&parent);
        box->setPicture(picture);
        control = box;
    } else {
        auto* image = new PictureControl(&parent);
        image->setPicture(picture);
        control = image;
    }
    control->setGeometry(0, 0, 300, 120);
    const QImage shown = paintedAt(*control, scale);
    // Every device pixel the control covers whole is painted.
    QCOMPARE(unpaintedPixels(shown.copy(0, 0, int(300 * scale), int(120 * scale))), 0);
    for (int x = 3; x < 300; x += 7) {
        // The device columns the line touches: at least one clearly grey.
        const int first = int(std::floor(x * scale));
        const int last = std::min(int(std::floor((x + 1) * scale - 1e-9)), shown.width() - 1);
        int darkest = 255;
        for (int c = first; c <= last; ++c) {
            darkest = std::min(darkest, darkestInColumn(shown, c));
        }
        QVERIFY2(darkest < 200, qPrintable(QString("line at column %1: %2").arg(x).arg(darkest)));
    }
    // Close to the whole picture shrunk with averaging, pixel by pixel: not
    // a nearest-pixel copy that loses some lines and doubles others.
    const QImage expected =
        picture.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int far = 0;
    for (int y = 0; y < int(120 * scale); ++y) {
        for (int x = 0; x < int(300 * scale); ++x) {
            far += std::abs(qGray(shown.pixel(x, y)) - qGray(expected.pixel(x, y))) > 64;
        }
    }
    QVERIFY2(far < shown.width() * shown.height() / 100, QByteArray::number(far));
    // At scale 1 the pixels are the picture's own.
    QCOMPARE(paintedAt(*control, 1.0), picture);
}

void TestScreenFit::shapeOutlineStaysVisible() {
    QWidget parent;
    auto* shape = new Shape(&parent, QColor(92, 92, 92), Qt::black);
    shape->setGeometry(0, 0, 301, 117);
    for (double scale : {0.82, 0.93, 0.5}) {
        const QImage shown = paintedAt(*shape, scale);
        const int right = int(std::floor(301 * scale)) - 1; // last fully covered column
        const int bottom = int(std::floor(117 * scale)) - 1;
        QVERIFY2(qGray(shown.pixel(0, shown.height() / 2)) < 40, "left edge");
        QVERIFY2(qGray(shown.pixel(shown.width() / 2, 0)) < 40, "top edge");
        int darkRight = 255;
        int darkBottom = 255;
        for (int c = right - 1; c <= std::min(right + 1, shown.width() - 1); ++c) {
            darkRight = std::min(darkRight, qGray(shown.pixel(c, shown.height() / 2)));
        }
        for (int r = bottom - 1; r <= std::min(bottom + 1, shown.height() - 1); ++r) {
            darkBottom = std::min(darkBottom, qGray(shown.pixel(shown.width() / 2, r)));
        }
        QString row;
        for (int c = shown.width() - 5; c < shown.width(); ++c) {
            row += QString::number(qGray(shown.pixel(c, shown.height() / 2))) + " ";
        }
        QVERIFY2(darkRight < 40, qPrintable(QString("right edge at %1: %2").arg(scale).arg(row)));
        QVERIFY2(darkBottom < 40, qPrintable(QString("bottom edge at %1").arg(scale)));
    }
}

QTEST_MAIN(TestScreenFit)
#include "test_screenfit.moc"
