// SPDX-License-Identifier: GPL-3.0-or-later
// The files that leave the program: the captioned chart picture, the A4
// result sheet and the CSV table, their numbers against the tracer and the
// measurement data, and what a failed write leaves behind.

#include "../fakewindow.h"
#include "assets/pictures.h"
#include "assets/results.h"
#include "lesson/csvtable.h"
#include "orbit/measuredpoints.h"
#include "orbit/tracer.h"
#include "pdftext.h"
#include "systems/citations.h"
#include "systems/constants.h"
#include "systems/measurements.h"

#include "assets/qtext.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(ResultFile)

namespace {

const QRgb White = qRgb(255, 255, 255);

const PictureSet& pictures() {
    static const PictureSet set = renderPictures();
    return set;
}

// The chart area as the window shows it at the system's best fit.
QImage bestFitArea(SystemId system) {
    return redrawPicture(system, referenceSystem(system).BestFit, pictures().chart(system));
}

// The curve's velocity at `day` from every pass of a fresh trace, by linear
// interpolation between the two passes around it (passes are 0.1 day apart).
double tracedVelocity(SystemId system, const SliderPositions& positions, double day) {
    const ReferenceSystem& s = referenceSystem(system);
    OrbitState calibration;
    setCalibration(calibration, s);
    const OrbitQuantities q = computeOrbit(positions, s.StarMass);
    AllPasses passes;
    NoCanvas canvas;
    traceCurve(traceInput(q, calibration), canvas, passes);
    const double pass = (day - q.timeOffset / s.PixelsPerDay) * 10.0;
    const auto earlier = static_cast<std::size_t>(std::floor(pass));
    if (pass < 0 || earlier + 1 >= passes.v.size()) {
        return std::nan("");
    }
    const double f = pass - static_cast<double>(earlier);
    return (1 - f) * passes.v[earlier] + f * passes.v[earlier + 1];
}

// Pixels in `rect` that differ from white.
int inkIn(const QImage& image, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            count += image.pixel(x, y) != White;
        }
    }
    return count;
}

PointSummary pointsFor(SystemId system, const SliderPositions& positions) {
    return summarizePoints(system, positions, ",", Language::German);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool save(ResultFile kind, const QString& path, SystemId system, QString* error) {
    const PointSummary s = pointsFor(system, referenceSystem(system).BestFit);
    switch (kind) {
    case ResultFile::Picture:
        return saveCaptionedChart(path, bestFitArea(system), resultContent(s), error);
    case ResultFile::Sheet:
        return saveResultSheet(path, resultContent(s), QDate(2026, 3, 14), error);
    case ResultFile::Table:
        return saveMeasurementsCsv(path, s, error);
    }
    return false;
}

} // namespace

class TestResults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { pictures(); }

    void summaryAgreesWithTheWindow_data() { addRowPerSystem(); }
    void summaryAgreesWithTheWindow();
    void curveVelocitiesFromTheTracer_data() { addRowPerSystem(); }
    void curveVelocitiesFromTheTracer();
    void curvePathOnTheDrawnCurve_data() { addRowPerSystem(); }
    void curvePathOnTheDrawnCurve();

    void pictureKeepsTheChartAreaAndAddsACaption_data() { addRowPerSystem(); }
    void pictureKeepsTheChartAreaAndAddsACaption();

    void sheetIsOneA4Page_data() { addRowPerSystem(); }
    void sheetIsOneA4Page();
    void sheetCarriesTheResults();

    void defaultFileNames();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void replacesAnExistingFile();
};

void TestResults::summaryAgreesWithTheWindow() {
    QFETCH(SystemId, system);
    const SliderPositions best = referenceSystem(system).BestFit;
    OrbitProgram program;
    program.decimalSeparator = ',';
    chooseSystem(program, system);
    FakeWindow window(system, best, pictures().chart(system));
    program.createCurveBitmap(rasterView(window.chart));
    DrawCurve(program, window);
    QVERIFY(window.report);

    const PointSummary s = pointsFor(system, best);
    for (std::size_t i = 0; i < window.fields.size(); ++i) {
        QCOMPARE(qtext(s.fieldTexts[i]), qtext(window.fields[i]));
    }
    // Same tracer, same points: the very same doubles as the fit panel.
    QCOMPARE(s.report.quality.used, window.report->quality.used);
    QCOMPARE(s.report.quality.rms, window.report->quality.rms);
    QVERIFY(
        s.report.quality.chiSquare == window.report->quality.chiSquare ||
        (std::isnan(s.report.quality.chiSquare) && std::isnan(window.report->quality.chiSquare)));
    QCOMPARE(s.report.minimumMass, window.report->minimumMass);
    QCOMPARE(s.reportTexts.verdict, fitReportTexts(*window.report, Language::German, ",").verdict);
    QCOMPARE(s.points.size(), program.fitPoints().size());
    QVERIFY(!s.withoutErrors); // every system's points carry their published errors
}

void TestResults::curveVelocitiesFromTheTracer() {
    QFETCH(SystemId, system);
    // The best fit and a curve shifted right, so that early points are not reached.
    SliderPositions shifted = referenceSystem(system).BestFit;
    shifted.offset = 200;
    for (const SliderPositions& positions : {referenceSystem(system).BestFit, shifted}) {
        const std::vector<FitPoint> points = fitPoints(measurements(system));
        const std::vector<double> curve = curveVelocitiesAt(system, positions, points);
        QCOMPARE(curve.size(), points.size());
        int reached = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double expected = tracedVelocity(system, positions, points[i].day);
            if (std::isnan(expected)) {
                QVERIFY2(std::isnan(curve[i]), qPrintable(QString::number(points[i].day)));
                continue;
            }
            ++reached;
            QVERIFY2(std::abs(curve[i] - expected) < 1e-9,
                     qPrintable(QStringLiteral("day %1: %2 vs %3")
                                    .arg(points[i].day)
                                    .arg(curve[i])
                                    .arg(expected)));
        }
        QVERIFY(reached > 0);
    }
}

void TestResults::curvePathOnTheDrawnCurve() {
    QFETCH(SystemId, system);
    const SliderPositions best = referenceSystem(system).BestFit;
    QImage white(constants::ChartWidth, constants::ChartHeight, QImage::Format_RGB32);
    white.fill(White);
    const QImage drawn = redrawPicture(system, best, white);
    const QPainterPath path = curvePath(system, best);
    QVERIFY(path.elementCount() > 100);
    // Every vertex inside the chart is a pixel the off-screen picture painted
    // (each line's end pixel is the next line's first).
    int checked = 0;
    for (int i = 0; i + 1 < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const int x = static_cast<int>(std::floor(e.x));
        const int y = static_cast<int>(std::floor(e.y));
        if (x < constants::ChartOriginX || x >= constants::ChartWidth || y < 0 ||
            y >= constants::ChartHeight) {
            continue;
        }
        QCOMPARE(e.x - x, 0.5); // pixel centres
        QVERIFY2(drawn.pixel(x, y) == qRgb(0, 0, 0),
                 qPrintable(QStringLiteral("(%1, %2) not drawn").arg(x).arg(y)));
        ++checked;
    }
    QVERIFY(checked > 100);
    // Nothing of it lies left of the time origin, where the pen is clear.
    QVERIFY(path.boundingRect().left() >= constants::ChartOriginX - 1);
}

void TestResults::pictureKeepsTheChartAreaAndAddsACaption() {
    QFETCH(SystemId, system);
    const QImage area = bestFitArea(system);
    const ResultContent s = resultContent(pointsFor(system, referenceSystem(system).BestFit));
    const QImage picture = captionedChart(area, s);
    QCOMPARE(picture.size(),
             QSize(constants::ChartWidth, constants::ChartHeight + CaptionStripHeight));
    QCOMPARE(picture.copy(0, 0, constants::ChartWidth, constants::ChartHeight), area);

    // Five lines of text in the strip: system, results (two lines), fit, verdict;
    // below them, without a least-squares fit, nothing.
    const int top = constants::ChartHeight + 4;
    const int lineHeight = 21;
    for (int line = 0; line < 5; ++line) {
        const QRect band(0, top + line * lineHeight, constants::ChartWidth, lineHeight);
        QVERIFY2(inkIn(picture, band) > 150, qPrintable(QStringLiteral("line %1 empty").arg(line)));
    }
    QCOMPARE(inkIn(picture, QRect(0, top + 5 * lineHeight + 4, constants::ChartWidth,
                                  picture.height() - top - 5 * lineHeight - 4)),
             0);
    // The strip's right part has the fourth column of figures, the left margin nothing.
    QVERIFY(inkIn(picture, QRect(700, top + lineHeight, 240, 3 * lineHeight)) > 300);
    QCOMPARE(inkIn(picture, QRect(0, top, 10, CaptionStripHeight - 4)), 0);

    // A grab at twice the size (a high-DPI screen) comes back to the chart's pixels.
    const QImage doubled = area.scaled(area.size() * 2);
    QCOMPARE(captionedChart(doubled, s).copy(0, 0, constants::ChartWidth, constants::ChartHeight),
             area);

    // The file is the same picture, lossless.
    QTemporaryDir dir;
    const QString path = dir.filePath(defaultResultFileName(system, ResultFile::Picture));
    QString error;
    QVERIFY2(saveCaptionedChart(path, area, s, &error), qPrintable(error));
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), picture);
}

void TestResults::sheetIsOneA4Page() {
    QFETCH(SystemId, system);
    QTemporaryDir dir;
    const QString path = dir.filePath(defaultResultFileName(system, ResultFile::Sheet));
    QString error;
    QVERIFY2(save(ResultFile::Sheet, path, system, &error), qPrintable(error));
    const QByteArray pdf = readAll(path);
    QVERIFY(pdf.startsWith("%PDF-1."));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    QCOMPARE(QString::fromLatin1(pdf).count(page), 1);
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
    QVERIFY(box.hasMatch());
    QVERIFY(std::abs(box.captured(1).toDouble() - 595) < 1); // A4 in points
    QVERIFY(std::abs(box.captured(2).toDouble() - 842) < 1);

    const std::vector<pdftext::Page> pages = pdftext::pages(pdf);
    QCOMPARE(pages.size(), std::size_t(1));
    // The chart and curve are vectors, not a picture: no image in the file, and
    // every segment of the curve's polyline is a line operator on the page.
    QVERIFY(!pdf.contains("/Subtype /Image"));
    const qsizetype curveSegments =
        curvePath(system, referenceSystem(system).BestFit).elementCount() - 1;
    QVERIFY(curveSegments > 100);
    QVERIFY2(pages[0].content.count(" l\n") >= curveSegments,
             qPrintable(QStringLiteral("%1 line operators for %2 segments")
                            .arg(pages[0].content.count(" l\n"))
                            .arg(curveSegments)));
    const QString text = pages[0].text.simplified();
    const std::string_view caption = referenceSystem(system).Caption;
    QVERIFY2(text.contains(QStringLiteral("Ergebnisblatt: ") +
                           QString::fromUtf8(caption.data(), qsizetype(caption.size()))),
             qPrintable(text.left(300)));
    QVERIFY(text.contains(QStringLiteral("Radialgeschwindigkeiten des sichtbaren Sterns")));
    QVERIFY(text.contains(QStringLiteral("14.03.2026")));
    QVERIFY(text.contains(QStringLiteral("Name:")));
    QVERIFY(!text.contains(QChar(0xFFFD))); // every glyph maps back to a character
    // Measured points with errors: no note that they lack them.
    QVERIFY(!text.contains(qtext(TextId::NoErrorsNote, Language::German)));
}

void TestResults::sheetCarriesTheResults() {
    // BH1 at its best fit: every figure of the window and the panel, and the source.
    const SystemId system = SystemId::GaiaBH1;
    const PointSummary s = pointsFor(system, referenceSystem(system).BestFit);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    QString error;
    QVERIFY2(saveResultSheet(path, resultContent(s), QDate(2026, 3, 14), &error),
             qPrintable(error));
    const QString text = pdftext::pages(readAll(path)).at(0).text.simplified();
    const QStringList expected{
        QStringLiteral("185,39 Tage"),
        QStringLiteral("0,432"),
        QStringLiteral("16,51°"),
        QStringLiteral("9,27 M Sonne"),
        QStringLiteral("126,8°"),
        QStringLiteral("65,36 km/s"),
        QStringLiteral("1,38 AU"),
        QStringLiteral("gr. Halbachse"),
        qtext(s.reportTexts.rms) + QStringLiteral(" km/s"),
        qtext(s.reportTexts.massFunction) + QStringLiteral(" M Sonne"),
        qtext(s.reportTexts.minimumMass) + QStringLiteral(" M Sonne"),
        QStringLiteral("Falls der Begleiter ein einzelnes dunkles Objekt ist: Er muss ein "
                       "Schwarzes Loch sein."),
        QStringLiteral("A Sun-like star orbiting a black hole"),
    };
    for (const QString& e : expected) {
        QVERIFY2(text.contains(e), qPrintable(e));
    }
    // Both papers, cited in German: the measurements and the companion's mass.
    const std::vector<std::string> sources = citationTexts(system, Language::German);
    QCOMPARE(sources.size(), std::size_t(2));
    QVERIFY(qtext(sources.front())
                .startsWith(QStringLiteral(
                    "K. El-Badry, H.-W. Rix, E. Quataert u. a.: \u201EA Sun-like star")));
    QVERIFY(qtext(sources.back()).startsWith(QStringLiteral("P. Nagarajan, K. El-Badry u. a.")));
    // BH2's data file speaks to developers; the sheet cites the paper instead.
    for (const std::string& source : citationTexts(SystemId::GaiaBH2, Language::German)) {
        QVERIFY(!qtext(source).contains(QStringLiteral("MODEL POINTS")));
    }
}

void TestResults::defaultFileNames() {
    QCOMPARE(defaultResultFileName(SystemId::GaiaBH1, ResultFile::Sheet),
             QStringLiteral("Gaia BH1 Ergebnis.pdf"));
    QCOMPARE(defaultResultFileName(SystemId::GaiaBH3, ResultFile::Picture),
             QStringLiteral("Gaia BH3 Kurve.png"));
    QCOMPARE(defaultResultFileName(SystemId::GaiaNS1, ResultFile::Table),
             QStringLiteral("Gaia NS1 Messwerte.csv"));
}

void TestResults::failedWriteLeavesNothing_data() {
    // Places that fail even for root, who ignores permissions.
    QTest::addColumn<ResultFile>("kind");
    QTest::addColumn<QString>("where"); // relative to a fresh folder
    QTest::addColumn<QString>("reason");
    const std::pair<const char*, ResultFile> kinds[] = {{"picture", ResultFile::Picture},
                                                        {"sheet", ResultFile::Sheet},
                                                        {"table", ResultFile::Table}};
    for (const auto& [name, kind] : kinds) {
        QTest::addRow("%s into a missing folder", name) << kind << "gone/out.file"
                                                        << "Den Ordner „";
        QTest::addRow("%s onto a folder", name) << kind << "folder"
                                                << "schon einen Ordner";
        QTest::addRow("%s under a regular file", name) << kind << "plain.txt/out.file"
                                                       << "ist kein Ordner";
    }
}

void TestResults::failedWriteLeavesNothing() {
    QFETCH(ResultFile, kind);
    QFETCH(QString, where);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QFile plain(dir.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write("kept") == 4);
    plain.close();
    const auto listing = [&] {
        QStringList all;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            all << it.next();
        }
        all.sort();
        return all;
    };
    const QStringList before = listing();

    const QString path = dir.filePath(where);
    QString error;
    QVERIFY(!save(kind, path, SystemId::GaiaBH1, &error));
    QVERIFY2(error.contains(QStringLiteral("„") + QDir::toNativeSeparators(path) +
                            QStringLiteral("“ konnte nicht gespeichert werden")),
             qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(!error.contains('\n'));
    QCOMPARE(listing(), before); // no file, no leftover temporary
    QCOMPARE(readAll(plain.fileName()), QByteArray("kept"));
}

void TestResults::replacesAnExistingFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Messwerte.csv"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) &&
            old.write("old content, much longer than nothing") > 0);
    old.close();
    const PointSummary s = pointsFor(SystemId::GaiaBH1, StartPositions);
    QString error;
    QVERIFY2(saveMeasurementsCsv(path, s, &error), qPrintable(error));
    QCOMPARE(readAll(path), QByteArray::fromStdString(measurementsCsv(s)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Messwerte.csv")});
}

QTEST_MAIN(TestResults)
#include "test_results.moc"
