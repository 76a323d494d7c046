// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line tool: output format, locale, options and its errors.

#include "assets/pdftext.h"
#include "assets/qtext.h"
#include "assets/results.h"
#include "lesson/about.h"
#include "lesson/csvtable.h"
#include "lesson/task.h"
#include "orbit/measuredpoints.h"
#include "systems/measurements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <QTest>
#include <limits>

#include <cmath>
#include <vector>

Q_DECLARE_METATYPE(Language)

namespace {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

Result run(const QStringList& arguments, const QString& lcAll = "C.UTF-8") {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", lcAll);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Qt warns on stderr without a runtime folder; keep stderr for rvcurve's own line.
    static const QTemporaryDir runtime;
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    process.setProcessEnvironment(env);
    process.start(RVCURVE_PATH, arguments);
    if (!process.waitForFinished(60000)) {
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestRvCurve : public QObject {
    Q_OBJECT
private slots:
    void printsSevenFields();
    void bestFitWithDecimalComma();
    void explicitPositionOverridesBestFit();
    void fitLinesOnRequest();
    void writesPng();
    void writesSheetAndCsv_data();
    void writesSheetAndCsv();
    void sheetOntoAFolderFails();
    void resultTextIsTheSheets_data();
    void resultTextIsTheSheets();
    void badInput_data();
    void badInput();
    void leastSquaresLines();
    void leastSquaresBH2Weighted();
    void massInclination();
    void leastSquaresWithoutErrorsUnweighted();
    void leastSquaresFromDataFile();
    void spreadsheetFileSpeaksOfItself();
    void teachersFormats_data();
    void teachersFormats();
    void leastSquaresFailureSaysWhy();
    void malformedDataFile_data();
    void malformedDataFile();
    void taskLink();
    void underTask();
    void exportReadsBackToTheSameFit_data();
    void exportReadsBackToTheSameFit();
    void help_data();
    void help();
    void version_data();
    void version();
    void language_data();
    void language();
    void leastSquaresWithSheetAndPicture();
    void failedLeastSquaresWritesNoFile();
    void exportPictures_data();
    void exportPictures();
};

void TestRvCurve::printsSevenFields() {
    const Result r = run({});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QString("Edit1\t200\nEdit2\t0.000\nEdit3\t0°\nEdit4\t1\nEdit5\t90°\n"
                            "Edit6\t23.49\nEdit7\t0.83\n"));
}

void TestRvCurve::bestFitWithDecimalComma() {
    const Result r = run({"--system", "Gaia BH3", "--best-fit"}, "de_DE.UTF-8");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QString("Edit1\t4253,1\nEdit2\t0,729\nEdit3\t77,34°\nEdit4\t32,7\n"
                            "Edit5\t110,6°\nEdit6\t56,62\nEdit7\t16,56\n"));
}

void TestRvCurve::fitLinesOnRequest() {
    const Result r = run({"--system", "Gaia NS1", "--best-fit", "--fit"}, "de_DE.UTF-8");
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines.mid(7), (QStringList{"RMS\t0,21", "Chi2\t1,31", "f(M)\t0,77", "Mmin\t1,67",
                                        "Urteil\tFalls der Begleiter ein einzelnes dunkles "
                                        "Objekt ist: ein Neutronenstern oder ein Schwarzes "
                                        "Loch."}));
    // Without --fit the output stays the seven fields.
    QCOMPARE(run({"--system", "Gaia NS1", "--best-fit"}).out.count('\n'), 7);
}

void TestRvCurve::explicitPositionOverridesBestFit() {
    const Result r = run({"--best-fit", "--inclination", "0", "--system", "Gaia NS1"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains("Edit1\t731\n"), qPrintable(r.out));
    QVERIFY(r.out.contains("Edit5\t0°\n"));
    QVERIFY(r.out.contains("Edit6\t0.00\n"));
}

void TestRvCurve::writesPng() {
    QTemporaryDir dir;
    const QString path = dir.filePath("curve.png");
    const Result r = run({"--best-fit", "--png", path});
    QCOMPARE(r.exitCode, 0);
    const QImage image(path);
    QCOMPARE(image.size(), QSize(940, 470));
    int black = 0;
    for (int x = 0; x < 940; ++x) {
        for (int y = 0; y < 470; ++y) {
            black += image.pixel(x, y) == qRgb(0, 0, 0);
        }
    }
    QVERIFY(black > 800); // the curve is there
}

void TestRvCurve::writesSheetAndCsv_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QChar>("decimal");
    QTest::newRow("German locale") << "de_DE.UTF-8" << QChar(',');
    QTest::newRow("C locale") << "C.UTF-8" << QChar('.');
}

void TestRvCurve::writesSheetAndCsv() {
    QFETCH(QString, locale);
    QFETCH(QChar, decimal);
    QTemporaryDir dir;
    const QString sheet = dir.filePath("Gaia BH3 Ergebnis.pdf");
    const QString csv = dir.filePath("Gaia BH3 Messwerte.csv");
    const QStringList position{"--system", "Gaia BH3", "--best-fit"};
    const Result r = run(position + QStringList{"--sheet", sheet, "--csv", csv}, locale);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, run(position, locale).out); // the fields as without the files

    QFile pdf(sheet);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QCOMPARE(bytes.count("/Type /Page\n"), 1);
    // The same table the window writes for these positions.
    QFile table(csv);
    QVERIFY(table.open(QIODevice::ReadOnly));
    QCOMPARE(table.readAll(), QByteArray::fromStdString(measurementsCsv(summarizePoints(
                                  SystemId::GaiaBH3, referenceSystem(SystemId::GaiaBH3).BestFit,
                                  separatorText(decimal), Language::German))));
}

void TestRvCurve::resultTextIsTheSheets_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<bool>("leastSquares");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Language>("language");
    for (const ReferenceSystem& r : referenceSystems()) {
        for (bool fit : {false, true}) {
            QTest::addRow("%s, %s, German", r.Caption.data(), fit ? "least squares" : "best fit")
                << r.id << fit << QStringLiteral("de_DE.UTF-8") << Language::German;
            QTest::addRow("%s, %s, English", r.Caption.data(), fit ? "least squares" : "best fit")
                << r.id << fit << QStringLiteral("en_GB.UTF-8") << Language::English;
        }
    }
}

// --result-text prints what the window's strip and sheet say for the same
// run (the sheet test checks that they draw it), in the locale's language
// and decimal sign, and nothing else.
void TestRvCurve::resultTextIsTheSheets() {
    QFETCH(SystemId, system);
    QFETCH(bool, leastSquares);
    QFETCH(QString, locale);
    QFETCH(Language, language);
    const ReferenceSystem& r = referenceSystem(system);
    QStringList arguments{"--system", QString::fromUtf8(r.Caption.data()), "--best-fit",
                          "--result-text"};
    std::optional<OrbitFit> fit;
    if (leastSquares) {
        arguments << "--least-squares";
        fit = fitOrbit(fitPoints(measurements(system)),
                       startElements(r.BestFit, system, r.StarMass), r.StarMass);
        QVERIFY(fit->ok());
    }
    const Result printed = run(arguments, locale);
    QCOMPARE(printed.exitCode, 0);
    const std::string separator = QLocale(locale).decimalPoint().toStdString();
    const std::string expected =
        resultText(resultContent(summarizePoints(system, r.BestFit, separator, language), fit));
    QCOMPARE(printed.out, qtext(expected));
    QVERIFY(printed.out.contains(QStringLiteral("ROW\t")));
}

void TestRvCurve::sheetOntoAFolderFails() {
    // The folder check passes, the write itself fails: one line, status 2, nothing left.
    QTemporaryDir dir;
    const QString folder = dir.filePath("Ergebnis.pdf");
    QVERIFY(QDir().mkdir(folder));
    const Result r = run({"--best-fit", "--sheet", folder});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.startsWith("rvcurve: --sheet: Die Datei „" + folder +
                              "“ konnte nicht gespeichert werden."),
             qPrintable(r.err));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Ergebnis.pdf"});
}

void TestRvCurve::badInput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option")
        << QStringList{"--speed", "3"} << "unbekannte Option „--speed“ (erlaubt: --system,";
    QTest::newRow("unknown system") << QStringList{"--system", "Gaia BH4"}
                                    << "unbekanntes System „Gaia BH4“ (erlaubt: \"Gaia BH1\"";
    QTest::newRow("not an integer")
        << QStringList{"--omega", "12.5"} << "--omega: „12.5“ ist keine ganze Zahl";
    QTest::newRow("trailing garbage")
        << QStringList{"--mass", "100x"} << "--mass: „100x“ ist keine ganze Zahl";
    QTest::newRow("missing value") << QStringList{"--offset"} << "--offset braucht einen Wert";
    QTest::newRow("below range") << QStringList{"--offset", "-801"}
                                 << "--offset -801 liegt außerhalb des Bereichs -800 .. 200";
    QTest::newRow("period above the system's maximum")
        << QStringList{"--period", "25001"}
        << "--period 25001 liegt außerhalb des Bereichs 1 .. 25000 für Gaia BH1";
    QTest::newRow("unwritable png")
        << QStringList{"--png", "/nonexistent-folder/curve.png"}
        << "--png: „/nonexistent-folder/curve.png“ lässt sich nicht schreiben (Ordner fehlt";
    QTest::newRow("unwritable sheet")
        << QStringList{"--sheet", "/nonexistent-folder/s.pdf"}
        << "--sheet: „/nonexistent-folder/s.pdf“ lässt sich nicht schreiben";
    QTest::newRow("unwritable csv")
        << QStringList{"--csv", "/nonexistent-folder/m.csv"}
        << "--csv: „/nonexistent-folder/m.csv“ lässt sich nicht schreiben";
    QTest::newRow("sheet without a file name")
        << QStringList{"--sheet"} << "--sheet braucht einen Wert";
    QTest::newRow("data with a system") << QStringList{"--system", "Gaia BH1", "--data", "x.csv"}
                                        << "--data macht aus der Datei ein eigenes System und "
                                           "geht nicht zusammen mit --system";
    QTest::newRow("data file without a star mass")
        << QStringList{"--data", QFINDTESTDATA("core/fixtures/libreoffice-de.csv")}
        << "(--star-mass M)";
    QTest::newRow("star mass not a number")
        << QStringList{"--least-squares", "--star-mass", "heavy"}
        << "--star-mass: „heavy“ ist keine positive Zahl";
    QTest::newRow("star mass zero") << QStringList{"--least-squares", "--star-mass", "0"}
                                    << "--star-mass: „0“ ist keine positive Zahl";
    QTest::newRow("star mass without least squares")
        << QStringList{"--star-mass", "0.93"}
        << "--star-mass geht nur mit --data oder --least-squares";
    QTest::newRow("least squares with an unwritable sheet")
        << QStringList{"--least-squares", "--sheet", "/nonexistent-folder/s.pdf"}
        << "--sheet: „/nonexistent-folder/s.pdf“ lässt sich nicht schreiben";
    QTest::newRow("least squares with csv") << QStringList{"--least-squares", "--csv", "/tmp/x.csv"}
                                            << "--least-squares geht nicht zusammen mit --csv";
    QTest::newRow("least squares with fit") << QStringList{"--fit", "--least-squares"}
                                            << "--least-squares geht nicht zusammen mit --fit";
    QTest::newRow("data file missing")
        << QStringList{"--least-squares", "--data", "/nonexistent-folder/points.csv"}
        << "--data: „/nonexistent-folder/points.csv“ lässt sich nicht lesen";
}

void TestRvCurve::badInput() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Result r = run(arguments);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

namespace {

// The least-squares lines: name, value and sigma, in the C locale.
struct FitLine {
    QString name;
    double value = 0;
    double sigma = 0;
};

std::vector<FitLine> fitLines(const QString& out) {
    std::vector<FitLine> lines;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        bool ok = false;
        FitLine l{f[0], f.value(1).toDouble(&ok), f.size() > 2 ? f[2].toDouble() : 0};
        if (!ok && f.value(1) != "nan") {
            return {}; // not a C-locale number
        }
        lines.push_back(l);
    }
    return lines;
}

const QStringList FitNames{"P_d",     "e",         "omega_deg",     "K_kms",
                           "Tp",      "gamma_kms", "fM_msun",       "Mmin_msun",
                           "chi2red", "points",    "phase_coverage"};

QStringList names(const std::vector<FitLine>& lines) {
    QStringList list;
    for (const FitLine& l : lines) {
        list << l.name;
    }
    return list;
}

} // namespace

// NS1 from its stored best fit, with a German locale: the numbers still use
// the point, Tp and gamma are in the data's scales (HJD, km/s with gamma).
void TestRvCurve::leastSquaresLines() {
    const Result r = run({"--system", "Gaia NS1", "--least-squares"}, "de_DE.UTF-8");
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.err.isEmpty());
    const std::vector<FitLine> lines = fitLines(r.out);
    QCOMPARE(names(lines), FitNames);
    QVERIFY(std::abs(lines[0].value - 730.9) < 3 * std::hypot(lines[0].sigma, 0.5)); // published
    QVERIFY(lines[0].sigma > 0 && lines[0].sigma < 10);
    QVERIFY(lines[4].value > 2459425 && lines[4].value < 2460425); // HJD near the data
    QVERIFY(std::abs(lines[5].value - 133.5) < 1);                 // systemic velocity
    QVERIFY(lines[7].value > 1.4 && lines[7].value < 2);           // edge-on minimum mass
    QVERIFY(lines[8].value > 0.5 && lines[8].value < 2);
    QCOMPARE(lines[9].value, 59.0);
    QVERIFY(lines[10].value > 0.5 && lines[10].value <= 1); // points around the whole orbit
    // A heavier star needs a heavier companion for the same f(M).
    const std::vector<FitLine> heavier =
        fitLines(run({"--system", "Gaia NS1", "--least-squares", "--star-mass", "1.5"}).out);
    QCOMPARE(heavier.size(), lines.size());
    // f(M) does not depend on the star (to the fit's convergence).
    QVERIFY(std::abs(heavier[6].value - lines[6].value) <= 1e-8 * lines[6].value);
    QVERIFY(heavier[7].value > lines[7].value + 0.3);
}

// BH2's 48 measured points carry their errors: a weighted fit with a
// chi-square. 204 days of a fitted orbit several times longer: the period is
// poorly known.
void TestRvCurve::leastSquaresBH2Weighted() {
    const Result r = run({"--system", "Gaia BH2", "--least-squares"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains("chi2red\t0.5"), qPrintable(r.out));
    QVERIFY2(r.out.contains("points\t48\nphase_coverage\t0.1"), qPrintable(r.out));
    QVERIFY(!r.out.contains("weights"));
}

// The mass along the inclinations the drawn curve allows: 18 lines from 5 to
// 90 degrees, lighter towards edge-on, the minimum mass last, then the
// published inclination with the mass the curve gives there; decimal points
// whatever the locale, as the least-squares lines.
void TestRvCurve::massInclination() {
    const Result r =
        run({"--system", "Gaia BH1", "--best-fit", "--mass-inclination"}, "de_DE.UTF-8");
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 21);
    double previous = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 18; ++k) {
        const QStringList f = lines[k].split('\t');
        QCOMPARE(f.size(), 3);
        QCOMPARE(f[0], QString("M2_at_i"));
        QCOMPARE(f[1].toInt(), 5 * (k + 1));
        bool ok = false;
        const double mass = f[2].toDouble(&ok);
        QVERIFY2(ok && mass < previous, qPrintable(lines[k]));
        previous = mass;
    }
    QCOMPARE(lines[18], "Mmin_msun\t" + lines[17].section('\t', 2));
    QCOMPARE(lines[19], QString("i_published_deg\t126.6\t0.4"));
    const QStringList published = lines[20].split('\t');
    QCOMPARE(published[0], QString("M2_published_msun"));
    QVERIFY2(std::abs(published[1].toDouble() - 9.27) < 0.10,
             qPrintable(lines[20])); // Nagarajan 2024
    // Not with a least-squares fit: one line, exit 2.
    const Result both = run({"--least-squares", "--mass-inclination"});
    QCOMPARE(both.exitCode, 2);
    QCOMPARE(both.err.count('\n'), 1);
}

// The same points without their error column: fitted with equal weights, no
// chi-square, and said so.
void TestRvCurve::leastSquaresWithoutErrorsUnweighted() {
    QFile original(QFINDTESTDATA("../assets/data/gaia_bh2.csv"));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QByteArray rows;
    for (const QByteArray& line : original.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(',');
        rows += (line.startsWith('#') || f.size() < 4 ? line : f[0] + ',' + f[1] + ',' + f[3]);
        rows += '\n';
    }
    QTemporaryDir dir;
    QFile out(dir.filePath("no-errors.csv"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(rows);
    out.close();
    const Result r = run({"--least-squares", "--data", out.fileName(), "--star-mass", "1.07"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains("chi2red\tnan\n"), qPrintable(r.out));
    QVERIFY2(r.out.contains("points\t48\n"), qPrintable(r.out));
    QVERIFY(r.out.endsWith("weights\tnone (points without errors weigh the same)\n"));
}

// The BH1 file itself through --data, as a system of its own (its chart
// starts before its first epoch): every row, the two early LAMOST points
// too, so the period is pinned far better than by the chart's points alone.
void TestRvCurve::leastSquaresFromDataFile() {
    const QString file = QFINDTESTDATA("../assets/data/gaia_bh1.csv");
    QVERIFY(!file.isEmpty());
    const Result chart = run({"--system", "Gaia BH1", "--least-squares"});
    const Result r = run({"--least-squares", "--data", file, "--star-mass", "0.93"});
    QCOMPARE(r.exitCode, 0);
    const std::vector<FitLine> a = fitLines(chart.out);
    const std::vector<FitLine> b = fitLines(r.out);
    QCOMPARE(names(b), FitNames);
    QCOMPARE(a[9].value, 39.0);
    QCOMPARE(b[9].value, 41.0);
    QVERIFY(b[0].sigma < 0.2 * a[0].sigma);
    QVERIFY(std::abs(b[0].value - 185.59) < 3 * std::hypot(b[0].sigma, 0.05));

    // A copy of the chart's rows finds the chart's fit from the points
    // alone: the same optimum, Tp and gamma on the data's own scales.
    QTemporaryDir dir;
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray rows;
    for (const QByteArray& line : in.readAll().split('\n')) {
        if (line.contains("LAMOST")) {
            continue;
        }
        rows += line + '\n';
    }
    QFile out(dir.filePath("copy.csv"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(rows);
    out.close();
    const Result copy = run({"--least-squares", "--data", out.fileName(), "--star-mass", "0.93"});
    QCOMPARE(copy.exitCode, 0);
    const std::vector<FitLine> c = fitLines(copy.out);
    QCOMPARE(names(c), FitNames);
    for (std::size_t i = 0; i < a.size(); ++i) {
        QVERIFY2(std::abs(c[i].value - a[i].value) <= 1e-6 * std::max(1.0, std::abs(a[i].value)),
                 qPrintable(copy.out + " vs " + chart.out));
    }
}

// A class's spreadsheet as LibreOffice saves it (tests/core/fixtures): a
// system of its own in every output, its orbit found from its points.
void TestRvCurve::spreadsheetFileSpeaksOfItself() {
    const QString file = QFINDTESTDATA("core/fixtures/libreoffice-de-orbit.csv");
    QVERIFY(!file.isEmpty());
    QTemporaryDir dir;
    const QString png = dir.filePath("bild.png"), sheet = dir.filePath("blatt.pdf"),
                  csv = dir.filePath("tabelle.csv");
    const Result r = run({"--data", file, "--star-mass", "1.0", "--best-fit", "--fit", "--png", png,
                          "--sheet", sheet, "--csv", csv});
    QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(r.err));
    QVERIFY2(r.out.startsWith("Edit1\t60."), qPrintable(r.out)); // the 60-day orbit
    QVERIFY2(r.out.contains("Chi2\t"), qPrintable(r.out));
    QCOMPARE(QImage(png).size(), QSize(940, 470)); // the chart with its curve
    QVERIFY(QFileInfo(sheet).size() > 1000);
    QFile table(csv);
    QVERIFY(table.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(table.readAll());
    QVERIFY2(written.contains("# name: libreoffice-de-orbit"), qPrintable(written.left(300)));
    QCOMPARE(written.count("Schulsternwarte"), 14);
    // The sheet's texts: its own title and its file as the source, no paper.
    const Result text = run({"--data", file, "--star-mass", "1.0", "--best-fit", "--result-text"});
    QVERIFY(text.out.contains("TITLE\tErgebnisblatt: libreoffice-de-orbit\n"));
    QVERIFY(text.out.contains("HEADING\tDatenquelle\nNOTE\tlibreoffice-de-orbit.csv\n"));
    QVERIFY(!text.out.contains("El-Badry"));
}

// BH1's file as the programs teachers use save it: each gives exactly the
// fit of the file itself.
void TestRvCurve::teachersFormats_data() {
    QTest::addColumn<QString>("dialect");
    QTest::newRow("LibreOffice German default") << "libreoffice";
    QTest::newRow("German Excel, Windows-1252, CRLF") << "excel";
    QTest::newRow("tab-separated, pasted") << "tabs";
    QTest::newRow("UTF-8 with BOM, English names in another order") << "english";
}

void TestRvCurve::teachersFormats() {
    QFETCH(QString, dialect);
    const QString original = QFINDTESTDATA("../assets/data/gaia_bh1.csv");
    QFile in(original);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray comma = QByteArray(",");
    QByteArray out =
        dialect == "libreoffice"
            ? "\"Gaia BH1, Messwerte\",,,\nEpoche (HJD),Radialgeschwindigkeit (km/s),"
              "Fehler (km/s),Instrument\n"
        : dialect == "excel" ? "Messwerte f\xFCr Gaia BH1;;;\r\nZeitpunkt "
                               "(HJD);Radialgeschwindigkeit;Messunsicherheit;Ger\xE4t\r\n"
        : dialect == "tabs"  ? "Epoche\tRV\tFehler\tInstrument\n"
                             : "\xEF\xBB\xBFinstrument,error,radial velocity,time (HJD)\r\n";
    int rows = 0;
    for (const QByteArray& line : in.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(',');
        if (line.startsWith('#') || f.size() != 4 || f[0].startsWith("epoch")) {
            continue;
        }
        QByteArray decimal[3] = {f[0], f[1], f[2]};
        for (QByteArray& v : decimal) {
            v.replace('.', ',');
        }
        ++rows;
        if (dialect == "libreoffice") {
            for (QByteArray& v : decimal) {
                v = v.contains(',') ? '"' + v + '"' : v;
            }
            out += decimal[0] + comma + decimal[1] + comma + decimal[2] + comma + f[3] + "\n";
        } else if (dialect == "excel") {
            out += decimal[0] + ';' + decimal[1] + ';' + decimal[2] + ';' + f[3] + "\r\n";
        } else if (dialect == "tabs") {
            out += decimal[0] + '\t' + decimal[1] + '\t' + decimal[2] + '\t' + f[3] + "\n";
        } else {
            out += f[3] + comma + f[2] + comma + f[1] + comma + f[0] + "\r\n";
        }
    }
    QCOMPARE(rows, 41);
    out += dialect == "libreoffice" ? ",,,\n,,,\n" : dialect == "excel" ? ";;;\r\n" : "\n";
    QTemporaryDir dir;
    QFile file(dir.filePath("teacher.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(out);
    file.close();
    const Result expected = run({"--least-squares", "--data", original, "--star-mass", "0.93"});
    const Result r = run({"--least-squares", "--data", file.fileName(), "--star-mass", "0.93"});
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.contains("points\t41\n"));
    QCOMPARE(r.out, expected.out);
}

void TestRvCurve::leastSquaresFailureSaysWhy() {
    const Result r = run({"--system", "Gaia NS1", "--least-squares", "--period", "3655"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.startsWith("rvcurve: Die "), qPrintable(r.err));
    // The command line has no sliders: its advice names options.
    QVERIFY2(!r.err.contains("Regler") && r.err.contains("--best-fit"), qPrintable(r.err));
}

void TestRvCurve::malformedDataFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QByteArray head = "# points\nepoch,rv,err,instrument\n2459800.5,10.5,0.3,FEROS\n";
    QTest::newRow("row without error after rows with one")
        << head + "2459801.5,11.5\n"
        << ":4: kein Messfehler, aber die Zeilen davor haben einen (alle Zeilen mit Messfehler "
           "oder keine)";
    QTest::newRow("row with error after rows without one")
        << QByteArray("2459800.5,10.5\n2459801.5,11.5,0.3\n")
        << ":2: Messfehler, aber die Zeilen davor haben keinen";
    QTest::newRow("too many columns") << head + "2459801.5,11.5,0.3,FEROS,night 2\n"
                                      << ":4: 5 Spalten, die Kopfzeile hat nur 4 Spalten";
    QTest::newRow("one column without header")
        << QByteArray("2459801.5\n")
        << ":1: „epoch,rv[,error[,instrument]]“ erwartet, aber "
           "1 Spalte gefunden";
    QTest::newRow("row too short for the columns the header names")
        << QByteArray("rv,error,epoch\n11.5,0.3\n")
        << ":2: 2 Spalten sind zu wenige: Epoche und Radialgeschwindigkeit fehlen";
    QTest::newRow("epoch not a number") << head + "tuesday,11.5,0.3,FEROS\n"
                                        << ":4: Epoche „tuesday“ ist keine endliche Zahl";
    QTest::newRow("rv with a semicolon in a comma file")
        << head + "2459801.5,11;5,0.3,FEROS\n"
        << ":4: Radialgeschwindigkeit „11;5“ ist keine endliche Zahl";
    QTest::newRow("rv NaN") << head + "2459801.5,nan,0.3,FEROS\n"
                            << ":4: Radialgeschwindigkeit „nan“ ist keine endliche Zahl";
    QTest::newRow("epoch infinite") << head + "inf,11.5,0.3,FEROS\n"
                                    << ":4: Epoche „inf“ ist keine endliche Zahl";
    QTest::newRow("error infinite") << head + "2459801.5,11.5,inf,FEROS\n"
                                    << ":4: Messfehler „inf“ ist keine endliche Zahl";
    QTest::newRow("error zero") << head + "2459801.5,11.5,0,FEROS\n"
                                << ":4: Messfehler „0“ km/s ist nicht größer als 10⁻⁶ km/s";
    QTest::newRow("error negative") << head + "2459801.5,11.5,-0.3,FEROS\n"
                                    << ":4: Messfehler „-0.3“ km/s ist nicht größer als 10⁻⁶";
    QTest::newRow("error at 1e-6 km/s") << head + "2459801.5,11.5,1e-6,FEROS\n"
                                        << ":4: Messfehler „1e-6“ km/s ist nicht größer als";
    QTest::newRow("error above the speed of light")
        << head + "2459801.5,11.5,299792.459,FEROS\n"
        << ":4: Messfehler „299792.459“ km/s ist größer als die Lichtgeschwindigkeit";
    QTest::newRow("error missing") << head + "2459801.5,11.5,,FEROS\n"
                                   << ":4: Messfehler „“ ist keine endliche Zahl";
    QTest::newRow("epoch beyond 10^7 days")
        << head + "10000000.5,11.5,0.3,FEROS\n"
        << ":4: Epoche „10000000.5“ liegt nicht zwischen −10⁷ und 10⁷ Tagen";
    QTest::newRow("epoch before -10^7 days") << head + "-2e7,11.5,0.3,FEROS\n"
                                             << ":4: Epoche „-2e7“ liegt nicht zwischen";
    QTest::newRow("velocity at the speed of light")
        << head + "2459801.5,299792.458,0.3,FEROS\n"
        << ":4: Radialgeschwindigkeit „299792.458“ km/s erreicht die Lichtgeschwindigkeit";
    QTest::newRow("velocity beyond the speed of light, receding")
        << head + "2459801.5,-1e6,0.3,FEROS\n"
        << ":4: Radialgeschwindigkeit „-1e6“ km/s erreicht die Lichtgeschwindigkeit";
    QTest::newRow("header in the middle") << head + "epoch,rv,err,instrument\n"
                                          << ":4: Epoche „epoch“ ist keine endliche Zahl";
    QTest::newRow("two epoch columns in the header")
        << QByteArray("epoch_hjd,epoch_bjd,rv\n1,2,3\n")
        << ":1: Die Kopfzeile nennt „epoch_hjd“ und „epoch_bjd“ für dieselbe Größe";
    QTest::newRow("semicolon file: a number with both decimal signs")
        << QByteArray("Epoche;rv;Fehler\r\n2459801,5;1.234,5;0,3\r\n")
        << ":2: Radialgeschwindigkeit „1.234,5“ ist keine endliche Zahl";
    QTest::newRow("semicolon file: a row without separator")
        << QByteArray("2459801,5;11,5\r\n2459802,5\r\n")
        << ":2: „epoch;rv[;error[;instrument]]“ erwartet, aber 1 Spalte gefunden";
    QTest::newRow("quote not closed") << head + "2459801.5,11.5,0.3,\"FEROS\n2459802.5,1,1,x\n"
                                      << ":4: ein Anführungszeichen wird bis zum Ende der Datei "
                                         "nicht geschlossen";
    QTest::newRow("line counted after a quoted line break")
        << QByteArray("epoch,rv,error,instrument\n1,2,3,\"MagE\nnight 2\"\n4,x,6,c\n")
        << ":4: Radialgeschwindigkeit „x“ ist keine endliche Zahl";
    QTest::newRow("quoted line break in a number stays out of the message")
        << head + "\"2459801.5\nx\",11.5,0.3,FEROS\n"
        << ":4: Epoche „2459801.5?x“ ist keine endliche Zahl";
    QTest::newRow("byte order mark, comments and blank lines count as lines")
        << QByteArray("\xEF\xBB\xBF# a\n\n1,2,3\nfoo,2,3\n")
        << ":4: Epoche „foo“ ist keine endliche Zahl";
    QTest::newRow("no data rows") << QByteArray("# nothing\nepoch,rv,err\n\n")
                                  << "„" + QString("%1") + "“ enthält keine Datenzeilen";
    QTest::newRow("empty file") << QByteArray() << "enthält keine Datenzeilen";
    QByteArray junk(33 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < junk.size(); ++i) {
        junk[i] = static_cast<char>((i * 7919) % 251);
    }
    QTest::newRow("a header that names an error but no velocity")
        << QByteArray("epoch,err\n2459801.5,0.3\n")
        << ":1: Die Kopfzeile hat keine Spalte „Radialgeschwindigkeit“ (Namen dafür: rv,";
    QTest::newRow("Windows-1252: a bad value shown decoded")
        << QByteArray("Messwerte f\xFCr Stern X;;\r\nEpoche;RV;Fehler\r\n2459801,5;Gr\xF6\xDF"
                      "e;0,3\r\n")
        << ":3: Radialgeschwindigkeit „Größe“ ist keine endliche Zahl";
    QTest::newRow("a star mass that is no number")
        << head + "# star_mass: heavy\n"
        << ":4: „heavy“ ist kein gültiger Wert für „star_mass“ (Beispiele: 0.93 ± 0.05,";
    QTest::newRow("33 MiB of junk") << junk << "ist größer als 32 MiB und damit keine Datendatei";
    QTest::newRow("junk on the first line")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << ":1: ";
}

// Each malformed file: exit status 2, one line naming the file and line, and
// nothing on standard output.
void TestRvCurve::malformedDataFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QFile file(dir.filePath("points.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const Result r = run({"--least-squares", "--data", file.fileName()});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.startsWith("rvcurve: "), qPrintable(r.err));
    QVERIFY2(r.err.startsWith("rvcurve: --data: "), qPrintable(r.err));
    QVERIFY2(r.err.contains(QString(message).replace("%1", file.fileName())), qPrintable(r.err));
    if (message.startsWith(':')) {
        QVERIFY2(r.err.contains(file.fileName() + message), qPrintable(r.err));
    }
}

// A teacher's task file becomes the page's "?aufgabe=" part, which reads
// back as the same task; a file that is no task is one line and status 2.
void TestRvCurve::taskLink() {
    QTemporaryDir dir;
    const QString path = dir.filePath("aufgabe.json");
    const QByteArray json = R"({"system": "Gaia BH2", "hide": ["name", "verdict"], "goal_chi2": 3,
        "text": "Stern X: Was umkreist ihn?"})";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
    file.close();
    const Result r = run({"--aufgabe-link", path});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.startsWith("?aufgabe=v1.") && r.out.endsWith("\n"), qPrintable(r.out));
    QVERIFY(!r.out.contains("BH2"));
    const TaskOutcome back = parseTaskLink(r.out.trimmed().toStdString());
    QVERIFY2(back.task, back.error.c_str());
    QCOMPARE(*back.task, *parseTask(json.toStdString()).task);

    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(R"({"system": "Gaia BH2", "hide": ["stern"]})");
    file.close();
    const Result bad = run({"--aufgabe-link", path, "--language", "en"});
    QCOMPARE(bad.exitCode, 2);
    QCOMPARE(bad.out, QString());
    QCOMPARE(bad.err, QString("rvcurve: \"hide\" in the task contains \"stern\"; possible are "
                              "bestfit, leastsquares, verdict, inclination and name.\n"));
}

// Under a task the files say what the student's window says: the stand-in
// name, no papers, the hidden verdict; what the task hides is refused.
void TestRvCurve::underTask() {
    QTemporaryDir dir;
    const QString path = dir.filePath("aufgabe.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"system": "Gaia NS1", "hide": ["name", "verdict", "bestfit"], "text": "Los!"})");
    file.close();
    const Result r = run({"--aufgabe", path, "--result-text"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.startsWith("STRIP\tStern X\n"), qPrintable(r.out));
    QVERIFY(r.out.contains("\nTITLE\tErgebnisblatt: Stern X\n"));
    QVERIFY(r.out.contains("\nHEADING\tAufgabe\nNOTE\tLos!\n"));
    QVERIFY(r.out.contains("\nVERDICT\tDas Urteil bleibt in dieser Aufgabe verborgen.\n"));
    QVERIFY(!r.out.contains("NS1"));
    QVERIFY(!r.out.contains("El-Badry"));

    const Result refused = run({"--aufgabe", path, "--best-fit"});
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.err, QString("rvcurve: Die Aufgabe verbirgt, was --best-fit zeigen würde.\n"));
    const Result both = run({"--aufgabe", path, "--system", "Gaia BH1"});
    QCOMPARE(both.exitCode, 2);
}

void TestRvCurve::exportReadsBackToTheSameFit_data() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<Language>("language");
    for (const ReferenceSystem& s : referenceSystems()) {
        QTest::addRow("%s, decimal point", s.Caption.data())
            << s.id << QChar('.') << Language::German;
        QTest::addRow("%s, decimal comma", s.Caption.data())
            << s.id << QChar(',') << Language::German;
        QTest::addRow("%s, in English", s.Caption.data())
            << s.id << QChar('.') << Language::English;
        QTest::addRow("%s, in English with a decimal comma", s.Caption.data())
            << s.id << QChar(',') << Language::English;
    }
}

// The table the window writes at the best fit, read back with --data: the
// same least-squares result as the system's own (shown) points.
void TestRvCurve::exportReadsBackToTheSameFit() {
    QFETCH(SystemId, system);
    QFETCH(QChar, decimal);
    QFETCH(Language, language);
    const std::string_view caption = referenceSystem(system).Caption;
    const QString name = QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    QTemporaryDir dir;
    const QString path = dir.filePath(defaultResultFileName(system, ResultFile::Table));
    QString error;
    QVERIFY2(saveMeasurementsCsv(path,
                                 summarizePoints(system, referenceSystem(system).BestFit,
                                                 separatorText(decimal), language),
                                 &error),
             qPrintable(error));

    const Result own = run({"--least-squares", "--system", name});
    // The table names its system and star: it opens as a system of its own.
    const Result back = run({"--least-squares", "--data", path});
    QCOMPARE(own.exitCode, 0);
    QVERIFY2(back.exitCode == 0 && back.err.isEmpty(), qPrintable(back.err));
    const QStringList a = own.out.split('\n', Qt::SkipEmptyParts);
    const QStringList b = back.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(b.size(), a.size());
    QVERIFY(a.size() >= FitNames.size());
    // Every system's points carry their errors: a weighted fit both times.
    QVERIFY(!a.contains("weights\tnone (points without errors weigh the same)"));
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QStringList x = a[i].split('\t');
        const QStringList y = b[i].split('\t');
        QCOMPARE(y.front(), x.front());
        QCOMPARE(y.size(), x.size());
        for (qsizetype k = 1; k < x.size(); ++k) {
            bool numeric = false;
            const double u = x[k].toDouble(&numeric);
            if (!numeric || !std::isfinite(u)) {
                QCOMPARE(y[k], x[k]); // "nan", or words
                continue;
            }
            // The rows come in another order (by time) and the fit starts
            // from the orbit the search finds, not from the stored curve: the
            // same optimum to 1e-6, uncertainties to 1e-4.
            const double v = y[k].toDouble();
            const double tolerance = (k == 1 ? 1e-6 : 1e-4) * std::max(1.0, std::abs(u));
            QVERIFY2(std::abs(u - v) <= tolerance, qPrintable(a[i] + " vs " + b[i]));
        }
    }
}

// The help in the language of the locale or of --language, wherever it
// stands: every option the tool takes explained in the words of that
// language, the German help as it has always been.
void TestRvCurve::help_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("allowedAfter"); // in the error of an unknown option
    QTest::addColumn<QStringList>("present");  // exact, lines included
    QTest::addColumn<QStringList>("absent");
    const QStringList german{
        "Aufruf: rvcurve [--system NAME] [--best-fit] [--period N] [--eccentricity N]\n"
        "                [--omega N] [--mass N] [--inclination N] [--offset N]\n",
        "  --csv DATEI           die gezeigten Punkte mit der Geschwindigkeit der Kurve\n"
        "                        als CSV schreiben (';' und Dezimalkomma bei deutscher\n"
        "                        Spracheinstellung); --data liest die Datei wieder\n",
        "  --data DATEI.csv      die Messwerte dieser Datei als eigenes System: ihr Diagramm,\n",
        "\n\n  --language de|en      Sprache der Meldungen und Werte (Vorgabe: die der\n",
        "\nFehlerhafte Eingaben: eine Zeile auf stderr, Rückgabewert 2.\n"};
    const QStringList english{
        "Usage: rvcurve [--system NAME] [--best-fit] [--period N] [--eccentricity N]\n"
        "               [--omega N] [--mass N] [--inclination N] [--offset N]\n",
        "  --csv FILE            write the points shown with the curve's velocity\n"
        "                        as CSV (';' and a decimal comma in a German\n"
        "                        locale); --data reads the file back\n",
        "  --data FILE.csv       the measurements of this file as a system of its own: its\n",
        "\n\n  --language de|en      language of the messages, values and this help\n",
        "\nBad input: one line on stderr, exit status 2.\n"};
    // No slider: the command line has none. Nothing German in the English help.
    const QStringList notGerman{"Regler", "slider", "Aufruf", "DATEI", "ORDNER",
                                "ä",      "ö",      "ü",      "ß",     "„"};
    QTest::newRow("German in the C locale")
        << QStringList{"--help"} << "C.UTF-8"
        << "erlaubt: " << german << QStringList{"Regler", "Usage", "FILE"};
    QTest::newRow("English in an English locale") << QStringList{"--help"} << "en_GB.UTF-8"
                                                  << "allowed: " << english << notGerman;
    QTest::newRow("--language en after --help, German locale")
        << QStringList{"--help", "--language", "en"} << "de_DE.UTF-8"
        << "allowed: " << english << notGerman;
    QTest::newRow("--language de before --help, English locale")
        << QStringList{"--language", "de", "-h"} << "en_US.UTF-8"
        << "erlaubt: " << german << QStringList{"Regler", "Usage", "FILE"};
}

void TestRvCurve::help() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, lcAll);
    QFETCH(QString, allowedAfter);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const Result r = run(arguments, lcAll);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.err.isEmpty());
    for (const QString& text : present) {
        QVERIFY2(r.out.contains(text), qPrintable(text + "\n---\n" + r.out));
    }
    for (const QString& text : absent) {
        QVERIFY2(!r.out.contains(text), qPrintable(text));
    }
    // Every option the tool takes is explained.
    QStringList unknownOption{"--speed"};
    if (const qsizetype at = arguments.indexOf("--language"); at >= 0) {
        unknownOption << arguments.mid(at, 2);
    }
    const QString unknown = run(unknownOption, lcAll).err;
    const QString allowed = unknown.section(allowedAfter, 1).section(')', 0, 0);
    QVERIFY2(allowed.count("--") >= 17, qPrintable(unknown));
    for (const QString& option : allowed.split(", ")) {
        QVERIFY2(r.out.contains("  " + option + (option == "--help" ? "" : " ")) ||
                     option == "--help",
                 qPrintable(option));
    }
}

// --version prints the version and the licence and stops reading: what
// follows it is neither checked nor run.
void TestRvCurve::version_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("licence"); // the second line
    QTest::newRow("German in the C locale")
        << QStringList{"--version"} << "C.UTF-8"
        << "Lizenz: GPL-3.0 oder neuer (GNU General Public License, Version 3 oder jede "
           "sp\u00E4tere)";
    QTest::newRow("English asked, a bad option after it")
        << QStringList{"--language", "en", "--version", "--speed"} << "de_DE.UTF-8"
        << "Licence: GPL-3.0 or later (GNU General Public License, version 3 or any later "
           "version)";
}

void TestRvCurve::version() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, lcAll);
    QFETCH(QString, licence);
    const Result r = run(arguments, lcAll);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const QStringList lines = r.out.split('\n');
    QCOMPARE(lines.value(0), "rvcurve " + QString::fromUtf8(std::string(programVersion()).c_str()));
    QCOMPARE(lines.value(1), licence);
    QVERIFY(!r.out.contains("Edit1"));
}

// The locale chooses the language, --language overrides it; the keys of the
// output never change, the number format follows the locale.
void TestRvCurve::language_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QStringList fit{"--system", "Gaia NS1", "--best-fit", "--fit"};
    const QString english =
        "Urteil\tIf the companion is a single dark object: a neutron star or a black hole.";
    const QString german = "Urteil\tFalls der Begleiter ein einzelnes dunkles Objekt ist: ein "
                           "Neutronenstern oder ein Schwarzes Loch.";
    QTest::newRow("English locale") << fit << "en_GB.UTF-8" << 0 << "Mmin\t1.67\n" + english << "";
    QTest::newRow("--language en in a German locale")
        << fit + QStringList{"--language", "en"} << "de_DE.UTF-8" << 0 << "Mmin\t1,67\n" + english
        << "";
    QTest::newRow("--language de in an English locale")
        << QStringList{"--language", "de"} + fit << "en_US.UTF-8" << 0 << "Mmin\t1.67\n" + german
        << "";
    QTest::newRow("C locale: German") << fit << "C" << 0 << german << "";
    QTest::newRow("no catalogue for French")
        << QStringList{"--language", "fr"} << "C.UTF-8" << 2 << ""
        << "rvcurve: --language: \u201Efr\u201C ist keine der Sprachen de, en\n";
    QTest::newRow("an option error in English")
        << QStringList{"--omega", "12.5"} << "en_GB.UTF-8" << 2 << ""
        << "rvcurve: --omega: \u201C12.5\u201D is not a whole number\n";
    QTest::newRow("an option error before --language en")
        << QStringList{"--mass", "heavy", "--language", "en"} << "de_DE.UTF-8" << 2 << ""
        << "rvcurve: --mass: \u201Cheavy\u201D is not a whole number\n";
    QTest::newRow("a range error in English")
        << QStringList{"--period", "25001"} << "en_US.UTF-8" << 2 << ""
        << "rvcurve: --period 25001 is outside the range 1 .. 25000 for Gaia BH1\n";
    QTest::newRow("an option error in German as it always was")
        << QStringList{"--export-pictures", "/nonexistent-folder"} << "de_DE.UTF-8" << 2 << ""
        << "rvcurve: --export-pictures: den Ordner \u201E/nonexistent-folder\u201C gibt es "
           "nicht\n";
    QTest::newRow("a data file's error in English")
        << QStringList{"--least-squares", "--data", "/nonexistent-folder/points.csv", "--language",
                       "en"}
        << "C.UTF-8" << 2 << ""
        << "rvcurve: --data: \u201C/nonexistent-folder/points.csv\u201D cannot be read\n";
    QTest::newRow("a failed fit in English, decimal point")
        << QStringList{"--system",   "Gaia NS1", "--least-squares", "--period", "3655",
                       "--language", "en"}
        << "C.UTF-8" << 1 << ""
        << "range 0 to 0.99 (e = 0.99";
    QTest::newRow("a failed fit in German follows the locale's decimal point")
        << QStringList{"--system", "Gaia NS1", "--least-squares", "--period", "3655"} << "C.UTF-8"
        << 1 << ""
        << "Bereich 0 bis 0.99 hinaus (e = 0.99";
}

void TestRvCurve::language() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, lcAll);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Result r = run(arguments, lcAll);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.out.contains(out), qPrintable(r.out));
    QVERIFY2(r.err.contains(err), qPrintable(r.err));
    for (const QString& line : r.out.split('\n', Qt::SkipEmptyParts)) {
        static const QStringList Keys{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6",
                                      "Edit7", "RMS",   "Chi2",  "f(M)",  "Mmin",  "Urteil"};
        QVERIFY2(Keys.contains(line.section('\t', 0, 0)), qPrintable(line));
    }
}

// With a least-squares fit the files are those the window writes while such a
// fit exists: the sheet with its table and coverage warning, the picture with
// the red curve, its legend and the fitted elements.
void TestRvCurve::leastSquaresWithSheetAndPicture() {
    QTemporaryDir dir;
    const QString sheet = dir.filePath("bh2.pdf");
    const QString picture = dir.filePath("bh2.png");
    const Result r =
        run({"--system", "Gaia BH2", "--least-squares", "--sheet", sheet, "--png", picture},
            "de_DE.UTF-8");
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.startsWith("P_d\t") && !r.out.contains("Edit1"), qPrintable(r.out));
    QFile pdf(sheet);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const std::vector<pdftext::Page> pages = pdftext::pages(pdf.readAll());
    QCOMPARE(pages.size(), std::size_t(1));
    const QString text = pages[0].text.simplified(); // words one space apart
    for (const char* expected : {"Phasenabdeckung", "1765 \u00B1 751 Tage", "12 %", "Vorsicht"}) {
        QVERIFY2(text.contains(QString::fromUtf8(expected)),
                 qPrintable(QString::fromUtf8(expected) + "\n" + text));
    }
    const QImage image(picture);
    QCOMPARE(image.size(), QSize(940, 470 + CaptionStripHeight));
    int red = 0;
    for (int y = 0; y < 470; ++y) {
        for (int x = 0; x < 940; ++x) {
            red += image.pixel(x, y) == FittedCurveColour.rgb();
        }
    }
    QVERIFY2(red > 500, qPrintable(QString::number(red)));
}

void TestRvCurve::failedLeastSquaresWritesNoFile() {
    QTemporaryDir dir;
    const Result r = run({"--least-squares", "--period", "100", "--sheet", dir.filePath("s.pdf"),
                          "--png", dir.filePath("s.png")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("Nebenminimum") || r.err.contains("konvergiert"), qPrintable(r.err));
    QVERIFY(QDir(dir.path()).isEmpty());
}

namespace {

// The folders --export-pictures filled, in German (the default) and with
// --language en; made once for all rows.
struct ExportedPictures {
    QTemporaryDir german;
    QTemporaryDir english;
    Result germanRun;
    Result englishRun;
    ExportedPictures()
        : germanRun(run({"--export-pictures", german.path()})),
          englishRun(run({"--export-pictures", english.path(), "--language", "en"})) {}
};

const ExportedPictures& exportedPictures() {
    static const ExportedPictures pictures;
    return pictures;
}

} // namespace

// The file names and sizes the help gives, in both languages; each picture
// in its language (the charts in their captions).
void TestRvCurve::exportPictures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    for (const char* chart : {"gaia_bh1.png", "gaia_ns1.png", "gaia_bh2.png", "gaia_bh3.png"}) {
        QTest::newRow(chart) << chart << QSize(940, 470);
    }
    QTest::newRow("intro page") << "intro_page.png" << QSize(1028, 686);
    QTest::newRow("data page") << "data_page.png" << QSize(987, 620);
    QTest::newRow("how-to page") << "howto_page.png" << QSize(987, 620);
    QTest::newRow("About page") << "about_page.png" << QSize(987, 620);
}

void TestRvCurve::exportPictures() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const ExportedPictures& exported = exportedPictures();
    QCOMPARE(exported.germanRun.exitCode, 0);
    QCOMPARE(exported.englishRun.exitCode, 0);
    for (const QTemporaryDir* dir : {&exported.german, &exported.english}) {
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files).size(), 8); // nothing else
    }
    const QImage german(exported.german.filePath(file));
    const QImage english(exported.english.filePath(file));
    QCOMPARE(german.size(), size);
    QCOMPARE(english.size(), size);
    QVERIFY(german != english);
    for (const char* lcAll : {"C.UTF-8", "en_GB.UTF-8"}) {
        QVERIFY2(run({"--help"}, lcAll).out.contains(file), lcAll);
    }
}

QTEST_GUILESS_MAIN(TestRvCurve)
#include "test_rvcurve.moc"
