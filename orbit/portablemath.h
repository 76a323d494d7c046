// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// cos, sin, pow, cbrt and log10 from one implementation that is compiled into
// every build of the core (musl's, in orbit/portablemath/, built as C with
// -ffp-contract=off). The system's libm differs between platforms in the last
// bit (glibc and musl disagree for about 3 % of the cosines), and the tracer
// turns such a bit into a pixel at ill-conditioned positions; with these the
// desktop and the browser draw the same points and show the same digits.
// sqrt, fmod, floor, rint and nearbyint are exact everywhere and stay std::.

#ifdef __cplusplus
extern "C" {
#define PORTABLE_MATH_NOEXCEPT noexcept
#else
#define PORTABLE_MATH_NOEXCEPT
#endif

double portable_cos(double x) PORTABLE_MATH_NOEXCEPT;
double portable_sin(double x) PORTABLE_MATH_NOEXCEPT;
double portable_pow(double x, double y) PORTABLE_MATH_NOEXCEPT;
double portable_cbrt(double x) PORTABLE_MATH_NOEXCEPT;
double portable_log10(double x) PORTABLE_MATH_NOEXCEPT;

#ifdef __cplusplus
}

namespace portable {

inline double cos(double x) {
    return portable_cos(x);
}
inline double sin(double x) {
    return portable_sin(x);
}
inline double pow(double x, double y) {
    return portable_pow(x, y);
}
inline double cbrt(double x) {
    return portable_cbrt(x);
}
inline double log10(double x) {
    return portable_log10(x);
}

} // namespace portable
#endif
