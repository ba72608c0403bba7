// SPDX-License-Identifier: GPL-3.0-or-later
// The legal list in two parts, for the full style's search: its own copy of the template, so
// that the classic lists in movegen.cpp are compiled as they were.
#include "board/generate.h"
#include "board/movegen.h"

int genmoves_loud_unsorted(Bitboard* board, uint64_t* bindex, Move* moves, int side, Move last_move) {
    if (CASTLING.full_rules) return generate<GEN_LEGAL_LOUD, false, true>(board, bindex, moves, side, last_move);
    return generate<GEN_LEGAL_LOUD, false>(board, bindex, moves, side, last_move);
}

int genmoves_rest_unsorted(Bitboard* board, uint64_t* bindex, Move* moves, int side) {
    if (CASTLING.full_rules) return generate<GEN_LEGAL_QUIET, false, true>(board, bindex, moves, side, 0);
    return generate<GEN_LEGAL_QUIET, false>(board, bindex, moves, side, 0);
}
