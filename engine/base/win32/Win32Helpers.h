// Small helpers over the platform layer that the engine's windows, dialogs
// and loaders share: formatted dialog texts, the marker shapes of grips and
// snap points, resource bitmaps with an optional transparent colour, the
// transparent blit, help topics, and the engine's conventions for the file,
// folder and colour dialogs.
//
// Every helper reports failure by its result and shows no message. GUI
// thread only; the few values set just before a dialog runs are engine-wide.
#pragma once

#include <cstddef>

#include "core/types.h"

// ---- file, folder and colour dialogs -------------------------------------------------

// The buffers the dialogs work with, in units with the terminator.
constexpr size_t kFileDialogFilterLimit = 2040;  // characters of a filter text
constexpr size_t kFileDialogFileCapacity = 256;
constexpr size_t kFileDialogFolderCapacity = 260;

// The platform's open dialog. The filter is '|'-separated pairs of
// description and patterns ("Drawings (*.qdt)|*.qdt|All files (*.*)|*.*|"),
// cut at 2040 characters. file (256 units, in/out) gives the starting name
// and receives the chosen path; folder (260 units, in/out, may be null) the
// starting folder and then the chosen file's folder without a trailing
// separator; filterIndex (in/out, may be null; 1 when not given) the filter.
// The options are OFN_LONGNAMES | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY. True
// when the user confirmed.
bool AskOpenFileName(os::HWND owner, const char16_t* filter, const char16_t* defaultExtension, char16_t* folder,
                     char16_t* file, int* filterIndex);
// The platform's save dialog with the same conventions, the title when it is
// not empty, the options OFN_EXPLORER | OFN_LONGNAMES | OFN_OVERWRITEPROMPT |
// OFN_PATHMUSTEXIST | OFN_EXTENSIONDIFFERENT | OFN_HIDEREADONLY |
// OFN_ENABLEHOOK and FileDialogHook. filterIndex (out, may be null) receives
// the file type the user last chose in this dialog, 1 when unchanged. A
// caller with larger buffers gives their units (fileCapacity,
// folderCapacity), so a path longer than the defaults reaches it.
bool AskSaveFileName(os::HWND owner, const char16_t* title, const char16_t* filter, const char16_t* defaultExtension,
                     char16_t* folder, char16_t* file, int* filterIndex, size_t fileCapacity = kFileDialogFileCapacity,
                     size_t folderCapacity = kFileDialogFolderCapacity);
// The save dialog's hook: centres the dialog on the screen when it starts
// (its size grown by one pixel each way) and remembers a changed file type.
os::INT_PTR FileDialogHook(os::HWND hookDialog, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);

// The folder the engine's folder-browse dialogs start at, stored just before
// one runs, and the browse callback that selects it when the dialog starts.
void SetBrowseStartFolder(const char16_t* folder);
int BrowseStartFolderCallback(os::HWND dialog, os::UINT message, os::LPARAM lParam, os::LPARAM data);

// The colour chooser's hook and its engine-wide values: the screen position
// stored before the dialog opens (the point below the cell being edited),
// where the hook moves the dialog's top-left corner, keeping its size; and
// the 16 custom colours handed to the dialog. The hook answers 1 to
// WM_INITDIALOG and 0 to everything else.
void SetColorDialogPosition(os::Point screenPoint);
os::COLORREF* ColorDialogCustomColors();
os::INT_PTR ColorDialogHook(os::HWND dialog, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);

// ---- dialog texts ------------------------------------------------------------

// The buffer of a formatted dialog text, in units with the terminator.
constexpr size_t kDialogTextCapacity = 32032;

// Formats printf-style (base/TextFormat.h) into a buffer of 32,032 units
// (cut at 32,031) and sets it as the text of a dialog item. True when the
// text is not empty and the item took it.
bool SetDlgItemTextF(os::HWND dialog, int item, const char16_t* format, ...);

// ---- markers (device coordinates; n is the half size in pixels) -----------------
// Drawn with the device context's current pen and brush.

// The lines (x - n, y)-(x + n + 1, y) and (x, y - n)-(x, y + n + 1).
void DrawCrossMarker(os::HDC dc, os::Point point, int n);
// The circle in the box (x - n, y - n, x + n + 1, y + n + 1): filled, or its outline.
void DrawCircleMarker(os::HDC dc, os::Point point, int n, bool filled);
// Through (x - n, y), (x, y - n), (x + n, y), (x, y + n): filled, or its closed outline.
void DrawDiamondMarker(os::HDC dc, os::Point point, int n, bool filled);
// n > 0: the square (x - n, y - n)-(x + n, y + n), filled or its closed
// outline; n <= 0: the one pixel at the point in the pen's colour.
void DrawSquareMarker(os::HDC dc, os::Point point, int n, bool filled);
// The outline of a rectangle three pixels wide: drawn at offsets -1, 0 and +1.
void DrawThickRectangle(os::HDC dc, const os::Rect& rect);

// ---- bitmaps -------------------------------------------------------------------

inline constexpr os::COLORREF kNoTransparentColor = 0xFFFFFFFF;

// Draws bitmap resource `bitmapId` of a module (null: the program) at (x, y),
// width x height pixels of it: with a transparent colour through the
// transparent blit, and with a plain copy when the colour is
// kNoTransparentColor, the blit is not available or it fails. 0 for id 0, a
// missing bitmap or a failed copy; 1 when drawn.
int DrawResourceBitmap(os::HMODULE module, os::HDC dc, int x, int y, unsigned bitmapId, int width, int height,
                       os::COLORREF transparent);

using TransparentBltFunction = os::BOOL (*)(os::HDC dest, int x, int y, int width, int height, os::HDC source,
                                            int xSource, int ySource, int widthSource, int heightSource,
                                            os::UINT transparent);
// The transparent blit, bound at each call (null when the system has none).
TransparentBltFunction BindTransparentBlt();
// Replaces the binding (null: a system without it); for tests of the fallbacks.
void SetTransparentBltBinding(TransparentBltFunction function);

// ---- window classes --------------------------------------------------------------

// Registers a window class of the engine's own controls for the module unless
// the module has it already: class style 0, no extra bytes, no icon, the
// arrow cursor, no background brush. False when registering fails.
bool RegisterModuleClass(os::HINSTANCE module, const char16_t* className, os::WNDPROC proc);

// ---- help ------------------------------------------------------------------------

// Shows a topic of the engine's compiled help ("<file>::/<topic>"). The help
// viewer is bound at the first call; when that fails the failure is kept and
// every later call returns false without trying again.
bool ShowHelpTopic(const char16_t* topic);
