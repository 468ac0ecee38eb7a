// What the input dispatch calls of picking, object snap, grips, direct edit
// actions and context menus, each in a file of its own.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"
#include "commands/input/DrGrips.h"
#include "commands/input/DrObjectSnap.h"
#include "commands/input/DrDirectActions.h"
#include "commands/input/DrPicking.h"
#include "commands/tools/DrContextMenus.h"

class DrWindow;
