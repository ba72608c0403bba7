// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: the one way the tests start a program, as a child process whose standard
// input and output are pipes or files. The system calls behind it sit in child_process.cpp
// alone; everything built on it is standard C++.
#pragma once

#include <string>
#include <vector>

struct Launch {
    std::string dir;                // working directory (empty: a fresh temporary one)
    std::string input_file;         // a file as standard input (empty: a pipe)
    std::string output_file;        // a file as standard output (empty: a pipe)
    std::vector<std::string> env;   // NAME=VALUE entries set for the child alone
    // A cap on the child's memory (0: none): its address space (setrlimit), or, in the
    // sanitizer build, whose shadow memory such a cap would refuse, its allocator's limit.
    long memory_cap_mb = 0;
};

class ChildProcess {
public:
    ChildProcess(const std::string& program, const Launch& how);
    ~ChildProcess();  // closes the pipes and kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int pid() const { return pid_; }
    // Writes all of text to the child's input (blocking while the pipe is full).
    void write(const std::string& text);
    void close_input();  // the end of input, as when a front end goes away
    // Waits up to timeout_ms for output and appends what arrived; false once the output has
    // ended (the child closed it or exited).
    bool read_some(std::string& out, int timeout_ms);
    // Waits up to timeout_ms for the child to exit: its exit status, or -1 when it ended by a
    // signal or is still running (it is then left running).
    int wait(int timeout_ms);
    void kill_now();    // ends it at once and reaps it
    void interrupt();   // the signal a terminal's Ctrl-C sends (SIGINT)
    long resident_kb() const;  // resident memory (VmRSS), or -1 where it cannot be read

private:
    int pid_ = -1, to_child_ = -1, from_child_ = -1;
    bool exited_ = false;
    int status_ = -1;
};

// A fresh empty directory under the system's temporary directory.
std::string make_temp_dir();
