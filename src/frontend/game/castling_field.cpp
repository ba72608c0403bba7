// SPDX-License-Identifier: GPL-3.0-or-later
// FEN castling fields: KQkq, Shredder-FEN file letters and X-FEN's mixture of both.
#include "frontend/game/castling_field.h"

#include "board/bitboard.h"
#include "board/castling.h"
#include "board/check.h"

bool chess960_setups = false;

namespace {

// The outermost rook of side on its back rank beyond the king towards the wing, -1 for none.
int outermost_rook(int side, int king, bool king_side) {
    const int rank = side == WHITE ? 0 : 56;
    if ((king & 56) != rank) return -1;
    const int step = king_side ? -1 : 1;
    for (int sq = king_side ? rank + 7 : rank; sq != king; sq += step)
        if (BINDEX[sq] == uint64_t(ROOK) && (BOARD[side] & SetMaskBB[sq])) return sq;
    return -1;
}

}  // namespace

void read_castling_field(const char* field, bool chess960) {
    int rook[CASTLE_RIGHT_COUNT] = {-1, -1, -1, -1};
    BOARD[CASTLE_WORD] = 0;
    for (const char* c = field; *c; c++) {
        const bool white = *c >= 'A' && *c <= 'Z';
        const int side = white ? WHITE : BLACK;
        const char letter = char(white ? *c - 'A' + 'a' : *c);
        const int king = king_square(BOARD, side);
        int sq = -1;
        bool king_side = false;
        if (letter == 'k' || letter == 'q') {
            king_side = letter == 'k';
            sq = outermost_rook(side, king, king_side);
        } else if (letter >= 'a' && letter <= 'h') {
            sq = (side == WHITE ? 0 : 56) + (letter - 'a');
            king_side = file_of(sq) > file_of(king);
        } else {
            continue;
        }
        const int right = 2 * side + (king_side ? 0 : 1);
        BOARD[CASTLE_WORD] |= Bitboard(1) << right;
        rook[right] = sq;
    }
    // set_castling drops the rights whose king or rook is not where they say
    set_castling(BOARD, BINDEX, rook, chess960);
}
