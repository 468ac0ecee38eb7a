// The engine's event procedure of the application: every engine event the
// shell answers comes here with `theApp` as the event's pointer.
#pragma once

#include <cstdint>

#include "DraftelCore.h"

int32_t CadEventProc(DrHandle event);
