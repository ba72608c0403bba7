// The name line each build carries: the Windows and Linux builds add the edition suffix.
#pragma once

#include "platform/edition.h"

#define EXPECTED_ENGINE_NAME "Quill Vesk 0210" EDITION_SUFFIX
