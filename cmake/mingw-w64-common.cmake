# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for Windows with Debian's MinGW-w64 in the posix thread model (std::thread
# needs it). Included by the per-processor files beside this one, which set QUILL_MINGW_ARCH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${QUILL_MINGW_ARCH})
set(QUILL_MINGW_TRIPLE ${QUILL_MINGW_ARCH}-w64-mingw32)

set(CMAKE_C_COMPILER ${QUILL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILL_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUILL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# one .exe that runs on any Windows: the C++ runtime and winpthreads linked in
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
