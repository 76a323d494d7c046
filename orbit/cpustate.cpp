// SPDX-License-Identifier: GPL-3.0-or-later
#include "cpustate.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void zeroUpper() {
    _mm256_zeroupper();
}

const bool HasAvx = __builtin_cpu_supports("avx");

} // namespace

void clearUpperVectorState() {
    if (HasAvx) {
        zeroUpper();
    }
}

#else

void clearUpperVectorState() {}

#endif
