// SPDX-License-Identifier: GPL-3.0-or-later
// The console test commands end to end: the key self-test and the EPD runner.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/engine.h"
#include "support/engine_name.h"

namespace {

// Runs the engine on short console scripts and checks the text it prints: the hash self-test by
// its diagrams and keys, the EPD runner by its records and closing summary. The EPD tests first
// write a suite into a temporary directory and start the engine there, so the command can name the
// file without a path. This constant is what stands before the summary when no record ran, which
// lets the last test compare the whole output.
const char* const BANNER_AND_PROMPT =
    "\n" EXPECTED_ENGINE_NAME " by the Quill Vesk developers\na bitboard chess engine for the xboard protocol\n\n> ";

TEST(ConsoleHash, PrintsSevenDiagramsAndThePublishedKeys) {
    RunResult r = run_quill("hash\nxboard\nquit\n");
    const std::vector<std::string> lines = split_lines(r.out);
    size_t diagrams = 0;
    std::vector<std::string> keys, last_diagram;
    for (size_t i = 0; i < lines.size(); i++) {
        // A search within the line, not equality, so a prompt printed before the header on the
        // same line does no harm.
        if (lines[i].find("###ABCDEFGH###") != std::string::npos) {
            diagrams++;
            // Keeps the eight ranks below the header, overwriting the previous diagram so that the
            // last one remains. The end is clamped so that output cut off inside a diagram is not
            // read past.
            last_diagram.assign(lines.begin() + long(i) + 1, lines.begin() + long(std::min(i + 9, lines.size())));
        }
        if (lines[i].rfind("# hash ", 0) == 0) keys.push_back(lines[i]);
    }
    EXPECT_EQ(diagrams, 7u);
    // leading zeros are not printed: the third and the last key are shorter
    const std::vector<std::string> expected = {
        "# hash 463b96181691fc9c ", "# hash 823c9b50fd114196 ", "# hash 756b94461c50fb0 ",
        "# hash 662fafb965db29d4 ", "# hash 22a48b5a8e47ff78 ", "# hash 652a607ca3f242c1 ",
        "# hash fdd303c946bdd9 "};
    EXPECT_EQ(keys, expected);
    const std::vector<std::string> final_position = {"#8 rnbq-bnr", "#7 ppp-pkpp", "#6 --------", "#5 ---pPp--",
                                                     "#4 --------", "#3 --------", "#2 PPPPKPPP", "#1 RNBQ-BNR"};
    EXPECT_EQ(last_diagram, final_position);
    // the loop goes on after the keys
    ASSERT_FALSE(lines.empty());
    // This line answers the xboard command, so that command was still read after hash had
    // finished.
    EXPECT_EQ(lines.back(), "feature done=0");
    EXPECT_EQ(lines[lines.size() - 2], "> ");
}

// The stream is a temporary, closed at the end of its statement, so the text is on disk before the
// engine starts.
std::string write_file(const std::string& dir, const std::string& text) {
    const std::string path = dir + "/suite.epd";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(ConsoleEpd, SolvedCountsRecordsAndSummary) {
    const std::string mate = "6k1/5ppp/8/8/8/8/8/R5K1 w - - ";
    const std::string dir = make_temp_dir();
    // A record is solved when its best move, without the check or mate sign, is part of the found
    // move: a8+ becomes a8, which is in a1a8, while Ra8 is not. Hence two solved from five.
    write_file(dir, mate + "bm a1a8; id \"full move\";\n" +
                        "\n" +                                        // blank: skipped, not counted
                        mate + "bm a8+; id \"target square only\";\n" +  // contained in a1a8
                        mate + "bm Ra8#; id \"with piece letter\";\n" +  // never matches coordinates
                        mate + "id \"no best move\";\n" +              // runs, never solved
                        "R5k1/5ppp/8/8/8/8/8/6K1 b - - bm g8h8;\n");  // mated: no move, a1a1 found
    RunResult r = run_quill("test suite.epd\n", dir);
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> lines = split_lines(r.out);

    const std::vector<std::string> searched = {"a1a8", "a8", "Ra8", "", "g8h8"};
    const std::vector<std::string> found = {"a1a8 ", "a1a8 ", "a1a8 ", "a1a8 ", "a1a1 "};
    std::vector<std::string> records;
    uint64_t nodes = 0, last_nodes = 0;
    // Matches a search line of four numbers and at least one move; group 1 is the fourth number,
    // the nodes.
    const std::regex info(R"(\d+ -?\d+ \d+ (\d+) \S+( \S+)*)");
    for (size_t i = 0; i < lines.size(); i++) {
        std::smatch m;
        if (std::regex_match(lines[i], m, info)) last_nodes = std::stoull(m[1]);
        if (lines[i].rfind("Doing EPD #: ", 0) == 0) {
            records.push_back(lines[i].substr(13));
            // Without this reset a record that prints no search line would add the previous
            // record's nodes to the total.
            last_nodes = 0;
        }
        if (lines[i].rfind("searched: ", 0) == 0) {
            ASSERT_LT(i + 2, lines.size());
            // The headers seen so far give the index: after "Doing EPD #: 3" n is 2, so "Ra8" is
            // expected.
            const size_t n = records.size() - 1;
            EXPECT_EQ(lines[i - 1], "");
            EXPECT_EQ(lines[i], "searched: " + searched[n]);
            EXPECT_EQ(lines[i + 1], "found:    " + found[n]);
            EXPECT_TRUE(std::regex_match(lines[i + 2], std::regex(R"(time: \d+\.\d{6} )"))) << lines[i + 2];
            nodes += last_nodes;  // the closing line of depth 9 shows the search's node count
        }
    }
    EXPECT_EQ(records, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // [^]* also matches newlines, which a dot does not, so any output may come first but the
    // summary must end it. The seconds vary from run to run; the nodes must equal the sum gathered
    // above.
    const std::regex summary("[^]*\n\n\nfound 2 from 5: \ntotal seconds: \\d+ \ntotal nodes: " +
                             std::to_string(nodes) + " \n\n\n");
    EXPECT_TRUE(std::regex_match(r.out, summary)) << r.out.substr(r.out.size() - std::min<size_t>(r.out.size(), 120));
}

TEST(ConsoleEpd, MissingOrEmptyFileGivesTheEmptySummary) {
    const std::string empty_summary = "\n\nfound 0 from 0: \ntotal seconds: 0 \ntotal nodes: 0 \n\n\n";
    const std::string dir = make_temp_dir();
    write_file(dir, "");
    for (const char* line : {"test suite.epd\n", "test no-such-file.epd\n", "test\n"}) {
        SCOPED_TRACE(line);
        RunResult r = run_quill(std::string(line) + "quit\n", dir);
        EXPECT_EQ(r.status, 0);
        // Equality over the whole output also shows that no second prompt follows the summary,
        // though quit is still in the input.
        EXPECT_EQ(r.out, BANNER_AND_PROMPT + empty_summary);
    }
}

}  // namespace
