// SPDX-License-Identifier: GPL-3.0-or-later
// Static exchange by the swap list: gain[d] is what the side making the d-th capture has won
// once it is made, folded back from the end, each side taking only when it pays.
#include "search/full_see.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/bitboard.h"

namespace {

Bitboard attackers_to(const Bitboard* board, int sq, Bitboard occ) {
    const Bitboard bishops = board[BISHOP] | board[QUEEN], rooks = board[ROOK] | board[QUEEN];
    return (AttackTablesTo[AT_WPAWN_CAPT][sq] & board[PAWN] & board[WHITE]) |
           (AttackTablesTo[AT_BPAWN_CAPT][sq] & board[PAWN] & board[BLACK]) |
           (AttackTablesTo[AT_KNIGHT][sq] & board[KNIGHT]) | (AttackTablesTo[AT_KING][sq] & board[KING]) |
           (bishop_attacks(sq, occ) & bishops) | (rook_attacks(sq, occ) & rooks);
}

}  // namespace

int see(const Bitboard* board, Move move) {
    const int from = sq_from(move), to = sq_to(move);
    const int side = (board[WHITE] & square_bb(from)) ? WHITE : BLACK;
    int gain[32];
    int d = 0;
    gain[0] = SEE_VALUE[piece_captured(move)] + SEE_VALUE[piece_to(move)] - SEE_VALUE[piece_from(move)];
    int on_square = piece_to(move);  // what the next capture takes
    Bitboard occ = (board[WHITE] | board[BLACK]) & ~square_bb(from) & ~square_bb(sq_capture(move));
    occ |= square_bb(to);
    const Bitboard bishops = board[BISHOP] | board[QUEEN], rooks = board[ROOK] | board[QUEEN];
    Bitboard attackers = attackers_to(board, to, occ) & occ;
    int stm = 1 - side;
    while (d < 31) {
        const Bitboard mine = attackers & board[stm];
        if (!mine) break;
        int code = PAWN;
        while (!(mine & board[code])) code++;
        const Bitboard piece = mine & board[code] & (0 - (mine & board[code]));
        d++;
        gain[d] = SEE_VALUE[on_square] - gain[d - 1];
        occ ^= piece;
        attackers &= occ;
        // the capture may open a line for a slider behind: only along the line the piece
        // stood on (a pawn's, a bishop's diagonal, a rook's file or rank; a knight stands on
        // none), the rest of the attackers as they were
        if (code != KNIGHT && code != ROOK) attackers |= bishop_attacks(to, occ) & bishops & occ;
        if (code >= ROOK) attackers |= rook_attacks(to, occ) & rooks & occ;
        on_square = code;
        stm = 1 - stm;
    }
    // each capture is taken only when it beats stopping before it
    for (; d > 0; d--) gain[d - 1] = -std::max(-gain[d - 1], gain[d]);
    return gain[0];
}
