// SPDX-License-Identifier: GPL-3.0-or-later
// What the name line carries after the version: the Windows and Linux builds are the "WZ"
// edition, the others have no suffix. A string literal, so that names can be spliced with it.
#pragma once

#if defined(_WIN32) || defined(__linux__)
#define EDITION_SUFFIX " WZ"
#else
#define EDITION_SUFFIX ""
#endif
