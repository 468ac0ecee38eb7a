// Handle checks of the exported functions. Each asks the set of live handles
// first and reads the object's tag only when the address is a live object of
// that kind, so a freed, stale or foreign handle fails without being read.
#pragma once

#include <cstdint>

#include "base/DrLiveHandles.h"
#include "core/types.h"

class CWvObject;
class DrDbEntity;
class DrDbTableRecord;
class DrDrawing;
class DrWindow;
struct DrEventRecord;

// A live CWvObject with that class tag, else null.
CWvObject* ApiClassObject(const void* handle, uint16_t tag);
// A drawing.
DrDrawing* ApiDrawing(const void* handle);
// A table record; with type 0 or more its table type must equal it.
DrDbTableRecord* ApiTableRecord(const void* handle, int32_t type = -1);
// An entity; with type 0 or more its entity type must equal it.
DrDbEntity* ApiEntity(const void* handle, int32_t type = -1);
DrEventRecord* ApiEventRecord(const void* handle);
// A live object registered with that kind whose first 32-bit word is the
// magic word (the engine's panels and working objects).
void* ApiMagicObject(const void* handle, DrLiveKind kind, uint32_t magic);
// A live CAD window whose drawing area lives, else null.
DrWindow* ApiWindow(void* handle);
// The drawing area of such a window, else null.
os::HWND ApiWindowHwnd(void* handle);
// The API's current window: the window handle the last window-taking
// function was given (valid or not).
void*& ApiCurrentWindow();
