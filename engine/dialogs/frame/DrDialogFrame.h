// What every engine dialog shares: translated texts, the engine icons,
// placement and remembered geometry, the Help button and the host's help
// event, hiding the Help button, the filling guard, numbers and angles in
// edits, colour cells and the engine's message boxes.
//
// A dialog is a template (registered under its id by RegisterEngineDialogs),
// a module state that lives for the process, a fill step on WM_INITDIALOG, a
// dialog procedure and a runner that copies the caller's values in, runs the
// dialog modally and writes the results back on its accepting code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "core/types.h"
#include "environment/DrEngineResources.h"  // the engine icons every dialog shows

namespace os {
struct DRAWITEMSTRUCT;
}

class DrDbBlock;
class DrDrawing;
class DrWindow;
struct DrDrawingSettings;

// Control ids with the same meaning in every template.
inline constexpr int kDlgOk = 1;
inline constexpr int kDlgCancel = 2;
inline constexpr int kDlgHelp = 9;
inline constexpr int kDlgManagerOk = 901;

// The host event a Help button raises.
inline constexpr int32_t kEventDialogHelp = 101;

// The help topic of a dialog template; 0 for a template without one.
int DialogHelpTopic(int templateId);

// ---- texts ----

// The UI string of a key; the key itself when the table has none.
const char16_t* DlgText(const char16_t* key);

struct DrDialogText {
    int id;
    const char16_t* key;
};
// Sets the caption from its key (none when null) and each control's text from
// its key.
void SetDialogTexts(os::HWND dialog, const char16_t* captionKey, std::initializer_list<DrDialogText> texts);

// ---- placement ----

// Remembered geometry of a dialog kind: the top-left corner in screen pixels
// (-1, -1 until shown once) and, for resizable dialogs, the outer size (0:
// the dialog's default).
struct DrDialogGeometry {
    int32_t x = -1;
    int32_t y = -1;
    int32_t width = 0;
    int32_t height = 0;
};

// Rule 1: centred on the screen, size kept.
void CentreOnScreen(os::HWND dialog);
// Rule 4: centred over a screen rectangle (the owner's), size kept.
void CentreOver(os::HWND dialog, const os::Rect& owner);
// Rules 2 and 3 on WM_INITDIALOG: centred (and remembered) on the first run,
// else moved to the remembered corner; with size the remembered size is set
// too (the centring uses it).
void PlaceRemembered(os::HWND dialog, DrDialogGeometry& geometry, bool size);
// WM_MOVE and WM_SIZE of remembered dialogs: store the window's corner, or its
// outer size.
void RememberPosition(os::HWND dialog, DrDialogGeometry& geometry);
void RememberSize(os::HWND dialog, DrDialogGeometry& geometry);
// WM_SIZING: moves the dragged edges of the proposed rectangle so that it is
// at least minWidth x minHeight.
void KeepMinimumSize(os::WPARAM edge, os::Rect* proposed, int minWidth, int minHeight);

// ---- Help ----

// True when the host registered a procedure for the help event.
bool HasHelpProcedure();
// The Help button: calls the host's help procedure with the owner object and
// the topic, host events forced on for the call and then put back.
void RaiseDialogHelpEvent(void* owner, int topic);
// Hides the Help button (id 9) and moves the listed controls right, keeping
// their size and top, so that the last of them ends where Help ended.
void HideHelpButton(os::HWND dialog, const int* ids, int count);
void HideHelpButton(os::HWND dialog, std::initializer_list<int> ids);

// The filling guard: set while a fill step writes the controls; a dialog's
// WM_COMMAND handler does nothing while it is set.
class DrFillingScope {
public:
    explicit DrFillingScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~DrFillingScope() { m_flag = m_old; }
    DrFillingScope(const DrFillingScope&) = delete;
    DrFillingScope& operator=(const DrFillingScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// ---- numbers and angles ----

// The number in an edit, read as at most limit - 1 characters; a text with no
// leading number reads 0. False only when the control does not exist.
bool GetDlgItemDouble(os::HWND dialog, int id, int limit, double* value);
// A number with 5 decimals, trailing zeros trimmed.
void SetDlgItemNumber(os::HWND dialog, int id, double value);
// A number with the given decimals, trailing zeros trimmed; keepPointZero
// keeps ".0" on whole numbers.
void SetDlgItemDecimals(os::HWND dialog, int id, double value, int decimals, bool keepPointZero);
// The leading integer of a text, as "%ld" reads it: blanks, a sign and
// digits; 0 when there are no digits, clamped to the int32 range.
int32_t ParseLeadingInt(const char16_t* text);
// The leading integer of an edit, read as at most limit - 1 characters.
int32_t GetDlgItemLeadingInt(os::HWND dialog, int id, int limit);

// An absolute angle (radians) in the drawing's angular units, base and
// direction; returns the text's length.
int FormatAngleText(double angle, const DrDrawingSettings& settings, char16_t* out, size_t capacity);
int FormatAngleText(double angle, const DrDrawing* drawing, char16_t* out, size_t capacity);
// A typed angle (at most 62 characters are read) back to an absolute angle.
double ParseAngleText(const char16_t* text, const DrDrawingSettings& settings);
double ParseAngleText(const char16_t* text, const DrDrawing* drawing);

// ---- colour cells and message boxes ----

// A colour cell: white strip of 16 pixels, a 10 x 10 swatch with a black
// outline, the colour's display name at (left + 18, top + 2). The foreground
// colour shows as *foreground, or white without one.
void DrawColorCell(os::HDC dc, const os::Rect& cell, int32_t color, const int32_t* foreground = nullptr);

// The platform's colour chooser, fully open, starting at *color, with the
// engine's 16 shared custom colours, owned by owner. True when a colour was
// chosen; it is in *color (plain RGB).
bool ChooseDialogColor(os::HWND owner, int32_t* color);
// Fills an owner-drawn item's rectangle with a solid colour (swatches).
void FillItemColor(os::HDC dc, const os::Rect& item, int32_t color);

// A preview window in its frame (a WM_DRAWITEM item rectangle): resized to
// it, zoomed to the shown block's extents ((0, 0)-(100, 100) when they are
// all 0) and then by factor (0.95 unless given) about the centre.
void FitPreviewWindow(DrWindow* preview, const os::Rect& item, double factor = 0.95);
// A CAD window as a visible child of a dialog's frame, width x height
// pixels, showing nothing; with viewOnly it takes no input.
DrWindow* CreateDialogWindow(os::HWND frame, int width, int height, bool viewOnly);
// A view-only CAD window as a visible child of a dialog's preview frame,
// 100 x 50 pixels until the frame is drawn, without base-point mark,
// showing block (none when null).
DrWindow* CreatePreviewWindow(os::HWND frame, DrDbBlock* block);
// Frees a window of the two above (null: nothing).
void DeletePreviewWindow(DrWindow* preview);
// A preview window resized to its frame (a WM_DRAWITEM item rectangle).
void ResizePreviewWindow(DrWindow* preview, const os::Rect& item);
// Recomputes the block's extents and gives them to the preview window
// ((0, 0)-(100, 100) when all four are 0); either may be null.
void SetPreviewExtents(DrWindow* preview, DrDbBlock* block);
// The owner of a dialog asked for a host's handle: a CAD window's drawing
// area, else the handle itself as a window.
os::HWND DialogOwnerOf(void* handle);

// An existing regular file opened for reading (binary), or null: the
// dialogs' pattern and linetype files.
std::FILE* OpenInputFile(const std::u16string& path);

// An owner-drawn list box item (WM_DRAWITEM): false when neither the whole
// item nor its selection is to be drawn. Else the item rectangle (its
// bottom limited to the list's client height) is filled with the highlight
// colour for a selected item or the window colour, and the device context
// gets the matching text colour, a transparent background and the default
// GUI font; the text colour and the font it replaced are given back (either
// pointer may be null).
bool BeginListItem(const os::DRAWITEMSTRUCT& item, os::COLORREF* textColor, os::HGDIOBJ* oldFont = nullptr);
// The focus mark of an owner-drawn item: its rectangle framed in the grey
// text colour.
void FrameItemFocus(const os::DRAWITEMSTRUCT& item);

// A message box over owner with the engine's message caption.
int DialogMessageBox(os::HWND owner, const char16_t* text, os::UINT type);
