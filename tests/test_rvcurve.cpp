// The command-line tool: output format, locale, options and its errors.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
    void badInput_data();
    void badInput();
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
    QCOMPARE(lines.mid(7), (QStringList{"RMS\t0,21", "Chi2\t1,33", "f(M)\t0,77", "Mmin\t1,67",
                                        "Urteil\tDer Begleiter ist ein Neutronenstern oder ein "
                                        "Schwarzes Loch."}));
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

void TestRvCurve::badInput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--speed", "3"} << "unknown option '--speed'";
    QTest::newRow("unknown system") << QStringList{"--system", "Gaia BH4"}
                                    << "unknown system 'Gaia BH4' (allowed: \"Gaia BH1\"";
    QTest::newRow("not an integer")
        << QStringList{"--omega", "12.5"} << "--omega: '12.5' is not a whole number";
    QTest::newRow("trailing garbage")
        << QStringList{"--mass", "100x"} << "--mass: '100x' is not a whole number";
    QTest::newRow("missing value") << QStringList{"--offset"} << "--offset needs a value";
    QTest::newRow("below range") << QStringList{"--offset", "-801"}
                                 << "--offset -801 is outside its range -800 .. 200";
    QTest::newRow("period above the system's maximum")
        << QStringList{"--period", "25001"} << "--period 25001 is outside its range 1 .. 25000";
    QTest::newRow("unwritable png")
        << QStringList{"--png", "/nonexistent-folder/curve.png"} << "--png: cannot write";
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

QTEST_GUILESS_MAIN(TestRvCurve)
#include "test_rvcurve.moc"
