// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/search_lines.h"

#include <regex>
#include <utility>

#include "support/engine.h"

// Turns engine output into strings by which two runs can be compared. Search lines are picked by
// patterns that must match the whole line, and their time is dropped or replaced by "_".
// search_record works on a full transcript, and search_record_across_protocols trims its result
// further.
std::string masked_xboard_line(const std::string& line) {
    static const std::regex search_line(R"((\d+ -?\d+) \d+ (\d+ [a-h].*))");
    std::smatch m;
    return std::regex_match(line, m, search_line) ? m[1].str() + " _ " + m[2].str() : "";
}

std::vector<std::string> masked_xboard_lines(const std::vector<std::string>& lines) {
    std::vector<std::string> masked;
    for (const std::string& l : lines)
        if (std::string m = masked_xboard_line(l); !m.empty()) masked.push_back(std::move(m));
    return masked;
}

std::vector<std::string> search_record(const std::string& out) {
    // Both patterns capture depth, score, nodes and moves in that order, so one push_back serves
    // either; a UCI score not given as cp does not match.
    static const std::regex uci_line(R"(info depth (\d+) seldepth \d+ (?:multipv \d+ )?score cp (-?\d+) time \d+ nodes (\d+) nps \d+ hashfull \d+ pv (.*))");
    static const std::regex xboard_line(R"((\d+) (-?\d+) \d+ (\d+) ([a-h].*))");
    std::vector<std::string> v;
    std::smatch m;
    for (const std::string& l : split_lines(out)) {
        if (std::regex_match(l, m, uci_line) || std::regex_match(l, m, xboard_line))
            v.push_back(m[1].str() + " " + m[2].str() + " " + m[3].str() + " " + m[4].str());
        else if (l.rfind("bestmove ", 0) == 0 || l.rfind("move ", 0) == 0)
            v.push_back(l.substr(0, l.find_last_not_of(' ') + 1));  // xboard's move ends in a blank
    }
    return v;
}

std::vector<std::string> search_record_across_protocols(const std::string& out) {
    std::vector<std::string> v;
    for (const std::string& entry : search_record(out)) {
        if (entry.back() == '!') continue;
        const bool played = entry.rfind("bestmove ", 0) == 0 || entry.rfind("move ", 0) == 0;
        // Four characters cover the two squares, so "bestmove e7e8q" becomes "e7e8", without the
        // promotion letter.
        v.push_back(played ? entry.substr(entry.find(' ') + 1, 4) : entry);
    }
    return v;
}
