// Test support: quill as a child process.
#include "support/child.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "support/engine.h"

Child start_quill(const std::string& dir) {
    const std::string cwd = dir.empty() ? make_temp_dir() : dir;
    int to_child[2], from_child[2];
    Child c;
    if (pipe(to_child) != 0 || pipe(from_child) != 0) return c;
    c.pid = fork();
    if (c.pid == 0) {
        dup2(to_child[0], 0);
        dup2(from_child[1], 1);
        close(to_child[1]);
        close(from_child[0]);
        if (chdir(cwd.c_str()) != 0) _exit(127);
        execl(QUILL_BINARY, QUILL_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    c.in = to_child[1];
    c.out = from_child[0];
    signal(SIGPIPE, SIG_IGN);
    return c;
}

void send(const Child& c, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(c.in, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}

namespace {

// Reads what is available within ms milliseconds; false at end of output.
bool read_some(const Child& c, std::string& out, int ms) {
    pollfd p{c.out, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return true;
    char buf[65536];
    ssize_t n = read(c.out, buf, sizeof buf);
    if (n <= 0) return false;
    out.append(buf, size_t(n));
    return true;
}

}  // namespace

bool read_until(const Child& c, const std::string& text, std::string& out, int timeout_seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    while (out.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end || !read_some(c, out, 100)) return out.find(text) != std::string::npos;
    }
    return true;
}

int finish(Child& c, std::string& out, int timeout_seconds) {
    close(c.in);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    while (std::chrono::steady_clock::now() < end && read_some(c, out, 100)) {
    }
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(c.pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) usleep(10000);
    if (done != c.pid) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, &status, 0);
        status = -1;
    }
    close(c.out);
    c.pid = -1;
    return (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
}

long resident_kb(const Child& c) {
    std::ifstream status("/proc/" + std::to_string(c.pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = -1;
            status >> kb;
            return kb;
        }
    return -1;
}
