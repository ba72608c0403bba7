// SPDX-License-Identifier: GPL-3.0-or-later
// The checks a FEN passes before it replaces the position, each with the reason it gives.
#include "frontend/game/fen_check.h"

#include <bit>
#include <cstring>
#include <vector>

#include "board/bitboard.h"
#include "board/check.h"
#include "frontend/game/notation.h"
#include "frontend/text.h"

namespace {

// Judges a FEN text on a board of its own, so a refused text leaves the position in play
// untouched. fen_fault splits the text into fields, has place_strictly fill the local board, then
// runs its tests in turn and returns the first fault, or an empty text. The order matters: the
// check test needs the side to move and exactly one king a side. double_step_through takes its
// board as an argument, so the set-up can ask it about the real one.
constexpr Bitboard FIRST_AND_LAST_RANK = 0xFF000000000000FFULL;
constexpr const char* PIECE_LETTERS = "PNBRQKpnbrqk";
constexpr const char* SIDE_NAMES[2] = {"white", "black"};

// "X", or "byte 7" for a character that would not show.
std::string shown(char c) {
    if (c > ' ' && c < 127) return std::string(1, c);
    return "byte " + std::to_string(int(static_cast<unsigned char>(c)));
}

// The placement field, walked as strictly as it is written: eight ranks of eight squares.
std::string place_strictly(const std::string& placement, Bitboard* board, uint64_t* bindex) {
    int rank = 7, file = 0;
    // Captures by reference, so it reports the rank and count at the moment of the fault: a ninth
    // piece stops the walk with 9, whatever follows.
    const auto rank_fault = [&] {
        return "rank " + std::to_string(rank + 1) + " has " + std::to_string(file) + " squares";
    };
    for (const char c : placement) {
        if (c == '/') {
            if (file != 8) return rank_fault();
            if (rank == 0) return std::string("more than 8 ranks");
            rank--;
            file = 0;
            continue;
        }
        if (c >= '1' && c <= '8') {
            file += c - '0';
        } else {
            const char* letter = std::strchr(PIECE_LETTERS, c);
            // strchr also finds the ending zero of PIECE_LETTERS, hence the test of c. The digits
            // 0 and 9 are refused here too.
            if (!letter || c == 0) return shown(c) + " is not a piece letter or a digit";
            // A ninth piece would land on another rank or past the board, so it is only counted
            // and the test below refuses it.
            if (file < 8) {
                // The letter order follows the piece codes: "n" is index 7, so black and PAWN + 1.
                const int index = int(letter - PIECE_LETTERS);
                const int colour = index < 6 ? WHITE : BLACK, code = PAWN + index % 6, sq = rank * 8 + file;
                board[colour] |= SetMaskBB[sq];
                board[code] |= SetMaskBB[sq];
                bindex[sq] = uint64_t(code);
            }
            file++;
        }
        if (file > 8) return rank_fault();
    }
    // Stopping at rank 3 means that 8 - 3 = 5 ranks were written.
    if (rank > 0) return "only " + std::to_string(8 - rank) + " ranks";
    if (file != 8) return rank_fault();
    return "";
}

bool all_digits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

Move double_step_through(const Bitboard* board, const uint64_t* bindex, int side, int sq) {
    // The rank test also keeps sq + 8 and sq - 8 on the board. With White to move and sq e6 (44),
    // the black pawn came from e7 (52) and stands on e5 (36).
    if (sq < 0 || rank_of(sq) != (side == WHITE ? 5 : 2)) return 0;
    const int from = side == WHITE ? sq + 8 : sq - 8, to = side == WHITE ? sq - 8 : sq + 8;
    if (bindex[to] != uint64_t(PAWN) || !(board[1 - side] & SetMaskBB[to])) return 0;
    if (bindex[sq] != uint64_t(EMPTY) || bindex[from] != uint64_t(EMPTY)) return 0;
    return make_move(from, to, to, PAWN, PAWN, EMPTY, int(board[CASTLE_WORD]));
}

std::string fen_fault(const char* fen, int side_before) {
    const std::vector<std::string> fields = split_words(fen);
    if (fields.empty()) return "empty";
    Bitboard board[BOARD_WORDS] = {};
    uint64_t bindex[64];
    for (uint64_t& code : bindex) code = EMPTY;
    if (std::string why = place_strictly(fields[0], board, bindex); !why.empty()) return why;

    int side = side_before;
    if (fields.size() > 1) {
        const std::string& s = fields[1];
        if (s == "w" || s == "W") side = WHITE;
        else if (s == "b" || s == "B") side = BLACK;
        else return "side to move " + s + " is not w or b";
    }
    for (const int colour : {WHITE, BLACK}) {
        const int kings = std::popcount(board[colour] & board[KING]);
        if (kings == 0) return std::string("no ") + SIDE_NAMES[colour] + " king";
        if (kings > 1) return std::to_string(kings) + " " + SIDE_NAMES[colour] + " kings";
    }
    if (board[PAWN] & FIRST_AND_LAST_RANK) return "a pawn on the first or last rank";
    // the side that has just moved cannot have left its king attacked
    if (pieceincheck(board, side, king_square(board, 1 - side)))
        return std::string(SIDE_NAMES[1 - side]) + " is in check with " + SIDE_NAMES[side] + " to move";

    // fields[2], the castling field, is read by the set-up alone: a right without its king
    // and rook is never used
    if (fields.size() > 3 && fields[3] != "-") {
        const std::string& ep = fields[3];
        // The length is tested first, so "e3x" is refused although it begins with a square.
        const int sq = ep.size() == 2 ? parse_square(ep.c_str()) : -1;
        if (sq < 0) return "en passant field " + ep + " is not a square";
        if (!double_step_through(board, bindex, side, sq))
            return "en passant square " + ep + " is not behind a pawn that just moved two";
    }
    // A sign is no digit, so "-1" is refused. Length is not limited here, as read_halfmove_clock
    // caps the value.
    if (fields.size() > 4 && !all_digits(fields[4])) return "half-move clock " + fields[4] + " is not a number";
    if (fields.size() > 5 && !all_digits(fields[5])) return "move number " + fields[5] + " is not a number";
    if (fields.size() > 6) return "text after the move number: " + fields[6];
    return "";
}
