// SPDX-License-Identifier: GPL-3.0-or-later
// Slow reference move generator: rays walked by file and rank, legality by make/test/unmake.
#include "board/reference_movegen.h"

#include <initializer_list>

#include "board/check.h"
#include "board/makemove.h"
#include "eval/tables.h"

namespace {

// Builds move lists straight from the shared globals BOARD and BINDEX, so both must describe the
// same position on entry. The piece walkers send their targets through add, which packs and scores
// each move; en passant and castling are packed separately because their capture square or
// conditions differ. reference_legal plays candidates on those same globals and takes each one
// back before the next, and reference_perft recurses on top of that, so every domove has to be
// paired with its undomove.
bool on_board(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// An empty square gives -1, so callers can test for below zero, or compare with 1 - side to find
// an enemy. sq must lie in 0 to 63, because a shift by 64 or more is undefined.
int colour_at(int sq) {
    if ((BOARD[WHITE] >> sq) & 1) return WHITE;
    if ((BOARD[BLACK] >> sq) & 1) return BLACK;
    return -1;
}

// The victim weighs sixteen times the piece that lands, so pawn takes pawn scores 15 pawn values.
// In a capturing promotion, arriving is the new piece, not the pawn.
int capture_value(int captured, int arriving) {
    return 16 * EvalPieceValues[captured] - EvalPieceValues[arriving];
}

void add(std::vector<Move>& out, int side, int from, int to, int kind, bool promotion, const ReferenceRules& rules) {
    // Callers have already ruled out an own piece on to, so anything found here is a victim.
    const int captured = int(BINDEX[to]);
    const int rights = int(BOARD[CASTLE_WORD]);
    std::vector<int> arrivals;
    if (!promotion) arrivals = {kind};
    else if (rules.queen_only) arrivals = {QUEEN};
    else arrivals = {KNIGHT, BISHOP, ROOK, QUEEN};
    for (int arriving : arrivals) {
        // A quiet move scores the change in evalMove between its two squares; on a promotion that
        // includes the swap from pawn to new piece.
        int score = captured != EMPTY ? capture_value(captured, arriving)
                                      : evalMove(arriving, to, side) - evalMove(kind, from, side);
        out.push_back(with_score(make_move(from, to, to, kind, arriving, captured, rights), score));
    }
}

// Each pair is a file change, then a rank change. slide reads four pairs and leap eight, since
// their pointer parameters carry no length.
constexpr int KnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int KingSteps[8][2] = {{1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}};
constexpr int Diagonals[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
constexpr int Lines[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

void slide(std::vector<Move>& out, int side, int from, int kind, const int (*dirs)[2], const ReferenceRules& rules) {
    for (int d = 0; d < 4; d++) {
        int f = file_of(from) + dirs[d][0], r = rank_of(from) + dirs[d][1];
        while (on_board(f, r)) {
            int to = f + 8 * r;
            int c = colour_at(to);
            // An own piece ends the ray before add and an enemy one after it, so the first enemy
            // is captured and nothing behind it is reached.
            if (c == side) break;
            add(out, side, from, to, kind, false, rules);
            if (c >= 0) break;
            f += dirs[d][0];
            r += dirs[d][1];
        }
    }
}

void leap(std::vector<Move>& out, int side, int from, int kind, const int (*steps)[2], const ReferenceRules& rules) {
    for (int d = 0; d < 8; d++) {
        int f = file_of(from) + steps[d][0], r = rank_of(from) + steps[d][1];
        // File and rank are checked apart because a square number alone would wrap: a knight on h1
        // stepping {1, 2} would land on 24, which is a4.
        if (!on_board(f, r)) continue;
        int to = f + 8 * r;
        if (colour_at(to) != side) add(out, side, from, to, kind, false, rules);
    }
}

void pawn(std::vector<Move>& out, int side, int from, const ReferenceRules& rules) {
    const int dr = side == WHITE ? 1 : -1;
    const int start_rank = side == WHITE ? 1 : 6, last_rank = side == WHITE ? 7 : 0;
    const int f = file_of(from), r = rank_of(from) + dr;
    if (!on_board(f, r)) return;
    int one = f + 8 * r;
    if (colour_at(one) < 0) {
        add(out, side, from, one, PAWN, r == last_rank, rules);
        int two = one + 8 * dr;
        // The rank test must come first: for a white pawn on e7, one is 60 and two is 68, which
        // colour_at cannot take.
        if (rank_of(from) == start_rank && colour_at(two) < 0) add(out, side, from, two, PAWN, false, rules);
    }
    for (int df : {-1, 1}) {
        if (!on_board(f + df, r)) continue;
        int to = f + df + 8 * r;
        if (colour_at(to) == 1 - side) add(out, side, from, to, PAWN, r == last_rank, rules);
    }
}

}  // namespace

std::vector<Move> reference_pseudo_legal(int side, Move last_move, const ReferenceRules& rules) {
    std::vector<Move> out;
    for (int from = 0; from < 64; from++) {
        if (colour_at(from) != side) continue;
        switch (int(BINDEX[from])) {
            case PAWN: pawn(out, side, from, rules); break;
            case KNIGHT: leap(out, side, from, KNIGHT, KnightSteps, rules); break;
            case BISHOP: slide(out, side, from, BISHOP, Diagonals, rules); break;
            case ROOK: slide(out, side, from, ROOK, Lines, rules); break;
            case QUEEN:
                slide(out, side, from, QUEEN, Diagonals, rules);
                slide(out, side, from, QUEEN, Lines, rules);
                break;
            case KING: leap(out, side, from, KING, KingSteps, rules); break;
            default: break;
        }
    }
    // en passant: only right after a double step, by a pawn standing beside it
    if (piece_from(last_move) == PAWN && (sq_to(last_move) - sq_from(last_move) == 16 ||
                                          sq_from(last_move) - sq_to(last_move) == 16)) {
        // target holds the pawn to be taken and dest is the square it skipped, so dest needs no
        // occupancy test. After d7d5, target is 35 and White's dest is 43, with captors on 34 or
        // 36.
        const int target = sq_to(last_move);
        const int dest = side == WHITE ? target + 8 : target - 8;
        for (int df : {-1, 1}) {
            int f = file_of(target) + df;
            if (f < 0 || f > 7) continue;
            int from = target + df;
            if (colour_at(from) == side && BINDEX[from] == PAWN && rank_of(from) == (side == WHITE ? 4 : 3))
                out.push_back(with_score(make_move(from, dest, target, PAWN, PAWN, PAWN, int(BOARD[CASTLE_WORD])),
                                         capture_value(PAWN, PAWN)));
        }
    }
    return out;
}

std::vector<Move> reference_castling(int side, const ReferenceRules& rules) {
    std::vector<Move> out;
    const int e = side == WHITE ? 4 : 60, other = 1 - side;
    const int rights = int(BOARD[CASTLE_WORD]);
    if (colour_at(e) != side || BINDEX[e] != KING) return out;
    auto safe = [&](std::initializer_list<int> squares) {
        for (int sq : squares)
            if (pieceincheck(BOARD, other, sq)) return false;
        return true;
    };
    const int kbit = side == WHITE ? CASTLE_WK : CASTLE_BK, qbit = side == WHITE ? CASTLE_WQ : CASTLE_BQ;
    if ((rights & kbit) && BINDEX[e + 1] == EMPTY && BINDEX[e + 2] == EMPTY && BINDEX[e + 3] == ROOK &&
        (rules.strict_castling ? safe({e, e + 1, e + 2, e + 3}) : safe({e, e + 1, e + 2})))
        out.push_back(with_score(make_move(e, e + 2, e + 2, KING, KING, EMPTY, rights), 10000));
    // The square at e - 3 must be empty for the rook to pass, but the king never crosses it, so
    // only strict_castling also asks that it be unattacked.
    if ((rights & qbit) && BINDEX[e - 1] == EMPTY && BINDEX[e - 2] == EMPTY && BINDEX[e - 3] == EMPTY &&
        BINDEX[e - 4] == ROOK &&
        (rules.strict_castling ? safe({e, e - 1, e - 2, e - 3, e - 4}) : safe({e, e - 1, e - 2})))
        out.push_back(with_score(make_move(e, e - 2, e - 2, KING, KING, EMPTY, rights), 10000));
    return out;
}

std::vector<Move> reference_legal(int side, Move last_move, const ReferenceRules& rules) {
    std::vector<Move> legal;
    // The whole list is built before the first domove, so playing moves cannot disturb generation.
    // The king test asks about the mover, which also rejects moves by pinned pieces.
    for (Move m : reference_pseudo_legal(side, last_move, rules)) {
        domove(BOARD, BINDEX, m, side, 0, last_move);
        if (!kingincheck(BOARD, side)) legal.push_back(m);
        undomove(BOARD, BINDEX, m, side, 0, 0);
    }
    // Castling is added without being played, because reference_castling has already tested the
    // square the king lands on.
    for (Move m : reference_castling(side, rules)) legal.push_back(m);
    return legal;
}

uint64_t reference_perft(int side, int depth, Move last_move, const ReferenceRules& rules) {
    if (depth == 0) return 1;
    uint64_t n = 0;
    for (Move m : reference_legal(side, last_move, rules)) {
        // The moves are already known to be legal, so the last ply is counted without playing it.
        // depth must not be negative, as only 0 and 1 stop the recursion.
        if (depth == 1) {
            n++;
            continue;
        }
        domove(BOARD, BINDEX, m, side, 0, last_move);
        // Passing m as the next last_move is what lets the reply capture en passant.
        n += reference_perft(1 - side, depth - 1, m, rules);
        undomove(BOARD, BINDEX, m, side, 0, 0);
    }
    return n;
}
