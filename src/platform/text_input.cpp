// SPDX-License-Identifier: GPL-3.0-or-later
// Reading lines, and telling a file from a pipe on each system.
#include "platform/text_input.h"

#include <cstring>

#include <sys/stat.h>

bool read_raw_line(FILE* in, std::string& raw) {
    raw.clear();
    for (int c; (c = std::getc(in)) != EOF;) {
        raw += char(c);
        if (c == '\n') break;
    }
    return !raw.empty();
}

bool read_whole_line(FILE* in, std::string& line) {
    if (!read_raw_line(in, line)) return false;
    line.resize(std::strlen(line.c_str()));  // a NUL ends the line for the engine
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return true;
}

bool is_regular_file(FILE* in) {
#if defined(_WIN32)
    struct _stat st;
    return _fstat(_fileno(in), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat st;
    return fstat(fileno(in), &st) == 0 && S_ISREG(st.st_mode);
#endif
}
