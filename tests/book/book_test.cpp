// SPDX-License-Identifier: GPL-3.0-or-later
// Book lookup on small books written here: choice by weight, the entry limit, move
// conversion, keys outside the file and short files; then the engine with a real book.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "book/book.h"
#include "book/polyglot_key.h"
#include "frontend/commands.h"
#include "frontend/game/fen.h"
#include "frontend/game/notation.h"
#include "search/limits.h"
#include "search/root.h"
#include "support/engine.h"

namespace {

constexpr uint64_t START_KEY = 0x463b96181691fc9cULL;

// Book move word: start square in bits 6-11, target in bits 0-5, promotion in 12-14.
uint16_t book_word(const char* text, int promotion = 0) {
    return uint16_t(parse_square(text) << 6 | parse_square(text + 2) | promotion << 12);
}

void put_be(std::string& out, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; i--) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// Writes the entries sorted by key (entries of one key keep their order) and opens the
// file as the engine's book.
class SmallBook : public ::testing::Test {
protected:
    void SetUp() override { init_engine_for_tests(); }
    void TearDown() override { book_close(); }

    void write_book(std::vector<BookEntry> entries) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const BookEntry& a, const BookEntry& b) { return a.key < b.key; });
        std::string bytes;
        for (const BookEntry& e : entries) {
            put_be(bytes, e.key, 8);
            put_be(bytes, e.move, 2);
            put_be(bytes, e.weight, 2);
            put_be(bytes, e.learn, 4);
        }
        write_raw(bytes);
    }

    void write_raw(const std::string& bytes) {
        const std::string path = make_temp_dir() + "/book.bin";
        std::ofstream(path, std::ios::binary) << bytes;
        book_close();
        BookFile = std::fopen(path.c_str(), "rb");
        ASSERT_NE(BookFile, nullptr);
    }

    // The book's answer for the current position, as coordinate text ("" for none).
    std::string answer(Move last = 0) {
        Move m = book_move(BOARD, BINDEX, SOM, last);
        if (!m) return "";
        char text[MOVE_TEXT_SIZE];
        move2alg(m, text);
        return text;
    }

    // Entries of other positions around the one under test, so the search has to find it.
    static void add_neighbours(std::vector<BookEntry>& entries, uint64_t key) {
        for (uint64_t d : {1ULL, 2ULL, 1000ULL})
            for (uint64_t k : {key - d, key + d}) entries.push_back({k, book_word("a2a3"), 50, 0});
    }
};

TEST_F(SmallBook, HighestWeightWinsAndAllZeroGivesNothing) {
    set_position(START_FEN);
    std::vector<BookEntry> book = {{START_KEY, book_word("d2d4"), 10, 0},
                                   {START_KEY, book_word("e2e4"), 30, 0},
                                   {START_KEY, book_word("c2c4"), 20, 0}};
    add_neighbours(book, START_KEY);
    write_book(book);
    EXPECT_EQ(answer(), "e2e4 ");

    book = {{START_KEY, book_word("d2d4"), 0, 0}, {START_KEY, book_word("e2e4"), 0, 0}};
    add_neighbours(book, START_KEY);
    write_book(book);
    EXPECT_EQ(answer(), "");
}

TEST_F(SmallBook, OnlyTheFirstHundredEntriesOfAPositionCount) {
    set_position(START_FEN);
    std::vector<BookEntry> book;
    for (int i = 0; i < BOOK_MAX_ENTRIES; i++)
        book.push_back({START_KEY, book_word(i == 60 ? "g1f3" : "a2a3"), uint16_t(i == 60 ? 7 : 1), 0});
    book.push_back({START_KEY, book_word("e2e4"), 9, 0});  // the 101st entry is never read
    add_neighbours(book, START_KEY);
    write_book(book);
    EXPECT_EQ(answer(), "g1f3 ");
}

TEST_F(SmallBook, KeysOutsideTheFileAndShortFiles) {
    set_position(START_FEN);
    BookEntry found;
    // every key of the file below the searched one: the last entry is the candidate
    write_book({{START_KEY - 5, book_word("e2e4"), 10, 0}, {START_KEY - 1, book_word("d2d4"), 10, 0}});
    EXPECT_EQ(find_key(BookFile, START_KEY, &found), 1);
    EXPECT_NE(found.key, START_KEY);
    EXPECT_EQ(answer(), "");
    // every key above it: the first entry is the candidate
    write_book({{START_KEY + 1, book_word("e2e4"), 10, 0}, {START_KEY + 5, book_word("d2d4"), 10, 0}});
    EXPECT_EQ(find_key(BookFile, START_KEY, &found), 0);
    EXPECT_EQ(found.key, START_KEY + 1);
    EXPECT_EQ(answer(), "");
    // a file shorter than one entry never matches
    write_raw(std::string(10, '\0'));
    EXPECT_EQ(find_key(BookFile, 0, &found), -1);
    EXPECT_EQ(found.key, 1u);
    EXPECT_EQ(answer(), "");
    // a one-entry file still answers
    write_book({{START_KEY, book_word("b1c3"), 1, 0}});
    EXPECT_EQ(answer(), "b1c3 ");
}

// Book moves that need the board to be completed: castling written as king takes rook,
// en passant, and promotions. legal: whether the root search plays the converted move.
struct ConvertCase {
    const char* fen;
    const char* before;  // a double step played first, or ""
    const char* book;    // the book's coordinate text
    int promotion;
    const char* expected;  // the engine move it stands for
    int captured;          // piece_captured of the converted move
    int capture_square;
    bool legal;
};

const ConvertCase convert_cases[] = {
    {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "", "e1h1", 0, "e1g1", EMPTY, 6, true},
    {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "", "e1a1", 0, "e1c1", EMPTY, 2, true},
    {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "", "e8a8", 0, "e8c8", EMPTY, 58, true},
    {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "", "e8h8", 0, "e8g8", EMPTY, 62, true},
    {"4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", "e5d6", 0, "e5d6", PAWN, 35, true},
    {"4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", "e2e4", "d4e3", 0, "d4e3", PAWN, 28, true},
    {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "", "a7a8", 4, "a7a8q", EMPTY, 56, true},
    {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "", "a7a8", 1, "a7a8n", EMPTY, 56, false},
    {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "", "a7b8", 3, "a7b8r", KNIGHT, 57, false},
};

// A root search of one ply, the book asked first.
SearchLimits one_ply() {
    SearchLimits limits;
    limits.depth = 1;
    return limits;
}

TEST_F(SmallBook, ConvertedMovesAndWhatTheRootSearchPlays) {
    for (const ConvertCase& c : convert_cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.book);
        set_position(c.fen);
        Move last = 0;
        if (*c.before) {
            last = move_parser(c.before, BINDEX, SOM);
            domove(BOARD, BINDEX, last, SOM, 1, 0);
            SOM = 1 - SOM;
            PLY = 1;
            Hash_Stack[PLY] = BOARD[KEY_WORD];
        }
        const uint64_t key = book_gen_key(BOARD, SOM, last);
        std::vector<BookEntry> book = {{key, book_word(c.book, c.promotion), 5, 0}};
        add_neighbours(book, key);
        write_book(book);

        const Move m = book_move(BOARD, BINDEX, SOM, last);
        char text[MOVE_TEXT_SIZE];
        move2alg(m, text);
        EXPECT_EQ(std::string(text).substr(0, std::string(c.expected).size()), c.expected);
        EXPECT_EQ(piece_captured(m), c.captured);
        EXPECT_EQ(sq_capture(m), c.capture_square);
        EXPECT_EQ(castle_rights(m), 0);

        const Move played = rootsearch(SOM, last, one_ply()).best;
        EXPECT_EQ(move_id(played) == move_id(m), c.legal);
        EXPECT_EQ(castle_rights(played), int(BOARD[CASTLE_WORD]));
    }
}

TEST_F(SmallBook, ConsultedOnlyUpToPly32) {
    set_position(START_FEN);
    std::vector<BookEntry> book = {{START_KEY, book_word("h2h3"), 5, 0}};
    add_neighbours(book, START_KEY);
    write_book(book);
    const Move h2h3 = move_id(move_parser("h2h3", BINDEX, WHITE));
    for (int ply : {0, BOOK_PLY_LIMIT, BOOK_PLY_LIMIT + 1}) {
        SCOPED_TRACE(ply);
        PLY = ply;
        EXPECT_EQ(move_id(rootsearch(WHITE, 0, one_ply()).best) == h2h3, ply <= BOOK_PLY_LIMIT);
    }
    PLY = 0;
}

// The engine's messages about its book, end to end.
TEST(BookMessages, MissingBookPositionNotFoundAndBookMove) {
    const std::string session = "xboard\nnew\nlevel 40 5 0\nsd 1\ngo\nquit\n";
    RunResult none = run_quill(session);
    EXPECT_NE(none.out.find("\n# no book.bin found\ndepth score time nodes move\n"), std::string::npos) << none.out;

    std::string dir = make_temp_dir(), bytes;
    put_be(bytes, START_KEY + 1, 8);
    put_be(bytes, book_word("e2e4"), 2);
    put_be(bytes, 1, 2);
    put_be(bytes, 0, 4);
    std::ofstream(dir + "/book.bin", std::ios::binary) << bytes;
    RunResult absent = run_quill(session, dir);
    EXPECT_NE(absent.out.find("\n# No Scuh Book-KEY: 5060803636482931868\ndepth score time nodes move\n"),
              std::string::npos)
        << absent.out;

    dir = make_temp_dir();
    bytes.clear();
    put_be(bytes, START_KEY, 8);
    put_be(bytes, book_word("e2e4"), 2);
    put_be(bytes, 1, 2);
    put_be(bytes, 0, 4);
    std::ofstream(dir + "/book.bin", std::ios::binary) << bytes;
    RunResult hit = run_quill(session, dir);
    EXPECT_NE(hit.out.find("\n# Bookmove:move e2e4 \nmove e2e4 \n"), std::string::npos) << hit.out;
    EXPECT_EQ(hit.out.find("depth score time nodes move"), std::string::npos);
}

// The start position's highest-weighted entries of a real book, read here independently.
std::vector<std::string> best_start_moves(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto field = [&](size_t at, int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; i++) v = v << 8 | data[at + size_t(i)];
        return v;
    };
    std::vector<std::string> best;
    uint64_t best_weight = 0;
    for (size_t at = 0; at + 16 <= data.size(); at += 16) {
        if (field(at, 8) != START_KEY) continue;
        const uint64_t move = field(at + 8, 2), weight = field(at + 10, 2);
        const std::string text = {char('a' + ((move >> 6) & 7)), char('1' + ((move >> 9) & 7)),
                                  char('a' + (move & 7)), char('1' + ((move >> 3) & 7))};
        if (weight > best_weight) best.clear(), best_weight = weight;
        if (weight == best_weight) best.push_back(text);
    }
    return best;
}

// The book file the gnuchess-book package installs, or "" when it is absent.
std::string installed_book() {
    std::string path;
    if (FILE* p = popen("dpkg -L gnuchess-book 2>/dev/null", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            std::string s(line);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
            if (path.empty() && s.size() > 4 && s.compare(s.size() - 4, 4, ".bin") == 0 && std::ifstream(s)) path = s;
        }
        pclose(p);
    }
    return path;
}

TEST(RealBook, StartPositionPlaysTheHighestWeightedEntry) {
    const std::string source = installed_book();
    if (source.empty()) GTEST_SKIP() << "gnuchess-book is not installed";
    const std::vector<std::string> best = best_start_moves(source);
    ASSERT_FALSE(best.empty());

    const std::string dir = make_temp_dir();
    {
        std::ifstream in(source, std::ios::binary);
        std::ofstream(dir + "/book.bin", std::ios::binary) << in.rdbuf();
    }
    RunResult r = run_quill("xboard\nnew\nlevel 40 5 0\ngo\nquit\n", dir);
    std::string played;
    for (const std::string& line : split_lines(r.out))
        if (line.rfind("move ", 0) == 0) played = line.substr(5);
    ASSERT_EQ(played.size(), 5u) << r.out;
    EXPECT_NE(std::find(best.begin(), best.end(), played.substr(0, 4)), best.end()) << played;
    EXPECT_NE(r.out.find("# Bookmove:move " + played + "\n"), std::string::npos);
    EXPECT_EQ(r.out.find("depth score time nodes move"), std::string::npos);
}

}  // namespace
