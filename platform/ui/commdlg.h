// The common dialogs: open and save file, folder browser, colour chooser,
// font chooser, and print set-up / print with the printing of rendered pages
// to a Qt printer or a PDF file. Each is a modal dialog of the layer made
// from a template of its own (ids below), so the explorer-style hook of the
// file dialogs gets a real dialog window to work on, and tests answer them
// with the script driver like any dialog:
//
//   os::script::on(os::kOpenFileTemplate).type(os::kFileNameEdit, u"/tmp/a.qdt").click(IDOK);
//
// Texts are UTF-16; paths use '/'.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/surface.h"
#include "core/types.h"
#include "gdi/gdi.h"
#include "ui/controls.h"

namespace os {

// Template ids of the common dialogs.
inline constexpr int kOpenFileTemplate = -2;
inline constexpr int kSaveFileTemplate = -3;
inline constexpr int kColorTemplate = -4;
inline constexpr int kFontTemplate = -5;
inline constexpr int kFolderTemplate = -6;
inline constexpr int kPrintTemplate = -7;

// Control ids inside them.
inline constexpr int kFileList = 1120;       // the file list (folders first, "../" for the parent)
inline constexpr int kFileTypeCombo = 1136;  // the filter
inline constexpr int kFileNameEdit = 1152;   // the name, a relative or absolute path
inline constexpr int kFileFolderText = 1091; // the folder shown
inline constexpr int kColorRed = 706;
inline constexpr int kColorGreen = 707;
inline constexpr int kColorBlue = 708;
inline constexpr int kColorAdd = 712;
inline constexpr int kColorCustomFirst = 720;  // 16 buttons, one per custom colour
inline constexpr int kFontFaceCombo = 1136;
inline constexpr int kFontSizeEdit = 1138;
inline constexpr int kFontBold = 1042;
inline constexpr int kFontItalic = 1043;
inline constexpr int kFontStrikeOut = 1040;
inline constexpr int kFontUnderline = 1041;
inline constexpr int kFolderPathEdit = 1152;
inline constexpr int kFolderList = 1120;
inline constexpr int kFolderStatus = 1093;
inline constexpr int kPrinterCombo = 1139;   // entry 0: "Save as PDF file"
inline constexpr int kPrintFileEdit = 1152;  // the PDF file
inline constexpr int kPrintCopiesEdit = 1154;
inline constexpr int kPrintPortrait = 1056;
inline constexpr int kPrintLandscape = 1057;
inline constexpr int kPaperCombo = 1137;

// Why the last common dialog failed; 0 after a cancel or a success.
inline constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
inline constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
DWORD CommDlgExtendedError();

// ---- open and save file ---------------------------------------------------------------

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_LONGNAMES = 0x00200000;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;

inline constexpr UINT CDN_FIRST = 0u - 601u;
inline constexpr UINT CDN_INITDONE = CDN_FIRST;
inline constexpr UINT CDN_SELCHANGE = CDN_FIRST - 1;
inline constexpr UINT CDN_FOLDERCHANGE = CDN_FIRST - 2;
inline constexpr UINT CDN_FILEOK = CDN_FIRST - 4;
inline constexpr UINT CDN_TYPECHANGE = CDN_FIRST - 6;
inline constexpr UINT CDM_GETSPEC = WM_USER + 100;
inline constexpr UINT CDM_GETFILEPATH = WM_USER + 101;
inline constexpr UINT CDM_GETFOLDERPATH = WM_USER + 102;

using LPOFNHOOKPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
  DWORD lStructSize = sizeof(OPENFILENAME);
  HWND hwndOwner = nullptr;
  HINSTANCE hInstance = nullptr;
  const char16_t* lpstrFilter = nullptr;  // pairs of description and patterns ("*.a;*.b"), each NUL-ended, then a NUL
  char16_t* lpstrCustomFilter = nullptr;
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 1;  // 1-based
  char16_t* lpstrFile = nullptr;  // in: a name to start with; out: the full path
  DWORD nMaxFile = 0;
  char16_t* lpstrFileTitle = nullptr;
  DWORD nMaxFileTitle = 0;
  const char16_t* lpstrInitialDir = nullptr;
  const char16_t* lpstrTitle = nullptr;
  DWORD Flags = 0;
  WORD nFileOffset = 0;
  WORD nFileExtension = 0;
  const char16_t* lpstrDefExt = nullptr;
  LPARAM lCustData = 0;
  LPOFNHOOKPROC lpfnHook = nullptr;  // with OFN_ENABLEHOOK: the procedure of a child dialog
  const char16_t* lpTemplateName = nullptr;
};

// WM_NOTIFY record of the CDN_ codes, sent to the hook's dialog. WM_COMMAND of
// controls the dialog does not own (those a hook added to it) goes to the hook
// too.
struct OFNOTIFY {
  NMHDR hdr;
  OPENFILENAME* lpOFN = nullptr;
  char16_t* pszFile = nullptr;
};

BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

// ---- folder browser ---------------------------------------------------------------------

struct ItemIdList;  // a chosen folder
using PIDLIST_ABSOLUTE = ItemIdList*;
using BFFCALLBACK = int (*)(HWND, UINT, LPARAM, LPARAM);
inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_STATUSTEXT = 0x0004;
inline constexpr UINT BIF_EDITBOX = 0x0010;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
inline constexpr UINT BFFM_INITIALIZED = 1;
inline constexpr UINT BFFM_SELCHANGED = 2;
inline constexpr UINT BFFM_ENABLEOK = WM_USER + 101;
inline constexpr UINT BFFM_SETSELECTIONW = WM_USER + 103;
inline constexpr UINT BFFM_SETSTATUSTEXTW = WM_USER + 104;
inline constexpr int kMaxPath = 260;

struct BROWSEINFO {
  HWND hwndOwner = nullptr;
  PIDLIST_ABSOLUTE pidlRoot = nullptr;
  char16_t* pszDisplayName = nullptr;  // kMaxPath characters: the chosen folder's name
  const char16_t* lpszTitle = nullptr;
  UINT ulFlags = 0;
  BFFCALLBACK lpfn = nullptr;
  LPARAM lParam = 0;
  int iImage = 0;
};

// Null when cancelled; free the result with FreeIDList.
PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFO* info);
// Copies the folder's path (kMaxPath characters with the NUL).
BOOL SHGetPathFromIDList(PIDLIST_ABSOLUTE pidl, char16_t* path);
void FreeIDList(PIDLIST_ABSOLUTE pidl);

// ---- colour chooser ---------------------------------------------------------------------

inline constexpr DWORD CC_RGBINIT = 0x0001;
inline constexpr DWORD CC_FULLOPEN = 0x0002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x0004;
inline constexpr DWORD CC_ENABLEHOOK = 0x0010;
inline constexpr DWORD CC_SOLIDCOLOR = 0x0080;
inline constexpr DWORD CC_ANYCOLOR = 0x0100;
using LPCCHOOKPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSECOLOR {
  DWORD lStructSize = sizeof(CHOOSECOLOR);
  HWND hwndOwner = nullptr;
  HWND hInstance = nullptr;
  COLORREF rgbResult = 0;
  COLORREF* lpCustColors = nullptr;  // 16 colours, read and written
  DWORD Flags = 0;
  LPARAM lCustData = 0;
  LPCCHOOKPROC lpfnHook = nullptr;  // with CC_ENABLEHOOK: sees the dialog's messages first
  const char16_t* lpTemplateName = nullptr;
};

BOOL ChooseColor(CHOOSECOLOR* cc);

// ---- font chooser -----------------------------------------------------------------------

inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_PRINTERFONTS = 0x00000002;
inline constexpr DWORD CF_ENABLEHOOK = 0x00000008;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_EFFECTS = 0x00000100;
inline constexpr DWORD CF_LIMITSIZE = 0x00002000;
inline constexpr DWORD CF_TTONLY = 0x00040000;
inline constexpr DWORD CF_NOSCRIPTSEL = 0x00800000;
using LPCFHOOKPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSEFONT {
  DWORD lStructSize = sizeof(CHOOSEFONT);
  HWND hwndOwner = nullptr;
  HDC hDC = nullptr;
  LOGFONT* lpLogFont = nullptr;
  int iPointSize = 0;  // tenths of a point, out
  DWORD Flags = 0;
  COLORREF rgbColors = 0;
  LPARAM lCustData = 0;
  LPCFHOOKPROC lpfnHook = nullptr;
  const char16_t* lpTemplateName = nullptr;
  HINSTANCE hInstance = nullptr;
  char16_t* lpszStyle = nullptr;
  WORD nFontType = 0;
  int nSizeMin = 0;
  int nSizeMax = 0;
};

BOOL ChooseFont(CHOOSEFONT* cf);

// ---- print set-up and printing --------------------------------------------------------

inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_PRINTTOFILE = 0x00000020;
inline constexpr DWORD PD_PRINTSETUP = 0x00000040;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_RETURNIC = 0x00000200;
inline constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
inline constexpr DWORD PD_ENABLESETUPHOOK = 0x00002000;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;

// The printer settings a print dialog chooses (in place of the device mode
// and device names records).
struct PrintSettings {
  std::u16string printer;   // a Qt printer's name; empty: a PDF file
  std::u16string pdfFile;   // the PDF file when printer is empty
  int paperWidthMm = 210;   // portrait size; A4 by default
  int paperHeightMm = 297;
  bool landscape = false;
  int copies = 1;
  int dpi = 300;
};

using LPSETUPHOOKPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLG {
  DWORD lStructSize = sizeof(PRINTDLG);
  HWND hwndOwner = nullptr;
  PrintSettings* settings = nullptr;  // in and out; must be given
  // PD_RETURNDC: a page-sized memory DC at the settings' resolution;
  // PD_RETURNIC: a DC that answers GetDeviceCaps as that page, without its
  // bitmap (for reading the capabilities only).
  HDC hDC = nullptr;
  DWORD Flags = 0;
  WORD nFromPage = 0;
  WORD nToPage = 0;
  WORD nMinPage = 0;
  WORD nMaxPage = 0;
  WORD nCopies = 1;
  HINSTANCE hInstance = nullptr;
  LPARAM lCustData = 0;
  LPSETUPHOOKPROC lpfnSetupHook = nullptr;  // with PD_ENABLESETUPHOOK
};

BOOL PrintDlg(PRINTDLG* pd);
// The names of the printers Qt knows.
std::vector<std::u16string> PrinterNames();
// Prints rendered pages (at settings.dpi) on the chosen printer or into the
// PDF file; false when the printer or file cannot be opened.
bool PrintPages(const PrintSettings& settings, const std::vector<std::shared_ptr<Surface>>& pages,
                const std::u16string& documentName);

}  // namespace os
