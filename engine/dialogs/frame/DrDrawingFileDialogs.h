// The open and save dialogs of drawing files: the platform's file dialogs
// with the file types of the native format and the enabled plug-ins; the
// open dialog adds a preview pane beside its file list showing the picture
// stored in the selected file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

// The preview block the open dialog lends to the preview readers.
inline constexpr int32_t kPreviewBlockSize = 512000;

// The runners behind the command framework's dialog entry points.
namespace dlg {

// The full path of the chosen file into fileName (capacity units with the
// terminator); false on Cancel. The chosen type's extension becomes the
// default drawing extension, the file's folder the last folder.
bool RunOpenDrawingDialog(os::HWND owner, char16_t* fileName, size_t capacity);
// The name to save under into fileName (in: a seed, may be empty); the
// current name of the drawing picks the type listed first. A name without an
// extension of a save type gets the chosen type's extension.
bool RunSaveDrawingDialog(os::HWND owner, char16_t* fileName, size_t capacity, const char16_t* currentName);

// Where a w x h picture goes in a W x H pane: scaled to fit, proportions
// kept, centred.
os::Rect PreviewPictureRect(int paneWidth, int paneHeight, int pictureWidth, int pictureHeight);
// Paints the pane: button face, then the BMP file image of length bytes when
// its header, palette and pixels are all within those bytes. True when a
// picture was drawn.
bool PaintDrawingPreview(os::HDC dc, const os::Rect& pane, const void* image, size_t length);

// The open dialog's remembered corner (-1, -1 until a file was opened).
os::Point OpenDialogPosition();
void ResetOpenDialogState();

}  // namespace dlg
