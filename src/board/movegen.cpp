// SPDX-License-Identifier: GPL-3.0-or-later
// Move generation: kinds pawn to king, squares and targets lowest first, then en passant,
// then castling; each list sorted by its ordering score, highest first.
//
// Legality is decided without making the move: a move is legal exactly when, on the
// occupancy after it, no enemy piece (less the one taken) attacks the mover's king. When the
// side is not in check, a piece that is neither pinned nor the king cannot expose it, so its
// moves need no test at all. En passant always takes the full test.
#include "board/movegen.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/castling.h"
#include "board/check.h"
#include "eval/tables.h"
#include "platform/sort.h"

namespace {

enum GenMode { GEN_LEGAL, GEN_CAPTURES, GEN_QUIET };

struct Position {
    const Bitboard* board;
    const uint64_t* bindex;
    int side, other;
    Bitboard own, enemy, occ;
    int ksq;
    Bitboard pinned;
    bool in_check;
};

// Is the side's king safe on the occupancy after from->to, with capsq's piece removed?
inline bool legal_after(const Position& p, int from, int to, int capsq, bool king_move) {
    const Bitboard* board = p.board;
    Bitboard occ = (p.occ & ClearMaskBB[from] & ClearMaskBB[capsq]) | SetMaskBB[to];
    Bitboard enemy = p.enemy & ClearMaskBB[capsq];
    int ksq = king_move ? first_1(((board[p.side] & board[KING]) & ClearMaskBB[from]) | SetMaskBB[to]) : p.ksq;
    if (rook_attacks(ksq, occ) & (board[ROOK] | board[QUEEN]) & enemy) return false;
    if (bishop_attacks(ksq, occ) & (board[BISHOP] | board[QUEEN]) & enemy) return false;
    if (AttackTablesTo[AT_KNIGHT][ksq] & board[KNIGHT] & enemy) return false;
    if (AttackTablesTo[p.other == WHITE ? AT_WPAWN_CAPT : AT_BPAWN_CAPT][ksq] & board[PAWN] & enemy) return false;
    if (AttackTablesTo[AT_KING][ksq] & board[KING] & enemy) return false;
    return true;
}

inline Position make_position(const Bitboard* board, const uint64_t* bindex, int side, bool need_pins) {
    Position p;
    p.board = board;
    p.bindex = bindex;
    p.side = side;
    p.other = 1 - side;
    p.own = board[side];
    p.enemy = board[1 - side];
    p.occ = p.own | p.enemy;
    p.ksq = king_square(board, side);
    // only the legal generators ask; the pseudo-legal ones leave the test to the search
    p.in_check = need_pins && pieceincheck(board, p.other, p.ksq) != 0;
    p.pinned = 0;
    if (need_pins && !p.in_check) {
        Bitboard snipers = (rook_attacks(p.ksq, 0) & (board[ROOK] | board[QUEEN]) & p.enemy) |
                           (bishop_attacks(p.ksq, 0) & (board[BISHOP] | board[QUEEN]) & p.enemy);
        while (snipers) {
            int s = pop_1st_bit(snipers);
            Bitboard between = Between[p.ksq][s] & p.occ;
            if (between && !(between & (between - 1)) && (between & p.own)) p.pinned |= between;
        }
    }
    return p;
}

inline Bitboard piece_targets(const Position& p, int kind, int from) {
    switch (kind) {
        case KNIGHT: return AttackTables[AT_KNIGHT][from];
        case BISHOP: return bishop_attacks(from, p.occ);
        case ROOK: return rook_attacks(from, p.occ);
        case QUEEN: return queen_attacks(from, p.occ);
        default: return AttackTables[AT_KING][from];
    }
}

inline Bitboard pawn_steps(const Position& p, int from) {
    Bitboard empty = ~p.occ;
    if (p.side == WHITE) {
        Bitboard t = AttackTables[AT_WPAWN_STEP][from] & empty;
        if (rank_of(from) == 1 && t && (empty & SetMaskBB[from + 16])) t |= SetMaskBB[from + 16];
        return t;
    }
    Bitboard t = AttackTables[AT_BPAWN_STEP][from] & empty;
    if (rank_of(from) == 6 && t && (empty & SetMaskBB[from - 16])) t |= SetMaskBB[from - 16];
    return t;
}

inline Bitboard pawn_captures(const Position& p, int from) {
    return AttackTables[p.side == WHITE ? AT_WPAWN_CAPT : AT_BPAWN_CAPT][from] & p.enemy;
}

constexpr Bitboard FILE_A = 0x0101010101010101ULL;
constexpr Bitboard FILE_H = FILE_A << 7;

// The squares from which a pawn of side takes one of enemy, or steps forward.
inline Bitboard pawns_that_capture(int side, Bitboard enemy) {
    if (side == WHITE) return ((enemy & ~FILE_H) >> 7) | ((enemy & ~FILE_A) >> 9);
    return ((enemy & ~FILE_A) << 7) | ((enemy & ~FILE_H) << 9);
}

inline Bitboard pawns_that_step(int side, Bitboard occ) { return side == WHITE ? ~occ >> 8 : ~occ << 8; }

inline bool promotes(int side, int to) { return side == WHITE ? rank_of(to) == 7 : rank_of(to) == 0; }

inline int capture_score(int captured, int arriving) {
    return 16 * EvalPieceValues[captured] - EvalPieceValues[arriving];
}

inline void push(Move* moves, int& n, Move m) {
    if (n < MAX_MOVES) moves[n++] = m;
}

// The en-passant captures allowed by a double step just made: own pawns beside its target.
template <typename Emit>
inline void en_passant_moves(const Position& p, Move last_move, int rights, Emit emit) {
    if (!is_double_push(last_move)) return;
    int target = sq_to(last_move);
    Bitboard rank = p.side == WHITE ? RANK_5 : RANK_4;
    int dest = p.side == WHITE ? target + 8 : target - 8;
    for (int delta : {-1, 1}) {
        if ((delta < 0 && file_of(target) == 0) || (delta > 0 && file_of(target) == 7)) continue;
        int from = target + delta;
        if (!(SetMaskBB[from] & rank & p.own & p.board[PAWN])) continue;
        if (!legal_after(p, from, dest, target, false)) continue;
        emit(with_score(make_move(from, dest, target, PAWN, PAWN, PAWN, rights), EN_PASSANT_SCORE));
    }
}

// Castling, king side first. Stricter than the rules of chess: the rook's corner, and on the
// queen side b1/b8, must be free of attack too. A rook of either colour passes the corner test:
// an enemy one there would attack the king's square already.
template <typename Emit>
inline void castling_moves(const Position& p, int rights, Emit emit) {
    const int e = p.side == WHITE ? 4 : 60;
    const int kbit = p.side == WHITE ? CASTLE_WK : CASTLE_BK;
    const int qbit = p.side == WHITE ? CASTLE_WQ : CASTLE_BQ;
    if (!(p.own & p.board[KING] & SetMaskBB[e])) return;
    const Bitboard* board = p.board;
    const uint64_t* bindex = p.bindex;
    if ((rights & kbit) && bindex[e + 1] == EMPTY && bindex[e + 2] == EMPTY && bindex[e + 3] == ROOK &&
        !pieceincheck(board, p.other, e) && !pieceincheck(board, p.other, e + 1) &&
        !pieceincheck(board, p.other, e + 2) && !pieceincheck(board, p.other, e + 3))
        emit(with_score(make_move(e, e + 2, e + 2, KING, KING, EMPTY, rights), CASTLE_SCORE));
    if ((rights & qbit) && bindex[e - 1] == EMPTY && bindex[e - 2] == EMPTY && bindex[e - 3] == EMPTY &&
        bindex[e - 4] == ROOK && !pieceincheck(board, p.other, e) && !pieceincheck(board, p.other, e - 1) &&
        !pieceincheck(board, p.other, e - 2) && !pieceincheck(board, p.other, e - 3) &&
        !pieceincheck(board, p.other, e - 4))
        emit(with_score(make_move(e, e - 2, e - 2, KING, KING, EMPTY, rights), CASTLE_SCORE));
}

// Whether side `by` attacks sq on the occupancy occ.
inline bool attacked_on(const Bitboard* board, int by, int sq, Bitboard occ) {
    const Bitboard a = board[by];
    if (rook_attacks(sq, occ) & (board[ROOK] | board[QUEEN]) & a) return true;
    if (bishop_attacks(sq, occ) & (board[BISHOP] | board[QUEEN]) & a) return true;
    if (AttackTablesTo[AT_KNIGHT][sq] & board[KNIGHT] & a) return true;
    if (AttackTablesTo[by == WHITE ? AT_WPAWN_CAPT : AT_BPAWN_CAPT][sq] & board[PAWN] & a) return true;
    return (AttackTablesTo[AT_KING][sq] & board[KING] & a) != 0;
}

// Castling by the rules of chess, king side first, wherever king and rook stand: the squares
// both pass or reach are empty but for the two of them, and the king is not in check, crosses
// no attacked square and lands on none. The rook's square is left empty for that test: the
// rook may have shielded a square of the king's path. The squares the rook crosses may be
// attacked.
template <typename Emit>
inline void castling_moves_full(const Position& p, int rights, Emit emit) {
    const int first = p.side == WHITE ? RIGHT_WK : RIGHT_BK;
    for (int r = first; r < first + 2; r++) {
        const int rook = CASTLING.rook[r];
        if (!(rights & (1 << r)) || rook < 0 || !(p.own & p.board[ROOK] & SetMaskBB[rook])) continue;
        if (p.occ & CASTLING.must_be_empty[r]) continue;
        const Bitboard occ = p.occ & ClearMaskBB[rook];
        bool safe = true;
        for (Bitboard path = CASTLING.king_path[r]; path && safe;) safe = !attacked_on(p.board, p.other, pop_1st_bit(path), occ);
        if (safe) emit(with_score(make_castling(p.ksq, rook, rights), CASTLE_SCORE));
    }
}

template <bool Full, typename Emit>
inline void castlings(const Position& p, int rights, Emit emit) {
    if constexpr (Full) castling_moves_full(p, rights, emit);
    else castling_moves(p, rights, emit);
}

// The promotion pieces after the queen that the full rules add.
constexpr int UNDER_PROMOTIONS[3] = {KNIGHT, ROOK, BISHOP};

template <GenMode Mode, bool Sorted = true, bool Full = false>
int generate(const Bitboard* board, const uint64_t* bindex, Move* moves, int side, Move last_move) {
    const Position p = make_position(board, bindex, side, Mode == GEN_LEGAL);
    const int rights = int(board[CASTLE_WORD]);
    int n = 0;

    // one pass per kind, each compiled for its kind
    auto kind_moves = [&]<int kind>() {
        Bitboard pieces = p.own & board[kind];
        // pawns without a move of the list are passed over before their squares are looked up
        if (kind == PAWN && Mode == GEN_CAPTURES) pieces &= pawns_that_capture(side, p.enemy);
        if (kind == PAWN && Mode == GEN_QUIET) pieces &= pawns_that_step(side, p.occ);
        while (pieces) {
            const int from = pop_1st_bit(pieces);
            Bitboard targets;
            if (kind == PAWN) {
                if constexpr (Mode == GEN_LEGAL) targets = pawn_steps(p, from) | pawn_captures(p, from);
                else if constexpr (Mode == GEN_CAPTURES) targets = pawn_captures(p, from);
                else targets = pawn_steps(p, from);
            } else {
                targets = piece_targets(p, kind, from);
                if constexpr (Mode == GEN_LEGAL) targets &= ~p.own;
                else if constexpr (Mode == GEN_CAPTURES) targets &= p.enemy;
                else targets &= ~p.occ;
            }
            const bool test = Mode == GEN_LEGAL && (p.in_check || kind == KING || (p.pinned & SetMaskBB[from]));
            while (targets) {
                const int to = pop_1st_bit(targets);
                if (test && !legal_after(p, from, to, to, kind == KING)) continue;
                const int captured = Mode == GEN_QUIET ? EMPTY : int(bindex[to]);
                const int arriving = (kind == PAWN && promotes(side, to)) ? QUEEN : kind;
                Move m = make_move(from, to, to, kind, arriving, captured, rights);
                const int score = Mode == GEN_CAPTURES || (Mode == GEN_LEGAL && captured != EMPTY)
                                      ? capture_score(captured, arriving)
                                      : evalMove(arriving, to, side) - evalMove(kind, from, side);
                push(moves, n, with_score(m, score));
                if constexpr (Full && kind == PAWN) {
                    if (arriving == QUEEN) {
                        for (int under : UNDER_PROMOTIONS) {
                            const Move u = make_move(from, to, to, PAWN, under, captured, rights);
                            const int s = captured != EMPTY ? capture_score(captured, under)
                                                            : evalMove(under, to, side) - evalMove(PAWN, from, side);
                            push(moves, n, with_score(u, s));
                        }
                    }
                }
            }
        }
    };
    kind_moves.template operator()<PAWN>();
    kind_moves.template operator()<KNIGHT>();
    kind_moves.template operator()<BISHOP>();
    kind_moves.template operator()<ROOK>();
    kind_moves.template operator()<QUEEN>();
    kind_moves.template operator()<KING>();

    auto emit = [&](Move m) { push(moves, n, m); };
    if constexpr (Mode != GEN_QUIET) en_passant_moves(p, last_move, rights, emit);
    if constexpr (Mode != GEN_CAPTURES) castlings<Full>(p, rights, emit);

    if constexpr (Sorted) sort_moves(moves, n);
    return n;
}

}  // namespace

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
