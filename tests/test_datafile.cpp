// The data-file reader on its own (standard library only): the one header
// rule, the rows it takes, the refusals with their exact messages, the
// comments it keeps, numbers whatever the locale, and files on disk.

#include "systems/datafile.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <fstream>
#include <locale>
#include <string>

namespace {

// The reader's messages are UTF-8 bytes and fromStdString decodes them as UTF-8, so „, − and ⁻⁶
// compare as characters and a failing check prints readable text.
QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A row as one line of text: epoch, rv, error (or "-") and instrument.
QString describe(const Measurement& m) {
    // NaN marks a missing error in a Measurement and is written as "-". The shortest form uses
    // just enough digits to read back the same double: 655.0 becomes "655", while 2459767.6226
    // keeps its four decimals, so a value that lost precision in the reader shows up as a
    // different string.
    auto number = [](double v) {
        return std::isnan(v) ? QStringLiteral("-")
                             : QString::number(v, 'g', QLocale::FloatingPointShortest);
    };
    // Without an instrument the last string is empty, but join still puts a blank before it. "1 2
    // - " therefore ends in a blank, and headerRule() relies on that when it looks for " - ".
    return QStringList{number(m.epoch), number(m.rv), number(m.rvError), qs(m.instrument)}.join(
        QLatin1Char(' '));
}

// One string per row in file order, so a single QCOMPARE checks the number of rows, their order
// and their values.
QStringList describe(const DataFile& file) {
    QStringList rows;
    for (const Measurement& m : file.rows) {
        rows << describe(m);
    }
    return rows;
}

// The view borrows the bytes for the length of the call. Its length is passed explicitly instead
// of being sought at a zero byte. The fixed name is what the expected messages in refusals_data()
// start with.
DataFile parse(const QByteArray& bytes) {
    return parseDataFile(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                         "points.csv");
}

// A decimal comma in the C++ global locale, as a German user's settings may give.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: this locale writes 2459767.6226 as 2.459.767,6226. Number reading
    // that follows the global locale would take the point for a group sign.
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

// Qt Test runs the private slots and pairs each test with the slot of the same name plus _data:
// that one fills a table first, then the test runs once per row and takes its columns with QFETCH.
// The column names in both must match as strings.
class TestDataFile : public QObject {
    Q_OBJECT
private slots:
    void headerRule_data();
    void headerRule();
    void refusals_data();
    void refusals();
    void commentsAreKept();
    void numbers_data();
    void numbers();
    void numbersIgnoreTheGlobalLocale();
    void filesOnDisk();
};

// Whether the first record names columns decides how every row is read.
void TestDataFile::headerRule_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("rows"); // as describe() writes them
    QTest::newRow("numbers on the first line are the first row, not a header")
        << QByteArray("1,2\n3,4\n") << QStringList{"1 2 - ", "3 4 - "};
    // The comment line comes before the names, so "first record" means the first line that is
    // neither a comment nor blank.
    QTest::newRow("the program's own layout: names with units")
        << QByteArray("# chart t0: 1\nepoch_hjd,rv_km_s,rv_err_km_s,instrument\n"
                      "2459767.6226,63.8,3,MagE\n")
        << QStringList{"2459767.6226 63.8 3 MagE"};
    QTest::newRow("chart days without errors, as BH2's model points")
        << QByteArray("day,rv_km_s\n655.0,15.15\n") << QStringList{"655 15.15 - "};
    // Position decides here: epoch, velocity, error, instrument. The x ends up as the instrument
    // and needs no number.
    QTest::newRow("names the reader does not know keep the plain columns")
        << QByteArray("a,b,c,d\n1,2,3,x\n") << QStringList{"1 2 3 x"};
    // The semicolon separates the fields, which frees the comma as decimal sign: "0,5;UVES;-1,5;7"
    // gives error 0.5, instrument UVES, velocity -1.5 and epoch 7, put back into the usual order
    // by describe().
    QTest::newRow("names in another order are taken by name")
        << QByteArray("Fehler;Instrument;Radialgeschwindigkeit (km/s);Epoche (Tage)\n"
                      "0,5;UVES;-1,5;7\n")
        << QStringList{"7 -1.5 0.5 UVES"};
    QTest::newRow("header after a byte order mark, comments and blank lines")
        << QByteArray("\xEF\xBB\xBF# a\r\n\r\n  # b\r\ntime,vrad\r\n1,2\r\n")
        << QStringList{"1 2 - "};
    QTest::newRow("header with quoted names")
        << QByteArray("\"epoch\",\"rv (km/s)\"\n1,2\n") << QStringList{"1 2 - "};
}

void TestDataFile::headerRule() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, rows);
    const DataFile file = parse(content);
    // Checked before the rows, so that a refused file fails with the reader's own message instead
    // of a bare difference in the lists.
    QVERIFY2(file.ok(), file.error.c_str());
    QCOMPARE(describe(file), rows);
    // The blanks on both sides keep a negative velocity from counting as a missing error: "7 -1.5
    // 0.5 UVES" holds " -1.5" but not " - ". The first row is enough because a file has errors on
    // all rows or on none.
    QCOMPARE(file.withErrors, !rows.front().contains(QStringLiteral(" - ")));
}

// Each refusal names the file and the line, in the words a user reads.
void TestDataFile::refusals_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("one name alone is no header")
        << QByteArray("epoch\n1,2\n")
        << "points.csv:1: „epoch,rv[,error[,instrument]]“ erwartet, aber 1 Spalte gefunden";
    QTest::newRow("a name beside a number is no header")
        << QByteArray("epoch,5\n1,2\n") << "points.csv:1: Epoche „epoch“ ist keine endliche Zahl";
    // Both fields read as numbers, which makes the line a data row; the later demand for a finite
    // epoch then refuses it.
    QTest::newRow("nan and inf are numbers, so no header")
        << QByteArray("nan,inf\n1,2\n") << "points.csv:1: Epoche „nan“ ist keine endliche Zahl";
    // The escape ends before the o, which is no hexadecimal digit. A letter from a to f in that
    // place would be swallowed into the escape.
    QTest::newRow("a control character makes no header and is shown as ?")
        << QByteArray("ep\x01och,rv\n1,2\n")
        << "points.csv:1: Epoche „ep?och“ ist keine endliche Zahl";
    QTest::newRow("bytes that are not UTF-8 make no header and are shown replaced")
        << QByteArray("ep\xFFoch,rv\n1,2\n")
        << QString::fromUtf8("points.csv:1: Epoche „ep\uFFFDoch“ ist keine endliche Zahl");
    QTest::newRow("a long field is cut to 40 characters")
        << QByteArray("1," + QByteArray(45, 'x') + "\n")
        << "points.csv:1: Radialgeschwindigkeit „" + QString(40, 'x') +
               "…“ ist keine endliche Zahl";
    QTest::newRow("a second header line is a row")
        << QByteArray("epoch,rv\n1,2\nepoch,rv\n")
        << "points.csv:3: Epoche „epoch“ ist keine endliche Zahl";
    QTest::newRow("a header naming the velocity twice")
        << QByteArray("epoch,rv,velocity\n1,2,3\n")
        << "points.csv:1: Die Kopfzeile nennt „rv“ und „velocity“ für dieselbe Größe; nur eine "
           "Spalte ist erlaubt";
    QTest::newRow("a row longer than the header")
        << QByteArray("epoch,rv\n1,2,3\n")
        << "points.csv:2: 3 Spalten, die Kopfzeile hat nur 2 "
           "Spalten";
    QTest::newRow("an error only on the second row")
        << QByteArray("1,2\n3,4,5\n")
        << "points.csv:2: Messfehler, aber die Zeilen davor haben keinen (alle Zeilen mit "
           "Messfehler oder keine)";
    QTest::newRow("an empty error field") << QByteArray("1,2,0.5,A\n3,4,,B\n")
                                          << "points.csv:2: Messfehler „“ ist keine endliche "
                                             "Zahl";
    // The comma splits "0,5" into two fields, so the row reads as epoch 1, velocity 2, error 0 and
    // instrument "5". The refusal comes from the lower limit for errors.
    QTest::newRow("a decimal comma in a comma file")
        << QByteArray("1,2,0,5\n")
        << "points.csv:1: Messfehler „0“ km/s ist nicht größer als 10⁻⁶ km/s";
    // One number may hold a point or a comma but not both; the reader does not take the point for
    // a thousands sign.
    QTest::newRow("a decimal comma in a semicolon file with a point as well")
        << QByteArray("1;2.000,5\n")
        << "points.csv:1: Radialgeschwindigkeit „2.000,5“ ist keine endliche Zahl";
    QTest::newRow("an epoch just beyond 10^7 days")
        << QByteArray("10000000.001,2\n")
        << "points.csv:1: Epoche „10000000.001“ liegt nicht zwischen −10⁷ und 10⁷ Tagen: keine "
           "Messung";
    // The magnitude is exactly the limit, so the limit itself is already refused, and the sign
    // does not matter.
    QTest::newRow("a velocity at the speed of light")
        << QByteArray("1;-299792,458\n")
        << "points.csv:1: Radialgeschwindigkeit „-299792,458“ km/s erreicht die "
           "Lichtgeschwindigkeit (299792,458 km/s)";
    QTest::newRow("an error above the speed of light")
        << QByteArray("1,2,299792.5\n")
        << "points.csv:1: Messfehler „299792.5“ km/s ist größer als die Lichtgeschwindigkeit "
           "(299792,458 km/s)";
    QTest::newRow("a quote that is never closed, counted from where its row starts")
        << QByteArray("1,2\n3,\"4\n\n")
        << "points.csv:2: ein Anführungszeichen wird bis zum "
           "Ende der Datei nicht geschlossen";
    QTest::newRow("a bad row before an unclosed quote is named first")
        << QByteArray("1,x\n3,\"4\n")
        << "points.csv:1: Radialgeschwindigkeit „x“ ist keine "
           "endliche Zahl";
    // No line is to blame when there are no rows, so this message quotes the file name and has no
    // line number.
    QTest::newRow("only a header")
        << QByteArray("epoch,rv\n") << "„points.csv“ enthält keine Datenzeilen";
    QTest::newRow("only comments") << QByteArray("# chart t0: 1\n# chart gamma: 2")
                                   << "„points.csv“ enthält keine Datenzeilen";
}

void TestDataFile::refusals() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const DataFile file = parse(content);
    QVERIFY(!file.ok());
    QCOMPARE(qs(file.error), message);
    // A refusal also empties the rows: the good first row of "1,2\\n3,4,5" must not reach a caller
    // as half a file.
    QVERIFY(file.rows.empty());
}

// The '#' lines reach the caller with their line numbers (the program's own
// files keep their chart placement there), wherever they stand.
void TestDataFile::commentsAreKept() {
    const DataFile file =
        parse("\xEF\xBB\xBF# chart t0: 2459756.77\r\nepoch,rv\r\n1,2\r\n\t#  after   \r\n3,4\n#");
    QVERIFY2(file.ok(), file.error.c_str());
    QCOMPARE(file.rows.size(), std::size_t(2));
    QCOMPARE(file.comments.size(), std::size_t(3));
    QCOMPARE(file.comments[0].line, 1);
    QCOMPARE(qs(file.comments[0].text), QStringLiteral("chart t0: 2459756.77"));
    QCOMPARE(file.comments[1].line, 4);
    QCOMPARE(qs(file.comments[1].text), QStringLiteral("after"));
    QCOMPARE(file.comments[2].line, 6);
    QCOMPARE(qs(file.comments[2].text), QString());
}

void TestDataFile::numbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value"); // NaN: not compared
    QTest::newRow("decimal point") << "-63.8" << ',' << true << -63.8;
    QTest::newRow("exponent") << "1.1E-6" << ',' << true << 1.1e-6;
    QTest::newRow("no digit before the point") << ".5" << ',' << true << 0.5;
    QTest::newRow("no digit after the point") << "5." << ',' << true << 5.0;
    QTest::newRow("decimal comma with semicolons") << "2459767,6226" << ';' << true << 2459767.6226;
    QTest::newRow("decimal comma with commas") << "2,5" << ',' << false << 0.0;
    QTest::newRow("both decimal signs") << "1.234,5" << ';' << false << 0.0;
    QTest::newRow("plus sign") << "+1" << ',' << false << 0.0;
    QTest::newRow("blank before") << " 1" << ',' << false << 0.0;
    QTest::newRow("exponent without digits") << "1e" << ',' << false << 0.0;
    QTest::newRow("hexadecimal") << "0x10" << ',' << false << 0.0;
    // The largest double is about 1.8e308 and the smallest above zero about 4.9e-324. Values
    // outside are refused instead of turning into infinity or zero, while "0e-400" is exactly zero
    // and passes.
    QTest::newRow("beyond a double") << "1e400" << ',' << false << 0.0;
    QTest::newRow("below a double") << "1e-400" << ',' << false << 0.0;
    QTest::newRow("zero with an exponent") << "0e-400" << ',' << true << 0.0;
    QTest::newRow("infinity") << "-Infinity" << ',' << true << -HUGE_VAL;
    QTest::newRow("not a number") << "NaN" << ',' << true << std::nan("");
    QTest::newRow("empty") << "" << ',' << false << 0.0;
}

void TestDataFile::numbers() {
    QFETCH(QString, text);
    QFETCH(char, separator);
    QFETCH(bool, number);
    QFETCH(double, value);
    // A start value that no row expects: a call that returns true without writing the result fails
    // the comparison below.
    double read = 12345;
    QCOMPARE(parseDataNumber(text.toStdString(), separator, read), number);
    if (number && !std::isnan(value)) {
        QCOMPARE(read, value);
    } else if (number) {
        // NaN is unequal to itself, so it gets a check of its own.
        QVERIFY(std::isnan(read));
    }
}

// A German user's locale must not turn "2459767.6226" into another number or
// refuse it: the format has its own decimal signs.
void TestDataFile::numbersIgnoreTheGlobalLocale() {
    // The locale owns the facet and deletes it, so the bare new leaks nothing. global() hands back
    // the locale it replaces, which is needed to restore it.
    const std::locale before =
        std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    double value = 0;
    const bool point = parseDataNumber("2459767.6226", ',', value);
    // Copied out because the next call gets the same variable.
    const double pointValue = value;
    const bool comma = parseDataNumber("2459767,6226", ',', value);
    // Restored before the first check: a failing QVERIFY leaves the function at once, and the
    // comma locale would stay set for the tests after it.
    std::locale::global(before);
    QVERIFY(point);
    QCOMPARE(pointValue, 2459767.6226);
    QVERIFY(!comma);
}

void TestDataFile::filesOnDisk() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string folder = dir.path().toStdString();
    // The stream is a temporary, closed and flushed at the end of its statement, so the file is
    // complete before its path is returned. Binary mode keeps line ends as they are; translated
    // ones would change the exact sizes tested below.
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
        return folder + "/" + name;
    };
    // Exactly 1 MiB is still a data file; one byte more is not.
    std::string largest = "1,2\n";
    // The padding is blank lines, which the reader skips, so the file reaches the size limit and
    // still holds one row.
    largest.resize(MaximumDataFileSize, '\n');
    const DataFile fits = readDataFile(write("largest.csv", largest));
    QVERIFY2(fits.ok(), fits.error.c_str());
    QCOMPARE(describe(fits), QStringList{"1 2 - "});
    const std::string tooLarge = write("too-large.csv", largest + "\n");
    QCOMPARE(qs(readDataFile(tooLarge).error),
             qs("„" + tooLarge + "“ ist größer als 1 MiB und damit keine Datendatei"));

    const std::string missing = folder + "/missing.csv";
    QCOMPARE(qs(readDataFile(missing).error), qs("„" + missing + "“ lässt sich nicht lesen"));
    // A folder exists but has no content to read, and gets the same message as a missing file.
    QCOMPARE(qs(readDataFile(folder).error), qs("„" + folder + "“ lässt sich nicht lesen"));

    // Messages name the file as given.
    const std::string bad = write("bad.csv", "1,2\n3,x\n");
    QCOMPARE(qs(readDataFile(bad).error),
             qs(bad + ":2: Radialgeschwindigkeit „x“ ist keine endliche Zahl"));
}

// Runs without an application object. The generated moc code is included after it because the
// Q_OBJECT class is defined in this .cpp.
QTEST_APPLESS_MAIN(TestDataFile)
#include "test_datafile.moc"
