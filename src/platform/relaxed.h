// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-word loads and stores of shared memory with no ordering: a word another thread may
// write at the same time is read whole, old or new, and never torn. The words stay plain
// integers, so a block of them can be zeroed or mapped in like any other memory.
#pragma once

#include <cstdint>

#if defined(_MSC_VER)
#include <atomic>
#endif

inline uint64_t relaxed_load(const uint64_t& word) {
#if defined(_MSC_VER)
    // atomic_ref of a const type comes only with C++26; the word itself is never const
    return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(word)).load(std::memory_order_relaxed);
#else
    // GCC's and Clang's builtins, whatever the standard library (libc++ before 19 has no atomic_ref)
    return __atomic_load_n(&word, __ATOMIC_RELAXED);
#endif
}

inline void relaxed_store(uint64_t& word, uint64_t value) {
#if defined(_MSC_VER)
    std::atomic_ref<uint64_t>(word).store(value, std::memory_order_relaxed);
#else
    __atomic_store_n(&word, value, __ATOMIC_RELAXED);
#endif
}
