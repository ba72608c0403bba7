// SPDX-License-Identifier: GPL-3.0-or-later
// FEN placement walk, castle rights, side to move and the key with its en-passant term.
#include "frontend/game/fen.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "board/bitboard.h"
#include "book/polyglot_key.h"
#include "eval/eval_sums.h"
#include "frontend/game/castling_field.h"
#include "frontend/game/fen_check.h"
#include "frontend/game/notation.h"

namespace {

constexpr char PieceAlphabet[] = "  PNBRQK  pnbrqk/12345678";
constexpr int FIELD_MAX = 255;

// Copies the next blank-separated field (cut to max characters); returns the text after it.
const char* next_field(const char* s, char* field, size_t max) {
    while (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n') s++;
    size_t n = 0;
    while (*s && *s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') {
        if (n < max) field[n++] = *s;
        s++;
    }
    field[n] = 0;
    return s;
}

void place_pieces(const char* placement, Bitboard* board, uint64_t* bindex) {
    int rank = 7, file = 0;
    for (const char* c = placement; *c; c++) {
        if (rank == 0 && file >= 8) break;
        const char* hit = *c == ' ' ? nullptr : std::strchr(PieceAlphabet, *c);
        if (!hit) continue;
        const int index = int(hit - PieceAlphabet);
        if (index == 16) {
            if (--rank < 0) break;  // more than seven separators
            file = 0;
        } else if (index >= 17) {
            file += index - 16;
        } else if (file < 8) {  // squares past the h-file are dropped
            const int colour = index < 8 ? WHITE : BLACK;
            const int code = colour == WHITE ? index : index - 8;
            const int sq = rank * 8 + file;
            board[colour] |= SetMaskBB[sq];
            board[code] |= SetMaskBB[sq];
            bindex[sq] = code;
            file++;
        }
    }
}

// The published format's rule: the term counts only when a pawn of the side to move can take.
bool en_passant_capturable(const char* field) {
    if (field[0] == 0 || field[0] == '-') return false;
    const int sq = parse_square(field);
    if (sq < 0) return false;
    const Bitboard own_pawns = BOARD[SOM] & BOARD[PAWN];
    if (SOM == WHITE) {
        for (int from : {sq - 7, sq - 9})
            if (from >= 0 && (own_pawns & RANK_5 & SetMaskBB[from])) return true;
    } else {
        for (int from : {sq + 7, sq + 9})
            if (from < 64 && (own_pawns & RANK_4 & SetMaskBB[from])) return true;
    }
    return false;
}

// The double step that an en-passant square stands for, when a pawn of the side to move can
// take it. The rest of the set-up takes en passant from this move, as from any move played.
Move implied_double_step(const char* field) {
    if (!en_passant_capturable(field)) return 0;
    return double_step_through(BOARD, BINDEX, SOM, parse_square(field));
}

// A clock beyond any game's: the fifty-move rule only asks whether it has reached 100.
constexpr int HALFMOVE_CLOCK_MAX = 9999;

// The half-move clock field: its digits, or 0 when it holds none; cut at HALFMOVE_CLOCK_MAX.
int read_halfmove_clock(const char* field) {
    if (*field < '0' || *field > '9') return 0;
    int clock = 0;
    for (const char* c = field; *c >= '0' && *c <= '9'; c++) clock = std::min(clock * 10 + (*c - '0'), HALFMOVE_CLOCK_MAX);
    return clock;
}

}  // namespace

Move setup_last_move = 0;
int setup_halfmove_clock = 0;

void setboard(const char* fen) {
    char placement[FIELD_MAX + 1], side[FIELD_MAX + 1], castling[5], en_passant[3], halfmoves[8];
    const char* rest = next_field(fen, placement, FIELD_MAX);
    rest = next_field(rest, side, FIELD_MAX);
    rest = next_field(rest, castling, 4);
    rest = next_field(rest, en_passant, 2);
    next_field(rest, halfmoves, 7);
    setup_halfmove_clock = read_halfmove_clock(halfmoves);

    for (uint64_t& code : BINDEX) code = EMPTY;
    for (Bitboard& word : BOARD) word = 0;
    place_pieces(placement, BOARD, BINDEX);

    read_castling_field(castling, chess960_setups);

    if (side[0] == 'w' || side[0] == 'W') SOM = WHITE;
    else if (side[0] == 'b' || side[0] == 'B') SOM = BLACK;

    setup_last_move = implied_double_step(en_passant);
    const uint64_t key = book_gen_key(BOARD, SOM, setup_last_move);
    Hash_Stack[PLY] = key;
    BOARD[KEY_WORD] = key;
    BOARD[EVAL_WORD] = Bitboard(int64_t(compute_eval_sums(BOARD)));
}
