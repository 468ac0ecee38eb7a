// The pickers of the point styles manager: the select-block dialog
// (template 1940), the select-text-style dialog (1956) and the set-point-
// type dialog (1932). Each previews its choice in a view-only CAD window:
// the block itself, or a private drawing (white on black) with one text or
// one point that exists only while its dialog runs. Nothing of the user's
// drawing changes; the caller applies the result.
#pragma once

#include <cstdint>

#include "core/types.h"

class DrDbBlock;
class DrDbTableRecord;
class DrDbText;
class DrWindow;

inline constexpr int kSelectBlockTemplate = 1940;
inline constexpr int kSelectTextStyleTemplate = 1956;
inline constexpr int kPointTypeTemplate = 1932;

// Point type bits beside the shape in the low five bits.
inline constexpr int32_t kPointCircle = 32;
inline constexpr int32_t kPointSquare = 64;
inline constexpr int32_t kPointRhomb = 128;
inline constexpr int32_t kPointFilled = 256;

namespace dlg {

// The owner of the three is the point styles manager's dialog (the
// window's own window without one). The choice in and out: null is none.
bool RunSelectBlockDialog(os::HWND owner, DrWindow* window, DrDbTableRecord** block);
bool RunSelectTextStyleDialog(os::HWND owner, DrWindow* window, DrDbTableRecord** textStyle,
                              const char16_t* previewText);
// The type and the size (negative: per cent of the window height) in and out.
bool RunPointTypeDialog(os::HWND owner, DrWindow* window, int32_t* type, double* size);

// While a picker is open: its preview window and the text style preview's text.
DrWindow* PickerPreviewWindow();
DrDbText* TextStylePickerText();

void RegisterStylePickerTemplates();

}  // namespace dlg
