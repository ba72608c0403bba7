// SPDX-License-Identifier: GPL-3.0-or-later
// Properties over many positions: the incremental key, make/unmake restoring the record, the
// fast legal-move count, and the generators against the slow reference generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

#include "board/castling.h"
#include "board/legality.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/reference_movegen.h"
#include "board/snapshot.h"
#include "book/polyglot_key.h"
#include "eval/eval_sums.h"
#include "frontend/game/castling_field.h"
#include "frontend/game/notation.h"
#include "support/engine.h"

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

std::vector<Move> sorted_words(std::vector<Move> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<Move> as_vector(const Move* moves, int n) { return std::vector<Move>(moves, moves + n); }

// Plays the moves from the start position with key maintenance on, checking the key after each.
void expect_keys_along(const std::vector<std::pair<const char*, uint64_t>>& line) {
    set_position(START);
    int side = SOM;
    Move last = 0;
    for (const auto& [text, key] : line) {
        Move m = move_parser(text, BINDEX, side);
        domove(BOARD, BINDEX, m, side, 1, last);
        side = 1 - side;
        last = m;
        EXPECT_EQ(BOARD[KEY_WORD], key) << "after " << text;
        EXPECT_EQ(book_gen_key(BOARD, side, last), key) << "after " << text;
    }
}

// The legal list in two parts is the whole one, the loud moves (captures, en passant, pawn
// pushes to the last rank) taken out in their order, then the rest in theirs.
void check_split_list(int side, Move last) {
    Move whole[MAX_MOVES], parts[2 * MAX_MOVES];
    const int n = genmoves_general_unsorted(BOARD, BINDEX, whole, side, last);
    const int loud = genmoves_loud_unsorted(BOARD, BINDEX, parts, side, last);
    const int rest = genmoves_rest_unsorted(BOARD, BINDEX, parts + loud, side);
    std::vector<Move> expected = as_vector(whole, n);
    const auto first_rest = std::stable_partition(expected.begin(), expected.end(), [](Move m) {
        return piece_captured(m) != EMPTY || (piece_from(m) == PAWN && piece_to(m) != PAWN);
    });
    ASSERT_EQ(as_vector(parts, loud + rest), expected);
    ASSERT_EQ(loud, first_rest - expected.begin());
}

// Every check that holds in any position, for side to move with last the move that led here.
void check_position(int side, Move last) {
    Move general[MAX_MOVES], attacks[MAX_MOVES], quiet[MAX_MOVES];
    const int n = genmoves_general(BOARD, BINDEX, general, side, last);
    ASSERT_EQ(count_legal_moves(BOARD, BINDEX, side, last), n);
    ASSERT_EQ(has_legal_move(BOARD, BINDEX, side, last), n > 0);
    ASSERT_EQ(eval_sums(BOARD), compute_eval_sums(BOARD));
    ASSERT_EQ(sorted_words(as_vector(general, n)), sorted_words(reference_legal(side, last)));
    for (int i = 1; i < n; i++) ASSERT_GE(move_score(general[i - 1]), move_score(general[i]));
    check_split_list(side, last);

    // the pseudo-legal generators: captures plus legal en passant, and the rest plus castling
    std::vector<Move> ref_captures, ref_quiet = reference_castling(side);
    for (Move m : reference_pseudo_legal(side, last)) {
        if (piece_captured(m) == EMPTY) ref_quiet.push_back(m);
        else if (sq_capture(m) == sq_to(m)) ref_captures.push_back(m);
    }
    for (Move m : reference_legal(side, last))
        if (sq_capture(m) != sq_to(m)) ref_captures.push_back(m);
    const int na = genmoves_attacks(attacks, side, last);
    const int nq = genmoves_quiet(BOARD, BINDEX, quiet, side);
    ASSERT_EQ(sorted_words(as_vector(attacks, na)), sorted_words(ref_captures));
    ASSERT_EQ(sorted_words(as_vector(quiet, nq)), sorted_words(ref_quiet));

    // the search tests a killer against the position instead of the list: the same answer for
    // every identity of either side's moves, underpromotions, captures and castling included,
    // and for a capture's move as a quiet one (a killer from where the square was empty)
    std::vector<Move> listed;
    for (int i = 0; i < nq; i++)
        if (!is_castling(quiet[i])) listed.push_back(move_id(quiet[i]));
    std::vector<Move> asked = reference_castling(side);
    for (int mover : {side, 1 - side})
        for (Move m : reference_pseudo_legal(mover, last, ReferenceRules{true, false})) {
            asked.push_back(m);
            asked.push_back(make_move(sq_from(m), sq_to(m), sq_to(m), piece_from(m), piece_to(m), EMPTY, 0));
        }
    for (Move m : asked) {
        const bool expected = std::find(listed.begin(), listed.end(), move_id(m)) != listed.end();
        ASSERT_EQ(generates_quiet(BOARD, BINDEX, side, move_id(m)), expected) << std::hex << m;
    }

    // make/unmake of every generated move, legal or not, with the key kept, without, and with
    // the sums alone
    const BoardSnapshot before = snapshot();
    std::vector<Move> all = as_vector(attacks, na);
    all.insert(all.end(), quiet, quiet + nq);
    for (Move m : all) {
        const uint64_t key = BOARD[KEY_WORD];
        domove(BOARD, BINDEX, m, side, 1, last);
        ASSERT_EQ(BOARD[EMPTY], 0u);
        ASSERT_EQ(BOARD[KEY_WORD], book_gen_key(BOARD, 1 - side, m));
        ASSERT_EQ(eval_sums(BOARD), compute_eval_sums(BOARD));
        undomove(BOARD, BINDEX, m, side, 1, key);
        ASSERT_TRUE(snapshot() == before);

        domove(BOARD, BINDEX, m, side, 0, last);
        ASSERT_EQ(BOARD[EMPTY], 0u);
        ASSERT_EQ(BOARD[KEY_WORD], key);
        undomove(BOARD, BINDEX, m, side, 0, 0);
        ASSERT_TRUE(snapshot() == before);

        // the sums kept, the key left alone
        domove(BOARD, BINDEX, m, side, SUMS_ONLY, last);
        ASSERT_EQ(BOARD[KEY_WORD], key);
        ASSERT_EQ(eval_sums(BOARD), compute_eval_sums(BOARD));
        undomove(BOARD, BINDEX, m, side, SUMS_ONLY, key);
        ASSERT_TRUE(snapshot() == before);
    }
}

}  // namespace

TEST(Key, IncrementalKeyAlongTheReferenceLines) {
    expect_keys_along({{"e2e4", 0x823c9b50fd114196ULL},
                       {"d7d5", 0x0756b94461c50fb0ULL},
                       {"e4e5", 0x662fafb965db29d4ULL},
                       {"f7f5", 0x22a48b5a8e47ff78ULL},
                       {"e1e2", 0x652a607ca3f242c1ULL},
                       {"e8f7", 0x00fdd303c946bdd9ULL}});
}

TEST(Key, IncrementalKeyThroughEnPassantAndLostRights) {
    set_position(START);
    int side = WHITE;
    Move last = 0;
    for (const char* text : {"a2a4", "b7b5", "h2h4", "b5b4", "c2c4"}) {
        Move m = move_parser(text, BINDEX, side);
        domove(BOARD, BINDEX, m, side, 1, last);
        side = 1 - side;
        last = m;
    }
    EXPECT_EQ(BOARD[KEY_WORD], 0x3c8123ea7b067637ULL);
    Move ep = move_parser("b4c3", BINDEX, side);
    EXPECT_EQ(sq_capture(ep), 26);  // c4
    domove(BOARD, BINDEX, ep, side, 1, last);
    Move rook = move_parser("a1a3", BINDEX, 1 - side);
    domove(BOARD, BINDEX, rook, 1 - side, 1, ep);
    EXPECT_EQ(BOARD[KEY_WORD], 0x5c3f9b829b279560ULL);
    EXPECT_EQ(BOARD[CASTLE_WORD], Bitboard(CASTLE_WK | CASTLE_BK | CASTLE_BQ));
}

TEST(Key, SideToMoveDiffersInTheTurnTermOnly) {
    set_position(START);
    EXPECT_EQ(book_gen_key(BOARD, WHITE, 0) ^ book_gen_key(BOARD, BLACK, 0), Random64[RANDOM_TURN]);
}

// Random legal games from positions rich in castling, en passant, promotions and pins.
TEST(Properties, HoldAlongRandomGames) {
    init_engine_for_tests();
    std::mt19937 rng(20210);
    const char* starts[] = {
        START,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1",
    };
    for (int game = 0; game < 40; game++) {
        set_position(starts[game % 5]);
        int side = SOM;
        Move last = 0;
        for (int ply = 0; ply < 160; ply++) {
            SCOPED_TRACE(testing::Message() << "game " << game << " ply " << ply);
            ASSERT_EQ(BOARD[KEY_WORD], book_gen_key(BOARD, side, last));
            check_position(side, last);
            if (HasFatalFailure()) return;
            Move moves[MAX_MOVES];
            const int n = genmoves_general(BOARD, BINDEX, moves, side, last);
            if (n == 0) break;
            const Move m = moves[std::uniform_int_distribution<int>(0, n - 1)(rng)];
            domove(BOARD, BINDEX, m, side, 1, last);
            side = 1 - side;
            last = m;
            // two bare kings would only shuffle; start the next game
            if (std::popcount(BOARD[WHITE] | BOARD[BLACK]) == 2) break;
        }
    }
}

// The same along random Chess960 games, where the slow reference knows no castling: the fast
// count, the key and the sums after every move, make and unmake restoring every word, and the
// pseudo-legal lists, less what leaves the king attacked, making up the legal list.
TEST(Properties, HoldAlongRandomChess960Games) {
    init_engine_for_tests();
    std::mt19937 rng(960);
    const char* starts[] = {
        "bnrkqbrn/pppppppp/8/8/8/8/PPPPPPPP/BNRKQBRN w GCgc - 0 1",
        "rknbbqnr/pppppppp/8/8/8/8/PPPPPPPP/RKNBBQNR w KQkq - 0 1",
        "1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w KQkq - 0 1",
        "r1r1k1rr/8/8/8/8/8/8/RR2K2R w KBgq - 0 1",
        "r3k1r1/1P4P1/8/8/8/8/1p4p1/R3K1R1 w GAga - 0 1",
        "5kr1/pppppppp/8/8/8/8/PPPPPPPP/5KR1 w Gg - 0 1",
    };
    chess960_setups = true;
    for (int game = 0; game < 60; game++) {
        set_position(starts[game % 6]);
        int side = SOM;
        Move last = 0;
        for (int ply = 0; ply < 120; ply++) {
            SCOPED_TRACE(testing::Message() << "game " << game << " ply " << ply);
            ASSERT_EQ(BOARD[KEY_WORD], book_gen_key(BOARD, side, last));
            ASSERT_EQ(eval_sums(BOARD), compute_eval_sums(BOARD));
            Move moves[MAX_MOVES], attacks[MAX_MOVES], quiet[MAX_MOVES];
            const int n = genmoves_general(BOARD, BINDEX, moves, side, last);
            ASSERT_EQ(count_legal_moves(BOARD, BINDEX, side, last), n);
            ASSERT_EQ(has_legal_move(BOARD, BINDEX, side, last), n > 0);
            check_split_list(side, last);
            if (HasFatalFailure()) return;
            const int na = genmoves_attacks(attacks, side, last);
            const int nq = genmoves_quiet(BOARD, BINDEX, quiet, side);
            std::vector<Move> pseudo = as_vector(attacks, na);
            pseudo.insert(pseudo.end(), quiet, quiet + nq);
            std::vector<Move> legal;
            const BoardSnapshot before = snapshot();
            for (Move m : pseudo) {
                const uint64_t key = BOARD[KEY_WORD];
                domove(BOARD, BINDEX, m, side, 1, last);
                ASSERT_EQ(BOARD[KEY_WORD], book_gen_key(BOARD, 1 - side, m)) << std::hex << m;
                ASSERT_EQ(eval_sums(BOARD), compute_eval_sums(BOARD)) << std::hex << m;
                if (!kingincheck(BOARD, side)) legal.push_back(m & MOVE_PROPER_MASK);
                undomove(BOARD, BINDEX, m, side, 1, key);
                ASSERT_TRUE(snapshot() == before) << std::hex << m;
                domove(BOARD, BINDEX, m, side, 0, last);
                undomove(BOARD, BINDEX, m, side, 0, 0);
                ASSERT_TRUE(snapshot() == before) << std::hex << m;
            }
            std::vector<Move> general;
            for (int i = 0; i < n; i++) general.push_back(moves[i] & MOVE_PROPER_MASK);
            ASSERT_EQ(sorted_words(general), sorted_words(legal));
            if (n == 0) break;
            const Move m = moves[std::uniform_int_distribution<int>(0, n - 1)(rng)];
            domove(BOARD, BINDEX, m, side, 1, last);
            side = 1 - side;
            last = m;
            if (std::popcount(BOARD[WHITE] | BOARD[BLACK]) == 2) break;
        }
    }
    chess960_setups = false;
    set_position(START);
}
