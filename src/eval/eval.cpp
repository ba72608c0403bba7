// Material, piece-square and centre-control tables, pawn structure and the bishop pair;
// a mate score when the side to move is in check without a legal move.
#include "eval/eval.h"

#include "board/bitboard.h"
#include "board/movegen.h"
#include "eval/tables.h"

namespace {

constexpr Bitboard FILE_A = 0x0101010101010101ULL;

// Pawn terms of one white pawn, from White's point of view.
inline int white_pawn_terms(const Bitboard* board, int sq) {
    const Bitboard wp = board[WHITE] & board[PAWN];
    int score = 0;
    int r = rank_of(sq), f = file_of(sq);
    if (r < 7 && ((board[BLACK] | board[PAWN]) & SetMaskBB[sq + 8])) score -= PAWN_BLOCKED;
    if (r > 0 && f != 7 && (wp & SetMaskBB[sq - 7])) score += PAWN_SUPPORTED;
    if (r > 0 && f != 0 && (wp & SetMaskBB[sq - 9])) score += PAWN_SUPPORTED;
    // the pawn's own square and every white pawn behind it on the file
    Bitboard behind = (FILE_A << f) & (~Bitboard(0) >> (63 - sq));
    score -= PAWN_FILE * popcount(wp & behind);
    return score;
}

// Pawn terms of one black pawn, from Black's point of view.
inline int black_pawn_terms(const Bitboard* board, int sq) {
    const Bitboard bp = board[BLACK] & board[PAWN];
    int score = 0;
    int r = rank_of(sq), f = file_of(sq);
    if (r > 0 && ((board[WHITE] | board[PAWN]) & SetMaskBB[sq - 8])) score -= PAWN_BLOCKED;
    if (r < 7 && f != 0 && (bp & SetMaskBB[sq + 7])) score += PAWN_SUPPORTED;
    if (r < 7 && f != 7 && (bp & SetMaskBB[sq + 9])) score += PAWN_SUPPORTED;
    Bitboard behind = (FILE_A << f) & (~Bitboard(0) << sq);
    score -= PAWN_FILE * popcount(bp & behind);
    return score;
}

inline int side_score(const Bitboard* board, int colour) {
    int score = 0;
    for (int code = PAWN; code <= KING; code++) {
        Bitboard b = board[colour] & board[code];
        const int base = PIECE_PRESENCE + EvalPieceValues[code];
        const int16_t* table = &EvalTable[code * 64];
        while (b) {
            int sq = pop_1st_bit(b);
            int index = table_index(sq, colour);
            score += base + table[index] + EvalControl[index];
            if (code == PAWN) score += colour == WHITE ? white_pawn_terms(board, sq) : black_pawn_terms(board, sq);
        }
    }
    if (popcount(board[colour] & board[BISHOP]) == 2) score += BISHOP_PAIR;
    return score;
}

}  // namespace

int16_t eval(Bitboard* board, uint64_t* bindex, int side, int in_check, int ply) {
    // no last move: an en-passant escape is not counted, as designed
    if (in_check && checkmate(board, bindex, side, 0, 1))
        return side == BLACK ? int16_t(INF - ply) : int16_t(ply - INF);
    return int16_t(side_score(board, WHITE) - side_score(board, BLACK));
}
