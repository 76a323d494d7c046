#pragma once

// cos and sin of the portable math with the general reduction by 2/pi (the
// one for any size of argument) at every |x| from 2^20 pi/2 on, as they were
// computed before the reduction up to 2^40 came in: the judge of that
// reduction, which must give the same bits. The functions it calls are the
// library's own, internal to the portable math.

#include "orbit/portablemath.h"

#include <cstdint>
#include <cstring>

extern "C" {
int portable_rem_pio2_large(double* x, double* y, int e0, int nx, int prec);
double portable_kernel_cos(double x, double y);
double portable_kernel_sin(double x, double y, int iy);
}

namespace generalreduction {

// n and y[0] + y[1] = x - n pi/2 from the general reduction, as musl's
// rem_pio2 does it for large arguments; false below 2^20 pi/2 (where the
// portable functions never used it) and for infinities and NaN.
inline bool reduce(double x, int& n, double y[2]) {
    std::uint64_t u = 0;
    std::memcpy(&u, &x, sizeof u);
    const auto ix = static_cast<std::uint32_t>(u >> 32 & 0x7fffffff);
    if (ix < 0x413921fb || ix >= 0x7ff00000) {
        return false;
    }
    const bool negative = (u >> 63) != 0;
    // |x| scaled to [2^23, 2^24), cut into 24-bit pieces.
    u &= ~std::uint64_t{0} >> 12;
    u |= std::uint64_t{0x3ff + 23} << 52;
    double z = 0;
    std::memcpy(&z, &u, sizeof z);
    double tx[3];
    int i = 0;
    for (; i < 2; ++i) {
        tx[i] = static_cast<double>(static_cast<std::int32_t>(z));
        z = (z - tx[i]) * 0x1p24;
    }
    tx[i] = z;
    while (tx[i] == 0.0) {
        --i;
    }
    double ty[2];
    n = portable_rem_pio2_large(tx, ty, static_cast<int>(ix >> 20) - (0x3ff + 23), i + 1, 1);
    y[0] = negative ? -ty[0] : ty[0];
    y[1] = negative ? -ty[1] : ty[1];
    n = negative ? -n : n;
    return true;
}

inline double cos(double x) {
    int n = 0;
    double y[2];
    if (!reduce(x, n, y)) {
        return portable::cos(x);
    }
    switch (n & 3) {
    case 0:
        return portable_kernel_cos(y[0], y[1]);
    case 1:
        return -portable_kernel_sin(y[0], y[1], 1);
    case 2:
        return -portable_kernel_cos(y[0], y[1]);
    default:
        return portable_kernel_sin(y[0], y[1], 1);
    }
}

inline double sin(double x) {
    int n = 0;
    double y[2];
    if (!reduce(x, n, y)) {
        return portable::sin(x);
    }
    switch (n & 3) {
    case 0:
        return portable_kernel_sin(y[0], y[1], 1);
    case 1:
        return portable_kernel_cos(y[0], y[1]);
    case 2:
        return -portable_kernel_sin(y[0], y[1], 1);
    default:
        return -portable_kernel_cos(y[0], y[1]);
    }
}

} // namespace generalreduction
