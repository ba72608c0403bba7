// SPDX-License-Identifier: GPL-3.0-or-later
// The array sort: sorted, and with its ties in the order of GNU's std::sort on every standard
// library. The fingerprints were taken from libstdc++'s std::sort on the same inputs; the move
// lists' ties, and so the search's tree, follow that order.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/sort.h"

namespace {

// Elements carry their first position in the low half, so that the order of ties shows.
constexpr uint64_t key_of(uint64_t e) { return e >> 32; }

uint64_t fold(uint64_t hash, const std::vector<uint64_t>& v) {
    for (uint64_t x : v) hash = (hash ^ x) * 1099511628211ULL;
    return hash;
}

constexpr uint64_t FNV_BASIS = 14695981039346656037ULL;

// Every length up to past what the insertion sort takes alone, with keys from all equal to
// nearly distinct; sorted by key, highest first, as the move lists are.
TEST(ArraySort, TiesFallAsInGnuStdSort) {
    std::mt19937_64 random(20261221);
    uint64_t hash = FNV_BASIS;
    for (uint64_t range : {1, 2, 3, 8, 1000}) {
        for (size_t n = 0; n <= 300; n++) {
            std::vector<uint64_t> v(n);
            for (size_t i = 0; i < n; i++) v[i] = (random() % range) << 32 | i;
            array_sort(v.data(), v.data() + n, [](uint64_t a, uint64_t b) { return key_of(a) > key_of(b); });
            for (size_t i = 1; i < n; i++) ASSERT_GE(key_of(v[i - 1]), key_of(v[i])) << n << " elements";
            hash = fold(hash, v);
        }
    }
    EXPECT_EQ(hash, 0x43b0ffa30229b301ULL);
}

// McIlroy's adversary: keys chosen while the sort runs, so that its quicksort goes as deep as
// it can and the heap sort takes over.
std::vector<uint64_t> adversary(size_t n) {
    const uint64_t gas = n;
    std::vector<uint64_t> value(n, gas), index(n);
    for (size_t i = 0; i < n; i++) index[i] = i;
    uint64_t solid = 0, candidate = 0;
    array_sort(index.data(), index.data() + n, [&](uint64_t x, uint64_t y) {
        if (value[x] == gas && value[y] == gas) value[x == candidate ? x : y] = solid++;
        if (value[x] == gas) candidate = x;
        else if (value[y] == gas) candidate = y;
        return value[x] < value[y];
    });
    return value;
}

TEST(ArraySort, DeepPartitionsFallAsInGnuStdSort) {
    uint64_t hash = FNV_BASIS;
    for (size_t n : {64, 100, 255}) {
        std::vector<uint64_t> v = adversary(n);
        for (size_t i = 0; i < n; i++) v[i] = v[i] / 3 << 32 | i;  // with ties
        array_sort(v.data(), v.data() + n, [](uint64_t a, uint64_t b) { return key_of(a) < key_of(b); });
        for (size_t i = 1; i < n; i++) ASSERT_LE(key_of(v[i - 1]), key_of(v[i])) << n << " elements";
        hash = fold(hash, v);
    }
    EXPECT_EQ(hash, 0x39dd506028774e98ULL);
}

}  // namespace
