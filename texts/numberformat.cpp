// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/numberformat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Significant digits of the general format; from 10^GeneralDigits upwards it
// switches to the exponent form.
constexpr int GeneralDigits = 15;

// A decimal magnitude: value = 0.digits x 10^pointPosition, digits without
// leading zeros (empty for zero).
struct Decimal {
    std::string digits;
    int pointPosition = 0;
    bool negative = false;
};

// The correctly rounded 18-significant-digit expansion of a finite value.
Decimal expand18(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0.0) {
        return d;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    // buffer: "d.ddddddddddddddddde+XX"
    std::string text(buffer);
    const std::size_t ePos = text.find('e');
    d.digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    d.pointPosition = std::stoi(text.substr(ePos + 1)) + 1;
    return d;
}

// Keeps `keep` significant digits, rounding half away from zero on the
// first dropped digit. keep may be zero or negative (nothing survives unless
// the carry creates a new leading digit).
void roundToSignificant(Decimal& d, int keep) {
    if (d.digits.empty() || keep >= static_cast<int>(d.digits.size())) {
        return;
    }
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPosition;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
}

bool isZero(const Decimal& d) {
    return d.digits.empty();
}

// "d.dddE+X" / "dE-X": mantissa with the trailing zeros dropped, at least
// `minMantissaDecimals` decimals, signed exponent without leading zeros.
std::string exponentText(const Decimal& d, std::string_view sep, int minMantissaDecimals) {
    std::string mantissa = d.digits.substr(0, 1);
    std::string rest = d.digits.size() > 1 ? d.digits.substr(1) : std::string();
    while (static_cast<int>(rest.size()) < minMantissaDecimals) {
        rest.push_back('0');
    }
    if (!rest.empty()) {
        mantissa += std::string(sep) + rest;
    }
    const int exponent = d.pointPosition - 1;
    return mantissa + (exponent < 0 ? "E-" : "E+") + std::to_string(std::abs(exponent));
}

// Plain positional text with exactly `decimals` decimals (or as many as the
// digits need when decimals < 0). Digit i stands for 10^(pointPosition-1-i).
std::string positionalText(const Decimal& d, std::string_view sep, int decimals) {
    const int n = static_cast<int>(d.digits.size());
    auto digitAt = [&](int i) {
        return i >= 0 && i < n ? d.digits[static_cast<std::size_t>(i)] : '0';
    };
    std::string integerPart;
    for (int i = 0; i < d.pointPosition; ++i) {
        integerPart.push_back(digitAt(i));
    }
    if (integerPart.empty()) {
        integerPart = "0";
    }
    const int needed = std::max(0, n - d.pointPosition);
    const int count = decimals >= 0 ? decimals : needed;
    std::string fraction;
    for (int j = 0; j < count; ++j) {
        fraction.push_back(digitAt(d.pointPosition + j));
    }
    if (fraction.empty()) {
        return integerPart;
    }
    return integerPart + std::string(sep) + fraction;
}

std::string finish(const Decimal& d, const std::string& magnitude) {
    const bool minus = d.negative && !isZero(d);
    return (minus ? "-" : "") + magnitude;
}

} // namespace

std::string formatGeneral(double value, std::string_view decimalSeparator) {
    Decimal d = expand18(value);
    roundToSignificant(d, GeneralDigits);
    if (isZero(d)) {
        return "0";
    }
    // Below 1e-4 (point position -3 or less) or from 1e15 upwards.
    if (d.pointPosition < -3 || d.pointPosition > GeneralDigits) {
        return finish(d, exponentText(d, decimalSeparator, 0));
    }
    return finish(d, positionalText(d, decimalSeparator, -1));
}

std::string formatFixed(double value, int decimals, std::string_view decimalSeparator) {
    constexpr int MaxSignificant = 5;
    Decimal d = expand18(value);
    const int keep = std::min(MaxSignificant, d.pointPosition + decimals);
    roundToSignificant(d, keep);
    if (!isZero(d) && d.pointPosition > MaxSignificant) {
        return finish(d, exponentText(d, decimalSeparator, 0));
    }
    return finish(d, positionalText(d, decimalSeparator, decimals));
}

std::string formatDecimals(double value, int decimals, std::string_view sep) {
    char buffer[400]; // %f of the largest double has 309 integer digits
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 17), value);
    std::string text(buffer);
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    const std::size_t point = text.find('.');
    if (point != std::string::npos) {
        text.replace(point, 1, sep);
    }
    return text;
}

std::string fillIn(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < arguments.size()) {
                text += arguments[index];
                ++i;
                continue;
            }
        }
        text.push_back(c);
    }
    return text;
}
