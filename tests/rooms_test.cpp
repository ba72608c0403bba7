// SPDX-License-Identifier: GPL-3.0-or-later
// The rooms of the source tree and what each may include. A file includes its own room and
// the rooms below it, never one above, so that an arrow once taken out stays out. A file in a
// folder the table does not name fails: a new folder, or a file moved into one, is placed in
// the table (with what it may include) before it lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

struct Room {
    std::string folder;              // under src/
    std::vector<std::string> below;  // the rooms its files may include besides their own
};

// From the bottom up. The book and the evaluation both stand on the board and know nothing of
// each other; the search asks both. Above it the front end: the game (record, FEN, notation,
// new game), then what both protocols share (reader, commands, text, output), then the two
// protocols, which never include each other, and on top the program that wires them together.
const std::vector<Room> ROOMS = {
    {"platform", {}},
    {"board", {"platform"}},
    {"eval", {"platform", "board"}},
    {"book", {"platform", "board"}},
    {"search", {"platform", "board", "eval", "book"}},
    {"frontend/game", {"platform", "board", "eval", "book", "search"}},
    {"frontend", {"platform", "board", "eval", "book", "search", "frontend/game"}},
    {"frontend/uci", {"platform", "board", "eval", "book", "search", "frontend/game", "frontend"}},
    {"frontend/xboard", {"platform", "board", "eval", "book", "search", "frontend/game", "frontend"}},
    {"program",
     {"platform", "board", "eval", "book", "search", "frontend/game", "frontend", "frontend/uci", "frontend/xboard"}},
};

// The files of the front end's folder that stand above both protocols: the entry point, the
// dispatch table and the start-up, which set each protocol's printers and commands in place.
const std::map<std::string, std::string> PROGRAM_FILES = {
    {"frontend/main.cpp", "program"},
    {"frontend/commands.cpp", "program"},
    {"frontend/start_up.cpp", "program"},
};

// Headers a room may include from above it, by room.
const std::set<std::pair<std::string, std::string>> UPWARD = {
    // the one arrow that runs up from the board: make/unmake and the move scores use the
    // evaluation's constant tables (and the sum of their per-piece terms that a move changes)
    {"board", "eval/tables.h"},
    {"board", "eval/eval_sums.h"},
    // the words of a command line, which include nothing of the engine's, read the FEN's fields
    {"frontend/game", "frontend/text.h"},
};

// Arrows still in the tree that are on their way out, each by file. One that is no longer
// used fails the test below, so that whoever takes it out also strikes it here.
const std::set<std::pair<std::string, std::string>> LEAVING = {};

const Room* room_named(const std::string& name) {
    for (const Room& r : ROOMS)
        if (r.folder == name) return &r;
    return nullptr;
}

// The room of a file given by its path under src/ ("board/movegen.cpp"), or "" for none.
std::string room_of(const std::string& path) {
    if (auto p = PROGRAM_FILES.find(path); p != PROGRAM_FILES.end()) return p->second;
    const std::string folder = fs::path(path).parent_path().generic_string();
    return room_named(folder) ? folder : "";
}

bool may_include(const std::string& from_file, const std::string& from_room, const std::string& to_file,
                 const std::string& to_room) {
    if (to_room == from_room) return true;
    const Room* r = room_named(from_room);
    if (std::find(r->below.begin(), r->below.end(), to_room) != r->below.end()) return true;
    return UPWARD.count({from_room, to_file}) || LEAVING.count({from_file, to_file});
}

struct Walk {
    std::vector<std::string> faults;
    std::set<std::string> rooms_seen;
    std::set<std::pair<std::string, std::string>> arrows;  // every include, file to file
};

// Every file under src and every include it makes that names a file of the tree.
Walk walk(const fs::path& src) {
    Walk w;
    static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(src))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), src).generic_string());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const std::string room = room_of(file);
        if (room.empty()) {
            w.faults.push_back("src/" + file + " is in no room: add its folder to ROOMS in tests/rooms_test.cpp");
            continue;
        }
        w.rooms_seen.insert(room);
        std::ifstream in(src / file);
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include_line)) continue;
            const std::string target = m[2];
            if (!fs::is_regular_file(src / target)) {
                // <...> names the system's headers; a "..." include always names one of ours
                if (m[1] == "\"")
                    w.faults.push_back("src/" + file + " includes \"" + target +
                                       "\", which is no file under src/ (includes name the room: \"board/types.h\")");
                continue;
            }
            w.arrows.insert({file, target});
            const std::string target_room = room_of(target);
            if (target_room.empty()) continue;  // reported as that file's own fault
            if (!may_include(file, room, target, target_room))
                w.faults.push_back("src/" + file + " (" + room + ") includes " + target + " (" + target_room +
                                   "), which its room may not include");
        }
    }
    return w;
}

const fs::path SRC = fs::path(QUILL_SOURCE_DIR) / "src";

std::string lines(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& f : faults) text += f + "\n";
    return text;
}

TEST(Rooms, NoFileIncludesARoomAboveItsOwn) {
    const Walk w = walk(SRC);
    EXPECT_TRUE(w.faults.empty()) << lines(w.faults);
}

// A table that no longer fits the tree lets arrows through unseen: a room whose folder was
// moved away, a wiring file renamed, an arrow on its way out that has gone.
TEST(Rooms, TheTableFitsTheTree) {
    const Walk w = walk(SRC);
    std::vector<std::string> faults;
    for (const Room& r : ROOMS) {
        for (const std::string& b : r.below)
            if (!room_named(b)) faults.push_back("room " + r.folder + " names " + b + ", which is no room");
        if (!w.rooms_seen.count(r.folder)) faults.push_back("room " + r.folder + " holds no file");
    }
    for (const auto& [file, room] : PROGRAM_FILES)
        if (!fs::is_regular_file(SRC / file)) faults.push_back(file + " is gone: take it out of PROGRAM_FILES");
    for (const auto& arrow : LEAVING)
        if (!w.arrows.count(arrow))
            faults.push_back(arrow.first + " no longer includes " + arrow.second + ": take it out of LEAVING");
    EXPECT_TRUE(faults.empty()) << lines(faults);
}

// The walk itself, on a small tree that holds each fault once beside files that are fine.
TEST(Rooms, TheWalkFindsEachKindOfFault) {
    const fs::path root = make_temp_dir();
    const std::map<std::string, std::string> tree = {
        {"board/types.h", "#pragma once\n#include <cstdint>\n"},
        {"board/movegen.cpp", "#include \"board/types.h\"\n#include \"eval/tables.h\"\n  #  include \"frontend/game/fen.h\"\n"},
        {"eval/tables.h", "#include \"board/types.h\"\n"},
        {"frontend/game/fen.h", "#include \"search/gone.h\"\n"},
        {"frontend/uci/uci.cpp", "#include \"frontend/xboard/xboard.h\"\n// #include \"frontend/xboard/xboard.h\"\n"},
        {"frontend/xboard/xboard.h", "#include \"frontend/game/fen.h\"\n"},
        {"gui/page.cpp", "#include \"board/types.h\"\n"},
    };
    for (const auto& [file, text] : tree) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
    const Walk w = walk(root);
    fs::remove_all(root);
    const std::vector<std::string> expected = {
        "src/board/movegen.cpp (board) includes frontend/game/fen.h (frontend/game), which its room may not include",
        "src/frontend/game/fen.h includes \"search/gone.h\", which is no file under src/ (includes name the room: "
        "\"board/types.h\")",
        "src/frontend/uci/uci.cpp (frontend/uci) includes frontend/xboard/xboard.h (frontend/xboard), which its room may not include",
        "src/gui/page.cpp is in no room: add its folder to ROOMS in tests/rooms_test.cpp",
    };
    EXPECT_EQ(w.faults, expected) << lines(w.faults);
}

}  // namespace
