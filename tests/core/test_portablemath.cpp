// SPDX-License-Identifier: GPL-3.0-or-later
// The core's own cos, sin, pow, cbrt and log10 (orbit/portablemath): as
// accurate as the system's, the IEEE special values exactly, and the same bits
// as the browser build's libc where glibc rounds the other way.

#include "generalreduction.h"
#include "testsupport.h"

#include "orbit/portablemath.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace {

enum class Fn { Cos, Sin, Pow, Cbrt, Log10 };

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Third = 1.0 / 3.0;

const char* nameOf(Fn f) {
    switch (f) {
    case Fn::Cos:
        return "cos";
    case Fn::Sin:
        return "sin";
    case Fn::Pow:
        return "pow";
    case Fn::Cbrt:
        return "cbrt";
    case Fn::Log10:
        return "log10";
    }
    return "?";
}

double portableOf(Fn f, double x, double y) {
    switch (f) {
    case Fn::Cos:
        return portable::cos(x);
    case Fn::Sin:
        return portable::sin(x);
    case Fn::Pow:
        return portable::pow(x, y);
    case Fn::Cbrt:
        return portable::cbrt(x);
    case Fn::Log10:
        return portable::log10(x);
    }
    return NaN;
}

// The system's libm. For cbrt the long double cube root rounded to double:
// glibc's own cbrt is up to 3 ulp off (for example at 0x1.80cc13b501982p-134),
// so it cannot judge a function that is within 1 ulp.
double referenceOf(Fn f, double x, double y) {
    switch (f) {
    case Fn::Cos:
        return std::cos(x);
    case Fn::Sin:
        return std::sin(x);
    case Fn::Pow:
        return std::pow(x, y);
    case Fn::Cbrt:
        return static_cast<double>(std::cbrt(static_cast<long double>(x)));
    case Fn::Log10:
        return std::log10(x);
    }
    return NaN;
}

std::uint64_t bitsOf(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// Doubles in the order of the number line as integers, so that neighbours
// differ by one (-0 and +0 are the same point).
std::int64_t ordered(double x) {
    const auto i = static_cast<std::int64_t>(bitsOf(x));
    return i < 0 ? std::numeric_limits<std::int64_t>::min() - i : i;
}

// Units in the last place between two results; NaN is only next to NaN.
std::uint64_t ulpsBetween(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) ? 0 : std::numeric_limits<std::uint64_t>::max();
    }
    const auto ia = static_cast<std::uint64_t>(ordered(a));
    const auto ib = static_cast<std::uint64_t>(ordered(b));
    return ordered(a) > ordered(b) ? ia - ib : ib - ia;
}

// Hexadecimal, exact to the last bit.
std::string hex(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

std::string describe(Fn f, double x, double y) {
    return f == Fn::Pow ? "pow(" + hex(x) + ", " + hex(y) + ")"
                        : std::string(nameOf(f)) + "(" + hex(x) + ")";
}

// Row names keep the signs apart ("cos(+0)" and "cos(-0)" are two rows).
struct SignedRowName {
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        std::string spelled;
        for (char c : std::string(info.param.name)) {
            spelled += c == '-'   ? std::string("minus")
                       : c == '+' ? std::string("plus")
                                  : std::string(1, c);
        }
        return rowName(spelled);
    }
};

// One call of a function: f(x), or pow(x, y).
struct ArgumentRow {
    std::string name;
    Fn f;
    double x;
    double y;
};

// Chosen arguments, each at a border of the methods inside the functions.
std::vector<ArgumentRow> chosenRows() {
    std::vector<ArgumentRow> rows;
    const double piOver2 = 0x1.921fb54442d18p+0;
    // The borders of the argument reduction: no reduction up to pi/4, the
    // fixed multiples of pi/2 up to 9 pi/4 (with the cancelling ones near
    // pi/2, 3 pi/2 and 2 pi), the medium case up to 2^20 pi/2, then the
    // reduction with 2/pi to hundreds of bits.
    const struct {
        const char* name;
        double x;
    } angles[] = {
        {"subnormal", 0x1p-1070},
        {"tiny", 1e-300},
        {"below 2^-27", 0x1p-28},
        {"0.1", 0.1},
        {"just below pi/4", 0x1.921fb54442d17p-1},
        {"just above pi/4", 0x1.921fb54442d19p-1},
        {"1", 1.0},
        {"nearest pi/2", piOver2},
        {"nearest pi", 2 * piOver2},
        {"nearest 3 pi/2", 3 * piOver2},
        {"nearest 2 pi", 4 * piOver2},
        {"3", 3.0},
        {"7 (beyond 9 pi/4)", 7.0},
        {"trace angle 1234.5", 1234.5},
        {"trace angle 30000.25", 30000.25},
        {"nearest 2^20 pi/2", 0x1.921fb54442d18p+20},
        {"just above 2^20 pi/2", 0x1.921fb54442d19p+20},
        {"1e9", 1e9},
        {"BH3 corner 1.6e11", 1.6e11},
        {"just below 2^47", 0x1.fffffffffffffp+46},
        {"2^47 (unspecialised reduction)", 0x1p47},
        {"1e6 + 0.5", 1e6 + 0.5},
        {"1e22", 1e22},
        {"2^200", 0x1p200},
        {"1e300", 1e300},
        {"largest double", std::numeric_limits<double>::max()},
    };
    for (Fn f : {Fn::Cos, Fn::Sin}) {
        for (const auto& a : angles) {
            rows.push_back({std::string(nameOf(f)) + "(" + a.name + ")", f, a.x, 0.0});
            rows.push_back({std::string(nameOf(f)) + "(-" + a.name + ")", f, -a.x, 0.0});
        }
    }
    // The semi-major axis: (G (M + m) P^2 / 4 pi^2)^(1/3) in metres, from
    // a few days around a light star to decades around a heavy pair.
    rows.push_back({"pow: semi-major axis of a 2-day orbit", Fn::Pow, 3.1e29, Third});
    rows.push_back({"pow: semi-major axis of BH3", Fn::Pow, 2.4e39, Third});
    rows.push_back({"pow: semi-major axis at the longest period", Fn::Pow, 8.7e41, Third});
    rows.push_back({"pow: square root of 2", Fn::Pow, 2.0, 0.5});
    rows.push_back({"pow: 10^-3", Fn::Pow, 10.0, -3.0});
    rows.push_back({"pow: (-2)^3", Fn::Pow, -2.0, 3.0});
    rows.push_back({"pow: (-1.5)^-7", Fn::Pow, -1.5, -7.0});
    rows.push_back({"pow: close to 1 to a large power", Fn::Pow, 0.999999, 1e6});
    rows.push_back({"pow: subnormal base", Fn::Pow, 0x1p-1060, 0.5});
    rows.push_back({"pow: result just above the subnormals", Fn::Pow, 0.5, 1021.5});
    rows.push_back({"pow: result subnormal", Fn::Pow, 0.5, 1040.3});
    rows.push_back({"pow: result near the largest double", Fn::Pow, 2.0, 1023.99});
    rows.push_back({"pow: exponent below 2^-65", Fn::Pow, 3.0, 0x1p-70});
    for (double x : {0x1p-1070, 1e-300, 1e-5, 0.25, 1.0 - 0x1p-53, 6.0 * 0.2, 27.5, 1e300}) {
        rows.push_back({"cbrt(" + hex(x) + ")", Fn::Cbrt, x, 0.0});
        rows.push_back({"cbrt(" + hex(-x) + ")", Fn::Cbrt, -x, 0.0});
    }
    for (double x : {0x1p-1070, 1e-300, 0.0015, 0.999999, 1.0 + 0x1p-52, 9.99999999, 999.9999,
                     1e15 + 1, 1e300}) {
        rows.push_back({"log10(" + hex(x) + ")", Fn::Log10, x, 0.0});
    }
    return rows;
}

// A range of arguments sampled evenly over its exponents.
struct RangeRow {
    const char* name;
    Fn f;
    double low;  // |x| from 2^low
    double high; // to 2^high
    double y;    // pow's exponent; NaN: sampled in -20 .. 20
};

const RangeRow RangeRows[] = {
    {"cos over one turn", Fn::Cos, -10.0, 2.0, 0.0},
    {"cos of long traces' angles", Fn::Cos, 2.0, 16.0, 0.0},
    {"cos medium reduction", Fn::Cos, 16.0, 20.6, 0.0},
    {"cos reduction up to 2^47", Fn::Cos, 20.7, 47.0, 0.0},
    {"cos large reduction", Fn::Cos, 20.7, 1023.0, 0.0},
    {"sin over one turn", Fn::Sin, -10.0, 2.0, 0.0},
    {"sin of long traces' angles", Fn::Sin, 2.0, 16.0, 0.0},
    {"sin medium reduction", Fn::Sin, 16.0, 20.6, 0.0},
    {"sin reduction up to 2^47", Fn::Sin, 20.7, 47.0, 0.0},
    {"sin large reduction", Fn::Sin, 20.7, 1023.0, 0.0},
    {"pow cube roots of orbits", Fn::Pow, 90.0, 145.0, Third},
    {"pow general", Fn::Pow, -100.0, 100.0, NaN},
    {"cbrt Kepler start (0 .. 1.5)", Fn::Cbrt, -20.0, 0.6, 0.0},
    {"cbrt whole range", Fn::Cbrt, -1074.0, 1023.0, 0.0},
    {"log10 uncertainties and values", Fn::Log10, -30.0, 30.0, 0.0},
    {"log10 whole range", Fn::Log10, -1074.0, 1023.0, 0.0},
};

// A call with its exact result.
struct ExactRow {
    const char* name;
    Fn f;
    double x;
    double y;
    double expected;
};

const ExactRow SpecialRows[] = {
    {"cos(+0) = 1", Fn::Cos, 0.0, 0.0, 1.0},
    {"cos(-0) = 1", Fn::Cos, -0.0, 0.0, 1.0},
    {"cos(+inf) = NaN", Fn::Cos, Inf, 0.0, NaN},
    {"cos(-inf) = NaN", Fn::Cos, -Inf, 0.0, NaN},
    {"cos(NaN) = NaN", Fn::Cos, NaN, 0.0, NaN},
    {"sin(+0) = +0", Fn::Sin, 0.0, 0.0, 0.0},
    {"sin(-0) = -0", Fn::Sin, -0.0, 0.0, -0.0},
    {"sin(-tiny) = -tiny", Fn::Sin, -1e-300, 0.0, -1e-300},
    {"sin(+inf) = NaN", Fn::Sin, Inf, 0.0, NaN},
    {"sin(-inf) = NaN", Fn::Sin, -Inf, 0.0, NaN},
    {"sin(NaN) = NaN", Fn::Sin, NaN, 0.0, NaN},
    {"cbrt(+0) = +0", Fn::Cbrt, 0.0, 0.0, 0.0},
    {"cbrt(-0) = -0", Fn::Cbrt, -0.0, 0.0, -0.0},
    {"cbrt(27) = 3", Fn::Cbrt, 27.0, 0.0, 3.0},
    {"cbrt(-8) = -2", Fn::Cbrt, -8.0, 0.0, -2.0},
    {"cbrt(2^-1071) = 2^-357", Fn::Cbrt, 0x1p-1071, 0.0, 0x1p-357},
    {"cbrt(+inf) = +inf", Fn::Cbrt, Inf, 0.0, Inf},
    {"cbrt(-inf) = -inf", Fn::Cbrt, -Inf, 0.0, -Inf},
    {"cbrt(NaN) = NaN", Fn::Cbrt, NaN, 0.0, NaN},
    {"log10(1) = +0", Fn::Log10, 1.0, 0.0, 0.0},
    {"log10(1000) = 3", Fn::Log10, 1000.0, 0.0, 3.0},
    {"log10(+0) = -inf", Fn::Log10, 0.0, 0.0, -Inf},
    {"log10(-0) = -inf", Fn::Log10, -0.0, 0.0, -Inf},
    {"log10(-1) = NaN", Fn::Log10, -1.0, 0.0, NaN},
    {"log10(+inf) = +inf", Fn::Log10, Inf, 0.0, Inf},
    {"log10(NaN) = NaN", Fn::Log10, NaN, 0.0, NaN},
    // pow as C99 Annex F has it.
    {"pow(NaN, +0) = 1", Fn::Pow, NaN, 0.0, 1.0},
    {"pow(-3, -0) = 1", Fn::Pow, -3.0, -0.0, 1.0},
    {"pow(1, NaN) = 1", Fn::Pow, 1.0, NaN, 1.0},
    {"pow(1, -inf) = 1", Fn::Pow, 1.0, -Inf, 1.0},
    {"pow(-1, +inf) = 1", Fn::Pow, -1.0, Inf, 1.0},
    {"pow(NaN, 1) = NaN", Fn::Pow, NaN, 1.0, NaN},
    {"pow(2, NaN) = NaN", Fn::Pow, 2.0, NaN, NaN},
    {"pow(-8, 1/3) = NaN", Fn::Pow, -8.0, Third, NaN},
    {"pow(+0, -3) = +inf", Fn::Pow, 0.0, -3.0, Inf},
    {"pow(-0, -3) = -inf", Fn::Pow, -0.0, -3.0, -Inf},
    {"pow(-0, -2) = +inf", Fn::Pow, -0.0, -2.0, Inf},
    {"pow(-0, -inf) = +inf", Fn::Pow, -0.0, -Inf, Inf},
    {"pow(+0, 3) = +0", Fn::Pow, 0.0, 3.0, 0.0},
    {"pow(-0, 3) = -0", Fn::Pow, -0.0, 3.0, -0.0},
    {"pow(-0, 2) = +0", Fn::Pow, -0.0, 2.0, 0.0},
    {"pow(-0, 0.5) = +0", Fn::Pow, -0.0, 0.5, 0.0},
    {"pow(0.5, +inf) = +0", Fn::Pow, 0.5, Inf, 0.0},
    {"pow(0.5, -inf) = +inf", Fn::Pow, 0.5, -Inf, Inf},
    {"pow(-2, +inf) = +inf", Fn::Pow, -2.0, Inf, Inf},
    {"pow(2, -inf) = +0", Fn::Pow, 2.0, -Inf, 0.0},
    {"pow(-inf, -3) = -0", Fn::Pow, -Inf, -3.0, -0.0},
    {"pow(-inf, -2) = +0", Fn::Pow, -Inf, -2.0, 0.0},
    {"pow(-inf, 3) = -inf", Fn::Pow, -Inf, 3.0, -Inf},
    {"pow(-inf, 0.5) = +inf", Fn::Pow, -Inf, 0.5, Inf},
    {"pow(+inf, -1) = +0", Fn::Pow, Inf, -1.0, 0.0},
    {"pow(+inf, 0.5) = +inf", Fn::Pow, Inf, 0.5, Inf},
    {"pow(10, 400) overflows to +inf", Fn::Pow, 10.0, 400.0, Inf},
    {"pow(-10, 401) overflows to -inf", Fn::Pow, -10.0, 401.0, -Inf},
    {"pow(10, -400) underflows to +0", Fn::Pow, 10.0, -400.0, 0.0},
    {"pow(-10, -401) underflows to -0", Fn::Pow, -10.0, -401.0, -0.0},
    {"pow(2, 10) = 1024", Fn::Pow, 2.0, 10.0, 1024.0},
    {"pow(2, -1074) = smallest subnormal", Fn::Pow, 2.0, -1074.0, 0x1p-1074},
    {"pow(4, 0.5) = 2", Fn::Pow, 4.0, 0.5, 2.0},
};

// Arguments where glibc's result is one ulp away from that of emscripten's
// libc (musl, Debian's emscripten 3.1.6), with musl's result, printed by a
// program compiled with emcc -O2 and run under Node: a fault in the copy or a
// build that contracts into fused multiply-adds changes these bits.
const ExactRow MuslRows[] = {
    {"cos one turn a", Fn::Cos, 0x1.e31fe8464c54cp+1, 0, -0x1.9cdbb59424c88p-1},
    {"cos one turn b", Fn::Cos, -0x1.ddf864e16168ap+1, 0, -0x1.a8b6bb3565052p-1},
    {"cos one turn c", Fn::Cos, -0x1.3de98da8f9924p+1, 0, -0x1.95222e30b9932p-1},
    {"cos trace a", Fn::Cos, -0x1.342d3c1e4cc1dp+11, 0, -0x1.7b4092fb33abep-1},
    {"cos trace b", Fn::Cos, 0x1.77483c298f806p+10, 0, 0x1.b3ca769f8d74fp-1},
    {"cos trace c", Fn::Cos, -0x1.37aabf4e77aecp+11, 0, 0x1.dac0895ee4798p-2},
    {"cos medium a", Fn::Cos, -0x1.d14ebb4d4e50ap+18, 0, -0x1.11df55678f730p-1},
    {"cos medium b", Fn::Cos, -0x1.ad5777a4f71c4p+19, 0, -0x1.663bf702508dap-1},
    {"cos large a", Fn::Cos, -0x1.4bf33b80c895ap+525, 0, -0x1.8202bc1fe2cadp-1},
    {"cos large b", Fn::Cos, -0x1.870e309da6180p+378, 0, -0x1.83021311b4095p-3},
    {"cos large c", Fn::Cos, 0x1.fc20de123c396p+488, 0, -0x1.83294281de5d6p-1},
    {"sin one turn a", Fn::Sin, 0x1.3c051781267e8p-1, 0, 0x1.28554392e3222p-1},
    {"sin one turn b", Fn::Sin, 0x1.40cf10e2b0e5cp+1, 0, 0x1.2fd1d221ea026p-1},
    {"sin one turn c", Fn::Sin, 0x1.f28e05bc26a74p+1, 0, -0x1.5e421c99e55dap-1},
    {"sin trace a", Fn::Sin, -0x1.3698983f60c33p+9, 0, 0x1.7e593ef0a0f7ep-1},
    {"sin trace b", Fn::Sin, 0x1.415c03c8c8a10p+11, 0, 0x1.bcccb54209070p-1},
    {"sin medium a", Fn::Sin, 0x1.e39d7b37ad6fdp+18, 0, 0x1.bd3e6760e9d7cp-4},
    {"sin medium b", Fn::Sin, -0x1.6301a7e65bd3cp+20, 0, -0x1.fe17e9c1df860p-1},
    {"sin large a", Fn::Sin, -0x1.8e1e15e73970ep+119, 0, 0x1.532b8879d4d9bp-1},
    {"sin large b", Fn::Sin, 0x1.dcd791652fd96p+807, 0, 0x1.c8c76d762a344p-1},
    {"pow third a", Fn::Pow, 0x1.b7c404fef59bcp+184, Third, 0x1.82498c4eab7b6p+61},
    {"pow third b", Fn::Pow, 0x1.c96a873e36fd4p+328, Third, 0x1.87633dea19a50p+109},
    {"pow third c", Fn::Pow, 0x1.1efba48504962p+193, Third, 0x1.4f0f3fbc22d96p+64},
    {"pow general a", Fn::Pow, 0x1.742bf5390a0f2p-45, 0x1.e5406d4c3c083p+2, 0x1.ddd8967904b2ep-338},
    {"pow general b", Fn::Pow, 0x1.d6b6a15b6563fp+57, -0x1.670d140b56fd8p+0, 0x1.c4c3197ee807cp-82},
    {"pow general c", Fn::Pow, 0x1.5c900d0fae5eap+81, 0x1.3e05c5906bc34p+0, 0x1.2182d483017aap+101},
    {"cbrt a", Fn::Cbrt, 0x1.777c87155ff63p-1, 0, 0x1.cdb8262118bfdp-1},
    {"cbrt b", Fn::Cbrt, 0x1.ba1b88d591e4ep-1, 0, 0x1.e78dcb4e45423p-1},
    {"cbrt c", Fn::Cbrt, 0x1.3c292e60bb732p-1, 0, 0x1.b3ff0531231f6p-1},
    {"log10 a", Fn::Log10, 0x1.af8eff301a052p+48, 0, 0x1.d5a3c131d8303p+3},
    {"log10 b", Fn::Log10, 0x1.bb22cb790c6aep-14, 0, -0x1.fcf198cef96c9p+1},
    {"log10 c", Fn::Log10, 0x1.b67e06221af1dp+25, 0, 0x1.f09b2ff0acb8cp+2},
};

} // namespace

class ChosenArgumentsWithinOneUlp : public ::testing::TestWithParam<ArgumentRow> {};

TEST_P(ChosenArgumentsWithinOneUlp, AgainstTheSystem) {
    const Fn f = GetParam().f;
    const double x = GetParam().x;
    const double y = GetParam().y;
    const double value = portableOf(f, x, y);
    const double reference = referenceOf(f, x, y);
    ASSERT_TRUE(ulpsBetween(value, reference) <= 1)
        << describe(f, x, y) << " = " << hex(value) << ", reference " << hex(reference);
}

INSTANTIATE_TEST_SUITE_P(PortableMath, ChosenArgumentsWithinOneUlp,
                         ::testing::ValuesIn(chosenRows()), SignedRowName());

class SampledRangesWithinOneUlp : public ::testing::TestWithParam<RangeRow> {};

// Many arguments spread evenly over the exponents of a range (both signs for
// cos, sin and cbrt); every result within 1 ulp.
TEST_P(SampledRangesWithinOneUlp, AgainstTheSystem) {
    const Fn f = GetParam().f;
    const double low = GetParam().low;
    const double high = GetParam().high;
    const double y = GetParam().y;
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> exponent(low, high);
    std::uniform_real_distribution<double> power(-20.0, 20.0);
    std::uint64_t worst = 0;
    std::string where;
    for (int i = 0; i < 40000; ++i) {
        double x = std::exp2(exponent(random));
        if ((f == Fn::Cos || f == Fn::Sin || f == Fn::Cbrt) && (i & 1)) {
            x = -x;
        }
        const double yy = std::isnan(y) ? power(random) : y;
        const double value = portableOf(f, x, yy);
        const std::uint64_t ulps = ulpsBetween(value, referenceOf(f, x, yy));
        if (ulps > worst) {
            worst = ulps;
            where = describe(f, x, yy);
        }
    }
    ASSERT_TRUE(worst <= 1) << worst << " ulp at " << where;
}

INSTANTIATE_TEST_SUITE_P(PortableMath, SampledRangesWithinOneUlp, ::testing::ValuesIn(RangeRows),
                         SignedRowName());

class SpecialValuesExactly : public ::testing::TestWithParam<ExactRow> {};

// Exactly, sign of zero included.
TEST_P(SpecialValuesExactly, SignOfZeroIncluded) {
    const ExactRow& r = GetParam();
    const double value = portableOf(r.f, r.x, r.y);
    if (std::isnan(r.expected)) {
        ASSERT_TRUE(std::isnan(value)) << describe(r.f, r.x, r.y) << " = " << hex(value);
    } else {
        ASSERT_TRUE(bitsOf(value) == bitsOf(r.expected))
            << describe(r.f, r.x, r.y) << " = " << hex(value) << ", expected " << hex(r.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(PortableMath, SpecialValuesExactly, ::testing::ValuesIn(SpecialRows),
                         SignedRowName());

class SameBitsAsBrowserLibc : public ::testing::TestWithParam<ExactRow> {};

TEST_P(SameBitsAsBrowserLibc, WhereGlibcRoundsTheOtherWay) {
    const ExactRow& r = GetParam();
    const double value = portableOf(r.f, r.x, r.y);
    ASSERT_TRUE(bitsOf(value) == bitsOf(r.expected))
        << describe(r.f, r.x, r.y) << " = " << hex(value) << ", musl gives " << hex(r.expected);
}

INSTANTIATE_TEST_SUITE_P(PortableMath, SameBitsAsBrowserLibc, ::testing::ValuesIn(MuslRows),
                         SignedRowName());

// From 2^20 pi/2 to 2^47 cos and sin reduce their argument with the general
// reduction specialised to that range (the tracer's angles reach 10^11 and
// more); the bits must be those of the general one that served there before,
// or the curves would move. Next to multiples of pi/2 the fraction's top
// chunk is often zero, where the specialised one hands over to the general.
struct ReductionRow {
    const char* name;
    Fn f;
    bool nearMultiples; // x next to a multiple of pi/2, where the remainder cancels most
};

const ReductionRow ReductionRows[] = {
    {"cos over 2^20.6 to 2^47", Fn::Cos, false},
    {"sin over 2^20.6 to 2^47", Fn::Sin, false},
    {"cos next to multiples of pi/2", Fn::Cos, true},
    {"sin next to multiples of pi/2", Fn::Sin, true},
};

class SameBitsAsTheGeneralReduction : public ::testing::TestWithParam<ReductionRow> {};

TEST_P(SameBitsAsTheGeneralReduction, UpTo2To47) {
    const ReductionRow& r = GetParam();
    std::mt19937_64 random(20270127);
    std::uniform_real_distribution<double> exponent(20.6, 47.0);
    const double piOver2 = 0x1.921fb54442d18p+0;
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        double x = std::exp2(exponent(random));
        if (r.nearMultiples) {
            // The double nearest k pi/2 and its neighbours a few ulp away.
            const double k = std::nearbyint(x / piOver2);
            x = std::nextafter(k * piOver2, 0.0);
            for (int steps = static_cast<int>(random() % 7); steps > 0; --steps) {
                x = std::nextafter(x, 0x1p41);
            }
        }
        if (i & 1) {
            x = -x;
        }
        if (!(std::abs(x) < 0x1p47)) {
            continue;
        }
        const double value = portableOf(r.f, x, 0);
        const double general = r.f == Fn::Cos ? generalreduction::cos(x) : generalreduction::sin(x);
        ASSERT_TRUE(bitsOf(value) == bitsOf(general))
            << describe(r.f, x, 0) << " = " << hex(value) << ", general reduction " << hex(general);
        ++compared;
    }
    ASSERT_TRUE(compared > 190000) << compared;
}

INSTANTIATE_TEST_SUITE_P(PortableMath, SameBitsAsTheGeneralReduction,
                         ::testing::ValuesIn(ReductionRows), SignedRowName());
