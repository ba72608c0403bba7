// SPDX-License-Identifier: GPL-3.0-or-later
// The generators' one template, for the files that compile its lists (each its own copy: the
// classic lists in movegen.cpp, the full style's two parts in movegen_parts.cpp, so that
// neither changes how the other is compiled).
//
// Moves by kind pawn to king, squares and targets lowest first, then en passant, then castling.
// Legality is decided without making the move: a move is legal exactly when, on the
// occupancy after it, no enemy piece (less the one taken) attacks the mover's king. When the
// side is not in check, a piece that is neither pinned nor the king cannot expose it, so its
// moves need no test at all. En passant always takes the full test.
#pragma once

#include <initializer_list>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/castling.h"
#include "board/check.h"
#include "board/movegen.h"
#include "eval/tables.h"
#include "platform/sort.h"

namespace {

// The legal list whole or in two parts (the loud moves, then the rest), and the pseudo-legal
// captures and non-captures.
enum GenMode { GEN_LEGAL, GEN_CAPTURES, GEN_QUIET, GEN_LEGAL_LOUD, GEN_LEGAL_QUIET };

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
constexpr Bitboard RANK_2 = 0x000000000000FF00ULL;
constexpr Bitboard RANK_7 = 0x00FF000000000000ULL;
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

// What each list holds: legal moves or pseudo-legal ones, captures only, non-captures only.
template <GenMode Mode>
constexpr bool Legal = Mode == GEN_LEGAL || Mode == GEN_LEGAL_LOUD || Mode == GEN_LEGAL_QUIET;
template <GenMode Mode>
constexpr bool Captures = Mode == GEN_CAPTURES || Mode == GEN_LEGAL_LOUD;
template <GenMode Mode>
constexpr bool Quiets = Mode == GEN_QUIET || Mode == GEN_LEGAL_QUIET;

template <GenMode Mode, bool Sorted = true, bool Full = false>
int generate(const Bitboard* board, const uint64_t* bindex, Move* moves, int side, Move last_move) {
    const Position p = make_position(board, bindex, side, Legal<Mode>);
    const int rights = int(board[CASTLE_WORD]);
    int n = 0;

    // one pass per kind, each compiled for its kind
    auto kind_moves = [&]<int kind>() {
        Bitboard pieces = p.own & board[kind];
        // pawns without a move of the list are passed over before their squares are looked up
        if (kind == PAWN && Mode == GEN_CAPTURES) pieces &= pawns_that_capture(side, p.enemy);
        if (kind == PAWN && Quiets<Mode>) pieces &= pawns_that_step(side, p.occ);
        // the pawns one step from promoting: their pushes are loud in the legal list's two parts
        if constexpr (kind == PAWN && Mode == GEN_LEGAL_LOUD)
            pieces &= pawns_that_capture(side, p.enemy) | (side == WHITE ? RANK_7 : RANK_2);
        if constexpr (kind == PAWN && Mode == GEN_LEGAL_QUIET) pieces &= ~(side == WHITE ? RANK_7 : RANK_2);
        while (pieces) {
            const int from = pop_1st_bit(pieces);
            Bitboard targets;
            if (kind == PAWN) {
                if constexpr (Mode == GEN_LEGAL) targets = pawn_steps(p, from) | pawn_captures(p, from);
                else if constexpr (Mode == GEN_CAPTURES) targets = pawn_captures(p, from);
                else if constexpr (Mode == GEN_LEGAL_LOUD)
                    targets = pawn_captures(p, from) | (promotes(side, from + (side == WHITE ? 8 : -8)) ? pawn_steps(p, from) : 0);
                else targets = pawn_steps(p, from);
            } else {
                targets = piece_targets(p, kind, from);
                if constexpr (Mode == GEN_LEGAL) targets &= ~p.own;
                else if constexpr (Captures<Mode>) targets &= p.enemy;
                else targets &= ~p.occ;
            }
            const bool test = Legal<Mode> && (p.in_check || kind == KING || (p.pinned & SetMaskBB[from]));
            while (targets) {
                const int to = pop_1st_bit(targets);
                if (test && !legal_after(p, from, to, to, kind == KING)) continue;
                const int captured = Quiets<Mode> ? EMPTY : int(bindex[to]);
                const int arriving = (kind == PAWN && promotes(side, to)) ? QUEEN : kind;
                Move m = make_move(from, to, to, kind, arriving, captured, rights);
                const int score = Mode == GEN_CAPTURES || (Legal<Mode> && captured != EMPTY)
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
    if constexpr (!Quiets<Mode>) en_passant_moves(p, last_move, rights, emit);
    if constexpr (!Captures<Mode>) castlings<Full>(p, rights, emit);

    if constexpr (Sorted) sort_moves(moves, n);
    return n;
}

}  // namespace
