// SPDX-License-Identifier: GPL-3.0-or-later
// Make and unmake a move on the position record. With hash set they keep the incremental
// Polyglot key and the evaluation's per-piece sums (EVAL_WORD); without it (perft) neither.
// With hash SUMS_ONLY they keep the sums and leave the key as it was (the capture search reads
// no key below it, and unmake puts the saved one back); with KEY_ONLY the key and not the sums
// (the full style's search evaluates from the pieces alone). The sums read the evaluation's
// constant tables: with the move scores, the board's one arrow upward (movegen.h).
#pragma once

#include "board/bitboard.h"
#include "board/castling.h"
#include "board/key.h"
#include "board/types.h"
#include "eval/eval_sums.h"

// Defined here, inline: the search makes a move at every node, and the hash flag, known
// where it is called, folds away.
constexpr int SUMS_ONLY = 2;
constexpr int KEY_ONLY = 3;

namespace makemove_detail {

inline void castle_terms(uint64_t& key, Bitboard rights) {
    for (Bitboard r = rights & 15; r;) key ^= Random64[RANDOM_CASTLE + pop_1st_bit(r)];
}

inline void move_piece(Bitboard* board, uint64_t* bindex, int colour, int code, int from, int to) {
    Bitboard fromto = square_bb(from) | square_bb(to);
    board[colour] ^= fromto;
    board[code] ^= fromto;
    bindex[from] = EMPTY;
    bindex[to] = code;
}

// Castling in the king-takes-rook form (the full rules): both pieces leave, then both arrive,
// as either may land where the other stood.
inline void castle_full(Bitboard* board, uint64_t* bindex, int side, int king, int rook, int king_to, int rook_to) {
    const Bitboard gone = square_bb(king) | square_bb(rook), come = square_bb(king_to) | square_bb(rook_to);
    board[side] = (board[side] & ~gone) | come;
    board[KING] = (board[KING] & ~square_bb(king)) | square_bb(king_to);
    board[ROOK] = (board[ROOK] & ~square_bb(rook)) | square_bb(rook_to);
    bindex[king] = EMPTY;
    bindex[rook] = EMPTY;
    bindex[king_to] = KING;
    bindex[rook_to] = ROOK;
}

}  // namespace makemove_detail


[[gnu::always_inline]] inline void domove(Bitboard* board, uint64_t* bindex, Move move, int side, int hash, Move last_move) {
    const int from = sq_from(move), to = sq_to(move), cap = sq_capture(move);
    const int pfrom = piece_from(move), pto = piece_to(move), pcap = piece_captured(move);
    const int other = 1 - side;
    const bool keyed = hash && hash != SUMS_ONLY;
    const bool summed = hash && hash != KEY_ONLY;
    uint64_t key = board[KEY_WORD];
    const Bitboard rights_before = board[CASTLE_WORD];

    // key terms of the old position
    if (keyed) {
        if (side == WHITE) key ^= Random64[RANDOM_TURN];
        if (en_passant_keyed(board, side, last_move))
            key ^= Random64[RANDOM_EN_PASSANT + file_of(sq_to(last_move))];
    }

    // castling rook
    if (pfrom == KING) {
        if (cap == from) {
            // castling by the full rules: king and rook go to their squares, and the rest of
            // the move (capture, arrival, departure) has nothing left to do
            const int king_to = castling_king_to(move), rook_to = castling_rook_to(move);
            makemove_detail::castle_full(board, bindex, side, from, to, king_to, rook_to);
            board[CASTLE_WORD] &= ~Bitboard(CASTLING.lost[from]);
            if (keyed) {
                key ^= random_piece(KING, side, from) ^ random_piece(KING, side, king_to);
                key ^= random_piece(ROOK, side, to) ^ random_piece(ROOK, side, rook_to);
                makemove_detail::castle_terms(key, rights_before ^ board[CASTLE_WORD]);
                if (side == BLACK) key ^= Random64[RANDOM_TURN];
                board[KEY_WORD] = key;
            }
            if (summed) add_eval_sums(board, eval_move_delta(move, side));
            return;
        }
        // the engine's own castling, only from e1 or e8, so that a stray two-square king move
        // never reaches off the board
        if (from == 4 || from == 60) {
            int rfrom = -1, rto = -1;
            if (to - from == 2) rfrom = from + 3, rto = to - 1;
            else if (from - to == 2) rfrom = from - 4, rto = to + 1;
            if (rfrom >= 0) {
                makemove_detail::move_piece(board, bindex, side, ROOK, rfrom, rto);
                if (keyed) key ^= random_piece(ROOK, side, rfrom) ^ random_piece(ROOK, side, rto);
            }
        }
    }

    // capture
    if (pcap != EMPTY) {
        board[other] &= ClearMaskBB[cap];
        board[pcap] &= ClearMaskBB[cap];
        bindex[cap] = EMPTY;
    }

    // arrival, then departure
    board[side] |= SetMaskBB[to];
    board[pto] |= SetMaskBB[to];
    bindex[to] = pto;
    board[side] &= ClearMaskBB[from];
    board[pfrom] &= ClearMaskBB[from];
    bindex[from] = EMPTY;

    // castle rights: a move from or to a castling rook's square ends its right (the rook moved
    // or was taken, so a rook arriving there later is not the castling rook); one from the
    // king's square ends both
    board[CASTLE_WORD] &= ~Bitboard(CASTLING.lost[from] | CASTLING.lost[to]);

    // key terms of the new position
    if (keyed) {
        if (is_piece(pfrom)) key ^= random_piece(pfrom, side, from);
        if (is_piece(pcap)) key ^= random_piece(pcap, other, cap);
        if (is_piece(pto)) key ^= random_piece(pto, side, to);
        // the rights' terms go out and come in: only those of rights that changed remain
        makemove_detail::castle_terms(key, rights_before ^ board[CASTLE_WORD]);
        if (side == BLACK) key ^= Random64[RANDOM_TURN];
        if (en_passant_keyed(board, other, move)) key ^= Random64[RANDOM_EN_PASSANT + file_of(to)];
        board[KEY_WORD] = key;
    }
    // without hash (perft) nothing evaluates the position
    if (summed) add_eval_sums(board, eval_move_delta(move, side));
    board[EMPTY] = 0;
}

[[gnu::always_inline]] inline void undomove(Bitboard* board, uint64_t* bindex, Move move, int side, int hash, uint64_t saved_key) {
    const int from = sq_from(move), to = sq_to(move), cap = sq_capture(move);
    const int pfrom = piece_from(move), pto = piece_to(move), pcap = piece_captured(move);

    if (pfrom == KING && cap == from) {
        makemove_detail::castle_full(board, bindex, side, castling_king_to(move), castling_rook_to(move), from, to);
        // both back where they began
        board[CASTLE_WORD] = Bitboard(castle_rights(move));
        if (hash && hash != SUMS_ONLY) board[KEY_WORD] = saved_key;
        if (hash && hash != KEY_ONLY) add_eval_sums(board, -eval_move_delta(move, side));
        return;
    }
    if (pfrom == KING && (from == 4 || from == 60)) {
        if (to - from == 2) makemove_detail::move_piece(board, bindex, side, ROOK, to - 1, from + 3);
        else if (from - to == 2) makemove_detail::move_piece(board, bindex, side, ROOK, to + 1, from - 4);
    }

    board[side] &= ClearMaskBB[to];
    board[pto] &= ClearMaskBB[to];
    bindex[to] = EMPTY;

    if (pcap != EMPTY) {
        board[1 - side] |= SetMaskBB[cap];
        board[pcap] |= SetMaskBB[cap];
        bindex[cap] = pcap;
    }

    board[side] |= SetMaskBB[from];
    board[pfrom] |= SetMaskBB[from];
    bindex[from] = pfrom;

    board[CASTLE_WORD] = Bitboard(castle_rights(move));
    if (hash && hash != SUMS_ONLY) board[KEY_WORD] = saved_key;
    if (hash && hash != KEY_ONLY) add_eval_sums(board, -eval_move_delta(move, side));
    board[EMPTY] = 0;
}
