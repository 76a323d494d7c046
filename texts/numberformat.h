// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The number formats of the result fields. Both start from the value's
// decimal expansion to 18 significant digits and then round that expansion
// half away from zero at the last kept digit; a result that rounds to zero
// never carries a minus sign, and no thousands separator is inserted.

// General format: 15 significant digits, trailing zeros dropped, no decimal
// separator when nothing follows it ("200", "185.39", "0.01"). Values below
// 1e-4 or from 1e15 upwards are written in exponent notation ("1E-5").
std::string formatGeneral(double value, std::string_view decimalSeparator);

// Fixed format: rounded to `decimals` decimals but to no more than 5
// significant digits, then written with exactly `decimals` decimals
// (1234.567 -> "1234.60"). A value whose rounded integer part needs more than
// 5 digits is written in exponent notation ("1.2346E+5").
std::string formatFixed(double value, int decimals, std::string_view decimalSeparator);

// Exactly `decimals` decimals, correctly rounded ("%.*f"), without the 5-digit
// limit of formatFixed; a result that reads as zero carries no minus sign
// ("-0.00" would show a sign where there is none).
std::string formatDecimals(double value, int decimals, std::string_view decimalSeparator);

// Replaces %1 .. %9 in `pattern` by the arguments, in one pass (a
// replacement text that contains "%2" is not replaced again).
std::string fillIn(std::string_view pattern, const std::vector<std::string>& arguments);
