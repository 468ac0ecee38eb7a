// A walk of the live-handle set by kind, for shutting down (not for checks:
// it visits the whole set).
#pragma once

#include <vector>

#include "base/DrLiveHandles.h"

// Every live address of that kind, in no particular order.
std::vector<const void*> CollectLiveHandles(DrLiveKind kind);
