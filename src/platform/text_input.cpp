// Reading lines, and telling a file from a pipe on each system.
#include "platform/text_input.h"

#include <cstring>

#include <sys/stat.h>

namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return true;
}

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
