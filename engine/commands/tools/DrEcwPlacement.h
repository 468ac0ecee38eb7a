// Placing an ECW or JPEG 2000 picture in a CAD window's current block: the
// file is chosen in the open dialog (its folder is shared with the point
// array import), read through the ECW library binding, and the window
// zooms to the placed picture.
#pragma once

#include "base/win32/Win32Helpers.h"

class DrWindow;

// The last-used folder of the ECW and point-array file dialogs (not saved).
char16_t* ImportFolder();
// The folder those dialogs open in: the last-used one, or while it is empty
// the engine's last-used folder.
void GetImportStartFolder(char16_t (&folder)[kFileDialogFolderCapacity]);

// Plain command 234: false without a block, without the ECW library
// ("ECW_NOINIT", no dialog), when the dialog is cancelled or the file does
// not open.
bool PlaceEcwImage(DrWindow& window);
// The placement of a chosen file: a picture whose file information cannot
// be read is shown as "ECW_CANTOPEN" and taken out of the block again.
bool PlaceEcwFile(DrWindow& window, const char16_t* path);
