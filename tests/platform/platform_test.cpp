// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer: whole lines however long, the NUL rule, the end of input; the loop's
// stack; the parallel loop; the memory the table clamp reads and the table's blocks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/memory.h"
#include "platform/relaxed.h"
#include "platform/text_input.h"
#include "platform/threads.h"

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

TEST(Platform, RunsEveryTaskOnceInParallel) {
    for (int count : {0, 1, 7}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        std::mutex lock;
        std::set<std::thread::id> threads;
        run_in_parallel(count, [&](int i) {
            runs[size_t(i)]++;
            std::lock_guard<std::mutex> guard(lock);
            threads.insert(std::this_thread::get_id());
        });
        for (int i = 0; i < count; i++) EXPECT_EQ(runs[size_t(i)], 1) << i << " of " << count;
        // the caller takes task 0, each other task has a thread of its own
        EXPECT_EQ(threads.size(), size_t(count));
        if (count) {
            EXPECT_EQ(threads.count(std::this_thread::get_id()), 1u);
        }
    }
    EXPECT_GE(hardware_threads(), 1);
}

// Sizes below, at and above a huge page, and one not a multiple of anything.
TEST(Platform, LargeBlocksAreZeroedAlignedAndWritable) {
    for (size_t bytes : {size_t(32), size_t(1) << 20, size_t(2) << 20, (size_t(5) << 20) + 96}) {
        for (int round = 0; round < 2; round++) {  // the second may reuse the first one's memory
            auto* block = static_cast<unsigned char*>(allocate_large(bytes));
            ASSERT_NE(block, nullptr) << bytes;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u) << bytes;
            size_t nonzero = 0;
            for (size_t i = 0; i < bytes; i++) nonzero += block[i] != 0;
            EXPECT_EQ(nonzero, 0u) << bytes;
            std::memset(block, 0xA5, bytes);  // every byte is the caller's
            free_large(block);
        }
    }
    free_large(nullptr);
}

TEST(Platform, RelaxedWordsReadWhatWasStored) {
    uint64_t word = 0;
    for (uint64_t v : {~uint64_t(0), uint64_t(0x8000000000000001ULL), uint64_t(0)}) {
        relaxed_store(word, v);
        EXPECT_EQ(relaxed_load(word), v);
    }
}

TEST(Platform, KnowsThePhysicalMemory) {
    const int64_t bytes = physical_memory_bytes();
    EXPECT_GT(bytes, int64_t(64) << 20);
    EXPECT_EQ(tt_memory_limit_bytes(), bytes / 2);
}

}  // namespace
