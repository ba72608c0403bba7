// SPDX-License-Identifier: GPL-3.0-or-later
// "help" prints the dispatch table itself, so no command can be missing from it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/commands.h"
#include "support/engine.h"

namespace {

TEST(Help, OneLineForEveryCommandOfTheTable) {
    RunResult r = run_quill("help\nquit\n");
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines = split_lines(r.out);
    // the first line of the list follows the prompt
    size_t first = 0;
    while (first < lines.size() && lines[first].rfind("> ", 0) != 0) first++;
    ASSERT_LT(first, lines.size()) << r.out;
    lines[first].erase(0, 2);
    ASSERT_GE(lines.size(), first + COMMAND_COUNT);
    for (size_t i = 0; i < COMMAND_COUNT; i++) {
        const Command& c = CommandTable[i];
        SCOPED_TRACE(c.word);
        ASSERT_NE(c.help, nullptr) << "give the command its line of help";
        EXPECT_GT(std::strlen(c.help), 0u);
        const std::string& line = lines[first + i];
        const size_t gap = line.find_first_not_of(' ', std::strlen(c.word));
        EXPECT_EQ(line.substr(0, std::strlen(c.word)), c.word) << line;
        EXPECT_GT(gap, std::strlen(c.word)) << line;
        EXPECT_EQ(line.substr(gap == std::string::npos ? line.size() : gap), c.help) << line;
    }
    EXPECT_EQ(lines[first + COMMAND_COUNT], "> ");
}

}  // namespace
