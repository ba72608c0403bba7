// The UCI options.
#pragma once

#include <string>
#include <vector>

// "id" lines, one "option" line per option, "uciok".
void print_handshake();
// "setoption name NAME [value VALUE]" split into words; names are matched without regard to case.
void uci_setoption(const std::vector<std::string>& words);
