// The library's unload frees the live-handle table (DrLiveHandles.h): objects
// destroyed afterwards find none and take nothing out; a later Add makes a
// new one. Kept apart from DrLiveHandles.h, which nearly every file includes.
#pragma once

void ReleaseLiveHandles();
