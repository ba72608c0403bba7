// SPDX-License-Identifier: GPL-3.0-or-later
// Full Polyglot key: pieces, castle rights, en passant, side to move.
#include "book/polyglot_key.h"

#include "board/bitboard.h"

// Builds the key by XOR alone, so the order of the terms is irrelevant, but each must enter
// exactly once.
uint64_t book_gen_key(const Bitboard* board, int side, Move last_move) {
    uint64_t key = 0;
    for (int colour = WHITE; colour <= BLACK; colour++) {
        for (int code = PAWN; code <= KING; code++) {
            Bitboard b = board[colour] & board[code];
            while (b) {
                int sq = pop_1st_bit(b);
                key ^= random_piece(code, colour, sq);
            }
        }
    }
    // Bit i of the castle word selects term i: WK, WQ, BK, BQ.
    for (int i = 0; i < 4; i++)
        if (board[CASTLE_WORD] & (1 << i)) key ^= Random64[RANDOM_CASTLE + i];
    // last_move supplies only the file, taken from its landing square.
    if (en_passant_keyed(board, side, last_move)) key ^= Random64[RANDOM_EN_PASSANT + file_of(sq_to(last_move))];
    if (side == WHITE) key ^= Random64[RANDOM_TURN];
    return key;
}
