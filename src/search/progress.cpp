// The published progress of the root search.
#include "search/progress.h"

RootProgress ROOT_PROGRESS;
