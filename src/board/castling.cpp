// SPDX-License-Identifier: GPL-3.0-or-later
// The castling layout of the game: rook squares, the squares each castling needs, and what
// ends each right.
#include "board/castling.h"

#include "board/check.h"

namespace {

// The squares of one rank from a to b, both included.
constexpr Bitboard rank_span(int a, int b) {
    if (a > b) {
        const int t = a;
        a = b;
        b = t;
    }
    Bitboard span = 0;
    for (int sq = a; sq <= b; sq++) span |= Bitboard(1) << sq;
    return span;
}

// Fills the squares and the lost rights of every right whose rook is given; king[s] is side
// s's king square.
constexpr void lay_out(CastlingLayout& layout, const int king[2]) {
    for (uint8_t& lost : layout.lost) lost = 0;
    for (int r = 0; r < CASTLE_RIGHT_COUNT; r++) {
        layout.must_be_empty[r] = layout.king_path[r] = 0;
        const int rook = layout.rook[r];
        if (rook < 0) continue;
        const int k = king[right_side(r)];
        const int rank = k & 56;
        const int king_to = rank | (right_king_side(r) ? 6 : 2), rook_to = rank | (right_king_side(r) ? 5 : 3);
        const Bitboard both = (Bitboard(1) << k) | (Bitboard(1) << rook);
        layout.must_be_empty[r] = (rank_span(k, king_to) | rank_span(rook, rook_to)) & ~both;
        layout.king_path[r] = rank_span(k, king_to);
        layout.lost[rook] = uint8_t(layout.lost[rook] | (1 << r));
        layout.lost[k] = uint8_t(layout.lost[k] | (1 << r));
    }
}

constexpr CastlingLayout make_standard() {
    CastlingLayout layout{};
    layout.rook[RIGHT_WK] = 7;
    layout.rook[RIGHT_WQ] = 0;
    layout.rook[RIGHT_BK] = 63;
    layout.rook[RIGHT_BQ] = 56;
    const int king[2] = {4, 60};
    lay_out(layout, king);
    layout.chess960 = false;
    layout.full_rules = false;
    return layout;
}

constexpr CastlingLayout STANDARD = make_standard();
static_assert(STANDARD.lost[0] == CASTLE_WQ && STANDARD.lost[7] == CASTLE_WK && STANDARD.lost[4] == 3);
static_assert(STANDARD.lost[60] == 12 && STANDARD.lost[56] == CASTLE_BQ && STANDARD.lost[63] == CASTLE_BK);
static_assert(STANDARD.must_be_empty[RIGHT_WQ] == 0x0EULL && STANDARD.king_path[RIGHT_WQ] == 0x1CULL);

}  // namespace

// constant-initialised, so that reading it in make and unmake needs no guard
constinit thread_local CastlingLayout CASTLING = make_standard();

CastlingLayout standard_castling() { return STANDARD; }

void set_castling(Bitboard* board, const uint64_t* bindex, const int rook[CASTLE_RIGHT_COUNT], bool chess960) {
    CastlingLayout layout{};
    const int king[2] = {king_square(board, WHITE), king_square(board, BLACK)};
    for (int r = 0; r < CASTLE_RIGHT_COUNT; r++) {
        const int side = right_side(r), k = king[side], sq = rook[r];
        const int back_rank = side == WHITE ? 0 : 56;
        bool kept = (board[CASTLE_WORD] & (1u << r)) && sq >= 0 && sq < 64;
        kept = kept && (board[side] & board[KING] & (Bitboard(1) << k)) && (k & 56) == back_rank;
        kept = kept && bindex[sq] == uint64_t(ROOK) && (board[side] & (Bitboard(1) << sq)) && (sq & 56) == back_rank;
        kept = kept && (right_king_side(r) ? sq > k : sq < k);
        if (kept && !chess960) kept = k == back_rank + 4 && sq == STANDARD.rook[r];
        layout.rook[r] = int8_t(kept ? sq : -1);
        if (!kept) board[CASTLE_WORD] &= ~Bitboard(1u << r);
    }
    lay_out(layout, king);
    // the standard game's layout stays the constant one, whatever rights remain
    if (!chess960) layout = STANDARD;
    layout.chess960 = chess960;
    layout.full_rules = chess960;
    CASTLING = layout;
}
