// The name line each build carries: the Windows and Linux builds add the edition suffix.
#pragma once

#if defined(_WIN32) || defined(__linux__)
#define EXPECTED_ENGINE_NAME "Quill Vesk 0210 WZ"
#else
#define EXPECTED_ENGINE_NAME "Quill Vesk 0210"
#endif
