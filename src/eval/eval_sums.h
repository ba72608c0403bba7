// SPDX-License-Identifier: GPL-3.0-or-later
// The sum of the per-piece terms of the evaluation (presence, material, piece-square and
// centre control, White minus Black), kept in BOARD word EVAL_WORD: make and unmake add the
// change a move brings, set-up computes it from scratch.
#pragma once

#include "board/castling.h"
#include "board/types.h"
#include "eval/tables.h"

// One piece's terms, signed: positive for White, negative for Black.
inline int piece_term(int code, int sq, int colour) { return PieceTerms[(colour * 9 + code) * 64 + sq]; }

// What move, made by side, adds to the sum; undoing it takes the same amount away.
inline int eval_move_delta(Move move, int side) {
    const int from = sq_from(move), to = sq_to(move);
    const int pfrom = piece_from(move), pcap = piece_captured(move);
    // castling in the king-takes-rook form: to is the rook's square
    if (pfrom == KING && sq_capture(move) == from)
        return piece_term(KING, castling_king_to(move), side) - piece_term(KING, from, side) +
               piece_term(ROOK, castling_rook_to(move), side) - piece_term(ROOK, to, side);
    int delta = piece_term(piece_to(move), to, side) - piece_term(pfrom, from, side);
    if (pcap != EMPTY) delta -= piece_term(pcap, sq_capture(move), 1 - side);
    // the castling rook, moved as domove moves it
    if (pfrom == KING && (from == 4 || from == 60)) {
        if (to - from == 2) delta += piece_term(ROOK, to - 1, side) - piece_term(ROOK, from + 3, side);
        else if (from - to == 2) delta += piece_term(ROOK, to + 1, side) - piece_term(ROOK, from - 4, side);
    }
    return delta;
}

inline int eval_sums(const Bitboard* board) { return int(int64_t(board[EVAL_WORD])); }
inline void add_eval_sums(Bitboard* board, int delta) { board[EVAL_WORD] += Bitboard(int64_t(delta)); }

// The sum computed from the pieces on the board.
int compute_eval_sums(const Bitboard* board);
