// SPDX-License-Identifier: GPL-3.0-or-later
// The two number formats of the result fields, with the separator pinned.

#include "testsupport.h"

#include "texts/numberformat.h"

#include <cmath>
#include <limits>

namespace {

struct GeneralRow {
    const char* name;
    double value;
    const char* expected;
};

const GeneralRow GeneralRows[] = {
    {"whole number", 200.0, "200"},
    {"two decimals", 185.39, "185.39"},
    {"one", 1.0, "1"},
    {"one hundredth", 0.01, "0.01"},
    {"zero", 0.0, "0"},
    {"negative zero", -0.0, "0"},
    // 927 * 1.989e30 / 100 / 1.989e30 is 9.270000000000001 in double.
    {"15 digits hide the binary tail", 927 * 1.989e30 / 100 / 1.989e30, "9.27"},
    {"omega 16.51 degrees",
     1651 / 100.0 * 3.14159265358979323846 / 180.0 * 180.0 / 3.14159265358979323846, "16.51"},
    {"15th digit kept", 1.23456789012345, "1.23456789012345"},
    // 1.234567890123455 is 1.23456789012345491... : the 16th digit is a 4.
    {"16th digit 4 rounds down", 1.234567890123455, "1.23456789012345"},
    {"16th digit 6 rounds up", 1.2345678901234561, "1.23456789012346"},
    // 1.963045138104345 is 1.96304513810434499987...: its 18-digit expansion
    // is ...34500, which then rounds up; exact rounding would go down.
    {"18 digits first, then half away", 1.963045138104345, "1.96304513810435"},
    {"carry through nines", 9.999999999999999, "10"},
    {"negative", -2.5, "-2.5"},
    {"smallest plain", 0.0001, "0.0001"},
    {"below 1e-4 uses exponent", 0.00001, "1E-5"},
    {"1e15 uses exponent", 1e15, "1E+15"},
};

class General : public ::testing::TestWithParam<GeneralRow> {};

TEST_P(General, Formats) {
    const GeneralRow& row = GetParam();
    ASSERT_EQ(formatGeneral(row.value, "."), row.expected);
}

INSTANTIATE_TEST_SUITE_P(NumberFormat, General, ::testing::ValuesIn(GeneralRows), RowName());

struct FixedRow {
    const char* name;
    double value;
    int decimals;
    const char* expected;
};

const FixedRow FixedRows[] = {
    {"three decimals", 0.4323, 3, "0.432"},
    {"two decimals", 65.3612, 2, "65.36"},
    {"semi-major axis", 1.3812, 2, "1.38"},
    {"five significant digits cap", 1234.567, 2, "1234.60"},
    {"largest amplitude", 89223.0012, 2, "89223.00"},
    {"filled with zeros", 2.0, 2, "2.00"},
    {"zero", 0.0, 2, "0.00"},
    {"eccentricity at 0", 0.0003, 3, "0.000"},
    {"tiny negative has no minus", -1.7e-12, 2, "0.00"},
    {"negative that stays", -0.006, 2, "-0.01"},
    {"half rounds away from zero", 0.125, 2, "0.13"},
    {"negative half rounds away", -0.125, 2, "-0.13"},
    {"just below half", 0.12499999, 2, "0.12"},
    // 1.005 is 1.00499999999999989... in binary: the 18-digit expansion
    // keeps that, so it rounds down.
    {"binary just below half", 1.005, 2, "1.00"},
    // 0.285 is 0.284999999999999975575...: 18 digits give
    // 0.284999999999999976, which rounds down too.
    {"18 digits first", 0.285, 2, "0.28"},
    {"carry into new digit", 9.996, 2, "10.00"},
    {"carry to six digits uses exponent", 99999.6, 2, "1E+5"},
    {"six-digit integer part uses exponent", 123456.0, 2, "1.2346E+5"},
};

class Fixed : public ::testing::TestWithParam<FixedRow> {};

TEST_P(Fixed, Formats) {
    const FixedRow& row = GetParam();
    ASSERT_EQ(formatFixed(row.value, row.decimals, "."), row.expected);
}

INSTANTIATE_TEST_SUITE_P(NumberFormat, Fixed, ::testing::ValuesIn(FixedRows), RowName());

TEST(NumberFormat, SeparatorIsUsedAndNothingElse) {
    ASSERT_EQ(formatGeneral(185.39, ","), "185,39");
    ASSERT_EQ(formatGeneral(1234567.0, ","), "1234567");
    ASSERT_EQ(formatFixed(1234.567, 2, ","), "1234,60");
    // A separator of more than one byte (Arabic decimal separator in UTF-8).
    ASSERT_EQ(formatFixed(0.4323, 3, "\u066B"), "0\u066B432");
}

struct DecimalsRow {
    const char* name;
    double value;
    int decimals;
    const char* separator;
    const char* expected;
};

const DecimalsRow DecimalsRows[] = {
    {"rounded half to even binary value", 2.675, 2, ",", "2,67"},
    {"no limit on significant digits", 123456.789, 2, ".", "123456.79"},
    {"zero decimals has no separator", 12.5, 0, ",", "12"},
    {"negative value keeps its sign", -0.25, 2, ",", "-0,25"},
    {"negative rounding to zero has no sign", -0.004, 2, ",", "0,00"},
    {"negative zero has no sign", -0.0, 1, ".", "0.0"},
};

class Decimals : public ::testing::TestWithParam<DecimalsRow> {};

TEST_P(Decimals, Formats) {
    const DecimalsRow& row = GetParam();
    ASSERT_EQ(formatDecimals(row.value, row.decimals, row.separator), row.expected);
}

INSTANTIATE_TEST_SUITE_P(NumberFormat, Decimals, ::testing::ValuesIn(DecimalsRows), RowName());

TEST(NumberFormat, FillInReplacesEachPlaceholderOnce) {
    ASSERT_EQ(fillIn("%2 von %1", {"a", "b"}), "b von a");
    // An argument that itself reads "%2" stays as it is.
    ASSERT_EQ(fillIn("%1 und %2", {"%2", "x"}), "%2 und x");
    // A placeholder without an argument, and a lone percent sign, stay.
    ASSERT_EQ(fillIn("%1 %3 100 %", {"a"}), "a %3 100 %");
}

} // namespace
