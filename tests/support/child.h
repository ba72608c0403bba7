// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: the built quill binary as a child process with pipes, for tests that must
// act while it runs (signals, memory readings).
#pragma once

#include <string>
#include <vector>

#include "support/child_process.h"

using Child = ChildProcess;

// Starts quill in directory dir (a fresh temporary one when empty), with the NAME=VALUE
// entries of env added to its environment.
Child start_quill(const std::string& dir = "", const std::vector<std::string>& env = {});
void send(Child& c, const std::string& text);
// Reads standard output until text has appeared (true) or timeout_seconds have passed.
bool read_until(Child& c, const std::string& text, std::string& out, int timeout_seconds = 60);
// Closes standard input, reads the rest of the output and waits: the exit status, or -1
// when the child did not exit normally.
int finish(Child& c, std::string& out, int timeout_seconds = 60);
// Resident memory of the child in kilobytes (VmRSS), or -1.
long resident_kb(const Child& c);
