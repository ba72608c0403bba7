// SPDX-License-Identifier: GPL-3.0-or-later
// UCI lines as analysis GUIs and match managers read them: every pv legal move by move, the
// last line before bestmove led by the bestmove, MultiPV, pondering, searchmoves, and options
// set during a search.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/types.h"
#include "frontend/game/fen.h"
#include "support/engine.h"
#include "support/move_word.h"
#include "support/piped_engine.h"

namespace {

constexpr int WAC_DEPTH = 8;

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The fields of an information line.
struct Info {
    int depth = -1, seldepth = -1, multipv = 0;
    std::string score;  // "cp 12" or "mate -3"
    std::string bound;  // "", "lowerbound" or "upperbound"
    std::vector<std::string> pv;
};

Info parse_info(const std::string& line) {
    Info info;
    const std::vector<std::string> w = words_of(line);
    for (size_t i = 1; i < w.size(); i++) {
        if (w[i] == "depth") info.depth = std::stoi(w[++i]);
        else if (w[i] == "seldepth") info.seldepth = std::stoi(w[++i]);
        else if (w[i] == "multipv") info.multipv = std::stoi(w[++i]);
        else if (w[i] == "score") {
            info.score = w[i + 1] + " " + w[i + 2];
            i += 2;
        } else if (w[i] == "lowerbound" || w[i] == "upperbound") info.bound = w[i];
        else if (w[i] == "pv") {
            info.pv.assign(w.begin() + long(i) + 1, w.end());
            break;
        }
    }
    return info;
}

// Plays moves from fen, each checked against the generated legal moves; the index of the
// first that is not legal, or -1.
int first_illegal(const std::string& fen, const std::vector<std::string>& moves) {
    set_position(fen.c_str());
    int side = SOM;
    Move last = 0;
    for (size_t i = 0; i < moves.size(); i++) {
        Move list[MAX_MOVES];
        const int n = genmoves_general(BOARD, BINDEX, list, side, last);
        int found = -1;
        for (int j = 0; j < n; j++)
            if (move_word(list[j]) == moves[i]) found = j;
        if (found < 0) return int(i);
        domove(BOARD, BINDEX, list[found], side, 1, last);
        last = list[found];
        side = 1 - side;
    }
    return -1;
}

// Plays the game's moves from fen, then the line's; the index of the first line move after
// the first (the root may repeat) made from a position that occurred before, in the game or
// the line, or -1. The search scores such a position a draw, so its line ends there.
int line_move_after_repetition(const std::string& fen, const std::vector<std::string>& game,
                               const std::vector<std::string>& line) {
    set_position(fen.c_str());
    int side = SOM;
    Move last = 0;
    std::vector<uint64_t> seen{BOARD[KEY_WORD]};
    std::vector<std::string> moves = game;
    moves.insert(moves.end(), line.begin(), line.end());
    for (size_t i = 0; i < moves.size(); i++) {
        const int in_line = int(i) - int(game.size());
        if (in_line >= 1 && std::count(seen.begin(), seen.end() - 1, seen.back())) return in_line;
        Move list[MAX_MOVES];
        const int n = genmoves_general(BOARD, BINDEX, list, side, last);
        int found = -1;
        for (int j = 0; j < n; j++)
            if (move_word(list[j]) == moves[i]) found = j;
        if (found < 0) return -1;  // first_illegal reports it
        domove(BOARD, BINDEX, list[found], side, 1, last);
        last = list[found];
        side = 1 - side;
        seen.push_back(BOARD[KEY_WORD]);
    }
    return -1;
}

// One "go": its information lines, in order, and its bestmove line.
struct Answer {
    std::vector<std::string> infos;
    std::string bestmove;
};

std::vector<Answer> answers(const std::vector<std::string>& lines) {
    std::vector<Answer> v(1);
    for (const std::string& l : lines) {
        // a line naming the root move being searched reports no result
        if (l.rfind("info depth ", 0) == 0 && l.find(" currmove ") == std::string::npos) v.back().infos.push_back(l);
        if (l.rfind("bestmove ", 0) == 0) {
            v.back().bestmove = l;
            v.emplace_back();
        }
    }
    v.pop_back();
    return v;
}

// Checks what every answer must hold: each pv legal from the position and ending at a
// repetition, the last line led by the bestmove, the ponder move its second move, a bound line a single move.
void check_answer(const Answer& a, const std::string& fen, const std::vector<std::string>& before) {
    SCOPED_TRACE(a.bestmove);
    const std::vector<std::string> best = words_of(a.bestmove);
    ASSERT_GE(best.size(), 2u);
    ASSERT_FALSE(a.infos.empty());
    for (const std::string& line : a.infos) {
        const Info info = parse_info(line);
        ASSERT_FALSE(info.pv.empty()) << line;
        EXPECT_GE(info.seldepth, info.depth) << line;
        std::vector<std::string> played = before;
        played.insert(played.end(), info.pv.begin(), info.pv.end());
        EXPECT_EQ(first_illegal(fen, played), -1) << line;
        EXPECT_EQ(line_move_after_repetition(fen, before, info.pv), -1) << line;
        if (!info.bound.empty()) { EXPECT_EQ(info.pv.size(), 1u) << line; }
    }
    const Info last = parse_info(a.infos.back());
    EXPECT_EQ(last.pv[0], best[1]) << a.infos.back();
    EXPECT_EQ(last.bound, "") << a.infos.back();
    if (best.size() == 4) {
        EXPECT_EQ(best[2], "ponder");
        ASSERT_GE(last.pv.size(), 2u) << a.infos.back();
        EXPECT_EQ(last.pv[1], best[3]);
    }
}

// The first fifty positions of the WAC suite.
std::vector<std::string> wac_fens() {
    std::ifstream in(QUILL_SOURCE_DIR "/tests/data/wac.epd");
    std::vector<std::string> fens;
    for (std::string line; fens.size() < 50 && std::getline(in, line);) {
        const std::vector<std::string> w = words_of(line);
        if (w.size() >= 4) fens.push_back(w[0] + " " + w[1] + " " + w[2] + " " + w[3] + " 0 1");
    }
    return fens;
}

double ms_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

// Fifty WAC positions searched to a fixed depth: every line of every search is legal in turn,
// and a line that only bounds the score (a move beating the best in a null-window test) is
// followed by the iteration's closing line.
TEST(UciLines, WacLinesAreLegalMoveByMove) {
    const std::vector<std::string> fens = wac_fens();
    ASSERT_EQ(fens.size(), 50u);
    std::string input = "uci\n";
    for (const std::string& fen : fens) input += "position fen " + fen + "\ngo depth " + std::to_string(WAC_DEPTH) + "\n";
    const RunResult r = run_quill(input, "", 600);
    ASSERT_EQ(r.status, 0);
    const std::vector<Answer> all = answers(split_lines(r.out));
    ASSERT_EQ(all.size(), fens.size());
    int bounds = 0;
    for (size_t i = 0; i < fens.size(); i++) {
        SCOPED_TRACE(fens[i]);
        check_answer(all[i], fens[i], {});
        const std::vector<std::string>& infos = all[i].infos;
        EXPECT_EQ(parse_info(infos.back()).depth, WAC_DEPTH);
        for (size_t j = 0; j < infos.size(); j++) {
            const Info info = parse_info(infos[j]);
            if (info.bound.empty()) continue;
            bounds++;
            EXPECT_EQ(info.bound, "lowerbound");
            bool closed = false;
            for (size_t k = j + 1; k < infos.size(); k++) {
                const Info later = parse_info(infos[k]);
                closed |= later.depth == info.depth && later.bound.empty();
            }
            EXPECT_TRUE(closed) << infos[j];
        }
    }
    EXPECT_GT(bounds, 0);  // the table exercises the bound lines
}

// A game of 200 plies against itself on a short clock, so that searches end in the middle of
// iterations: the last line before every bestmove is led by it and every line is legal.
TEST(UciLines, SelfPlayGameEndsEveryAnswerWithTheMovePlayed) {
    PipedQuill q;
    q.send("uci");
    ASSERT_EQ(q.read_until("uciok").back(), "uciok");
    q.send("ucinewgame");
    std::vector<std::string> moves;
    int cut_short = 0;  // answers whose last completed line was printed again
    size_t answered = 0;  // moves played over all games: a game mated early goes on with a new one
    for (int ply = 0; ply < 200; ply++) {
        std::string position = "position startpos";
        if (!moves.empty()) position += " moves";
        for (const std::string& m : moves) position += " " + m;
        q.send(position);
        q.send("go movetime 15");
        const std::vector<Answer> a = answers(q.read_until("bestmove", 5000));
        ASSERT_EQ(a.size(), 1u) << "ply " << ply;
        const std::vector<std::string> best = words_of(a[0].bestmove);
        if (best[1] == "0000") {  // the game is over
            moves.clear();
            q.send("ucinewgame");
            continue;
        }
        check_answer(a[0], START_FEN, moves);
        if (a[0].infos.size() >= 2) {
            const Info last = parse_info(a[0].infos.back()), before = parse_info(a[0].infos[a[0].infos.size() - 2]);
            cut_short += last.depth < before.depth;
        }
        moves.push_back(best[1]);
        answered++;
    }
    EXPECT_GE(answered, 60u);
    EXPECT_GT(cut_short, 0);  // the game exercised the rule
    q.send("quit");
    EXPECT_EQ(q.wait_exit(), 0);
}

// A perpetual check (White's queen against three rooks): the lines end where the checks
// repeat a position, whether it first stood in the line or in the game before it.
TEST(UciLines, LinesEndAtARepeatedPosition) {
    const std::string fen = "rr3r1k/pp6/8/8/8/8/PP1Q2PP/7K w - - 0 1";
    const std::vector<std::string> games[] = {{}, {"d2h6", "h8g8", "h6g6", "g8h8", "g6h6", "h8g8"}};
    PipedQuill q;
    q.send("uci");
    ASSERT_EQ(q.read_until("uciok").back(), "uciok");
    for (const std::vector<std::string>& game : games) {
        std::string position = "position fen " + fen;
        if (!game.empty()) position += " moves";
        for (const std::string& m : game) position += " " + m;
        q.send(position);
        q.send("go depth 8");
        const std::vector<Answer> a = answers(q.read_until("bestmove", 5000));
        ASSERT_EQ(a.size(), 1u);
        check_answer(a[0], fen, game);
        EXPECT_EQ(parse_info(a[0].infos.back()).score, "cp 0") << a[0].infos.back();
    }
    q.send("quit");
    EXPECT_EQ(q.wait_exit(), 0);
}

// MultiPV: the best K lines of each iteration, numbered, K capped at the legal moves.
TEST(UciLines, MultiPvReportsTheBestLines) {
    const struct {
        const char* fen;
        int multipv, depth;
        std::set<std::string> first_moves;  // of the lines of the last iteration
        const char* score;                  // of each of those lines, "" for any
    } cases[] = {
        // three mates in one: the two rooks and the queen on the eighth rank
        {"6k1/5ppp/8/8/8/8/1R6/R2Q2K1 w - - 0 1", 3, 4, {"a1a8", "b2b8", "d1d8"}, "mate 1"},
        // a lone king with three moves: three lines whatever is asked
        {"7k/8/8/8/8/8/8/K7 w - - 0 1", 256, 3, {"a1a2", "a1b1", "a1b2"}, ""},
        {START_FEN, 2, 4, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        const RunResult r = run_quill("uci\nsetoption name MultiPV value " + std::to_string(c.multipv) +
                                      "\nposition fen " + c.fen + "\ngo depth " + std::to_string(c.depth) + "\n");
        const std::vector<Answer> a = answers(split_lines(r.out));
        ASSERT_EQ(a.size(), 1u) << r.out;
        check_answer(a[0], c.fen, {});
        const size_t lines = c.first_moves.empty() ? size_t(c.multipv) : c.first_moves.size();
        // each iteration: lines 1..K in order, then line 1 again to close the answer
        ASSERT_EQ(a[0].infos.size(), lines * size_t(c.depth) + 1) << r.out;
        std::set<std::string> firsts;
        std::string previous_score;
        for (size_t l = 0; l < lines; l++) {
            const Info info = parse_info(a[0].infos[lines * size_t(c.depth - 1) + l]);
            EXPECT_EQ(info.depth, c.depth);
            EXPECT_EQ(info.multipv, int(l) + 1);
            EXPECT_EQ(info.bound, "");
            if (*c.score) { EXPECT_EQ(info.score, c.score); }
            firsts.insert(info.pv[0]);
        }
        EXPECT_EQ(firsts.size(), lines);
        if (!c.first_moves.empty()) { EXPECT_EQ(firsts, c.first_moves); }
        EXPECT_EQ(parse_info(a[0].infos.back()).multipv, 1);
    }
}

// A MultiPV search that a node limit cuts short ends with every line of its last completed
// iteration again, in order, with the counts of the search's end (the line of the nodes used
// comes first).
TEST(UciLines, MultiPvCutShortEndsWithItsLastIterationAgain) {
    const RunResult r = run_quill("uci\nsetoption name MultiPV value 3\nposition startpos\ngo nodes 20000\n");
    const std::vector<Answer> a = answers(split_lines(r.out));
    ASSERT_EQ(a.size(), 1u) << r.out;
    const std::vector<std::string>& infos = a[0].infos;
    ASSERT_GE(infos.size(), 7u) << r.out;
    auto without_counts = [](const std::string& l) {
        return std::regex_replace(l, std::regex(" seldepth \\d+| time \\d+| nodes \\d+| nps \\d+| hashfull \\d+"), "");
    };
    const size_t n = infos.size();
    EXPECT_EQ(without_counts(infos[n - 4]), without_counts(infos[n - 7])) << r.out;  // the nodes used
    for (size_t l = 0; l < 3; l++) {
        EXPECT_EQ(parse_info(infos[n - 3 + l]).multipv, int(l) + 1) << r.out;
        EXPECT_EQ(without_counts(infos[n - 3 + l]), without_counts(infos[n - 7 + l])) << r.out;
        EXPECT_NE(infos[n - 3 + l], infos[n - 7 + l]) << r.out;  // the final counts
    }
}

// With MultiPV 1 the search is the one of a game: the same lines and node counts as before an
// option was touched, also after a MultiPV search in between.
TEST(UciLines, MultiPvOneSearchesAsBefore) {
    const std::string go = "position startpos moves e2e4\ngo depth 6\n";
    const RunResult plain = run_quill("uci\n" + go);
    const RunResult after = run_quill("uci\nsetoption name MultiPV value 4\n" + go +
                                      "setoption name MultiPV value 1\nsetoption name Clear Hash\n" + go);
    const std::vector<Answer> a = answers(split_lines(plain.out)), b = answers(split_lines(after.out));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 2u);
    auto strip_time = [](std::vector<std::string> lines) {
        for (std::string& l : lines) l = std::regex_replace(l, std::regex(" time \\d+| nps \\d+| hashfull \\d+"), "");
        return lines;
    };
    EXPECT_EQ(strip_time(a[0].infos), strip_time(b[1].infos));
    EXPECT_EQ(a[0].bestmove, b[1].bestmove);
}

// Clear Hash empties the table: the same search again costs the nodes of the first.
TEST(UciLines, ClearHashMakesTheSearchStartAfresh) {
    const std::string go = "position startpos\ngo depth 6\n";
    const RunResult r = run_quill("uci\n" + go + go + "setoption name Clear Hash\n" + go);
    const std::vector<Answer> a = answers(split_lines(r.out));
    ASSERT_EQ(a.size(), 3u);
    auto nodes = [](const Answer& x) { return std::regex_replace(x.infos.back(), std::regex(".* nodes (\\d+) .*"), "$1"); };
    EXPECT_NE(nodes(a[0]), nodes(a[1]));  // the table helped the second
    EXPECT_EQ(nodes(a[0]), nodes(a[2]));
}

// searchmoves restricts the root: every line starts with one of the moves named; names that are
// not legal moves are left out, and with none left every move counts.
TEST(UciLines, SearchmovesRestrictsTheRoot) {
    const char* const mate_fen = "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1";  // a1a8 mates
    const struct {
        const char* fen;
        const char* go;
        std::set<std::string> allowed;
        const char* bestmove;  // "" for any of allowed
    } cases[] = {
        {mate_fen, "go depth 4 searchmoves h2h3", {"h2h3"}, "h2h3"},
        {mate_fen, "go depth 4 searchmoves h2h3 a1a8", {"h2h3", "a1a8"}, "a1a8"},
        {START_FEN, "go depth 5 searchmoves a2a3 h2h3", {"a2a3", "h2h3"}, ""},
        {START_FEN, "go searchmoves b1c3 depth 3", {"b1c3"}, "b1c3"},  // the list ends at a keyword
        {mate_fen, "go depth 3 searchmoves e2e5", {}, "a1a8"},        // nothing legal named
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.go);
        const RunResult r = run_quill(std::string("uci\nposition fen ") + c.fen + "\n" + c.go + "\n");
        const std::vector<Answer> a = answers(split_lines(r.out));
        ASSERT_EQ(a.size(), 1u) << r.out;
        check_answer(a[0], c.fen, {});
        for (const std::string& line : a[0].infos)
            if (!c.allowed.empty()) { EXPECT_EQ(c.allowed.count(parse_info(line).pv[0]), 1u) << line; }
        const std::string best = words_of(a[0].bestmove)[1];
        if (*c.bestmove) {
            EXPECT_EQ(best, c.bestmove);
        } else {
            EXPECT_EQ(c.allowed.count(best), 1u) << best;
        }
        if (c.allowed.empty()) { EXPECT_NE(r.out.find("info string no legal move in searchmoves"), std::string::npos); }
    }
}

// go ponder searches until ponderhit, after which the go's clock holds from the hit, or until
// stop, which answers at once; isready is answered meanwhile.
TEST(UciLines, PonderWaitsForPonderhitOrStop) {
    PipedQuill q;
    q.send("uci");
    q.read_until("uciok");
    q.send("position startpos moves e2e4");

    // the hit: 2 s on the clock give a maximum well below the bound
    q.send("go ponder wtime 2000 btime 2000");
    std::vector<std::string> seen = q.read_for(400), more;
    EXPECT_TRUE(answers(seen).empty());
    q.send("isready");
    more = q.read_until("readyok");
    EXPECT_EQ(more.back(), "readyok");
    more.pop_back();
    seen.insert(seen.end(), more.begin(), more.end());
    auto sent = std::chrono::steady_clock::now();
    q.send("ponderhit");
    more = q.read_until("bestmove", 3000);
    ASSERT_EQ(more.back().rfind("bestmove ", 0), 0u);
    EXPECT_LT(ms_since(sent), 500);
    seen.insert(seen.end(), more.begin(), more.end());
    check_answer(answers(seen)[0], START_FEN, {"e2e4"});

    // a stop: the bestmove at once
    q.send("go ponder wtime 600000 btime 600000");
    q.read_for(300);
    sent = std::chrono::steady_clock::now();
    q.send("stop");
    seen = q.read_until("bestmove", 3000);
    ASSERT_EQ(seen.back().rfind("bestmove ", 0), 0u);
    EXPECT_LT(ms_since(sent), 300);

    // a ponder search that reaches its depth still waits, for the hit or the stop
    for (const char* end : {"ponderhit", "stop"}) {
        q.send("go ponder depth 3 wtime 600000 btime 600000");
        seen = q.read_for(300);
        EXPECT_EQ(parse_info(seen.back()).depth, 3) << seen.back();
        EXPECT_TRUE(answers(seen).empty());
        q.send(end);
        seen = q.read_until("bestmove", 1000);
        EXPECT_EQ(seen.back().rfind("bestmove ", 0), 0u) << end;
    }

    // a hit queued right behind the go: the go's own budget from the start
    sent = std::chrono::steady_clock::now();
    q.send("go ponder wtime 2000 btime 2000\nponderhit");
    seen = q.read_until("bestmove", 3000);
    ASSERT_EQ(seen.back().rfind("bestmove ", 0), 0u);
    EXPECT_LT(ms_since(sent), 500);

    // the time pondered counts towards the move: 10 s of sudden death plan well under a
    // second for it, so a hit after a second of pondering is answered at once
    q.send("go ponder wtime 10000 btime 10000");
    q.read_for(1000);
    sent = std::chrono::steady_clock::now();
    q.send("ponderhit");
    seen = q.read_until("bestmove", 3000);
    ASSERT_EQ(seen.back().rfind("bestmove ", 0), 0u);
    EXPECT_LT(ms_since(sent), 150);

    // a hit well before the optimum (10 minutes plan about 12 s for the move): the search goes on
    q.send("go ponder wtime 600000 btime 600000");
    q.read_for(200);
    q.send("ponderhit");
    seen = q.read_for(1000);
    EXPECT_TRUE(answers(seen).empty());
    sent = std::chrono::steady_clock::now();
    q.send("stop");
    seen = q.read_until("bestmove", 3000);
    ASSERT_EQ(seen.back().rfind("bestmove ", 0), 0u);
    EXPECT_LT(ms_since(sent), 300);
    q.send("quit");
    EXPECT_EQ(q.wait_exit(), 0);
}

// A level below full strength counts the time pondered towards its own share of the clock, as
// the full search counts it towards the whole plan. With one move to go the plan's optimum is
// its maximum, about 5.6 s of 8; the level 800 takes at most half of it, where the whole plan's
// target is never below 0.65 of it: a hit after 3 s of pondering is past the level's time
// (answered at once) and short of the whole plan's (which searched on to its target).
TEST(UciLines, WeakenedPonderHitCountsTheTimePondered) {
    PipedQuill q;
    q.send("uci");
    q.read_until("uciok");
    q.send("setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 800");
    const std::string ponder = "position startpos moves e2e4\ngo ponder wtime 8000 btime 8000 movestogo 1";
    for (int round = 0; round < 2; round++) {
        q.send(ponder);
        EXPECT_TRUE(answers(q.read_for(3000)).empty());
        const auto sent = std::chrono::steady_clock::now();
        q.send("ponderhit");
        const std::vector<std::string> seen = q.read_until("bestmove", 6000);
        ASSERT_FALSE(seen.empty());
        ASSERT_EQ(seen.back().rfind("bestmove ", 0), 0u);
        EXPECT_LT(ms_since(sent), 300) << "round " << round;
    }
    // a hit long before the level's time is up (10 minutes for one move plan 7, the level takes
    // a fifth of that at least) leaves the search to think on
    q.send("go ponder wtime 600000 btime 600000 movestogo 1");
    q.read_for(200);
    q.send("ponderhit");
    EXPECT_TRUE(answers(q.read_for(1000)).empty());
    q.send("stop");
    const std::vector<std::string> seen = q.read_until("bestmove", 3000);
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen.back().rfind("bestmove ", 0), 0u);
    q.send("quit");
    EXPECT_EQ(q.wait_exit(), 0);
}

// setoption during a search waits for the search's end: the running search keeps its one line,
// the next one has three.
TEST(UciLines, SetoptionDuringASearchWaitsForItsEnd) {
    PipedQuill q;
    q.send("uci");
    q.read_until("uciok");
    q.send("position startpos");
    q.send("go infinite");
    q.read_until("info depth 5");
    q.send("setoption name MultiPV value 3");
    q.send("isready");
    std::vector<std::string> seen = q.read_until("readyok");
    ASSERT_EQ(seen.back(), "readyok");
    seen = q.read_for(200);
    q.send("stop");
    const std::vector<std::string> rest = q.read_until("bestmove");
    seen.insert(seen.end(), rest.begin(), rest.end());
    for (const std::string& l : seen) EXPECT_EQ(l.find("multipv"), std::string::npos) << l;
    q.send("go depth 2");
    seen = q.read_until("bestmove");
    int third = 0;
    for (const std::string& l : seen) third += parse_info(l).multipv == 3;
    EXPECT_EQ(third, 2);
    q.send("quit");
    EXPECT_EQ(q.wait_exit(), 0);
}
