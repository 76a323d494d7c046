#pragma once

#include <QChar>
#include <QString>

// The two number formats of the result fields. Both start from the value's
// decimal expansion to 18 significant digits and then round that expansion
// half away from zero at the last kept digit; a result that rounds to zero
// never carries a minus sign, and no thousands separator is inserted.

// General format: 15 significant digits, trailing zeros dropped, no decimal
// separator when nothing follows it ("200", "185.39", "0.01"). Values below
// 1e-4 or from 1e15 upwards are written in exponent notation ("1E-5").
QString formatGeneral(double value, QChar decimalSeparator);

// Fixed format: rounded to `decimals` decimals but to no more than 5
// significant digits, then written with exactly `decimals` decimals
// (1234.567 -> "1234.60"). A value whose rounded integer part needs more than
// 5 digits is written in exponent notation ("1.2346E+5").
QString formatFixed(double value, int decimals, QChar decimalSeparator);
