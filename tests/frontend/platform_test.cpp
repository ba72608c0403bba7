// The platform unit: whole lines however long, the NUL rule, the end of input; the case rule;
// the loop's stack; the memory the table clamp reads.
#include "frontend/platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "search/tt.h"

namespace {

std::vector<std::string> read_all(const std::string& bytes) {
    FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    std::vector<std::string> lines;
    std::string line;
    while (read_whole_line(f, line)) lines.push_back(line);
    std::fclose(f);
    return lines;
}

TEST(Platform, ReadsWholeLines) {
    const std::string longest(100000, 'm');
    struct Case {
        std::string input;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"uci\nisready\n", {"uci", "isready"}},
        {"no newline at the end", {"no newline at the end"}},
        {"position startpos moves " + longest + "\ngo\n", {"position startpos moves " + longest, "go"}},
        {std::string("is\0ready\nquit\n", 14), {"is", "quit"}},  // the rest after a NUL is dropped
        {std::string("\0\n\0", 3), {"", ""}},
        {"crlf\r\n", {"crlf\r"}},  // the callers drop the CR
    };
    for (const Case& c : cases) EXPECT_EQ(read_all(c.input), c.lines) << c.input.substr(0, 40);
}

TEST(Platform, ComparesIgnoringCase) {
    EXPECT_TRUE(equal_ignoring_case("Hash", "hASH"));
    EXPECT_TRUE(equal_ignoring_case("", ""));
    EXPECT_FALSE(equal_ignoring_case("Hash", "Hash "));
    EXPECT_FALSE(equal_ignoring_case("OwnBook", "OwnBoo"));
    EXPECT_FALSE(equal_ignoring_case("[", "{"));  // case folds letters only
}

bool finished = false;

// Far more stack than a default thread has, touched page by page.
void deep() {
    volatile char block[64 << 20];
    for (size_t i = 0; i < sizeof block; i += 4096) block[i] = 1;
    finished = block[0] == 1;
}

TEST(Platform, RunsOnALargeStack) {
    ASSERT_TRUE(run_on_large_stack(deep, size_t(256) << 20));
    EXPECT_TRUE(finished);
}

TEST(Platform, KnowsThePhysicalMemory) {
    const int64_t bytes = physical_memory_bytes();
    EXPECT_GT(bytes, int64_t(64) << 20);
    EXPECT_EQ(tt_memory_limit_bytes(), bytes / 2);
}

}  // namespace
