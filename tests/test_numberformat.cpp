// The two number formats of the result fields, with the separator pinned.

#include "orbit/numberformat.h"

#include <QTest>

#include <cmath>
#include <limits>

class TestNumberFormat : public QObject {
    Q_OBJECT
private slots:
    void general_data();
    void general();
    void fixed_data();
    void fixed();
    void separatorIsUsedAndNothingElse();
    void decimals_data();
    void decimals();
    void fillInReplacesEachPlaceholderOnce();
};

void TestNumberFormat::general_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole number") << 200.0 << "200";
    QTest::newRow("two decimals") << 185.39 << "185.39";
    QTest::newRow("one") << 1.0 << "1";
    QTest::newRow("one hundredth") << 0.01 << "0.01";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    // 927 * 1.989e30 / 100 / 1.989e30 is 9.270000000000001 in double.
    QTest::newRow("15 digits hide the binary tail") << 927 * 1.989e30 / 100 / 1.989e30 << "9.27";
    QTest::newRow("omega 16.51 degrees")
        << 1651 / 100.0 * 3.14159265358979323846 / 180.0 * 180.0 / 3.14159265358979323846
        << "16.51";
    QTest::newRow("15th digit kept") << 1.23456789012345 << "1.23456789012345";
    // 1.234567890123455 is 1.23456789012345491... : the 16th digit is a 4.
    QTest::newRow("16th digit 4 rounds down") << 1.234567890123455 << "1.23456789012345";
    QTest::newRow("16th digit 6 rounds up") << 1.2345678901234561 << "1.23456789012346";
    // 1.963045138104345 is 1.96304513810434499987...: its 18-digit expansion
    // is ...34500, which then rounds up; exact rounding would go down.
    QTest::newRow("18 digits first, then half away") << 1.963045138104345 << "1.96304513810435";
    QTest::newRow("carry through nines") << 9.999999999999999 << "10";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("smallest plain") << 0.0001 << "0.0001";
    QTest::newRow("below 1e-4 uses exponent") << 0.00001 << "1E-5";
    QTest::newRow("1e15 uses exponent") << 1e15 << "1E+15";
}

void TestNumberFormat::general() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(formatGeneral(value, ".")), expected);
}

void TestNumberFormat::fixed_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three decimals") << 0.4323 << 3 << "0.432";
    QTest::newRow("two decimals") << 65.3612 << 2 << "65.36";
    QTest::newRow("semi-major axis") << 1.3812 << 2 << "1.38";
    QTest::newRow("five significant digits cap") << 1234.567 << 2 << "1234.60";
    QTest::newRow("largest amplitude") << 89223.0012 << 2 << "89223.00";
    QTest::newRow("filled with zeros") << 2.0 << 2 << "2.00";
    QTest::newRow("zero") << 0.0 << 2 << "0.00";
    QTest::newRow("eccentricity at 0") << 0.0003 << 3 << "0.000";
    QTest::newRow("tiny negative has no minus") << -1.7e-12 << 2 << "0.00";
    QTest::newRow("negative that stays") << -0.006 << 2 << "-0.01";
    QTest::newRow("half rounds away from zero") << 0.125 << 2 << "0.13";
    QTest::newRow("negative half rounds away") << -0.125 << 2 << "-0.13";
    QTest::newRow("just below half") << 0.12499999 << 2 << "0.12";
    // 1.005 is 1.00499999999999989... in binary: the 18-digit expansion
    // keeps that, so it rounds down.
    QTest::newRow("binary just below half") << 1.005 << 2 << "1.00";
    // 0.285 is 0.284999999999999975575...: 18 digits give
    // 0.284999999999999976, which rounds down too.
    QTest::newRow("18 digits first") << 0.285 << 2 << "0.28";
    QTest::newRow("carry into new digit") << 9.996 << 2 << "10.00";
    QTest::newRow("carry to six digits uses exponent") << 99999.6 << 2 << "1E+5";
    QTest::newRow("six-digit integer part uses exponent") << 123456.0 << 2 << "1.2346E+5";
}

void TestNumberFormat::fixed() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(formatFixed(value, decimals, ".")), expected);
}

void TestNumberFormat::separatorIsUsedAndNothingElse() {
    QCOMPARE(formatGeneral(185.39, ","), "185,39");
    QCOMPARE(formatGeneral(1234567.0, ","), "1234567");
    QCOMPARE(formatFixed(1234.567, 2, ","), "1234,60");
    // A separator of more than one byte (Arabic decimal separator in UTF-8).
    QCOMPARE(formatFixed(0.4323, 3, "\u066B"), "0\u066B432");
}

void TestNumberFormat::decimals_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rounded half to even binary value") << 2.675 << 2 << ","
                                                       << "2,67";
    QTest::newRow("no limit on significant digits") << 123456.789 << 2 << "."
                                                    << "123456.79";
    QTest::newRow("zero decimals has no separator") << 12.5 << 0 << ","
                                                    << "12";
    QTest::newRow("negative value keeps its sign") << -0.25 << 2 << ","
                                                   << "-0,25";
    QTest::newRow("negative rounding to zero has no sign") << -0.004 << 2 << ","
                                                           << "0,00";
    QTest::newRow("negative zero has no sign") << -0.0 << 1 << "."
                                               << "0.0";
}

void TestNumberFormat::decimals() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(formatDecimals(value, decimals, separator.toStdString())),
             expected);
}

void TestNumberFormat::fillInReplacesEachPlaceholderOnce() {
    QCOMPARE(fillIn("%2 von %1", {"a", "b"}), "b von a");
    // An argument that itself reads "%2" stays as it is.
    QCOMPARE(fillIn("%1 und %2", {"%2", "x"}), "%2 und x");
    // A placeholder without an argument, and a lone percent sign, stay.
    QCOMPARE(fillIn("%1 %3 100 %", {"a"}), "a %3 100 %");
}

QTEST_APPLESS_MAIN(TestNumberFormat)
#include "test_numberformat.moc"
