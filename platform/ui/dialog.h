// Dialog templates and dialog boxes: our own compact template description,
// the registry of templates by id, modal dialog boxes run by the layer's own
// modal loop, modeless dialogs, the dialog manager (default and cancel
// buttons, Tab order, item access) and the dialog-unit conversion.
//
// Message order of a dialog's creation: the dialog window is created (its
// WM_CREATE, WM_SIZE and WM_MOVE reach only the layer), the dialog procedure
// is attached, the dialog gets its font, the controls are made in template
// order (owner-drawn ones send WM_MEASUREITEM to the procedure), then
// WM_INITDIALOG. A modal dialog is shown and runs its loop afterwards; its
// owner is disabled while it runs and enabled again before it is destroyed.
#pragma once

#include <string>
#include <vector>

#include "core/constants.h"
#include "core/types.h"

namespace os {

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles.
inline constexpr DWORD DS_ABSALIGN = 0x0001;
inline constexpr DWORD DS_SYSMODAL = 0x0002;
inline constexpr DWORD DS_3DLOOK = 0x0004;
inline constexpr DWORD DS_FIXEDSYS = 0x0008;
inline constexpr DWORD DS_NOFAILCREATE = 0x0010;
inline constexpr DWORD DS_LOCALEDIT = 0x0020;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_NOIDLEMSG = 0x0100;
inline constexpr DWORD DS_SETFOREGROUND = 0x0200;
inline constexpr DWORD DS_CONTROL = 0x0400;
inline constexpr DWORD DS_CENTER = 0x0800;
inline constexpr DWORD DS_CENTERMOUSE = 0x1000;
inline constexpr DWORD DS_CONTEXTHELP = 0x2000;
inline constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// Dialog messages.
inline constexpr UINT DM_GETDEFID = 0x0400;
inline constexpr UINT DM_SETDEFID = 0x0401;
inline constexpr UINT DM_REPOSITION = 0x0402;
inline constexpr WORD DC_HASDEFID = 0x534B;

// One control of a template. Positions and sizes are dialog units. The
// control is created with WS_CHILD, and WS_VISIBLE unless `hidden` is set;
// `style` carries everything else (WS_TABSTOP, WS_GROUP, WS_BORDER, the
// class's own bits).
struct DialogItem {
  int id = -1;
  std::u16string className;
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::u16string text;  // the default English text
  DWORD exStyle = 0;
  bool hidden = false;
};

struct DialogTemplate {
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // the client area, dialog units
  std::u16string caption;
  std::u16string fontFace = u"MS Shell Dlg";
  int pointSize = 8;
  std::vector<DialogItem> items;
};

// The base units of the 8-point dialog font: a dialog unit is base / 4
// pixels across and base / 8 pixels down.
inline constexpr int kDialogBaseUnitX = 6;
inline constexpr int kDialogBaseUnitY = 13;
// The most controls one template may have.
inline constexpr std::size_t kMaxDialogItems = 1024;

// Registers a template under an id (replacing an earlier one); false for a
// template with more than kMaxDialogItems controls or a control without class.
bool RegisterDialogTemplate(int id, DialogTemplate tmpl);
const DialogTemplate* FindDialogTemplate(int id);
void UnregisterDialogTemplate(int id);

// Dialog units to pixels, in place.
BOOL MapDialogRect(HWND dialog, Rect* rect);
LONG_PTR GetDialogBaseUnits();  // MAKELONG(base x, base y)

// Modal dialog boxes: the end code given to EndDialog; -1 when the template
// is unknown or the dialog could not be made, or when the loop ended without
// EndDialog (a quit request, or a stalled headless loop).
INT_PTR DialogBoxParam(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBox(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                               LPARAM param);
// Modeless dialogs: the dialog window (shown when the template has
// WS_VISIBLE), null on failure. The caller's loop passes messages through
// IsDialogMessage.
HWND CreateDialogParam(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                               LPARAM param);
// Ends a modal dialog with `result` (its loop returns it) or hides a modeless
// one.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The template id a dialog was made from (0 for an indirect template).
int GetDialogTemplateId(HWND dialog);

// The dialog manager: keyboard navigation of a dialog. True when the message
// was for the dialog and has been handled (do not dispatch it again).
BOOL IsDialogMessage(HWND dialog, Msg* msg);
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Item access.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, const char16_t* text);
UINT GetDlgItemText(HWND dialog, int id, char16_t* buffer, int maxCount);
std::u16string GetDlgItemTextString(HWND dialog, int id);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Reads a whole number (leading and trailing blanks allowed); `translated`
// (when given) tells whether the text was a number in range.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

}  // namespace os
