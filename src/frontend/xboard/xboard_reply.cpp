// SPDX-License-Identifier: GPL-3.0-or-later
// Refusals and notes of the xboard settings.
#include "frontend/xboard/xboard_reply.h"

#include <cstdio>
#include <cstring>

#include "frontend/output.h"
#include "frontend/text.h"

// Prints a refusal without the command's trailing blanks, line end included, and returns Continue
// so that the caller can return it directly; accepted but adjusted settings go out as "# "
// comments instead.
Next refuse_command(const char* kind, const char* line) {
    size_t n = std::strlen(line);
    while (n > 0 && is_blank(line[n - 1])) n--;
    const std::string text = std::string("Error (") + kind + "): " + std::string(line, n) + "\n";
    std::fputs(text.c_str(), stdout);
    return Next::Continue;
}

void note_setting(const std::string& text) { comment_line(("# " + text + "\n").c_str()); }
