// The move lists' sort: introsort with the steps, thresholds and pivot choice of GCC's
// standard library, written out so that the order it leaves ties in (part of the search tree)
// is the same with every standard library. Highest score first.
#include "board/movegen.h"

#include <bit>
#include <utility>

namespace {

inline bool before(Move a, Move b) { return move_score(a) > move_score(b); }

// Shifts moves[at] left past every move it sorts before; something at the left stops it.
inline void insert_unguarded(Move* at) {
    const Move m = *at;
    for (; before(m, at[-1]); at--) *at = at[-1];
    *at = m;
}

inline void insertion_sort(Move* first, Move* last) {
    if (first == last) return;
    for (Move* i = first + 1; i != last; i++) {
        if (before(*i, *first)) {
            const Move m = *i;
            for (Move* j = i; j != first; j--) *j = j[-1];
            *first = m;
        } else {
            insert_unguarded(i);
        }
    }
}

// The heap sort the partitioning falls back on when it recurses too deep.
void sift_down(Move* first, long hole, long len, Move m) {
    const long top = hole;
    long child = hole;
    while (child < (len - 1) / 2) {
        child = 2 * (child + 1);
        if (before(first[child], first[child - 1])) child--;
        first[hole] = first[child];
        hole = child;
    }
    if ((len & 1) == 0 && child == (len - 2) / 2) {
        child = 2 * (child + 1);
        first[hole] = first[child - 1];
        hole = child - 1;
    }
    for (long parent = (hole - 1) / 2; hole > top && before(first[parent], m); parent = (hole - 1) / 2) {
        first[hole] = first[parent];
        hole = parent;
    }
    first[hole] = m;
}

void heap_sort(Move* first, Move* last) {
    const long len = last - first;
    if (len < 2) return;
    for (long parent = (len - 2) / 2;; parent--) {
        sift_down(first, parent, len, first[parent]);
        if (parent == 0) break;
    }
    while (last - first > 1) {
        --last;
        const Move m = *last;
        *last = *first;
        sift_down(first, 0, last - first, m);
    }
}

// Moves the median of a, b and c by the sort's order to result.
inline void median_to_first(Move* result, Move* a, Move* b, Move* c) {
    if (before(*a, *b)) {
        if (before(*b, *c)) std::swap(*result, *b);
        else if (before(*a, *c)) std::swap(*result, *c);
        else std::swap(*result, *a);
    } else if (before(*a, *c)) {
        std::swap(*result, *a);
    } else if (before(*b, *c)) {
        std::swap(*result, *c);
    } else {
        std::swap(*result, *b);
    }
}

inline Move* partition_around_first(Move* first, Move* last) {
    Move* mid = first + (last - first) / 2;
    median_to_first(first, first + 1, mid, last - 1);
    const Move pivot = *first;
    Move* lo = first + 1;
    Move* hi = last;
    while (true) {
        while (before(*lo, pivot)) lo++;
        --hi;
        while (before(pivot, *hi)) --hi;
        if (!(lo < hi)) return lo;
        std::swap(*lo, *hi);
        lo++;
    }
}

void introsort_loop(Move* first, Move* last, int depth_limit) {
    while (last - first > STABLE_SORT_MAX) {
        if (depth_limit == 0) {
            heap_sort(first, last);
            return;
        }
        --depth_limit;
        Move* cut = partition_around_first(first, last);
        introsort_loop(cut, last, depth_limit);
        last = cut;
    }
}

}  // namespace

// Up to STABLE_SORT_MAX moves this is the insertion sort alone, which keeps ties in list order.
void sort_moves(Move* moves, int count) {
    if (count < 2) return;
    Move* const last = moves + count;
    if (count > STABLE_SORT_MAX) {
        introsort_loop(moves, last, 2 * (std::bit_width(unsigned(count)) - 1));
        insertion_sort(moves, moves + STABLE_SORT_MAX);
        for (Move* i = moves + STABLE_SORT_MAX; i != last; i++) insert_unguarded(i);
    } else {
        insertion_sort(moves, last);
    }
}
