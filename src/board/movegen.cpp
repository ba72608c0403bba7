// SPDX-License-Identifier: GPL-3.0-or-later
// Move generation: the legal list, the captures and the quiet moves (board/generate.h), each
// sorted by its ordering score, highest first, or as generated; the legal-move count.
#include "board/movegen.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/castling.h"
#include "board/check.h"
#include "board/generate.h"
#include "platform/sort.h"

// One sort for every standard library: the order of ties is part of the search tree. Up to
// STABLE_SORT_MAX moves it is an insertion sort, which keeps ties in list order.
static_assert(STABLE_SORT_MAX == array_sort_detail::RUN, "picking best-first matches the sort only up to its runs");

void sort_moves(Move* moves, int count) {
    array_sort(moves, moves + count, [](Move a, Move b) { return move_score(a) > move_score(b); });
}

void pick_best(Move* moves, int from, int count) {
    int best = from;
    for (int i = from + 1; i < count; i++)
        if (move_score(moves[i]) > move_score(moves[best])) best = i;
    // the moves between step up one place; carried one by one, as the shift is short and a
    // loop of copies would become a call of memmove
    Move carry = moves[from];
    for (int i = from + 1; i <= best; i++) std::swap(carry, moves[i]);
    moves[from] = carry;
}

int cmp_move_desc(const Move* a, const Move* b) { return move_score(*b) - move_score(*a); }

int genmoves_general(Bitboard* board, uint64_t* bindex, Move* moves, int side, Move last_move) {
    if (CASTLING.full_rules) return generate<GEN_LEGAL, true, true>(board, bindex, moves, side, last_move);
    return generate<GEN_LEGAL>(board, bindex, moves, side, last_move);
}

int genmoves_general_unsorted(Bitboard* board, uint64_t* bindex, Move* moves, int side, Move last_move) {
    if (CASTLING.full_rules) return generate<GEN_LEGAL, false, true>(board, bindex, moves, side, last_move);
    return generate<GEN_LEGAL, false>(board, bindex, moves, side, last_move);
}

// One compiled capture generator for both searches: a second copy, sorted inside, cost more
// in instruction cache than the call of the sort.
int genmoves_attacks(Move* moves, int side, Move last_move) {
    const int n = genmoves_attacks_unsorted(moves, side, last_move);
    sort_moves(moves, n);
    return n;
}

int genmoves_attacks_unsorted(Move* moves, int side, Move last_move) {
    if (CASTLING.full_rules) return generate<GEN_CAPTURES, false, true>(BOARD, BINDEX, moves, side, last_move);
    return generate<GEN_CAPTURES, false>(BOARD, BINDEX, moves, side, last_move);
}

// The last move only matters to en passant, which the quiet list does not hold.
int genmoves_quiet(const Bitboard* board, const uint64_t* bindex, Move* moves, int side) {
    if (CASTLING.full_rules) return generate<GEN_QUIET, true, true>(board, bindex, moves, side, 0);
    return generate<GEN_QUIET>(board, bindex, moves, side, 0);
}

int genmoves_quiet_unsorted(const Bitboard* board, const uint64_t* bindex, Move* moves, int side) {
    if (CASTLING.full_rules) return generate<GEN_QUIET, false, true>(board, bindex, moves, side, 0);
    return generate<GEN_QUIET, false>(board, bindex, moves, side, 0);
}

bool generates_quiet(const Bitboard* board, const uint64_t* bindex, int side, Move id) {
    const int from = sq_from(id), to = sq_to(id), kind = piece_from(id);
    if (id != move_id(id) || sq_capture(id) != to || piece_captured(id) != EMPTY) return false;
    if (!is_piece(kind) || int(bindex[from]) != kind || !(board[side] & SetMaskBB[from]) || bindex[to] != EMPTY)
        return false;
    const Position p = make_position(board, bindex, side, false);
    if (kind == PAWN) {
        const int arriving = piece_to(id);
        const bool as_generated = !promotes(side, to) ? arriving == PAWN
                                  : CASTLING.full_rules ? arriving >= KNIGHT && arriving <= QUEEN
                                                        : arriving == QUEEN;
        return as_generated && (pawn_steps(p, from) & SetMaskBB[to]);
    }
    return piece_to(id) == kind && (piece_targets(p, kind, from) & SetMaskBB[to]);
}

namespace {

constexpr Bitboard RANK_3 = 0x0000000000FF0000ULL;
constexpr Bitboard RANK_6 = 0x0000FF0000000000ULL;

constexpr Bitboard LAST_RANKS = 0xFF000000000000FFULL;

// Single, double and capturing steps of a set of pawns, each set counted within target; under
// the full rules a step to the last rank counts four times, once for each promotion piece.
template <bool Full>
inline int pawn_move_count(int side, Bitboard pawns, Bitboard empty, Bitboard enemy, Bitboard target) {
    Bitboard one, two, left, right;
    if (side == WHITE) {
        one = (pawns << 8) & empty;
        two = ((one & RANK_3) << 8) & empty;
        left = ((pawns & ~FILE_A) << 7) & enemy;
        right = ((pawns & ~FILE_H) << 9) & enemy;
    } else {
        one = (pawns >> 8) & empty;
        two = ((one & RANK_6) >> 8) & empty;
        left = ((pawns & ~FILE_A) >> 9) & enemy;
        right = ((pawns & ~FILE_H) >> 7) & enemy;
    }
    int n = popcount(one & target) + popcount(two & target) + popcount(left & target) + popcount(right & target);
    if constexpr (Full) n += 3 * (popcount(one & target & LAST_RANKS) + popcount(left & target & LAST_RANKS) +
                                  popcount(right & target & LAST_RANKS));
    return n;
}

/*
 * The legal moves of genmoves_general, counted without building them; with AnyOnly it stops
 * at the first one found. Only the king's own moves take the occupancy test:
 *   - in double check only the king moves;
 *   - in single check another piece must take the checker or step between it and the king,
 *     and a pinned piece never can (its pin line meets the check line only at the king);
 *   - a pinned piece keeps to the line between its king and the pinner, the pinner included;
 *   - any other piece cannot expose its king.
 * En passant takes the full test, as in the generator.
 */
template <bool AnyOnly, bool Full>
int legal_moves(const Bitboard* board, const uint64_t* bindex, int side, Move last_move) {
    Position p = make_position(board, bindex, side, false);
    const int ksq = p.ksq;
    const Bitboard checkers =
        ((rook_attacks(ksq, p.occ) & (board[ROOK] | board[QUEEN])) |
         (bishop_attacks(ksq, p.occ) & (board[BISHOP] | board[QUEEN])) |
         (AttackTablesTo[AT_KNIGHT][ksq] & board[KNIGHT]) |
         (AttackTablesTo[p.other == WHITE ? AT_WPAWN_CAPT : AT_BPAWN_CAPT][ksq] & board[PAWN])) &
        p.enemy;
    p.in_check = checkers != 0;
    int n = 0;

    for (Bitboard t = AttackTables[AT_KING][ksq] & ~p.own; t;) {
        const int to = pop_1st_bit(t);
        if (legal_after(p, ksq, to, to, true) && (n++, AnyOnly)) return 1;
    }
    if (checkers & (checkers - 1)) return n;
    const Bitboard target = checkers ? checkers | Between[ksq][first_1(checkers)] : ~p.own;

    // pins: a pinned piece moves along its line or not at all
    Bitboard pinned = 0;
    Bitboard snipers = (rook_attacks(ksq, 0) & (board[ROOK] | board[QUEEN]) & p.enemy) |
                       (bishop_attacks(ksq, 0) & (board[BISHOP] | board[QUEEN]) & p.enemy);
    while (snipers) {
        const int s = pop_1st_bit(snipers);
        const Bitboard between = Between[ksq][s] & p.occ;
        if (!between || (between & (between - 1)) || !(between & p.own)) continue;
        pinned |= between;
        if (checkers) continue;
        const int from = first_1(between);
        const int kind = int(bindex[from]);
        const Bitboard line = Between[ksq][s] | SetMaskBB[s];
        const Bitboard targets =
            kind == PAWN ? pawn_steps(p, from) | pawn_captures(p, from) : piece_targets(p, kind, from) & ~p.own;
        n += popcount(targets & line);
        if (Full && kind == PAWN) n += 3 * popcount(targets & line & LAST_RANKS);
        if (AnyOnly && n) return 1;
    }

    const Bitboard free_pawns = p.own & board[PAWN] & ~pinned;
    n += pawn_move_count<Full>(side, free_pawns, ~p.occ, p.enemy, target);
    if (AnyOnly && n) return 1;
    for (int kind = KNIGHT; kind <= QUEEN; kind++) {
        for (Bitboard pieces = p.own & board[kind] & ~pinned; pieces;) {
            n += popcount(piece_targets(p, kind, pop_1st_bit(pieces)) & target);
            if (AnyOnly && n) return 1;
        }
    }

    auto emit = [&](Move) { n++; };
    en_passant_moves(p, last_move, int(board[CASTLE_WORD]), emit);
    if (!checkers) castlings<Full>(p, int(board[CASTLE_WORD]), emit);
    return AnyOnly ? (n ? 1 : 0) : n;
}

}  // namespace

int count_legal_moves(Bitboard* board, uint64_t* bindex, int side, Move last_move) {
    const int n = CASTLING.full_rules ? legal_moves<false, true>(board, bindex, side, last_move)
                                      : legal_moves<false, false>(board, bindex, side, last_move);
    return std::min(n, MAX_MOVES);
}

bool has_legal_move(Bitboard* board, uint64_t* bindex, int side, Move last_move) {
    const int n = CASTLING.full_rules ? legal_moves<true, true>(board, bindex, side, last_move)
                                      : legal_moves<true, false>(board, bindex, side, last_move);
    return n != 0;
}

bool castling_legal_by_rules(const Bitboard* board, const uint64_t* bindex, int side, Move move) {
    const int e = side == WHITE ? 4 : 60;
    const int from = sq_from(move), to = sq_to(move);
    if (from != e || (to != e + 2 && to != e - 2) || piece_from(move) != KING || piece_to(move) != KING ||
        piece_captured(move) != EMPTY || !(board[side] & board[KING] & SetMaskBB[e]))
        return false;
    const bool king_side = to == e + 2;
    const int right = king_side ? (side == WHITE ? CASTLE_WK : CASTLE_BK) : (side == WHITE ? CASTLE_WQ : CASTLE_BQ);
    const int corner = king_side ? e + 3 : e - 4;
    if (!(board[CASTLE_WORD] & right) || !(board[side] & board[ROOK] & SetMaskBB[corner])) return false;
    const int step = king_side ? 1 : -1;
    for (int sq = e + step; sq != corner; sq += step)
        if (bindex[sq] != EMPTY) return false;
    // the king may not castle out of, through or into check
    const int other = 1 - side;
    return !pieceincheck(board, other, e) && !pieceincheck(board, other, e + step) &&
           !pieceincheck(board, other, e + 2 * step);
}

int checkmate(Bitboard* board, uint64_t* bindex, int side, Move last_move, int incheck) {
    if (!incheck) return 0;
    return has_legal_move(board, bindex, side, last_move) ? 0 : 1;
}
