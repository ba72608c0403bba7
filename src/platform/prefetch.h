// SPDX-License-Identifier: GPL-3.0-or-later
// A hint to start loading a cache line that is about to be read.
#pragma once

#if defined(_MSC_VER)
#include <xmmintrin.h>
#endif

inline void prefetch(const void* address) {
#if defined(_MSC_VER)
    _mm_prefetch(static_cast<const char*>(address), _MM_HINT_T0);
#else
    __builtin_prefetch(address);
#endif
}
