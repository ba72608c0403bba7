// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: the search lines of a session, with what depends on the clock taken out, so
// that sessions compare line by line.
#pragma once

#include <string>
#include <vector>

// An xboard search line ("PLY SCORE TIME NODES MOVES") with its time masked ("8 4 _ 63530
// b1c3 g8f6"), or "" for another line.
std::string masked_xboard_line(const std::string& line);
// The xboard search lines among lines, masked.
std::vector<std::string> masked_xboard_lines(const std::vector<std::string>& lines);

// "depth score nodes moves" of every search line, UCI's or xboard's, and the line of the move
// played as it stands ("bestmove a1c1 ponder a7b5", "move a1c1").
std::vector<std::string> search_record(const std::string& out);
// The same, comparable across the protocols: xboard's fail-high lines ("8 3 53585 b1c3!"),
// which UCI does not print, left out, and the move played by its squares alone ("a1c1").
std::vector<std::string> search_record_across_protocols(const std::string& out);
