// The image manager (template 1961): the raster images of a drawing in a
// grid with a picture preview; adds images from a file, the scanner or the
// clipboard, and reloads, unloads, embeds, renames and deletes them at once.
// Closing it refits the references of the images it changed. Also the
// open-file question for one image file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "commands/tools/DrScannedPicture.h"
#include "core/types.h"
#include "dialogs/frame/DrDialogsHooks.h"

class CWvCtrlGrid;
class DrWindow;

inline constexpr int kImageManagerTemplate = 1961;

// End codes of the image manager.
inline constexpr int32_t kImageManagerOk = 1;
inline constexpr int32_t kImageManagerClosed = 2;
inline constexpr int32_t kImageManagerExit = 16;
inline constexpr int32_t kImageManagerInsert = 17;

// Scanned pictures reach the manager window as DrScannedPicture.

// The scanner binding the manager drives is DialogsHooks().imageScanner
// (dialogs/frame/DrDialogsHooks.h).

namespace dlg {

int32_t RunImageManager(DrWindow* window);
// The open-file question for one image file: the folder part of fileName as
// the start folder, its name part as the preset name; on OK fileName holds
// the chosen path.
bool AskImageFileName(os::HWND owner, char16_t* fileName, size_t capacity);

// The preview of a picture of pictureWidth x pictureHeight in an item of
// width x height pixels: kept in proportion and centred.
os::Rect ImagePreviewRect(int width, int height, int32_t pictureWidth, int32_t pictureHeight);

CWvCtrlGrid& ImageManagerGrid();
void ResetImageManagerState();
void RegisterImageManagerTemplate();

}  // namespace dlg
