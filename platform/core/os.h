// The window layer in one include: types, constants, start-up, windows and
// the message queue. GDI is in gdi/gdi.h and gdi/dc.h.
#pragma once

#include "core/constants.h"
#include "core/message.h"
#include "core/platform.h"
#include "core/types.h"
#include "core/window.h"
