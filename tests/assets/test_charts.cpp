// SPDX-License-Identifier: GPL-3.0-or-later
// The four charts against the calibration of their systems: axes exact to the
// pixel, labelled ticks within one pixel of their calibrated place, markers
// where the data put them, and the chart as the untouched background of
// every drawing; in English only the captions change.

#include "assets/charts.h"
#include "assets/pictures.h"
#include "tracedcurve.h"

#include <QTest>

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);

const PictureSet& pictures() {
    static const PictureSet set = renderPictures();
    return set;
}

const QImage& chartOf(SystemId system) {
    return pictures().chart(system);
}

int calibratedRow(SystemId system, double v) {
    return static_cast<int>(std::lround(chartRow(system, v)));
}

int calibratedColumn(SystemId system, double day) {
    return static_cast<int>(std::lround(chartColumn(system, day)));
}

bool isBluish(QRgb c) {
    return qBlue(c) > qRed(c) + 30;
}

// Tick rows of the velocity axis as drawn: rows whose five tick pixels are black.
std::vector<int> drawnVelocityTicks(const QImage& chart, const ChartDescription& d) {
    const int left = d.velocityTicksLeft ? 45 : 51;
    std::vector<int> rows;
    for (int y = 0; y < chart.height(); ++y) {
        bool all = true;
        for (int x = left; x < left + 5; ++x) {
            all = all && chart.pixel(x, y) == Black;
        }
        if (all) {
            rows.push_back(y);
        }
    }
    return rows;
}

std::vector<int> drawnDayTicks(const QImage& chart, const ChartDescription& d, int zeroRow) {
    const int top = d.dayTicksBelow ? zeroRow + 1 : zeroRow - 5;
    std::vector<int> columns;
    for (int x = 51; x < chart.width(); ++x) {
        bool all = true;
        for (int y = top; y < top + 5; ++y) {
            all = all && chart.pixel(x, y) == Black;
        }
        if (all) {
            columns.push_back(x);
        }
    }
    return columns;
}

} // namespace

class TestCharts : public QObject {
    Q_OBJECT
private slots:
    void perSystem_data();
    void opaqueRgbOfChartSize_data() { perSystem_data(); }
    void opaqueRgbOfChartSize();
    void axesExact_data() { perSystem_data(); }
    void axesExact();
    void labelledTicksWithinOnePixel_data() { perSystem_data(); }
    void labelledTicksWithinOnePixel();
    void labelsInTheirColumnsAndColour_data() { perSystem_data(); }
    void labelsInTheirColumnsAndColour();
    void gridOnlyOnBH3_data() { perSystem_data(); }
    void gridOnlyOnBH3();
    void noMarkerLeftOfTheVelocityAxis_data() { perSystem_data(); }
    void noMarkerLeftOfTheVelocityAxis();
    void markerCentresWhereTheDataPutThem_data() { perSystem_data(); }
    void markerCentresWhereTheDataPutThem();
    void markersInTheirRunsOfDays_data();
    void markersInTheirRunsOfDays();
    void singleMarkerIsCentredDisc_data();
    void singleMarkerIsCentredDisc();
    void zeroAmplitudeCurveRunsOnTheTimeAxis_data() { perSystem_data(); }
    void zeroAmplitudeCurveRunsOnTheTimeAxis();
    void clearingRestoresTheChart_data() { perSystem_data(); }
    void clearingRestoresTheChart();
    void renderedOnceAndTheSameEveryTime();
    void errorBarsOnlyWhereTheContentAsks();
    void englishOnlyInTheCaptions_data() { perSystem_data(); }
    void englishOnlyInTheCaptions();
};

void TestCharts::perSystem_data() {
    addRowPerSystem();
}

void TestCharts::opaqueRgbOfChartSize() {
    QFETCH(SystemId, system);
    const QImage& chart = chartOf(system);
    QCOMPARE(chart.size(), QSize(940, 470));
    QCOMPARE(chart.format(), QImage::Format_RGB32);
    QVERIFY(!chart.hasAlphaChannel());
}

void TestCharts::axesExact() {
    QFETCH(SystemId, system);
    const QImage& chart = chartOf(system);
    const ChartDescription& d = chartDescription(system);
    const int zeroRow = referenceSystem(system).ZeroLineY;
    // The velocity axis: column 50 from the highest to the lowest label, no further.
    for (int y = d.velocityTopRow; y <= d.velocityBottomRow; ++y) {
        QCOMPARE(chart.pixel(50, y), Black);
    }
    QVERIFY(chart.pixel(50, d.velocityTopRow - 1) != Black);
    QVERIFY(chart.pixel(50, d.velocityBottomRow + 1) != Black);
    QCOMPARE(d.velocityTopRow, velocityTicks(d).front().pixel);
    QCOMPARE(d.velocityBottomRow, velocityTicks(d).back().pixel);
    // The time axis: row ZeroLineY from column 50 to its end.
    for (int x = 50; x <= d.timeAxisEnd; ++x) {
        QCOMPARE(chart.pixel(x, zeroRow), Black);
    }
    if (d.timeAxisEnd + 1 < chart.width()) {
        QVERIFY(chart.pixel(d.timeAxisEnd + 1, zeroRow) != Black);
    }
    // Left of the crossing only a velocity tick may continue the row.
    QCOMPARE(chart.pixel(49, zeroRow) == Black, d.velocityTicksLeft);
    QVERIFY(chart.pixel(44, zeroRow) != Black);
    // The lines next to the axes are not black: one pixel wide.
    QVERIFY(chart.pixel(49, d.velocityTopRow + 3) != Black);
    QVERIFY(chart.pixel(51, d.velocityTopRow + 3) != Black);
    QVERIFY(chart.pixel(d.timeAxisEnd - 3, zeroRow - 1) != Black);
    QVERIFY(chart.pixel(d.timeAxisEnd - 3, zeroRow + 1) != Black);
}

void TestCharts::labelledTicksWithinOnePixel() {
    QFETCH(SystemId, system);
    const QImage& chart = chartOf(system);
    const ChartDescription& d = chartDescription(system);

    const std::vector<int> rows = drawnVelocityTicks(chart, d);
    std::vector<int> values;
    for (int v = d.velocityTop; v >= d.velocityBottom; v -= d.velocityStep) {
        values.push_back(v);
    }
    QCOMPARE(rows.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int expected = calibratedRow(system, values[i]);
        QVERIFY2(std::abs(rows[i] - expected) <= 1,
                 qPrintable(QString("%1 km/s: tick in row %2, calibration row %3")
                                .arg(values[i])
                                .arg(rows[i])
                                .arg(expected)));
    }

    const std::vector<int> columns = drawnDayTicks(chart, d, referenceSystem(system).ZeroLineY);
    std::vector<int> days;
    for (int day = d.firstLabelledDay; day <= d.lastDay; day += d.dayStep) {
        if (day > 0) {
            days.push_back(day);
        }
    }
    QCOMPARE(columns.size(), days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        const int expected = calibratedColumn(system, days[i]);
        QVERIFY2(std::abs(columns[i] - expected) <= 1,
                 qPrintable(QString("day %1: tick in column %2, calibration column %3")
                                .arg(days[i])
                                .arg(columns[i])
                                .arg(expected)));
    }
    QCOMPARE(columns.back(), d.lastTickColumn);
}

// Velocity labels end in column 34 or 35 in the chart's label colour (the
// darkest pixel of an anti-aliased glyph is its full colour); "rv  (km/s)"
// stays in columns 57 to 77.
void TestCharts::labelsInTheirColumnsAndColour() {
    QFETCH(SystemId, system);
    const QImage& chart = chartOf(system);
    const ChartDescription& d = chartDescription(system);
    for (const Tick& t : velocityTicks(d)) {
        int rightmost = -1;
        int darkest = 255;
        for (int y = t.pixel - 7; y <= t.pixel + 7; ++y) {
            for (int x = 0; x < 44; ++x) {
                const QRgb c = chart.pixel(x, y);
                if (c != White) {
                    rightmost = std::max(rightmost, x);
                    darkest = std::min(darkest, qRed(c));
                }
            }
        }
        QVERIFY2(rightmost == 34 || rightmost == 35,
                 qPrintable(QString("label %1 ends in column %2").arg(t.value).arg(rightmost)));
        QCOMPARE(darkest, qRed(d.velocityLabelColor));
    }
    int left = 940;
    int right = -1;
    for (int y = d.velocityTopRow; y < d.velocityTopRow + 120; ++y) {
        for (int x = 56; x < 90; ++x) {
            const QRgb c = chart.pixel(x, y);
            if (c != White && !isBluish(c)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    QVERIFY2(left >= 57 && right <= 77,
             qPrintable(QString("caption in columns %1 to %2").arg(left).arg(right)));
}

void TestCharts::gridOnlyOnBH3() {
    QFETCH(SystemId, system);
    const QImage& chart = chartOf(system);
    const ChartDescription& d = chartDescription(system);
    const QRgb grey = qRgb(218, 218, 218);
    for (const Tick& t : dayTicks(d)) {
        if (t.value == 0) {
            continue;
        }
        int greyPixels = 0;
        for (int y = d.velocityTopRow; y < d.velocityBottomRow; ++y) {
            greyPixels += chart.pixel(t.pixel, y) == grey;
        }
        if (d.grid) {
            // Everywhere except under markers, axis, ticks and captions.
            QVERIFY2(greyPixels > (d.velocityBottomRow - d.velocityTopRow) * 3 / 4,
                     qPrintable(QString("day %1: %2 grid pixels").arg(t.value).arg(greyPixels)));
            QVERIFY(chart.pixel(t.pixel + 1, d.velocityTopRow + 2) == White);
        } else {
            QCOMPARE(greyPixels, 0);
        }
    }
    QCOMPARE(d.grid, system == SystemId::GaiaBH3);
}

void TestCharts::noMarkerLeftOfTheVelocityAxis() {
    QFETCH(SystemId, system);
    const QImage& chart = chartOf(system);
    int markerPixels = 0;
    for (int y = 0; y < chart.height(); ++y) {
        for (int x = 0; x < chart.width(); ++x) {
            if (isBluish(chart.pixel(x, y))) {
                QVERIFY2(x > 50, qPrintable(QString("marker pixel at %1, %2").arg(x).arg(y)));
                ++markerPixels;
            }
        }
    }
    QVERIFY(markerPixels > 0);
}

void TestCharts::markerCentresWhereTheDataPutThem() {
    QFETCH(SystemId, system);
    const QImage& chart = chartOf(system);
    const int zeroRow = referenceSystem(system).ZeroLineY;
    const std::vector<ChartPoint> points = shownPoints(measurements(system));
    QVERIFY(!points.empty());
    for (const ChartPoint& p : points) {
        const int x = calibratedColumn(system, p.day);
        const int y = calibratedRow(system, p.v);
        if (chart.pixel(x, y) == Black && (y == zeroRow || std::abs(y - zeroRow) <= 5)) {
            continue; // the time axis or a tick lies over this marker's centre
        }
        QVERIFY2(chart.pixel(x, y) == MarkerColor,
                 qPrintable(QString("day %1, %2 km/s: pixel %3, %4 is %5")
                                .arg(p.day)
                                .arg(p.v)
                                .arg(x)
                                .arg(y)
                                .arg(chart.pixel(x, y), 0, 16)));
    }
}

void TestCharts::markersInTheirRunsOfDays_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<double>("firstDay");
    QTest::addColumn<double>("lastDay");
    QTest::addColumn<int>("markers");
    QTest::newRow("BH1: none between the two runs, days 122 to 228")
        << SystemId::GaiaBH1 << 122.0 << 228.0 << 0;
    QTest::newRow("BH3: Gaia RVS, days 780 to 2580") << SystemId::GaiaBH3 << 780.0 << 2580.0 << 17;
    QTest::newRow("BH3: none between Gaia and the ground, days 2590 to 2920")
        << SystemId::GaiaBH3 << 2590.0 << 2920.0 << 0;
    QTest::newRow("BH3: UVES, HERMES and SOPHIE, days 2930 to 3970")
        << SystemId::GaiaBH3 << 2930.0 << 3970.0 << 4;
    QTest::newRow("BH3: none after the last ground epoch, days 3980 to 4500")
        << SystemId::GaiaBH3 << 3980.0 << 4500.0 << 0;
}

// The data's runs of days, and the chart's blue exactly where they are: some
// in the columns of a run with markers, none in the columns of a gap (away
// from the discs at its ends).
void TestCharts::markersInTheirRunsOfDays() {
    QFETCH(SystemId, system);
    QFETCH(double, firstDay);
    QFETCH(double, lastDay);
    QFETCH(int, markers);
    int inRun = 0;
    for (const ChartPoint& p : shownPoints(measurements(system))) {
        inRun += p.day >= firstDay && p.day <= lastDay;
    }
    QCOMPARE(inRun, markers);
    const QImage& chart = chartOf(system);
    const int radius = static_cast<int>(std::ceil(chartDescription(system).markerDiameter / 2));
    const int left = calibratedColumn(system, firstDay) + (markers ? -radius : radius);
    const int right = std::min(calibratedColumn(system, lastDay) + (markers ? radius : -radius),
                               chart.width() - 1);
    int blue = 0;
    for (int y = 0; y < chart.height(); ++y) {
        for (int x = left; x <= right; ++x) {
            blue += isBluish(chart.pixel(x, y));
        }
    }
    QVERIFY2(
        (blue > 0) == (markers > 0),
        qPrintable(QString("%1 marker pixels in columns %2 to %3").arg(blue).arg(left).arg(right)));
}

void TestCharts::singleMarkerIsCentredDisc_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<double>("day");
    QTest::addColumn<double>("v");
    QTest::newRow("BH1, on a pixel centre") << SystemId::GaiaBH1 << 100.0 / 1.736 << 50.0 / 2.52;
    QTest::newRow("BH1, between pixels") << SystemId::GaiaBH1 << 201.3 << 61.7;
    QTest::newRow("NS1, negative velocity") << SystemId::GaiaNS1 << 431.9 << -12.34;
    QTest::newRow("BH3, larger marker") << SystemId::GaiaBH3 << 3210.0 << 41.1;
}

// One marker alone: its colour-weighted centre is the data point's pixel
// position and its area that of the chart's disc.
void TestCharts::singleMarkerIsCentredDisc() {
    QFETCH(SystemId, system);
    QFETCH(double, day);
    QFETCH(double, v);
    const ChartDescription& d = chartDescription(system);
    const QImage chart = renderChart(chartContent(system, {ChartPoint{day, v}}));
    const double cx = chartColumn(system, day);
    const double cy = chartRow(system, v);
    double weight = 0;
    double sx = 0;
    double sy = 0;
    for (int y = static_cast<int>(cy) - 8; y <= static_cast<int>(cy) + 8; ++y) {
        for (int x = static_cast<int>(cx) - 8; x <= static_cast<int>(cx) + 8; ++x) {
            const QRgb c = chart.pixel(x, y);
            if (!isBluish(c) && c != MarkerColor) {
                continue;
            }
            // Coverage from the red channel: white 255 -> 0, marker 68 -> 1.
            const double w = (255.0 - qRed(c)) / (255.0 - qRed(MarkerColor));
            weight += w;
            sx += w * x;
            sy += w * y;
        }
    }
    const double r = d.markerDiameter / 2;
    QVERIFY2(std::abs(weight - 3.14159265 * r * r) < 0.1 * 3.14159265 * r * r,
             qPrintable(QString("area %1").arg(weight)));
    QVERIFY2(std::abs(sx / weight - cx) < 0.1,
             qPrintable(QString("x %1 vs %2").arg(sx / weight).arg(cx)));
    QVERIFY2(std::abs(sy / weight - cy) < 0.1,
             qPrintable(QString("y %1 vs %2").arg(sy / weight).arg(cy)));
}

// Inclination 0 gives amplitude 0: the curve starts at the crossing of the
// axes and can only add pixels in row ZeroLineY, right of the axis's end.
void TestCharts::zeroAmplitudeCurveRunsOnTheTimeAxis() {
    QFETCH(SystemId, system);
    const QImage& chart = chartOf(system);
    SliderPositions positions = referenceSystem(system).BestFit;
    positions.inclination = 0;
    positions.offset = 0;
    OrbitProgram program;
    program.chooseSystem(referenceSystem(system), {}); // the curve alone: no points
    FakeWindow window(system, positions, chart);
    program.createCurveBitmap(rasterView(chart));
    DrawCurve(program, window);
    const int zeroRow = referenceSystem(system).ZeroLineY;
    for (int y = 0; y < chart.height(); ++y) {
        for (int x = 0; x < chart.width(); ++x) {
            if (window.shown.pixel(x, y) != chart.pixel(x, y)) {
                QCOMPARE(y, zeroRow);
                QVERIFY(x > chartDescription(system).timeAxisEnd);
            }
        }
    }
}

// "Löschen" draws the chart over the off-screen picture: afterwards it is the
// chart again, pixel for pixel, whatever curve was on it.
void TestCharts::clearingRestoresTheChart() {
    QFETCH(SystemId, system);
    const QImage& chart = chartOf(system);
    OrbitProgram program;
    program.chooseSystem(referenceSystem(system), {}); // the curve alone: no points
    FakeWindow window(system, referenceSystem(system).BestFit, chart);
    program.createCurveBitmap(rasterView(chart));
    DrawCurve(program, window);
    QVERIFY(differingPixels(imageCopy(program.curveBitmap()->image()), chart) > 100);
    program.curveBitmap()->drawImage(rasterView(chart), 0, 0);
    QCOMPARE(differingPixels(imageCopy(program.curveBitmap()->image()), chart), 0);
    QCOMPARE(imageCopy(program.curveBitmap()->image()), chart);
}

void TestCharts::renderedOnceAndTheSameEveryTime() {
    const PictureSet again = renderPictures();
    for (const ReferenceSystem& s : referenceSystems()) {
        QCOMPARE(again.chart(s.id), chartOf(s.id));
    }
}

// The English chart is the German one but for the title and the time axis's
// caption: every other pixel the same (axes, ticks, labels, markers), the two
// captions English, the title centred over the chart as the German one.
void TestCharts::englishOnlyInTheCaptions() {
    QFETCH(SystemId, system);
    const QImage& german = chartOf(system);
    const QImage english = renderChart(system, Language::English);
    QCOMPARE(english.size(), german.size());
    QCOMPARE(english.format(), german.format());
    const QRect title(0, 0, german.width(), 40); // baseline 25, 15 px type
    const ChartBox box = chartDescription(system).timeCaption;
    const QRect timeCaption(box.left, box.top, box.width, box.height);
    int inTitle = 0;
    int inTimeCaption = 0;
    int elsewhere = 0;
    for (int y = 0; y < german.height(); ++y) {
        for (int x = 0; x < german.width(); ++x) {
            if (english.pixel(x, y) == german.pixel(x, y)) {
                continue;
            }
            const QPoint p(x, y);
            inTitle += title.contains(p);
            inTimeCaption += timeCaption.contains(p);
            elsewhere += !title.contains(p) && !timeCaption.contains(p);
        }
    }
    QCOMPARE(elsewhere, 0);
    QVERIFY(inTitle > 100);
    QVERIFY(inTimeCaption > 20);
    // Centred: the ink's middle where the German title's is (right of the
    // velocity labels, which reach into the title's rows on some charts).
    auto inkMiddle = [&](const QImage& chart) {
        int left = chart.width();
        int right = -1;
        for (int y = title.top(); y <= title.bottom(); ++y) {
            for (int x = constants::ChartOriginX + 10; x < chart.width(); ++x) {
                if (chart.pixel(x, y) != White) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return (left + right) / 2.0;
    };
    QVERIFY2(std::abs(inkMiddle(english) - inkMiddle(german)) <= 2,
             qPrintable(QString("%1 / %2").arg(inkMiddle(english)).arg(inkMiddle(german))));
    QCOMPARE(chartTitle(system, Language::English),
             "Radial velocities of the visible star in the binary system " +
                 QString::fromUtf8(referenceSystem(system).Caption.data(),
                                   qsizetype(referenceSystem(system).Caption.size())));
}

// A chart whose content asks for error bars draws each point's published
// 1-sigma as a line through its marker, on the velocity scale; the described
// charts do not.
void TestCharts::errorBarsOnlyWhereTheContentAsks() {
    const SystemId system = SystemId::GaiaNS1;
    ChartContent c = chartContent(system, {ChartPoint{420, 15}}); // clear of ticks and labels
    c.points[0].sigma = 3; // km/s: about 20 px either side on NS1's scale
    const QImage without = renderChart(c);
    c.errorBars = true;
    const QImage with = renderChart(c);
    const int x = static_cast<int>(std::floor(c.points[0].x));
    const double half = 3 * c.pixelsPerKmS;
    const int top = static_cast<int>(std::ceil(c.points[0].y - half)) + 1;
    const int bottom = static_cast<int>(std::floor(c.points[0].y + half)) - 1;
    const int radius = static_cast<int>(std::ceil(c.markerDiameter / 2)) + 1;
    int drawn = 0;
    for (int y = top; y <= bottom; ++y) {
        if (std::abs(y - c.points[0].y) <= radius) {
            continue; // the marker
        }
        QCOMPARE(without.pixel(x, y), White);
        drawn += isBluish(with.pixel(x, y)) || with.pixel(x, y) == MarkerColor;
    }
    QVERIFY2(drawn >= bottom - top - 2 * radius - 2, qPrintable(QString::number(drawn)));
    // Nothing beyond the bar's ends.
    QCOMPARE(with.pixel(x, top - 3), White);
    QCOMPARE(with.pixel(x, bottom + 3), White);
    // The described charts keep their pictures.
    QCOMPARE(renderChart(chartContent(system)), renderChart(system));
}

QTEST_MAIN(TestCharts)
#include "test_charts.moc"
