// SPDX-License-Identifier: GPL-3.0-or-later
// Move generation: ordering scores, en passant, promotion, castling conditions, pins, mate and
// stalemate; move values.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/movegen.h"
#include "eval/tables.h"
#include "frontend/game/notation.h"
#include "support/engine.h"
#include "support/move_word.h"

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Owns a copy of one generator's output in emitted order, so tests can index it by rank or look
// moves up by text. A pointer from find points into this vector: it dies with the Listed, so a
// caller using a temporary has to copy the Move within the same expression.
struct Listed {
    std::vector<Move> moves;
    const Move* find(const std::string& text) const {
        for (const Move& m : moves)
            if (move_word(m) == text) return &m;
        return nullptr;
    }
    bool has(const std::string& text) const { return find(text) != nullptr; }
    // A missing move scores -99999, far outside the signed 16-bit range of real scores, so a score
    // comparison also fails when the move was not generated.
    int score(const std::string& text) const { return find(text) ? move_score(*find(text)) : -99999; }
};

// The generator fills a stack buffer and only its first n entries are copied, order kept. The last
// move is what makes en passant possible; the default 0 means there was none.
Listed general(int side, Move last = 0) {
    Move list[MAX_MOVES];
    int n = genmoves_general(BOARD, BINDEX, list, side, last);
    return {std::vector<Move>(list, list + n)};
}

Listed attacks(int side, Move last = 0) {
    Move list[MAX_MOVES];
    int n = genmoves_attacks(list, side, last);
    return {std::vector<Move>(list, list + n)};
}

// Takes no last move, unlike the two helpers above, because en passant is listed with the attacks
// even though its target square is empty.
Listed quiet(int side) {
    Move list[MAX_MOVES];
    int n = genmoves_quiet(BOARD, BINDEX, list, side);
    return {std::vector<Move>(list, list + n)};
}

// Plays coordinate moves on the current position; returns the last one.
Move play(std::initializer_list<const char*> texts) {
    Move last = 0;
    for (const char* t : texts) {
        // The text is read against the current BINDEX, so each move has to be made before the next
        // one can be parsed.
        Move m = move_parser(t, BINDEX, SOM);
        domove(BOARD, BINDEX, m, SOM, 1, last);
        // SOM is flipped here, after domove has used it as the mover, so that callers can read it
        // as the side to move once play returns.
        SOM = 1 - SOM;
        last = m;
    }
    return last;
}

}  // namespace

TEST(MoveOrder, StartPosition) {
    set_position(START);
    const Listed g = general(WHITE);
    ASSERT_EQ(g.moves.size(), 20u);
    // The two knight moves tie on score, so their texts are sorted before comparing; this test
    // fixes the score groups, not the order inside them.
    std::vector<std::string> first2 = {move_word(g.moves[0]), move_word(g.moves[1])};
    std::sort(first2.begin(), first2.end());
    EXPECT_EQ(first2, (std::vector<std::string>{"b1c3", "g1f3"}));
    // A quiet move scores the gain in evalMove from its old square to its new one: g1f3 is 420 -
    // 360 = 60.
    EXPECT_EQ(move_score(g.moves[0]), 60);
    EXPECT_EQ(move_score(g.moves[1]), 60);
    std::vector<std::string> next2 = {move_word(g.moves[2]), move_word(g.moves[3])};
    std::sort(next2.begin(), next2.end());
    EXPECT_EQ(next2, (std::vector<std::string>{"d2d4", "e2e4"}));
    // By the same difference e2e4 is 118 - 100 = 18.
    EXPECT_EQ(move_score(g.moves[2]), 18);
    std::vector<std::string> last4;
    for (int i = 16; i < 20; i++) {
        EXPECT_EQ(move_score(g.moves[i]), 2);
        last4.push_back(move_word(g.moves[i]));
    }
    std::sort(last4.begin(), last4.end());
    EXPECT_EQ(last4, (std::vector<std::string>{"a2a3", "b2b3", "g2g3", "h2h3"}));

    EXPECT_TRUE(attacks(WHITE).moves.empty());
    const Listed q = quiet(WHITE);
    ASSERT_EQ(q.moves.size(), 20u);
    // Nothing can be captured here, so the quiet list has to hold the same twenty moves with the
    // same scores as the legal list.
    for (const Move& m : g.moves) EXPECT_EQ(q.score(move_word(m)), move_score(m)) << move_word(m);
}

TEST(MoveOrder, SortReadsScoresAsSigned) {
    Move list[3] = {with_score(1, -1), with_score(2, 0), with_score(3, 1)};
    sort_moves(list, 3);
    EXPECT_EQ(move_score(list[0]), 1);
    EXPECT_EQ(move_score(list[2]), -1);
    EXPECT_GT(cmp_move_desc(&list[2], &list[1]), 0);  // -1 sorts after 0, not as 65535
}

// A short list keeps its ties in list order, sorted at once or picked best-first move by move.
TEST(MoveOrder, ShortListsKeepTiesSortedOrPicked) {
    const int scores[] = {3, 5, 3, 5, 1, 5, -2, 5};
    Move sorted[8], picked[8];
    for (int i = 0; i < 8; i++) sorted[i] = picked[i] = with_score(Move(i + 1), scores[i]);
    sort_moves(sorted, 8);
    // Step i brings the best of entries i to 7 to place i. It has to shift the skipped entries
    // along: swapping would send move 1 to the far end while the fives are picked, and move 3
    // would then come out before it.
    for (int i = 0; i < 8; i++) pick_best(picked, i, 8);
    const Move ids[] = {2, 4, 6, 8, 1, 3, 5, 7};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(move_id(sorted[i]), ids[i]) << i;
        EXPECT_EQ(move_id(picked[i]), ids[i]) << i;
    }
}

// A long list's ties fall where the partitioning leaves them: the same order with every
// standard library, as the sort is the engine's own.
TEST(MoveOrder, LongListTiesFallTheSameEverywhere) {
    Move list[40];
    // The scores run from -2 to 2 with eight moves on each, and 40 entries are enough to reach the
    // partitioning path. Ids 3, 8, 13 up to 38 share the top score 2 and fill the first eight
    // places.
    for (int i = 0; i < 40; i++) list[i] = with_score(Move(i + 1), (i * 7) % 5 - 2);
    sort_moves(list, 40);
    const std::vector<int> expected = {18, 3,  38, 23, 8,  33, 28, 13, 10, 25, 15, 30, 20, 35,
                                       5,  40, 22, 2,  27, 32, 37, 17, 12, 7,  19, 24, 39, 14,
                                       29, 4,  9,  34, 1,  21, 6,  36, 11, 31, 16, 26};
    std::vector<int> got;
    for (const Move m : list) got.push_back(int(move_id(m)));
    EXPECT_EQ(got, expected);
}

TEST(EnPassant, OnlyRightAfterTheDoubleStep) {
    set_position(START);
    // a7a6 is a waiting move, so that d7d5 comes right after the white pawn has reached e5.
    const Move d7d5 = play({"e2e4", "a7a6", "e4e5", "d7d5"});
    const Listed g = general(WHITE, d7d5);
    ASSERT_TRUE(g.has("e5d6"));
    // The captured pawn stands on d5, not on the target square d6, so sq_capture differs from
    // sq_to for en passant alone.
    EXPECT_EQ(sq_capture(*g.find("e5d6")), 35);  // d5
    EXPECT_EQ(piece_captured(*g.find("e5d6")), PAWN);
    EXPECT_EQ(g.score("e5d6"), 1500);
    EXPECT_EQ(attacks(WHITE, d7d5).score("e5d6"), 1500);
    EXPECT_FALSE(quiet(WHITE).has("e5d6"));

    // The board is left as it was, with pawns still side by side on e5 and d5; only the last move
    // passed in changes, to the single step a7 to a6. That alone must remove the en passant
    // capture.
    const Move a7a6 = make_move(48, 40, 40, PAWN, PAWN, EMPTY, 15);
    EXPECT_FALSE(general(WHITE, a7a6).has("e5d6"));
    EXPECT_FALSE(attacks(WHITE, a7a6).has("e5d6"));
}

TEST(Promotion, QueenOnly) {
    set_position("k4r2/4P3/8/8/8/8/8/4K3 w - - 0 1");
    const Listed g = general(WHITE);
    int from_e7 = 0;
    for (const Move& m : g.moves) {
        if (sq_from(m) != 52) continue;
        from_e7++;
        EXPECT_EQ(piece_to(m), QUEEN);
    }
    EXPECT_EQ(from_e7, 2);  // e7e8 and e7xf8, each once
    // A promoting push is scored as a quiet move whose piece changes on the way: the queen's value
    // on e8 less the pawn's on e7.
    EXPECT_EQ(g.score("e7e8q"), evalMove(QUEEN, 60, WHITE) - evalMove(PAWN, 52, WHITE));
    // For a capturing promotion the piece subtracted is the new queen at 1200, not the pawn at
    // 100, which gives 8400.
    EXPECT_EQ(g.score("e7f8q"), 16 * 600 - 1200);
    // The two pseudo-legal lists do not overlap: a promotion goes by whether it captures, so the
    // push is quiet and the capture is an attack.
    EXPECT_TRUE(quiet(WHITE).has("e7e8q"));
    EXPECT_FALSE(quiet(WHITE).has("e7f8q"));
    EXPECT_TRUE(attacks(WHITE).has("e7f8q"));
    EXPECT_FALSE(attacks(WHITE).has("e7e8q"));
}

// Castling needs the right, king on its square, empty squares between, a rook on the corner,
// and none of king square, squares between and corner attacked.
TEST(Castling, Conditions) {
    // The reason text is printed on failure, since the FEN alone does not show which condition a
    // row isolates.
    struct Row {
        const char* fen;
        bool king_side, queen_side;
        const char* why;
    };
    // These conditions are stricter than standard chess. In the second row the bishop on a2 hits
    // only b1, which the king never crosses, yet queen-side castling must be missing.
    for (const Row& r : {
             Row{"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true, "free"},
             Row{"4k3/8/8/8/8/8/b7/R3K2R w KQ - 0 1", true, false, "bishop attacks b1"},
             Row{"4k2b/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false, "bishop attacks a1"},
             Row{"4k3/8/8/7r/8/8/8/R3K2R w KQ - 0 1", false, true, "rook attacks h1"},
             Row{"4k3/8/8/8/8/8/8/R3K2r w KQ - 0 1", false, false, "black rook on h1 attacks e1"},
             Row{"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, true, "f1 attacked"},
             Row{"4k3/8/8/8/4r3/8/8/R3K2R w KQ - 0 1", false, false, "in check"},
             Row{"4k3/8/8/8/8/8/8/RN2K1NR w KQ - 0 1", false, false, "pieces between"},
             Row{"4k3/8/8/8/8/8/8/R3K2R w Kq - 0 1", true, false, "no queen-side right"},
             Row{"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", false, false, "no rights"},
             Row{"4k3/8/8/8/8/8/8/R3K2N w KQ - 0 1", false, true, "no rook on h1"},
             Row{"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", true, true, "black, free"},
             Row{"r3k2r/B7/8/8/8/8/8/4K3 b kq - 0 1", true, false, "bishop attacks b8"},
         }) {
        set_position(r.fen);
        const bool white = SOM == WHITE;
        const std::string ks = white ? "e1g1" : "e8g8", qs = white ? "e1c1" : "e8c8";
        const Listed g = general(SOM), q = quiet(SOM);
        EXPECT_EQ(g.has(ks), r.king_side) << r.why;
        EXPECT_EQ(g.has(qs), r.queen_side) << r.why;
        EXPECT_EQ(q.has(ks), r.king_side) << r.why;
        EXPECT_EQ(q.has(qs), r.queen_side) << r.why;
        if (r.king_side) {
            EXPECT_EQ(g.score(ks), 10000);
        }
        // The fast counter has to apply the same castling conditions as the generator, or the two
        // numbers part in these rows.
        EXPECT_EQ(count_legal_moves(BOARD, BINDEX, SOM, 0), int(g.moves.size())) << r.why;
    }
}

TEST(Castling, MakeAndUnmakeMoveTheRook) {
    set_position("r3k2r/p6p/8/8/8/8/P6P/R3K2R w KQkq - 0 1");
    // The move is copied out before the temporary list is destroyed.
    const Move oo = *general(WHITE).find("e1g1");
    domove(BOARD, BINDEX, oo, WHITE, 0, 0);
    EXPECT_EQ(BINDEX[6], uint64_t(KING));
    EXPECT_EQ(BINDEX[5], uint64_t(ROOK));
    EXPECT_EQ(BINDEX[7], uint64_t(EMPTY));
    // White's castling drops both of its own rights, 15 to 12, and leaves the two black bits set.
    EXPECT_EQ(BOARD[CASTLE_WORD], 12u);
    undomove(BOARD, BINDEX, oo, WHITE, 0, 0);
    EXPECT_EQ(BINDEX[4], uint64_t(KING));
    EXPECT_EQ(BINDEX[7], uint64_t(ROOK));
    EXPECT_EQ(BOARD[CASTLE_WORD], 15u);
}

TEST(Legality, PinnedPieceOnlyInThePseudoLegalLists) {
    set_position("4k3/4r3/8/8/3p4/8/4N3/4K3 w - - 0 1");  // knight e2 pinned by the rook
    const Listed g = general(WHITE);
    // Square 12 is e2. The legal list drops every move of the pinned knight, while the two
    // pseudo-legal lists below still hold them, so their users must test legality themselves.
    for (const Move& m : g.moves) EXPECT_NE(sq_from(m), 12) << move_word(m);
    EXPECT_TRUE(attacks(WHITE).has("e2d4"));
    EXPECT_TRUE(quiet(WHITE).has("e2c3"));
}

TEST(Legality, MateAndStalemate) {
    // The incheck value is an input handed to checkmate, while legal is the expected size of the
    // legal list.
    struct Row {
        const char* fen;
        int incheck, legal, mate;
    };
    for (const Row& r : {
             Row{"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 1, 0, 1},  // mate
             Row{"7k/8/6Q1/8/8/8/8/6K1 b - - 0 1", 0, 0, 0},  // stalemate is never reported
             Row{"7k/8/8/8/8/8/8/6KQ b - - 0 1", 1, 2, 0},    // check with a way out: g8, g7
         }) {
        set_position(r.fen);
        EXPECT_EQ(int(general(BLACK).moves.size()), r.legal) << r.fen;
        // Mate takes both conditions: the stalemate row has no legal move but no check, the last
        // row has check but two moves, and both must give 0.
        EXPECT_EQ(checkmate(BOARD, BINDEX, BLACK, 0, r.incheck), r.mate) << r.fen;
    }
}

TEST(MoveValues, EvalMove) {
    struct Row {
        int piece, square, side, value;
    };
    // Black's squares are mirrored by rank, so e7 (52) for Black reads the same entries as e2 (12)
    // for White. The pawn and knight sums show the piece value followed by two table terms.
    for (const Row& r : {
             Row{PAWN, 12, WHITE, 100},  // e2: 100 - 5 + 5
             Row{PAWN, 28, WHITE, 118},  // e4: 100 + 8 + 10
             Row{PAWN, 52, BLACK, 100},  // e7
             Row{PAWN, 36, BLACK, 118},  // e5
             Row{KNIGHT, 6, WHITE, 360}, // g1: 400 - 40 + 0
             Row{KNIGHT, 21, WHITE, 420},// f3: 400 + 10 + 10
             Row{KING, 4, WHITE, 5},     // e1: the control table alone
             Row{KING, 60, BLACK, 5},
         })
        EXPECT_EQ(evalMove(r.piece, r.square, r.side), r.value) << r.piece << " " << r.square;
    EXPECT_EQ(EvalPieceValues[QUEEN], 1200);
    EXPECT_EQ(EvalPieceValues[KING], 0);
    // EvalTable holds 64 squares for each code. The king's row is zero, as is its piece value,
    // which leaves the 5 on e1 to the control table.
    for (int code : {0, 1, KING, EMPTY})
        for (int i = 0; i < 64; i++) EXPECT_EQ(EvalTable[code * 64 + i], 0) << code;
}

// The exact order the generators emit and the sort leaves them in, ties included: it shapes the
// search tree, so a change to the generators or to the sort that moves a tie shows here.
// Lists of more than 16 moves take the sort's partitioning path, shorter ones its insertion.
TEST(MoveOrder, ExactSequencesTiesIncluded) {
    enum Kind { LEGAL, CAPTURES, QUIET };
    // The expected text is the whole list in order, so a single swapped tie fails the row.
    struct Row {
        const char* fen;
        const char* before;  // moves played first (the last one is the list's last move)
        Kind kind;
        const char* expected;
    };
    const char* const KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    const char* const PROMOTIONS = "r3k2r/pP3ppp/8/2pP4/8/8/1p3PPP/R3K2R w KQkq - 0 1";
    for (const Row& r : {
             Row{START, "", LEGAL, "g1f3 b1c3 d2d4 e2e4 g1h3 b1a3 b2b4 g2g4 f2f3 e2e3 d2d3 c2c3 f2f4 h2h4 c2c4 a2a4 a2a3 g2g3 h2h3 b2b3"},
             Row{START, "", QUIET, "g1f3 b1c3 d2d4 e2e4 g1h3 b1a3 b2b4 g2g4 f2f3 e2e3 d2d3 c2c3 f2f4 h2h4 c2c4 a2a4 a2a3 g2g3 h2h3 b2b3"},
             Row{KIWIPETE, "", LEGAL, "e1c1 e1g1 e2a6 f3f6 g2h3 d5e6 e5f7 e5d7 e5g6 f3h3 d5d6 d2f4 d2e3 e2d3 e2c4 a1d1 g2g4 e2b5 a1c1 h1f1 d2g5 a2a4 a2a3 b2b3 g2g3 e1f1 e1d1 a1b1 h1g1 f3d3 f3f5 f3f4 f3e3 d2c1 c3b5 e5d3 f3g4 e5c4 e5c6 e2f1 e2d1 f3g3 d2h6 f3h5 e5g4 c3d1 c3a4 c3b1"},
             Row{KIWIPETE, "", CAPTURES, "e2a6 f3f6 g2h3 d5e6 e5g6 e5d7 e5f7 f3h3"},
             Row{KIWIPETE, "", QUIET, "e1c1 e1g1 d5d6 a1d1 e2c4 e2d3 d2f4 d2e3 g2g4 h1f1 a1c1 e2b5 d2g5 a2a4 g2g3 a2a3 b2b3 e1f1 e1d1 a1b1 h1g1 f3f5 f3f4 f3e3 f3d3 e5c6 e5c4 f3g4 d2c1 c3b5 e5d3 e2f1 e2d1 f3g3 d2h6 f3h5 e5g4 c3d1 c3a4 c3b1"},
             Row{PROMOTIONS, "", CAPTURES, "b7a8q a1a7"},
             Row{PROMOTIONS, "", LEGAL, "e1g1 b7a8q b7b8q a1a7 d5d6 a1d1 g2g4 f2f3 h1f1 a1c1 f2f4 h2h4 h2h3 g2g3 a1b1 h1g1 e1d1 e1f1 e1d2 e1e2 a1a2 a1a3 a1a4 a1a5 a1a6"},
             Row{"4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", "e2e4", CAPTURES, "d4e3"},
             Row{"4k3/8/8/8/1b6/8/8/RN2K1N1 w Q - 0 1", "", LEGAL, "b1c3 b1d2 e1d1 e1f1 e1e2 e1f2"},  // out of check
         }) {
        set_position(r.fen);
        Move last = 0;
        std::string before = r.before;
        // Each move takes four characters and a blank, hence the step of five; a promotion with
        // its fifth letter would not fit. An empty string skips the loop and leaves last at 0.
        for (size_t at = 0; at < before.size(); at += 5) {
            const std::string text = before.substr(at, 4);
            last = play({text.c_str()});
        }
        // SOM is read after the moves before have been played, so the row with e2e4 lists Black's
        // captures and finds d4e3 en passant.
        const Listed l = r.kind == LEGAL ? general(SOM, last) : r.kind == CAPTURES ? attacks(SOM, last) : quiet(SOM);
        std::string got;
        for (const Move& m : l.moves) {
            if (!got.empty()) got += ' ';
            got += move_word(m);
        }
        EXPECT_EQ(got, r.expected) << r.fen << " " << r.before;
    }
}
