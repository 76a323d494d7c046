// SPDX-License-Identifier: GPL-3.0-or-later
// The table "Messwerte (CSV) ..." writes and the data file reader that takes
// it back: the two dialects, quoting, the comment lines above the table, the
// order of the rows, and the files the reader accepts. The reader on its own
// is tests/core/test_datafile.cpp; what it refuses is also checked through rvcurve
// (tests/test_rvcurve.cpp).

#include "../fakewindow.h"
#include "assets/csvtable.h"
#include "assets/qtext.h"
#include "assets/results.h"
#include "lesson/csvtable.h"
#include "orbit/measuredpoints.h"
#include "systems/datafile.h"
#include "systems/embeddeddata.h"
#include "systems/measurements.h"

#include <QLocale>
#include <QTest>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace {

// The window's summary of the shown points with the locale's decimal sign.
PointSummary pointsFor(SystemId system, const SliderPositions& positions, QChar decimal) {
    return summarizePoints(system, positions, separatorText(decimal), Language::German);
}

QByteArray csvBytes(const PointSummary& s) {
    return QByteArray::fromStdString(measurementsCsv(s));
}

DataFile parse(const QByteArray& bytes, const char* name) {
    return parseDataFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), name);
}

double csvNumber(QString text, QChar decimal) {
    if (text.isEmpty()) {
        return std::nan("");
    }
    bool ok = false;
    const double value = text.replace(decimal, QLatin1Char('.')).toDouble(&ok);
    return ok ? value : std::nan("");
}

// The written table, cut into its parts.
struct Table {
    QStringList comments; // without the leading "# "
    QStringList header;
    QList<QStringList> rows;

    qsizetype column(const QString& name) const { return header.indexOf(name); }
};

// The written table, cut into its parts by the data-file reader, which must
// find the dialect's separator; empty unless every line ends with CRLF.
Table table(const QByteArray& csv, QChar field) {
    Table t;
    const QByteArray bare = QByteArray(csv).replace("\r\n", "");
    if (!csv.endsWith("\r\n") || bare.contains('\r')) {
        return t;
    }
    const DataTable split =
        splitDataFile(std::string_view(csv.constData(), std::size_t(csv.size())));
    if (split.separator != field.toLatin1() || split.unclosedQuoteLine != 0) {
        return t;
    }
    for (const DataComment& comment : split.comments) {
        t.comments << QString::fromStdString(comment.text);
    }
    for (const DataRecord& record : split.records) {
        QStringList fields;
        for (const std::string& f : record.fields) {
            fields << QString::fromStdString(f);
        }
        if (t.header.isEmpty()) {
            t.header = fields;
        } else {
            t.rows << fields;
        }
    }
    return t;
}

// The shown measurements of a system, each with its place among the
// summary's points, in order of time.
std::vector<std::pair<const Measurement*, std::size_t>> shownByEpoch(SystemId system) {
    const MeasurementSet& set = measurements(system);
    std::vector<std::pair<const Measurement*, std::size_t>> shown;
    for (const Measurement& m : set.points) {
        if (isShown(system, toChart(set, m))) {
            shown.emplace_back(&m, shown.size());
        }
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a.first->epoch < b.first->epoch; });
    return shown;
}

void addRowPerSystemAndDialect() {
    QTest::addColumn<SystemId>("system");
    QTest::addColumn<QChar>("decimal");
    for (const ReferenceSystem& s : referenceSystems()) {
        QTest::addRow("%s, decimal point", s.Caption.data()) << s.id << QChar('.');
        QTest::addRow("%s, decimal comma", s.Caption.data()) << s.id << QChar(',');
    }
}

const QStringList MeasuredHeader{
    "Epoche (Tage)",   "Radialgeschwindigkeit (km/s)",       "Messfehler (km/s)", "Instrument",
    "Tag im Diagramm", "Geschwindigkeit im Diagramm (km/s)", "Kurve (km/s)"};

// A parsed row as one line of text for comparisons: epoch, rv, error and
// instrument, each number in the shortest form that reads back as the same
// double, so equal texts mean equal values.
QString describe(const Measurement& m) {
    auto number = [](double v) {
        char buffer[400];
        const auto [end, error] =
            std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
        return error == std::errc() ? QString::fromLatin1(buffer, end - buffer)
                                    : QStringLiteral("?");
    };
    return QStringList{number(m.epoch), number(m.rv), number(m.rvError),
                       QString::fromStdString(m.instrument)}
        .join(' ');
}

} // namespace

class TestCsv : public QObject {
    Q_OBJECT
private slots:
    void csvDialects_data();
    void csvDialects();
    void csvQuotesWhereNeeded_data();
    void csvQuotesWhereNeeded();
    void csvRmsMatchesTheFitPanel_data() { addRowPerSystem(); }
    void csvRmsMatchesTheFitPanel();
    void commentLinesNameTheSettings();
    void layoutPerSystem_data() { addRowPerSystemAndDialect(); }
    void layoutPerSystem();
    void exportReadsBack_data() { addRowPerSystemAndDialect(); }
    void exportReadsBack();
    void readerAccepts_data();
    void readerAccepts();
    void readerTakesTheProgramsOwnFiles_data() { addRowPerSystem(); }
    void readerTakesTheProgramsOwnFiles();
};

void TestCsv::csvDialects_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("field");
    QTest::addColumn<QChar>("decimal");
    QTest::newRow("German locale")
        << QLocale(QLocale::German, QLocale::Germany) << QChar(';') << QChar(',');
    QTest::newRow("English locale")
        << QLocale(QLocale::English, QLocale::UnitedStates) << QChar(',') << QChar('.');
}

void TestCsv::csvDialects() {
    QFETCH(QLocale, locale);
    QFETCH(QChar, field);
    QFETCH(QChar, decimal);
    const SystemId system = SystemId::GaiaNS1;
    const PointSummary s =
        pointsFor(system, referenceSystem(system).BestFit, locale.decimalPoint().front());
    const QByteArray csv = csvBytes(s);
    const QString text = QString::fromUtf8(csv);
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    QVERIFY(!QString(text).remove(QStringLiteral("\r\n")).contains(QLatin1Char('\n'))); // CRLF only
    const Table t = table(csv, field);
    QCOMPARE(t.header, MeasuredHeader);

    const MeasurementSet& set = measurements(system);
    const auto shown = shownByEpoch(system);
    QCOMPARE(t.rows.size(), qsizetype(shown.size()));
    for (std::size_t row : {std::size_t(0), shown.size() / 2, shown.size() - 1}) {
        const QStringList& f = t.rows[qsizetype(row)];
        QCOMPARE(f.size(), 7);
        const Measurement& m = *shown[row].first;
        const ShownPoint& p = s.points[shown[row].second];
        // The published numbers exactly, the chart's to their rounding.
        QCOMPARE(csvNumber(f[0], decimal), m.epoch);
        QCOMPARE(csvNumber(f[1], decimal), m.rv);
        QCOMPARE(csvNumber(f[2], decimal), m.rvError);
        QCOMPARE(f[3], QString::fromStdString(m.instrument));
        QVERIFY2(std::abs(csvNumber(f[4], decimal) - (m.epoch - set.t0)) <= 0.5e-4,
                 qPrintable(f[4]));
        QVERIFY2(std::abs(csvNumber(f[5], decimal) - (m.rv - set.gamma)) <= 0.5e-3,
                 qPrintable(f[5]));
        QVERIFY2(std::abs(csvNumber(f[6], decimal) - p.curve) <= 0.5e-3, qPrintable(f[6]));
        // Only the dialect's decimal sign in the numbers.
        const QChar other = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        for (int i : {0, 4, 5, 6}) {
            QVERIFY2(!f[i].contains(other) && f[i].contains(decimal), qPrintable(f[i]));
        }
    }
}

void TestCsv::csvQuotesWhereNeeded_data() {
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain name") << QChar('.') << "FEROS"
                                << "FEROS";
    QTest::newRow("comma in the English dialect") << QChar('.') << "MagE, night 2"
                                                  << "\"MagE, night 2\"";
    QTest::newRow("comma in the German dialect") << QChar(',') << "MagE, night 2"
                                                 << "MagE, night 2";
    QTest::newRow("semicolon in the German dialect") << QChar(',') << "MagE; night 2"
                                                     << "\"MagE; night 2\"";
    QTest::newRow("quote") << QChar(',') << "the \"red\" arm"
                           << "\"the \"\"red\"\" arm\"";
    QTest::newRow("line break") << QChar('.') << "MagE\nnight 2"
                                << "\"MagE\nnight 2\"";
}

void TestCsv::csvQuotesWhereNeeded() {
    QFETCH(QChar, decimal);
    QFETCH(QString, instrument);
    QFETCH(QString, written);
    PointSummary s =
        pointsFor(SystemId::GaiaNS1, referenceSystem(SystemId::GaiaNS1).BestFit, decimal);
    s.points.resize(1);
    s.points[0].instrument = instrument.toStdString();
    const QByteArray csv = csvBytes(s);
    const QStringList lines = QString::fromUtf8(csv).split(QStringLiteral("\r\n"));
    const auto header = std::find_if(lines.begin(), lines.end(), [](const QString& l) {
        return !l.startsWith(QLatin1Char('#'));
    });
    QVERIFY(header != lines.end() && header + 1 != lines.end());
    const QString row = *(header + 1);
    const QChar field = csvDialect(decimal).fieldSeparator;
    QVERIFY2(row.contains(field + written + field), qPrintable(row));
    QCOMPARE(table(csv, field).rows.value(0).value(3), instrument); // the table gets it back
    // So does the program's own reader.
    const DataFile back = parse(csv, "table.csv");
    QVERIFY2(back.ok(), back.error.c_str());
    QCOMPARE(back.rows.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(back.rows[0].instrument), instrument);
}

void TestCsv::csvRmsMatchesTheFitPanel() {
    // The table's own columns give the panel's RMS (to the rounding of the table).
    QFETCH(SystemId, system);
    const PointSummary s = pointsFor(system, referenceSystem(system).BestFit, '.');
    const Table t = table(csvBytes(s), ',');
    const qsizetype v = t.column(QStringLiteral("Geschwindigkeit im Diagramm (km/s)"));
    const qsizetype curve = t.column(QStringLiteral("Kurve (km/s)"));
    QVERIFY(v >= 0 && curve >= 0);
    double squares = 0;
    int used = 0;
    for (const QStringList& f : t.rows) {
        if (f[curve].isEmpty()) {
            continue;
        }
        const double residual = f[v].toDouble() - f[curve].toDouble();
        squares += residual * residual;
        ++used;
        QVERIFY(!f[t.column(QStringLiteral("Instrument"))].isEmpty()); // every point names one
    }
    QCOMPARE(used, s.report.quality.used);
    QVERIFY(std::abs(std::sqrt(squares / used) - s.report.quality.rms) < 2e-3);
}

void TestCsv::commentLinesNameTheSettings() {
    // BH1 at its best fit with a decimal comma, as the window writes it.
    const SystemId system = SystemId::GaiaBH1;
    const PointSummary s = pointsFor(system, referenceSystem(system).BestFit, ',');
    const Table t = table(csvBytes(s), ';');
    QCOMPARE(
        t.comments,
        (QStringList{"Messwerte und Kurve: Gaia BH1", "name: Gaia BH1", "star_mass: 0,93",
                     "Reglerstellungen (Position = Wert):", "T: 18539 = 185,39 Tage",
                     "e: 432 = 0,432", "omega: 1651 = 16,51°", "M_BH: 927 = 9,27 M Sonne",
                     "Inklination: 1268 = 126,8°", "Offset (Zeit): -84 = -84 Pixel = -48,39 Tage",
                     "t0 = 2459756,77 Tage (Epoche von Tag 0 im Diagramm)",
                     "gamma = 48,422 km/s (Systemgeschwindigkeit)", "Tag im Diagramm = Epoche - t0",
                     "Geschwindigkeit im Diagramm = Radialgeschwindigkeit - gamma",
                     "Kurve: die Geschwindigkeit der Kurve im Diagramm am Tag des Punktes "
                     "(wie die Güte der Anpassung sie liest)"}));
}

void TestCsv::layoutPerSystem() {
    QFETCH(SystemId, system);
    QFETCH(QChar, decimal);
    const PointSummary s = pointsFor(system, referenceSystem(system).BestFit, decimal);
    const QChar field = csvDialect(decimal).fieldSeparator;
    const QByteArray csv = csvBytes(s);
    const Table t = table(csv, field);
    const MeasurementSet& set = measurements(system);

    // A spreadsheet shows each comment line in one cell.
    for (const QString& c : t.comments) {
        QVERIFY2(!c.contains(field) && !c.contains(QLatin1Char('"')), qPrintable(c));
    }
    const std::string_view caption = referenceSystem(system).Caption;
    QVERIFY(
        t.comments.value(0).endsWith(QString::fromUtf8(caption.data(), qsizetype(caption.size()))));
    // t0 and gamma as the chart uses them, exactly.
    auto valueAfter = [&](const QString& key) {
        for (const QString& c : t.comments) {
            if (c.startsWith(key)) {
                return csvNumber(c.mid(key.size()).section(QLatin1Char(' '), 0, 0), decimal);
            }
        }
        return std::nan("");
    };
    QCOMPARE(valueAfter(QStringLiteral("t0 = ")), set.t0);
    QCOMPARE(valueAfter(QStringLiteral("gamma = ")), set.gamma);
    QVERIFY(!t.comments.contains(qtext(TextId::CsvNoErrors, Language::German)));

    // Every system's points carry their errors, and so does its table.
    const QStringList header = MeasuredHeader;
    QCOMPARE(t.header, header);
    QCOMPARE(t.rows.size(), qsizetype(fitPoints(set).size()));
    for (qsizetype i = 0; i < t.rows.size(); ++i) {
        QCOMPARE(t.rows[i].size(), header.size());
        if (i > 0) {
            QVERIFY2(csvNumber(t.rows[i - 1][0], decimal) <= csvNumber(t.rows[i][0], decimal),
                     qPrintable(t.rows[i][0])); // by time
        }
    }
}

void TestCsv::exportReadsBack() {
    // The first columns are a data file: read back, they are the shown
    // measurements, to the last bit, in order of time.
    QFETCH(SystemId, system);
    QFETCH(QChar, decimal);
    const PointSummary s = pointsFor(system, referenceSystem(system).BestFit, decimal);
    const DataFile back = parse(csvBytes(s), "Messwerte.csv");
    QVERIFY2(back.ok(), back.error.c_str());
    const auto shown = shownByEpoch(system);
    QCOMPARE(back.rows.size(), shown.size());
    QVERIFY(back.withErrors);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QCOMPARE(describe(back.rows[i]), describe(*shown[i].first));
    }
}

void TestCsv::readerAccepts_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("rows"); // as describe() writes them
    QTest::newRow("the program's own data file layout")
        << QByteArray("# Gaia BH1\n# chart t0: 2459756.77\n"
                      "epoch_hjd,rv_km_s,rv_err_km_s,instrument\n"
                      "2459767.6226,63.8,3,MagE\n2459791.9186,131.90,0.1,HIRES\n")
        << QStringList{"2459767.6226 63.8 3 MagE", "2459791.9186 131.9 0.1 HIRES"};
    QTest::newRow("no header, three columns")
        << QByteArray("1.5,2.5,0.5\n2.5,-3,1e-3\n") << QStringList{"1.5 2.5 0.5 ", "2.5 -3 0.001 "};
    QTest::newRow("two columns: points without errors")
        << QByteArray("day,rv_km_s\n655.0,15.15\n757.0,1.86\n")
        << QStringList{"655 15.15 nan ", "757 1.86 nan "};
    QTest::newRow("byte order mark and CRLF") << QByteArray("\xEF\xBB\xBF"
                                                            "1,2,3\r\n\r\n4,5,6\r\n")
                                              << QStringList{"1 2 3 ", "4 5 6 "};
    QTest::newRow("semicolons and decimal commas, as a German spreadsheet saves")
        << QByteArray("Epoche (Tage);Radialgeschwindigkeit (km/s);Messfehler (km/s)\r\n"
                      "2459767,6226;-63,8;0,3\r\n")
        << QStringList{"2459767.6226 -63.8 0.3 "};
    QTest::newRow("semicolons with decimal points")
        << QByteArray("1.5;2.5;0.5;FEROS\n") << QStringList{"1.5 2.5 0.5 FEROS"};
    QTest::newRow("header names its columns in another order")
        << QByteArray("instrument,sigma,velocity,time,note\nFEROS,0.3,63.5,2459767.5,x\n")
        << QStringList{"2459767.5 63.5 0.3 FEROS"};
    QTest::newRow("chart columns of the table are not taken for epoch or velocity")
        << QByteArray("Tag im Diagramm,Epoche (Tage),Geschwindigkeit im Diagramm (km/s),"
                      "Radialgeschwindigkeit (km/s)\n10.5,2459767.5,15.5,63.5\n")
        << QStringList{"2459767.5 63.5 nan "};
    QTest::newRow("quoted fields with separator, quote and line break")
        << QByteArray("epoch,rv,error,instrument\n"
                      "\"1\",\"2\",\"3\",\"MagE, \"\"red\"\"\nnight 2\"\n4,5,6,x\n")
        << QStringList{"1 2 3 MagE, \"red\"\nnight 2", "4 5 6 x"};
    QTest::newRow("comments and blank lines anywhere")
        << QByteArray("\n# one\n\n1,2,3\n   # two, with 3,4,5\n\t\n4,5,6\n# end")
        << QStringList{"1 2 3 ", "4 5 6 "};
    QTest::newRow("limits that are still measurements")
        << QByteArray("1e7,299792.457,1.1e-6\n-1e7,-299792.457,299792.458\n")
        << QStringList{"10000000 299792.457 0.0000011 ", "-10000000 -299792.457 299792.458 "};
}

void TestCsv::readerAccepts() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, rows);
    const DataFile file = parse(content, "points.csv");
    QVERIFY2(file.ok(), file.error.c_str());
    QStringList read;
    for (const Measurement& m : file.rows) {
        read << describe(m);
    }
    QCOMPARE(read, rows);
    QCOMPARE(file.withErrors, !rows.front().contains(QStringLiteral(" nan")));
}

void TestCsv::readerTakesTheProgramsOwnFiles() {
    // The reader and the program's own loader agree on every embedded file.
    QFETCH(SystemId, system);
    const MeasurementSet& set = measurements(system);
    QStringList read;
    for (const std::string& name : set.sourceNames) {
        const std::optional<std::string_view> embedded = embeddedDataFile(name);
        QVERIFY(embedded);
        const DataFile file = parseDataFile(*embedded, name);
        QVERIFY2(file.ok(), file.error.c_str());
        QVERIFY(file.withErrors);
        for (const Measurement& m : file.rows) {
            read << describe(m);
        }
    }
    QStringList loaded;
    for (const Measurement& m : set.points) {
        loaded << describe(m);
    }
    QCOMPARE(read, loaded);
}

QTEST_MAIN(TestCsv)
#include "test_csv.moc"
