// SPDX-License-Identifier: GPL-3.0-or-later
// The name line each build carries: EXPECTED_ENGINE_NAME comes from the build, which knows the
// system it targets (the Windows and Linux builds add the edition suffix; tests/CMakeLists.txt).
#pragma once
