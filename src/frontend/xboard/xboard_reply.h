// SPDX-License-Identifier: GPL-3.0-or-later
// How an xboard command answers a setting it cannot take as given.
#pragma once

#include <string>

#include "frontend/command.h"

// "Error (KIND): COMMAND", the command as it came but for its line end; the command then
// changes nothing. KIND is the protocol's word for the fault ("bad argument").
Next refuse_command(const char* kind, const char* line);
inline Next refuse_argument(const char* line) { return refuse_command("bad argument", line); }
// What a setting took, as a comment line ("# UCI_Elo set to 1500").
void note_setting(const std::string& text);
