// What the engine's load stage makes for the life of the library: the looks
// of the engine's own cursors (101-105), the built-in picture of the rulers'
// corner (bitmap 101) and the engine's icons, 16 x 16 and 32 x 32, which its
// dialogs show unless the host set its own (engine properties 20 and 21).
// The unload stage frees the picture and the icons.
#pragma once

#include "core/types.h"

void LoadEngineResources();
void FreeEngineResources();

// The engine's own icons: 16 x 16, or 32 x 32 with big. Made by the load
// stage (or at the first use) and kept until the unload stage.
os::HICON EngineIcon(bool big);
// WM_SETICON with the small and the big icon: the host's (engine properties
// 20 and 21) where set, else the engine's own.
void SetDialogIcons(os::HWND dialog);
