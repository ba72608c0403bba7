// Test support implementation.
#include "support/engine.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "board/attacks.h"
#include "frontend/commands.h"
#include "frontend/fen.h"
#include "frontend/game_record.h"
#include "frontend/output.h"
#include "frontend/start_up.h"
#include "search/limits.h"
#include "search/killers.h"
#include "search/tt.h"

void init_engine_for_tests() {
    static bool done = false;
    if (done) return;
    done = true;
    max_mem_mb = 16;
    init_engine();
    mute_comments = true;
}

void set_position(const char* fen) {
    init_engine_for_tests();
    PLY = 0;
    setboard(fen);
    last_move = 0;
    Hash_Stack[0] = BOARD[KEY_WORD];
}

std::string make_temp_dir() {
    char templ[] = "/tmp/quill-test-XXXXXX";
    char* d = mkdtemp(templ);
    return d ? std::string(d) : std::string("/tmp");
}

RunResult run_quill(const std::string& input, const std::string& dir, int timeout_seconds) {
    const std::string cwd = dir.empty() ? make_temp_dir() : dir;
    const std::string in_path = cwd + "/stdin.txt", out_path = cwd + "/stdout.txt";
    {
        std::ofstream in(in_path, std::ios::binary);
        in << input;
    }
    std::ostringstream cmd;
    cmd << "cd '" << cwd << "' && timeout " << timeout_seconds << " '" << QUILL_BINARY << "' < stdin.txt > stdout.txt";
    int raw = std::system(cmd.str().c_str());
    RunResult r;
    r.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    std::ifstream out(out_path, std::ios::binary);
    std::ostringstream text;
    text << out.rdbuf();
    r.out = text.str();
    return r;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::vector<std::string> xboard_session(const std::string& commands) {
    RunResult r = run_quill("xboard\n" + commands + "quit\n");
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines = split_lines(r.out);
    size_t i = 0;
    while (i < lines.size() && lines[i] != "> feature done=0") i++;
    EXPECT_LT(i, lines.size()) << r.out;
    return {lines.begin() + long(std::min(i + 1, lines.size())), lines.end()};
}
