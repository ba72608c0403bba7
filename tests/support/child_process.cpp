// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: child processes on POSIX (fork, exec, pipes, poll, waitpid).
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

// Starts a program with fork and execve, its standard input and output on pipes or files, and lets
// the parent feed, drain, time and end it. The constructor leaves pid_ and both descriptors at -1
// when it cannot set up the files or pipes, and the other methods test for that. A child can be
// reaped only once, so wait and kill_now record the result in status_ and set exited_, which later
// calls consult before touching the pid.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int ms_left(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Descriptors the child must not inherit beyond the two it is given (a second child started
// while this one runs would otherwise hold this one's input open).
void close_on_exec(int fd) { fcntl(fd, F_SETFD, FD_CLOEXEC); }

#ifdef QUILL_SANITIZED
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

// The parent's environment with the given NAME=VALUE entries put over it, and the sanitizer
// build's stand-in for a memory cap: a refused allocation returns null as a capped one does
// (its flags go after the parent's, so they win).
std::vector<std::string> child_environment(std::vector<std::string> extra, long memory_cap_mb) {
    if (SANITIZED && memory_cap_mb > 0) {
        const char* parent = std::getenv("ASAN_OPTIONS");
        extra.push_back("ASAN_OPTIONS=" + std::string(parent ? parent : "") +
                        ":allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(memory_cap_mb / 4));
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& x : extra) replaced = replaced || x.rfind(name, 0) == 0;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const Launch& how) {
    signal(SIGPIPE, SIG_IGN);  // a child that quit must not take the test runner with it
    const std::string cwd = how.dir.empty() ? make_temp_dir() : how.dir;
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if (how.input_file.empty() ? pipe(in) != 0 : (in[0] = open(how.input_file.c_str(), O_RDONLY)) < 0) return;
    if (how.output_file.empty() ? pipe(out) != 0
                                : (out[1] = open(how.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) < 0) {
        close(in[0]);
        if (in[1] >= 0) close(in[1]);
        return;
    }
    for (int fd : {in[0], in[1], out[0], out[1]})
        if (fd >= 0) close_on_exec(fd);

    // everything the child needs is built before the fork: after it, only system calls
    std::vector<std::string> env = child_environment(how.env, how.memory_cap_mb);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    const rlim_t address_space = SANITIZED ? 0 : rlim_t(how.memory_cap_mb) * 1024 * 1024;

    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (chdir(cwd.c_str()) != 0) _exit(127);
        if (address_space > 0) {
            const rlimit cap{address_space, address_space};
            if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(127);
        }
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_child_ = in[1];
    from_child_ = out[0];
    if (pid_ < 0) {
        close_input();
        if (from_child_ >= 0) close(from_child_);
        from_child_ = -1;
    }
}

ChildProcess::~ChildProcess() {
    close_input();
    if (from_child_ >= 0) close(from_child_);
    // wait(0) checks once without sleeping. It also gives -1 for a child ended by a signal, so
    // exited_ tells that case from one still running.
    if (pid_ > 0 && wait(0) == -1 && !exited_) kill_now();
}

void ChildProcess::write(const std::string& text) {
    size_t done = 0;
    // A pipe may take only part of the text, so the loop goes on from done; an error, such as the
    // child having gone, drops the rest silently.
    while (to_child_ >= 0 && done < text.size()) {
        const ssize_t n = ::write(to_child_, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}

void ChildProcess::close_input() {
    if (to_child_ >= 0) close(to_child_);
    to_child_ = -1;
}

bool ChildProcess::read_some(std::string& out, int timeout_ms) {
    if (from_child_ < 0) return false;
    pollfd p{from_child_, POLLIN, 0};
    // A timeout returns true with out unchanged, so callers must compare sizes to learn whether
    // anything came.
    if (poll(&p, 1, timeout_ms) <= 0) return true;
    char buf[65536];
    const ssize_t n = read(from_child_, buf, sizeof buf);
    if (n <= 0) return false;
    out.append(buf, size_t(n));
    return true;
}

int ChildProcess::wait(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!exited_ && pid_ > 0) {
        int status = 0;
        // The child is checked before the deadline, so even a timeout of 0 notices one that has
        // already ended.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        } else if (ms_left(deadline) == 0) {
            return -1;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return status_;
}

void ChildProcess::kill_now() {
    if (pid_ <= 0 || exited_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    exited_ = true;
    status_ = -1;
}

void ChildProcess::interrupt() {
    if (pid_ > 0 && !exited_) kill(pid_, SIGINT);
}

long ChildProcess::resident_kb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = -1;
            status >> kb;
            return kb;
        }
    return -1;
}

std::string make_temp_dir() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char templ[] = "/tmp/quill-test-XXXXXX";
    char* d = mkdtemp(templ);
    return d ? std::string(d) : std::string("/tmp");
}
