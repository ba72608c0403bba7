// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input end to end: what the built binary answers to input no front end should send,
// that it keeps running, and that a refused command leaves the game as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "search/tt.h"
#include "support/child.h"
#include "support/engine.h"
#include "support/engine_name.h"

namespace {

const std::string BANNER = "\n" EXPECTED_ENGINE_NAME " by the Quill Vesk developers\na bitboard chess engine for the xboard protocol\n\n";
// Every session starts with "xboard": one prompt before it, none after.
const std::string XBOARD = BANNER + "> \nfeature done=0\n";

// The diagram of eight rank texts, rank 8 first.
std::string diagram(const std::vector<std::string>& ranks) {
    std::string d = "###ABCDEFGH###\n";
    for (int i = 0; i < 8; i++) {
        d += '#';
        d += char('8' - i);
        d += ' ';
        d.append(ranks[i]).append("\n");
    }
    return d;
}

const std::string START = diagram({"rnbqkbnr", "pppppppp", "--------", "--------", "--------", "--------",
                                   "PPPPPPPP", "RNBQKBNR"});
const std::string AFTER_E4 = diagram({"rnbqkbnr", "pppppppp", "--------", "--------", "----P---", "--------",
                                      "PPPP-PPP", "RNBQKBNR"});
// pawns shield the rooks: the generator wants the rook's corner free of attack
const std::string CASTLING = diagram({"r---k--r", "p------p", "--------", "--------", "--------", "--------",
                                      "P------P", "R---K--R"});
const std::string CASTLED_SHORT = diagram({"r---k--r", "p------p", "--------", "--------", "--------", "--------",
                                           "P------P", "R----RK-"});

// A setboard refused: the reason as a comment, then the message xboard shows.
std::string refused(const std::string& reason) {
    return "# invalid FEN: " + reason + "\ntellusererror Illegal position\n";
}

struct Case {
    const char* what;
    std::string input;     // after "xboard"
    std::string expected;  // everything printed after "feature done=0"
};

}  // namespace

// Each session ends with a probe that shows the position, so a refused command that changed
// the game would show in the last diagram.
TEST(BadInput, RepliesAndStateLeftAlone) {
    const std::string long_z(300, 'z');
    const std::string probe = "new\nforce\nusermove e2e4\n";
    const std::string forced_e4 = "force\nusermove e2e4\n";
    const std::vector<Case> cases = {
        {"unknown words and wrong case", "hello world\nQuit\nQUIT\nNew\nnewx\nxboardx\nUsermove e2e4\nSD 1\n" + probe,
         START + AFTER_E4},
        {"blank, tab and carriage-return lines", "\n\r\n   \n\t\r\n \t \n" + probe, START + AFTER_E4},
        {"binary bytes", std::string("\x01\x02\xff\xfe go\n\x7f\x80quit\n") + probe, START + AFTER_E4},
        // a NUL ends the text a command sees; a line that starts with one holds no command
        {"NUL characters", std::string("\0quit\n", 6) + "new\nforce\n" + std::string("usermove e2\0e4\n", 15) +
                               "usermove e2e4\n",
         START + "Illegal move: e2\n" + AFTER_E4},
        // a line over 255 characters is read in pieces; the piece after the cut is a command of its own
        {"over-long line continued by quit", std::string(255, 'a') + "quit\nnew\n", ""},
        {"over-long unknown line", std::string(600, 'x') + "\n" + probe, START + AFTER_E4},
        {"over-long move text is cut", "new\nforce\nusermove " + long_z + "\nusermove e2e4\n",
         START + "Illegal move: " + std::string(255 - 9, 'z') + "\n" + AFTER_E4},
        // text after the squares makes it no move: refused, not played
        {"move text with trailing characters", "new\nforce\nusermove e2e4" + std::string(20, 'x') + "\n",
         START + "Illegal move: e2e4" + std::string(20, 'x') + "\n"},
        {"usermove and result without argument", "new\nusermove\nusermove   \nresult\nresult \n" + forced_e4,
         START + AFTER_E4},
        {"illegal and malformed moves",
         "new\nusermove e2e5\nusermove e7e5\nusermove e1g1\nusermove a1a1\nusermove g1g3\nusermove e2e4q\n"
         "usermove E2E4\nusermove i2i4\nusermove e9e4\nusermove e2\nusermove 0000\nusermove @@@@\n" + forced_e4,
         START +
             "Illegal move: e2e5\nIllegal move: e7e5\nIllegal move: e1g1\nIllegal move: a1a1\nIllegal move: g1g3\n"
             "Illegal move: e2e4q\nIllegal move: E2E4\nIllegal move: i2i4\nIllegal move: e9e4\nIllegal move: e2\n"
             "Illegal move: 0000\nIllegal move: @@@@\n" +
             AFTER_E4},
        {"pawn stepping backwards off the board",
         "setboard 4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1\nforce\nusermove e5d1\nusermove e5e1\nusermove e5e6\n",
         diagram({"----k---", "--------", "--------", "---pP---", "--------", "--------", "--------", "----K---"}) +
             "Illegal move: e5d1\nIllegal move: e5e1\n" +
             diagram({"----k---", "--------", "----P---", "---p----", "--------", "--------", "--------", "----K---"})},
        // a placement that is not eight ranks of eight squares is refused: the first move then
        // sets up the start position
        {"too many squares in a rank", "setboard rnbqkbnrrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n" + forced_e4,
         refused("rank 8 has 9 squares") + START + AFTER_E4},
        {"too many ranks", "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/RNBQKBNR/8/8 w KQkq - 0 1\n" + forced_e4,
         refused("more than 8 ranks") + START + AFTER_E4},
        {"digits past the edge", "setboard 99999999/9/88/8/8/8/8/8 w - -\n" + forced_e4,
         refused("9 is not a piece letter or a digit") + START + AFTER_E4},
        // a board without kings is refused and the position before it stays
        {"no kings", "new\nsetboard 8/8/8/8/8/8/PPPPPPPP/8 w - -\n" + forced_e4,
         START + refused("no white king") + AFTER_E4},
        {"text that ends after the placement", "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\n" + forced_e4,
         START + AFTER_E4},
        {"empty setboard", "setboard\n" + forced_e4, refused("empty") + START + AFTER_E4},
        // an unknown side letter is refused: the position before stays, Black to move
        {"bad side", "setboard 4k3/8/8/8/8/8/4P3/4K3 b - -\nsetboard 4k3/8/8/8/8/8/4P3/4K3 x - -\nforce\nusermove e2e4\n"
                     "usermove e8d8\n",
         diagram({"----k---", "--------", "--------", "--------", "--------", "--------", "----P---", "----K---"}) +
             refused("side to move x is not w or b") + "Illegal move: e2e4\n" +
             diagram({"---k----", "--------", "--------", "--------", "--------", "--------", "----P---", "----K---"})},
        // the castling field holds four characters: only the K of XYZK counts
        {"bad castling field", "setboard r3k2r/p6p/8/8/8/8/P6P/R3K2R w XYZKQkq - 0 1\nforce\nusermove e1c1\nusermove e1g1\n",
         CASTLING + "Illegal move: e1c1\n" + CASTLED_SHORT},
        {"bad en-passant fields", "setboard r3k2r/p6p/8/8/8/8/P6P/R3K2R w K -\nsetboard r3k2r/p6p/8/8/8/8/P6P/R3K2R w K z9\n"
                                  "setboard r3k2r/p6p/8/8/8/8/P6P/R3K2R w K h1\nsetboard r3k2r/p6p/8/8/8/8/P6P/R3K2R w K a\n"
                                  "force\nusermove e1g1\n",
         CASTLING + refused("en passant field z9 is not a square") +
             refused("en passant square h1 is not behind a pawn that just moved two") +
             refused("en passant field a is not a square") + CASTLED_SHORT},
        {"level with garbage", "level\nlevel x y z\nlevel 40 " + std::string(200, '9') + " 0\nlevel -5 5 0\n"
                               "level 0 0 0\nlevel 40 99999999999:99999999999 0\nlevel 40 : 0\nlevel 40 5 0 0\n"
                               "level 40 5:x 0\nlevel 40 5 1e3\n" + probe,
         "Error (bad argument): level\nError (bad argument): level x y z\nError (bad argument): level 40 : 0\n"
         "Error (bad argument): level 40 5 0 0\nError (bad argument): level 40 5:x 0\n"
         "Error (bad argument): level 40 5 1e3\n" + START + AFTER_E4},
        // a word where a number belongs is refused and the clock stays as it was
        {"time and otim with garbage",
         "time\ntime abc\ntime -100\ntime nan\ntime inf\ntime 1e9\ntime 100 cs\notim\notim xyz\nst\nst x\nst -1\n" + probe,
         "Error (bad argument): time\nError (bad argument): time abc\nError (bad argument): time nan\n"
         "Error (bad argument): time inf\nError (bad argument): time 1e9\nError (bad argument): time 100 cs\n"
         "Error (bad argument): otim\nError (bad argument): otim xyz\nError (bad argument): st\n"
         "Error (bad argument): st x\nError (bad argument): st -1\n" + START + AFTER_E4},
        {"cores and sd with garbage", "cores\ncores x\ncores -3\ncores 0x100\ncores 99999999999999999999\nsd\nsd x\nsd 1e3\n" + probe,
         "Error (bad argument): cores\nError (bad argument): cores x\n# cores: -3 is below 1, using 1\n"
         "# cores: 99999999999999999999 is above 256, using 256\nError (bad argument): sd\n"
         "Error (bad argument): sd x\nError (bad argument): sd 1e3\n" + START + AFTER_E4},
        // the settings xboard sends as "option NAME=VALUE", and the table's size
        {"options and memory",
         "option UCI_Elo=5000\noption uci_elo=100\noption UCI_Elo=1500\noption UCI_Elo=strong\noption UCI_Elo\n"
         "option Bogus=3\noption UCI_LimitStrength=maybe\noption UCI_LimitStrength=1\noption OwnBook=true\n"
         "option Clear Hash\noption\nmemory abc\nmemory\nmemory 64MB\nmemory 0\nmemory 16\n" + probe,
         "# UCI_Elo: 5000 is above 1830, set to 1830\n# UCI_Elo: 100 is below 840, set to 840\n"
         "Error (bad argument): option UCI_Elo=strong\nError (bad argument): option UCI_Elo\n"
         "Error (unknown option): option Bogus=3\nError (bad argument): option UCI_LimitStrength=maybe\n"
         "Error (unknown option): option\nError (bad argument): memory abc\nError (bad argument): memory\n"
         "Error (bad argument): memory 64MB\n# memory: 0 MB is below the minimum of 1 MB, using 1 MB\n" +
             START + AFTER_E4},
    };
    for (const Case& c : cases) {
        RunResult r = run_quill("xboard\n" + c.input);
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.out, XBOARD + c.expected) << c.what;
    }
}

// Settings that make no sense must still leave an engine that searches and moves.
TEST(BadInput, SettingsLeaveAPlayingEngine) {
    const std::vector<std::string> settings = {
        "memory 0", "memory -5", "memory abc", "memory", "sd 0", "sd -1", "sd -2147483648",
        "level 40 0:00 0\ntime 0", "time -1e308", "time nan", "level 0 0 0",
    };
    for (const std::string& s : settings) {
        RunResult r = run_quill("xboard\n" + s + "\nnew\ngo\nusermove e7e5\nquit\n");
        EXPECT_EQ(r.status, 0) << s;
        const std::vector<std::string> lines = split_lines(r.out);
        int moves = 0;
        for (const std::string& l : lines) moves += l.rfind("move ", 0) == 0;
        EXPECT_EQ(moves, 2) << s << "\n" << r.out;
    }
}

// A huge "memory" is clamped and, where the machine refuses it, halved until it fits. The run
// is boxed in so that the test never takes more than about a gigabyte.
TEST(BadInput, HugeMemoryHalvesUntilItFits) {
    Launch boxed;
    boxed.memory_cap_mb = 1024;
    const RunResult r = run_quill_with(
        "xboard\nmemory 99999999\nnew\nsd 2\ngo\nmemory 2147483647\nusermove e7e5\nquit\n", boxed, 120);
    EXPECT_EQ(r.status, 0);
    int moves = 0;
    for (const std::string& l : split_lines(r.out)) moves += l.rfind("move ", 0) == 0;
    EXPECT_EQ(moves, 2) << r.out;
}

TEST(BadInput, BookFilesOfOddSizeOrRandomContent) {
    std::mt19937 random(2024);
    std::string noise(4096 + 7, '\0');
    for (char& c : noise) c = char(random());
    struct Book {
        const char* what;
        std::string bytes;
        bool key_line;  // the start position is reported as not in the book
    };
    const std::vector<Book> books = {
        {"empty", "", true},
        {"shorter than one entry", "\x46\x3b\x96", true},
        {"one entry and a stray byte", std::string("\x46\x3b\x96\x18\x16\x91\xfc\x9c\x03\x1c\x00\x05\0\0\0\0\x12", 17),
         false},
        {"random bytes", noise, false},
    };
    for (const Book& b : books) {
        const std::string dir = make_temp_dir();
        std::ofstream(dir + "/book.bin", std::ios::binary) << b.bytes;
        RunResult r = run_quill("xboard\nnew\nsd 1\ngo\nquit\n", dir);
        EXPECT_EQ(r.status, 0) << b.what;
        if (b.key_line) {
            EXPECT_NE(r.out.find("# No Scuh Book-KEY: 5060803636482931868\n"), std::string::npos) << b.what;
        }
        EXPECT_NE(r.out.find("\nmove "), std::string::npos) << b.what << "\n" << r.out;
    }
    // the one entry stands in a book whose size is not a multiple of 16: it is still found
    const std::string dir = make_temp_dir();
    std::ofstream(dir + "/book.bin", std::ios::binary) << books[2].bytes;
    EXPECT_NE(run_quill("xboard\nnew\ngo\nquit\n", dir).out.find("# Bookmove:move e2e4 \nmove e2e4 \n"),
              std::string::npos);
}

TEST(BadInput, MissingOrUnreadableEpdFile) {
    const std::string summary = "\n\nfound 0 from 0: \ntotal seconds: 0 \ntotal nodes: 0 \n\n\n";
    const std::string dir = make_temp_dir();
    std::filesystem::create_directory(dir + "/adirectory");
    const std::vector<std::string> lines = {"test /nonexistent", "test adirectory", "test", "test " + std::string(400, 'f')};
    for (const std::string& line : lines) {
        RunResult r = run_quill("xboard\n" + line + "\nquit\n", dir);
        EXPECT_EQ(r.status, 0) << line;
        EXPECT_EQ(r.out, XBOARD + summary) << line;
    }
}

TEST(BadInput, EndOfInputInTheMiddleOfAGame) {
    for (const char* input : {"xboard\nnew\nforce\nusermove e2e4", "xboard\nnew\nforce\nusermove e2e4\nusermo",
                              "xboard\nnew\nforce\nusermove e2e4\n"}) {
        RunResult r = run_quill(input);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, XBOARD + START + AFTER_E4);
    }
}

// xboard sends SIGINT to its engines on Unix; the search must run on and the engine answer.
TEST(BadInput, InterruptDuringASearch) {
    Child q = start_quill();
    ASSERT_GT(q.pid(), 0);
    std::string out;
    send(q, "xboard\nnew\nlevel 40 2 0\ngo\n");  // three seconds for the move
    ASSERT_TRUE(read_until(q, "depth score time nodes move\n", out));
    q.interrupt();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    q.interrupt();
    EXPECT_TRUE(read_until(q, "\nmove ", out)) << out;
    send(q, "force\nusermove e7e5\nquit\n");
    EXPECT_EQ(finish(q, out), 0);
    EXPECT_NE(out.find("#5 ----p---\n"), std::string::npos) << out;
}

// Sizes a "memory" value gets: out-of-range budgets are clamped, never zero or overflowing.
TEST(BadInput, MemoryBudgetsAreClamped) {
    const std::vector<std::pair<int64_t, int64_t>> cases = {
        {0, 32768}, {-5, 32768}, {1, 32768}, {64, 2097152}, {100, 2097152}, {2047, 33554432},
        {2048, 67108864}, {99999999, int64_t(1) << 31}, {2147483647, int64_t(1) << 31},
    };
    for (const auto& [mb, entries] : cases) EXPECT_EQ(tt_entries_for(mb), entries) << mb;
}
