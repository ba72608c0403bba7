// SPDX-License-Identifier: GPL-3.0-or-later
// The settings xboard reaches only through "option": what "protover" announces of them and
// what "option NAME=VALUE" sets.
#pragma once

#include "frontend/command.h"

// One "feature option=..." line per setting, in xboard's syntax, with its value now.
void print_option_features();
// "option NAME=VALUE" ("option NAME" for a button), names without regard to case: a value
// taken as given changes the setting silently, one taken otherwise says so in a comment, and
// one that cannot be taken (an unknown name, an unreadable value) is refused with an Error.
Next cmd_option(const char* line, const char* args);
