// The off-screen picture: line convention, clear pen, clipping, and that the
// merged vertical runs give exactly the pixels of a plain line walk.

#include "orbit/curvebitmap.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);

// Independent reference: the incremental integer line walk, end pixel left
// out, minor-axis step taken on a tie; plots straight into a QImage.
void referenceLine(QImage& image, int x0, int y0, int x1, int y1, QRgb color) {
    const qint64 dx = qAbs(qint64(x1) - x0);
    const qint64 dy = qAbs(qint64(y1) - y0);
    const int sx = x1 > x0 ? 1 : -1;
    const int sy = y1 > y0 ? 1 : -1;
    const bool steep = dy > dx;
    const qint64 major = steep ? dy : dx;
    const qint64 minor = steep ? dx : dy;
    qint64 x = x0;
    qint64 y = y0;
    // d = 2*k*minor + major - 2*major*(minor steps so far); step when d >= 2*major.
    qint64 d = major;
    for (qint64 k = 0; k < major; ++k) {
        if (x >= 0 && x < image.width() && y >= 0 && y < image.height()) {
            image.setPixel(int(x), int(y), color);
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

QImage white(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(White);
    return image;
}

QList<QPoint> blackPixels(const QImage& image) {
    QList<QPoint> points;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == Black) {
                points << QPoint(x, y);
            }
        }
    }
    return points;
}

int differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            n += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return n;
}

} // namespace

class TestCurveBitmap : public QObject {
    Q_OBJECT
private slots:
    void newPictureIsWhiteWithBlackPen();
    void endPixelLeftOutAndSegmentsJoin();
    void clearPenMovesWithoutDrawing();
    void zeroLengthLineDrawsNothing();
    void drawImageCopiesAndClips();
    void linesMatchPlainWalk_data();
    void linesMatchPlainWalk();
    void penColourChangeKeepsEarlierLines();
    void heldPictureKeepsItsPixels();
};

void TestCurveBitmap::newPictureIsWhiteWithBlackPen() {
    CurveBitmap bitmap(940, 470);
    QCOMPARE(bitmap.width(), 940);
    QCOMPARE(bitmap.height(), 470);
    QCOMPARE(bitmap.penColor(), Black);
    QVERIFY(blackPixels(bitmap.image()).isEmpty());
    QCOMPARE(bitmap.image().pixel(939, 469), White);
}

void TestCurveBitmap::endPixelLeftOutAndSegmentsJoin() {
    CurveBitmap bitmap(20, 20);
    bitmap.moveTo(2, 2);
    bitmap.lineTo(2, 6); // vertical down: rows 2..5
    bitmap.lineTo(5, 6); // horizontal right: columns 2..4
    QCOMPARE(bitmap.penPosition(), QPoint(5, 6));
    const QList<QPoint> expected{{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 6}, {4, 6}};
    QCOMPARE(blackPixels(bitmap.image()), expected);
}

void TestCurveBitmap::clearPenMovesWithoutDrawing() {
    CurveBitmap bitmap(20, 20);
    bitmap.moveTo(1, 1);
    bitmap.setPenStyle(CurveBitmap::PenStyle::Clear);
    bitmap.lineTo(1, 10);
    QCOMPARE(bitmap.penPosition(), QPoint(1, 10));
    QVERIFY(blackPixels(bitmap.image()).isEmpty());
    bitmap.setPenStyle(CurveBitmap::PenStyle::Solid);
    bitmap.lineTo(1, 12); // starts where the clear line ended
    const QList<QPoint> expected{{1, 10}, {1, 11}};
    QCOMPARE(blackPixels(bitmap.image()), expected);
}

void TestCurveBitmap::zeroLengthLineDrawsNothing() {
    CurveBitmap bitmap(10, 10);
    bitmap.moveTo(4, 4);
    bitmap.lineTo(4, 4);
    QVERIFY(blackPixels(bitmap.image()).isEmpty());
}

void TestCurveBitmap::drawImageCopiesAndClips() {
    QImage picture(4, 3, QImage::Format_RGB888); // converted on the way in
    picture.fill(qRgb(10, 20, 30));
    CurveBitmap bitmap(10, 10);
    bitmap.drawImage(picture, 8, -1); // only columns 8, 9 and rows 0, 1 land
    const QImage& image = bitmap.image();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 8 && y <= 1;
            QCOMPARE(image.pixel(x, y), inside ? qRgb(10, 20, 30) : White);
        }
    }
    // Drawing a picture covers earlier lines, even ones not yet written out.
    bitmap.moveTo(0, 0);
    bitmap.lineTo(0, 9);
    QImage cover(10, 10, QImage::Format_RGB32);
    cover.fill(qRgb(1, 2, 3));
    bitmap.drawImage(cover, 0, 0);
    QCOMPARE(bitmap.image(), cover);
}

void TestCurveBitmap::linesMatchPlainWalk_data() {
    QTest::addColumn<int>("maxColumnStep");
    QTest::addColumn<int>("rowSpread");
    QTest::addColumn<int>("lines");
    // The tracer's lines: column step 0 or 1, rows anywhere, heavy overlap.
    QTest::newRow("tracer-like, rows inside") << 1 << 470 << 3000;
    QTest::newRow("tracer-like, far outside and clipped") << 1 << 200000 << 3000;
    QTest::newRow("general lines") << 400 << 1500 << 600;
}

void TestCurveBitmap::linesMatchPlainWalk() {
    QFETCH(int, maxColumnStep);
    QFETCH(int, rowSpread);
    QFETCH(int, lines);
    QRandomGenerator random(12345);
    CurveBitmap bitmap(94, 47); // small, so clipping happens on all sides
    QImage expected = white(94, 47);
    int x = -5;
    int y = 20;
    bitmap.moveTo(x, y);
    for (int i = 0; i < lines; ++i) {
        const int step = maxColumnStep == 1 ? random.bounded(2)
                                            : random.bounded(-maxColumnStep, maxColumnStep + 1);
        const int nx = x + step;
        const int ny = 23 + random.bounded(-rowSpread, rowSpread + 1);
        const bool solid = random.bounded(10) != 0;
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
    QCOMPARE(differing(bitmap.image(), expected), 0);
    QVERIFY(!blackPixels(expected).isEmpty());
}

void TestCurveBitmap::penColourChangeKeepsEarlierLines() {
    CurveBitmap bitmap(10, 10);
    bitmap.moveTo(3, 0);
    bitmap.lineTo(3, 5);
    bitmap.setPenColor(qRgb(255, 0, 0));
    bitmap.moveTo(3, 2);
    bitmap.lineTo(3, 8);
    const QImage& image = bitmap.image();
    QCOMPARE(image.pixel(3, 0), Black);
    QCOMPARE(image.pixel(3, 1), Black);
    QCOMPARE(image.pixel(3, 2), qRgb(255, 0, 0)); // later line paints over
    QCOMPARE(image.pixel(3, 7), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(3, 8), White);
}

// The window holds on to the last picture it was shown; later redraws must
// not change it under the window's feet, however often they alternate.
void TestCurveBitmap::heldPictureKeepsItsPixels() {
    CurveBitmap bitmap(10, 10);
    QImage cover(10, 10, QImage::Format_RGB32);
    cover.fill(qRgb(200, 0, 0));
    QImage held;
    QImage expectedHeld;
    for (int round = 0; round < 4; ++round) {
        bitmap.drawImage(cover, 0, 0);
        bitmap.moveTo(round, 0);
        bitmap.lineTo(round, 10);
        if (!held.isNull()) {
            QCOMPARE(held, expectedHeld); // untouched by this redraw
        }
        held = bitmap.image();
        expectedHeld = held.copy();
        QCOMPARE(held.pixel(round, 5), Black);
        QCOMPARE(held.pixel((round + 1) % 10, 5), qRgb(200, 0, 0));
    }
}

QTEST_APPLESS_MAIN(TestCurveBitmap)
#include "test_curvebitmap.moc"
