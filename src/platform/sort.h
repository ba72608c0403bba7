// SPDX-License-Identifier: GPL-3.0-or-later
// The general array sort, one algorithm on every standard library. std::sort is not stable,
// and each library leaves equal elements in its own order; the move lists' ties decide which
// of two equal moves is searched first, and so the whole tree. This is the introsort of GNU's
// library (the order the engine has always searched in): quicksort with the median of three
// down to runs of 16, a heap sort where the partitions go too deep, then one insertion sort.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>

namespace array_sort_detail {

constexpr std::ptrdiff_t RUN = 16;

template <class T, class Less>
inline void linear_insert(T* last, Less less) {
    T value = std::move(*last);
    T* next = last - 1;
    while (less(value, *next)) {
        *last = std::move(*next);
        last = next;
        --next;
    }
    *last = std::move(value);
}

template <class T, class Less>
inline void insertion_sort(T* first, T* last, Less less) {
    if (first == last) return;
    for (T* i = first + 1; i != last; ++i) {
        if (less(*i, *first)) {
            T value = std::move(*i);
            std::move_backward(first, i, i + 1);
            *first = std::move(value);
        } else {
            linear_insert(i, less);
        }
    }
}

template <class T, class Less>
void adjust_heap(T* first, std::ptrdiff_t hole, std::ptrdiff_t len, T value, Less less) {
    const std::ptrdiff_t top = hole;
    std::ptrdiff_t child = hole;
    while (child < (len - 1) / 2) {
        child = 2 * (child + 1);
        if (less(first[child], first[child - 1])) child--;
        first[hole] = std::move(first[child]);
        hole = child;
    }
    if ((len & 1) == 0 && child == (len - 2) / 2) {
        child = 2 * (child + 1);
        first[hole] = std::move(first[child - 1]);
        hole = child - 1;
    }
    std::ptrdiff_t parent = (hole - 1) / 2;
    while (hole > top && less(first[parent], value)) {
        first[hole] = std::move(first[parent]);
        hole = parent;
        parent = (hole - 1) / 2;
    }
    first[hole] = std::move(value);
}

template <class T, class Less>
void heap_sort(T* first, T* last, Less less) {
    const std::ptrdiff_t len = last - first;
    if (len < 2) return;
    for (std::ptrdiff_t parent = (len - 2) / 2;; parent--) {
        adjust_heap(first, parent, len, std::move(first[parent]), less);
        if (parent == 0) break;
    }
    while (last - first > 1) {
        --last;
        T value = std::move(*last);
        *last = std::move(*first);
        adjust_heap(first, 0, last - first, std::move(value), less);
    }
}

// Puts the median of a, b and c at result.
template <class T, class Less>
inline void median_to_first(T* result, T* a, T* b, T* c, Less less) {
    using std::swap;
    if (less(*a, *b)) {
        if (less(*b, *c)) swap(*result, *b);
        else if (less(*a, *c)) swap(*result, *c);
        else swap(*result, *a);
    } else if (less(*a, *c)) {
        swap(*result, *a);
    } else if (less(*b, *c)) {
        swap(*result, *c);
    } else {
        swap(*result, *b);
    }
}

template <class T, class Less>
inline T* partition(T* first, T* last, T* pivot, Less less) {
    using std::swap;
    for (;;) {
        while (less(*first, *pivot)) ++first;
        --last;
        while (less(*pivot, *last)) --last;
        if (!(first < last)) return first;
        swap(*first, *last);
        ++first;
    }
}

template <class T, class Less>
void introsort_loop(T* first, T* last, int depth_limit, Less less) {
    while (last - first > RUN) {
        if (depth_limit == 0) {
            heap_sort(first, last, less);
            return;
        }
        --depth_limit;
        median_to_first(first, first + 1, first + (last - first) / 2, last - 1, less);
        T* cut = partition(first + 1, last, first, less);
        introsort_loop(cut, last, depth_limit, less);
        last = cut;
    }
}

}  // namespace array_sort_detail

// Sorts [first, last) so that less(b, a) is false for every a before b.
template <class T, class Less>
inline void array_sort(T* first, T* last, Less less) {
    namespace d = array_sort_detail;
    if (last - first < 2) return;
    d::introsort_loop(first, last, 2 * (int(std::bit_width(size_t(last - first))) - 1), less);
    if (last - first > d::RUN) {
        d::insertion_sort(first, first + d::RUN, less);
        for (T* i = first + d::RUN; i != last; ++i) d::linear_insert(i, less);
    } else {
        d::insertion_sort(first, last, less);
    }
}
