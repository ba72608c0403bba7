// SPDX-License-Identifier: GPL-3.0-or-later
// Coordinate notation in and out, and the "#"-prefixed board diagram.
#include "frontend/game/notation.h"

#include <cstdio>
#include <cstring>

#include "board/bitboard.h"
#include "board/castling.h"
#include "board/check.h"


// Turns move text into Move values and back, with the global board supplying what the text leaves
// out: the mover, the captured piece, en passant and the castling rights. Legality is not checked
// here, and a result of 0 means the text named no move. Squares run from 0 at a1 to 63 at h8, file
// first, so "e4" is 4 + 8 * 3 = 28. On the way out, move2alg writes a fixed-width text that the
// other writers trim, print or replace with castling.
int parse_square(const char* text) {
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return -1;
    return (text[0] - 'a') + 8 * (text[1] - '1');
}

// The tests run left to right and stop at the first failure, so a short word fails at its
// terminator and word[4] is read only after four valid characters.
bool is_coordinate_move(const char* word) {
    if (parse_square(word) < 0 || parse_square(word + 2) < 0) return false;
    if (word[4] == 0) return true;
    const char p = word[4];
    const bool promotion = p == 'q' || p == 'r' || p == 'b' || p == 'n' || p == 'Q' || p == 'R' || p == 'B' || p == 'N';
    return promotion && word[5] == 0;
}

// The castling rights and the rook test come from the global BOARD, so bindex must describe that
// same position.
Move move_parser(const char* text, const uint64_t* bindex, int side) {
    const int from = parse_square(text);
    if (from < 0) return 0;
    const int to = parse_square(text + 2);
    if (to < 0) return 0;

    const int mover = int(bindex[from]);
    // in a Chess960 game the king onto a square of its own rook is castling
    if (CASTLING.chess960 && mover == KING && bindex[to] == uint64_t(ROOK) && (BOARD[side] & SetMaskBB[to]))
        return make_castling(from, to, int(BOARD[CASTLE_WORD]));
    // The square the captured piece stands on, which differs from to only in en passant.
    int capture = to;
    // en passant, recognised from the board alone
    if (mover == PAWN && bindex[to] == EMPTY) {
        // a pawn stepping backwards to the edge rank has no square behind its target
        if (side == BLACK && from >= 24 && from <= 31 && from - to != 8 && to < 56) capture = to + 8;
        // A pawn leaving its fifth rank for an empty square other than the one straight ahead
        // takes the piece behind its target: e5 (36) to d6 (43) captures on 35, d5.
        if (side == WHITE && from >= 32 && from <= 39 && to - from != 8 && to >= 8) capture = to - 8;
    }
    const int captured = int(bindex[capture]);

    int arriving = mover;
    // The end of the text, or the blank move2alg writes there, leaves the mover's own type as the
    // arriving piece.
    switch (text[4]) {
        case 'Q': case 'q': arriving = QUEEN; break;
        case 'N': case 'n': arriving = KNIGHT; break;
        case 'B': case 'b': arriving = BISHOP; break;
        case 'R': case 'r': arriving = ROOK; break;
        default: break;
    }
    return make_move(from, to, capture, mover, arriving, captured, int(BOARD[CASTLE_WORD]));
}

namespace {

// Returns 0 when there is no letter to write; testing both edge ranks serves both colours.
char promotion_letter(Move move) {
    int to = sq_to(move);
    if (piece_from(move) != PAWN || (rank_of(to) != 0 && rank_of(to) != 7)) return 0;
    switch (piece_to(move)) {
        case KNIGHT: return 'n';
        case BISHOP: return 'b';
        case ROOK: return 'r';
        case QUEEN: return 'q';
        default: return 0;
    }
}

}  // namespace

bool is_castling_text(const char* word) {
    return !std::strcmp(word, "O-O") || !std::strcmp(word, "O-O-O") || !std::strcmp(word, "0-0") ||
           !std::strcmp(word, "0-0-0");
}

Move castling_from_text(const char* word, int side) {
    if (!is_castling_text(word)) return 0;
    const bool king_side = std::strlen(word) == 3;
    const int rights = int(BOARD[CASTLE_WORD]);
    const int king = king_square(BOARD, side);
    if (CASTLING.full_rules) {
        // Each side has two entries, king side first; a negative one means there is no rook to
        // castle with.
        const int rook = CASTLING.rook[2 * side + (king_side ? 0 : 1)];
        return rook < 0 ? 0 : make_castling(king, rook, rights);
    }
    // Without the full rules, castling is an ordinary king move of two squares that captures
    // nothing, with to as its capture square, so move2alg writes it unchanged.
    const int to = king_side ? king + 2 : king - 2;
    if (to < 0 || to > 63) return 0;
    return make_move(king, to, to, KING, KING, EMPTY, rights);
}

void move2alg(Move move, char* text) {
    int to = sq_to(move);
    // castling by the full rules is the king taking its rook in a Chess960 game, and the
    // king's two-square step in standard chess
    if (piece_from(move) == KING && sq_capture(move) == sq_from(move) && !CASTLING.chess960)
        to = castling_king_to(move);
    text[0] = char('a' + file_of(sq_from(move)));
    text[1] = char('1' + rank_of(sq_from(move)));
    text[2] = char('a' + file_of(to));
    text[3] = char('1' + rank_of(to));
    char letter = promotion_letter(move);
    // The blank keeps the text at five characters, which with the terminator fill MOVE_TEXT_SIZE.
    text[4] = letter ? letter : ' ';
    text[5] = 0;
}

void move_text(Move move, char* text) {
    move2alg(move, text);
    if (text[4] == ' ') text[4] = 0;
}

namespace {

// An ordinary move never captures on the square it starts from, so a king move with those two
// squares equal is castling.
bool castles_in_chess960(Move move) {
    return CASTLING.chess960 && piece_from(move) == KING && sq_capture(move) == sq_from(move);
}

}  // namespace

void game_move_text(Move move, char* text) {
    // Here to is the rook's square, so a king on f1 (5) with its rook on h1 (7) gives "O-O".
    if (castles_in_chess960(move)) std::strcpy(text, sq_to(move) > sq_from(move) ? "O-O" : "O-O-O");
    else move_text(move, text);
}

void print_movealg(Move move) {
    char text[MOVE_TEXT_SIZE];
    if (castles_in_chess960(move)) game_move_text(move, text);
    else move2alg(move, text);
    std::printf("move %s\n", text);
    // Output to a pipe is buffered, so without the flush the move could sit unsent while the other
    // side waits for it.
    std::fflush(stdout);
}

void print_debug_movealg(Move move) {
    char text[MOVE_TEXT_SIZE];
    move2alg(move, text);
    if (text[4] == ' ') text[4] = 0;
    std::printf("%s\n", text);
    std::fflush(stdout);
}
