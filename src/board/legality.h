// SPDX-License-Identifier: GPL-3.0-or-later
// Legality of a move decided before it is made, from the check and pin masks.
//
// A move is legal exactly when, on the occupancy after it, no enemy piece (less the one taken)
// attacks the mover's king. When the side is not in check, a piece that is neither pinned nor
// the king cannot expose it, so its moves need no test at all.
#pragma once

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/check.h"

// Is side's king (on ksq, or on to for a king move) safe on the occupancy after from->to,
// with capsq's piece removed?
inline bool king_safe_after(const Bitboard* board, int side, int ksq, int from, int to, int capsq, bool king_move) {
    const Bitboard occ = ((board[WHITE] | board[BLACK]) & ClearMaskBB[from] & ClearMaskBB[capsq]) | SetMaskBB[to];
    const Bitboard enemy = board[1 - side] & ClearMaskBB[capsq];
    if (king_move) ksq = to;
    if (rook_attacks(ksq, occ) & (board[ROOK] | board[QUEEN]) & enemy) return false;
    if (bishop_attacks(ksq, occ) & (board[BISHOP] | board[QUEEN]) & enemy) return false;
    if (AttackTablesTo[AT_KNIGHT][ksq] & board[KNIGHT] & enemy) return false;
    if (AttackTablesTo[side == WHITE ? AT_BPAWN_CAPT : AT_WPAWN_CAPT][ksq] & board[PAWN] & enemy) return false;
    if (AttackTablesTo[AT_KING][ksq] & board[KING] & enemy) return false;
    return true;
}

// Own pieces that stand alone between side's king and an enemy slider on its line.
inline Bitboard pinned_pieces(const Bitboard* board, int side, int ksq) {
    const Bitboard own = board[side], enemy = board[1 - side], occ = own | enemy;
    Bitboard snipers = (rook_attacks(ksq, 0) & (board[ROOK] | board[QUEEN]) & enemy) |
                       (bishop_attacks(ksq, 0) & (board[BISHOP] | board[QUEEN]) & enemy);
    Bitboard pinned = 0;
    while (snipers) {
        const Bitboard between = Between[ksq][pop_1st_bit(snipers)] & occ;
        if (between && !(between & (between - 1)) && (between & own)) pinned |= between;
    }
    return pinned;
}

// What a node knows about its side's king, taken once for all its moves.
struct KingGuard {
    int ksq;
    Bitboard pinned;  // only when not in check
    bool in_check;
};

inline KingGuard king_guard(const Bitboard* board, int side, bool in_check) {
    const int ksq = king_square(board, side);
    return {ksq, in_check ? 0 : pinned_pieces(board, side, ksq), in_check};
}

// Both forms: the engine's two-square step and the full rules' king-takes-rook.
inline bool is_castling(Move m) {
    return piece_from(m) == KING &&
           (sq_to(m) - sq_from(m) == 2 || sq_from(m) - sq_to(m) == 2 || sq_capture(m) == sq_from(m));
}

// Whether a move of the generators, not a castling, leaves side's king safe. Only the king's
// own moves, a pinned piece's, en passant and every move out of check take the occupancy test.
inline bool legal_before_making(const Bitboard* board, int side, const KingGuard& guard, Move m) {
    const int from = sq_from(m);
    const bool king_move = from == guard.ksq;
    if (!guard.in_check && !king_move && !(guard.pinned & SetMaskBB[from]) && sq_capture(m) == sq_to(m)) return true;
    return king_safe_after(board, side, guard.ksq, from, sq_to(m), sq_capture(m), king_move);
}
