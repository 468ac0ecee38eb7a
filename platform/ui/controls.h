// The standard controls: their class names, styles, messages, notification
// codes and the records they exchange with their parents (owner-draw,
// WM_NOTIFY headers, list-view items and columns, tab items, toolbar buttons,
// tool records, scroll information). The numbers are those the engine and the
// program are written against; the declarations are our own.
//
// The classes are registered by RegisterStandardControls(); the dialog,
// message-box and common-dialog functions register them on their own.
#pragma once

#include <cstdint>

#include "core/constants.h"
#include "core/datetime.h"
#include "core/types.h"

namespace os {

// ---- class names -----------------------------------------------------------------

inline constexpr const char16_t* WC_BUTTON = u"BUTTON";
inline constexpr const char16_t* WC_EDIT = u"EDIT";
inline constexpr const char16_t* WC_STATIC = u"STATIC";
inline constexpr const char16_t* WC_COMBOBOX = u"COMBOBOX";
inline constexpr const char16_t* WC_LISTBOX = u"LISTBOX";
inline constexpr const char16_t* WC_SCROLLBAR = u"SCROLLBAR";
// From here to DATETIMEPICK_CLASS the string no longer matches the constant's name. A dialog
// template or a creation call that spells the class out has to use the string, for example
// "SysListView32" for a list view.
inline constexpr const char16_t* WC_LISTVIEW = u"SysListView32";
inline constexpr const char16_t* WC_HEADER = u"SysHeader32";
inline constexpr const char16_t* WC_TABCONTROL = u"SysTabControl32";
inline constexpr const char16_t* WC_TREEVIEW = u"SysTreeView32";
inline constexpr const char16_t* TRACKBAR_CLASS = u"msctls_trackbar32";
inline constexpr const char16_t* UPDOWN_CLASS = u"msctls_updown32";
inline constexpr const char16_t* PROGRESS_CLASS = u"msctls_progress32";
inline constexpr const char16_t* TOOLBARCLASSNAME = u"ToolbarWindow32";
inline constexpr const char16_t* TOOLTIPS_CLASS = u"tooltips_class32";
inline constexpr const char16_t* WC_IPADDRESS = u"SysIPAddress32";
inline constexpr const char16_t* DATETIMEPICK_CLASS = u"SysDateTimePick32";

// Registers every class above (again after the layer was restarted); false
// when a class could not be registered.
bool RegisterStandardControls();

// The common-control groups a program asks for; every group is one of the
// standard classes, so InitCommonControlsEx registers them all.
inline constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
// The groups are separate bits and are joined with |: list view and bar classes together are
// 0x00000001 | 0x00000004 = 0x00000005.
inline constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
inline constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
inline constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
inline constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
inline constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
inline constexpr DWORD ICC_DATE_CLASSES = 0x00000100;
inline constexpr DWORD ICC_INTERNET_CLASSES = 0x00000800;
inline constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;
struct INITCOMMONCONTROLSEX {
  // A default member initialiser sees the class as complete, so sizeof is valid here and a
  // default-made record already carries its own size. The size-stamped records further down rely
  // on the same rule.
  DWORD dwSize = sizeof(INITCOMMONCONTROLSEX);
  DWORD dwICC = 0;
};
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// Visual styles: the controls have one look, so a theme choice is accepted
// and changes nothing (0, success).
LRESULT SetWindowTheme(HWND hwnd, const char16_t* subAppName, const char16_t* subIdList);

// ---- messages the controls use beyond the window layer's ---------------------------

inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_VKEYTOITEM = 0x002E;
inline constexpr UINT WM_CHARTOITEM = 0x002F;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_COMPAREITEM = 0x0039;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_NOTIFYFORMAT = 0x0055;
inline constexpr UINT WM_MENUCHAR = 0x0120;
inline constexpr UINT WM_UNINITMENUPOPUP = 0x0125;
inline constexpr UINT WM_MENUCOMMAND = 0x0126;

// ---- dialog codes (WM_GETDLGCODE) --------------------------------------------------

inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
// A control combines these bits in its answer to WM_GETDLGCODE, which Control::DialogCode
// supplies. The base class answers 0, which asks for no special keys, so a control that needs
// arrows or Tab for itself has to override it.
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// Same value as DLGC_WANTALLKEYS, so whoever reads the answer cannot tell the two requests apart.
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
// Default and non-default push buttons have a bit each, instead of one bit being on or off. A
// control with neither bit is thereby known not to be a push button that can take over the default
// role.
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
// Joined with the more specific bits: a default push button answers 0x2000 | 0x0010 = 0x2010.
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// ---- owner-draw ------------------------------------------------------------------

inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;
// The common controls are numbered from 100 up, clear of the 1 to 5 used by menus and the basic
// controls. These are plain numbers, so compare them with == and not with &.
inline constexpr UINT ODT_HEADER = 100;
inline constexpr UINT ODT_TAB = 101;
inline constexpr UINT ODT_LISTVIEW = 102;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;
// States are bits and several can hold at once: a selected item with the focus is 0x0001 | 0x0010
// = 0x0011. Test single bits, since comparing the whole value with ODS_SELECTED would miss that
// item.
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_DEFAULT = 0x0020;
// Tells the parent that it is painting the selection field of a combo box and not a row of its
// list, which matters when the two should look different.
inline constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// The record that goes with WM_DRAWITEM. SendDrawItem in ui/control.h takes the matching values:
// type, item, action, state, rectangle, data and, optionally, a device context. The parent draws
// during the message and must not keep hDC or a pointer to the record afterwards.
struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  // The field is unsigned, so a check for "no item" has to compare with 0xFFFFFFFF, that is
  // static_cast<UINT>(-1); a test for < 0 can't succeed.
  UINT itemID = 0;  // 0xFFFFFFFF for an empty list or combo box
  UINT itemAction = 0;
  // Holds ODS_ bits, while itemAction above holds ODA_ bits. The two sets overlap in value (0x0001
  // is ODA_DRAWENTIRE and ODS_SELECTED), so mixing them up compiles and draws wrongly.
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  Rect rcItem;
  // The program's own value for the item, wide enough for a pointer. List and combo boxes have
  // LB_SETITEMDATA and CB_SETITEMDATA to set it.
  std::uintptr_t itemData = 0;
};

// Works in both directions: the control describes the item and the parent writes the size.
// SendMeasureItem takes a default height and returns the height the parent answers. There is no
// window handle here, so a parent with several owner-drawn controls tells them apart by CtlID.
struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  std::uintptr_t itemData = 0;
};

// Hands the parent its own itemData back when an item goes away, which is the moment to free
// whatever that value points to.
struct DELETEITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  HWND hwndItem = nullptr;
  std::uintptr_t itemData = 0;
};

// ---- WM_NOTIFY --------------------------------------------------------------------

struct NMHDR {
  // The larger notification records below all have an NMHDR as their first member. A parent can
  // therefore read lParam as NMHDR*, look at code, and only then cast to the record that belongs
  // to that code. A new record has to keep hdr first. Control::Notify fills these fields in before
  // sending.
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};

// Codes count down from zero in unsigned arithmetic, where wrapping is well defined: 0u - 1u is
// 0xFFFFFFFF and NM_DBLCLK is 0xFFFFFFFD. Compare them as UINT. The control families further down
// start at other distances, such as 100 for list views and 550 for tabs, so their codes don't meet
// these.
inline constexpr UINT NM_OUTOFMEMORY = 0u - 1u;
inline constexpr UINT NM_CLICK = 0u - 2u;
inline constexpr UINT NM_DBLCLK = 0u - 3u;
inline constexpr UINT NM_RETURN = 0u - 4u;
inline constexpr UINT NM_RCLICK = 0u - 5u;
inline constexpr UINT NM_RDBLCLK = 0u - 6u;
inline constexpr UINT NM_SETFOCUS = 0u - 7u;
inline constexpr UINT NM_KILLFOCUS = 0u - 8u;
inline constexpr UINT NM_CUSTOMDRAW = 0u - 12u;
inline constexpr UINT NM_HOVER = 0u - 13u;
inline constexpr UINT NM_RELEASEDCAPTURE = 0u - 16u;

// Common control styles and messages.
inline constexpr DWORD CCS_TOP = 0x0001;
inline constexpr DWORD CCS_NOMOVEY = 0x0002;
// Equal to CCS_TOP | CCS_NOMOVEY (0x0001 | 0x0002), so a plain & test for either of those also
// succeeds for a bottom-aligned control. Mask with 0x0003 and compare.
inline constexpr DWORD CCS_BOTTOM = 0x0003;
inline constexpr DWORD CCS_NORESIZE = 0x0004;
inline constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
inline constexpr DWORD CCS_NODIVIDER = 0x0040;
inline constexpr UINT CCM_SETBKCOLOR = 0x2001;

// ---- BUTTON -----------------------------------------------------------------------

inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
// The AUTO kinds change their own check state on a click. The plain kinds just report the click
// and leave it to the parent to send BM_SETCHECK.
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_RADIOBUTTON = 0x0004;
inline constexpr DWORD BS_3STATE = 0x0005;
inline constexpr DWORD BS_AUTO3STATE = 0x0006;
inline constexpr DWORD BS_GROUPBOX = 0x0007;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD BS_OWNERDRAW = 0x000B;
// The kind of button is a number in the low four bits, not a set of flags. Style 0x50010003 &
// 0x000F gives 3, BS_AUTOCHECKBOX, although bit 0x0001 alone would read as BS_DEFPUSHBUTTON. Mask
// first, then compare.
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD BS_LEFTTEXT = 0x0020;
inline constexpr DWORD BS_ICON = 0x0040;
inline constexpr DWORD BS_BITMAP = 0x0080;
inline constexpr DWORD BS_LEFT = 0x0100;
inline constexpr DWORD BS_RIGHT = 0x0200;
// Both horizontal bits together: 0x0100 | 0x0200. Check for centring before checking for left or
// right, or a centred button passes as left-aligned. BS_VCENTER is built the same way from BS_TOP
// and BS_BOTTOM.
inline constexpr DWORD BS_CENTER = 0x0300;
inline constexpr DWORD BS_TOP = 0x0400;
inline constexpr DWORD BS_BOTTOM = 0x0800;
inline constexpr DWORD BS_VCENTER = 0x0C00;
inline constexpr DWORD BS_PUSHLIKE = 0x1000;
inline constexpr DWORD BS_MULTILINE = 0x2000;
// Asks for the extra notifications such as BN_SETFOCUS and BN_KILLFOCUS. BN_CLICKED does not
// depend on it.
inline constexpr DWORD BS_NOTIFY = 0x4000;
inline constexpr DWORD BS_FLAT = 0x8000;

inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
// Unlike BM_GETCHECK, the answer mixes the check state with other bits. A checked button that is
// pressed and has the focus gives 0x0001 | 0x0004 | 0x0008 = 0x000D, so mask with 0x0003 before
// comparing with BST_CHECKED.
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BM_GETIMAGE = 0x00F6;
inline constexpr UINT BM_SETIMAGE = 0x00F7;
inline constexpr UINT BST_UNCHECKED = 0x0000;
inline constexpr UINT BST_CHECKED = 0x0001;
inline constexpr UINT BST_INDETERMINATE = 0x0002;
inline constexpr UINT BST_PUSHED = 0x0004;
inline constexpr UINT BST_FOCUS = 0x0008;

// Being zero, this code makes a click's WM_COMMAND look in wParam just like a menu command with
// the same id. The control's handle in lParam, which a menu command leaves null, tells them apart.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_PAINT = 1;
inline constexpr WORD BN_HILITE = 2;
inline constexpr WORD BN_UNHILITE = 3;
inline constexpr WORD BN_DISABLE = 4;
inline constexpr WORD BN_DOUBLECLICKED = 5;
inline constexpr WORD BN_SETFOCUS = 6;
inline constexpr WORD BN_KILLFOCUS = 7;

// ---- EDIT -------------------------------------------------------------------------

inline constexpr DWORD ES_LEFT = 0x0000;
// Alignment takes the low two bits and left is their absence, so ES_LEFT can't be tested with &;
// check (style & 0x0003) == 0 instead.
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_READONLY = 0x0800;
// Meant for multi-line fields in a dialog: Enter then starts a new line instead of pressing the
// default button.
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;

inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_GETRECT = 0x00B2;
inline constexpr UINT EM_SCROLL = 0x00B5;
inline constexpr UINT EM_LINESCROLL = 0x00B6;
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
// Turns a line number into the index of its first character; EM_LINEFROMCHAR goes the other way.
inline constexpr UINT EM_LINEINDEX = 0x00BB;
inline constexpr UINT EM_LINELENGTH = 0x00C1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
// By the message's contract the caller puts the buffer's capacity in the buffer's first word
// before sending, and the copied text is not NUL-terminated. Use the returned count to end it.
inline constexpr UINT EM_GETLINE = 0x00C4;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_LINEFROMCHAR = 0x00C9;
inline constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
inline constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// Edit codes lie from 0x0100 up, clear of the small numbers that buttons, list boxes and combo
// boxes use in the same place, the high word of WM_COMMAND's wParam.
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
// Also what the IP address control sends its parent when one of its four fields changes, so the
// sender may be something other than an edit control.
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_MAXTEXT = 0x0501;
inline constexpr WORD EN_HSCROLL = 0x0601;
inline constexpr WORD EN_VSCROLL = 0x0602;

// ---- STATIC -----------------------------------------------------------------------

inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_BLACKRECT = 0x0004;
inline constexpr DWORD SS_GRAYRECT = 0x0005;
inline constexpr DWORD SS_WHITERECT = 0x0006;
inline constexpr DWORD SS_BLACKFRAME = 0x0007;
inline constexpr DWORD SS_GRAYFRAME = 0x0008;
inline constexpr DWORD SS_WHITEFRAME = 0x0009;
inline constexpr DWORD SS_SIMPLE = 0x000B;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
inline constexpr DWORD SS_OWNERDRAW = 0x000D;
inline constexpr DWORD SS_BITMAP = 0x000E;
inline constexpr DWORD SS_ETCHEDHORZ = 0x0010;
inline constexpr DWORD SS_ETCHEDVERT = 0x0011;
inline constexpr DWORD SS_ETCHEDFRAME = 0x0012;
// Five bits wide, because the etched kinds go up to 0x0012. A centred bitmap has style 0x0200 |
// 0x000E = 0x020E, and & 0x001F brings back 0x000E, SS_BITMAP. The kinds share bits (0x0012
// contains 0x0002, SS_RIGHT), so compare the masked value.
inline constexpr DWORD SS_TYPEMASK = 0x001F;
// Shows an ampersand as it is instead of underlining the character after it, which matters for
// file names and other text that comes from data.
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD SS_NOTIFY = 0x0100;
inline constexpr DWORD SS_CENTERIMAGE = 0x0200;
inline constexpr DWORD SS_RIGHTJUST = 0x0400;
inline constexpr DWORD SS_REALSIZEIMAGE = 0x0800;
inline constexpr DWORD SS_SUNKEN = 0x1000;

inline constexpr UINT STM_SETICON = 0x0170;
inline constexpr UINT STM_GETICON = 0x0171;
// The general form of STM_SETICON: wParam says what the handle in lParam is, IMAGE_BITMAP or
// IMAGE_ICON. Bitmap is 0, so leaving wParam out means a bitmap.
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr UINT STM_GETIMAGE = 0x0173;
// Zero, like BN_CLICKED; the control's id or handle has to show which kind of control was clicked.
// A static control reports clicks when it has SS_NOTIFY.
inline constexpr WORD STN_CLICKED = 0;
inline constexpr WORD STN_DBLCLK = 1;
inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;

// ---- COMBOBOX ---------------------------------------------------------------------

inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
// Equal to CBS_SIMPLE | CBS_DROPDOWN, so a & test for either also matches a drop-down list.
// Compare (style & 0x0003) with the wanted kind.
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;
// For owner-drawn boxes: the control keeps a text for each item. Without it, the value passed when
// adding an item is the item's data and not a string.
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;

inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_SETEDITSEL = 0x0142;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
// The message has no room for a buffer size, so ask CB_GETLBTEXTLEN first and provide that many
// characters plus one for the NUL. LB_GETTEXT and LB_GETTEXTLEN work as the same pair.
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
// Matches the beginning of an item, whereas CB_FINDSTRINGEXACT wants the whole text: "Tex" finds
// "Texture" with the first and not with the second. Both search from the item after wParam, so -1
// starts at the top.
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
inline constexpr UINT CB_SETITEMHEIGHT = 0x0153;
inline constexpr UINT CB_GETITEMHEIGHT = 0x0154;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr UINT CB_GETTOPINDEX = 0x015B;
inline constexpr UINT CB_SETTOPINDEX = 0x015C;
inline constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
inline constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
inline constexpr LRESULT CB_OKAY = 0;
// Failure is -1 because 0 is a valid index and also CB_OKAY. Test an answer against CB_ERR;
// treating it as true or false would reject the first item and accept the error.
inline constexpr LRESULT CB_ERR = -1;
inline constexpr LRESULT CB_ERRSPACE = -2;

inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DBLCLK = 2;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_EDITUPDATE = 6;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_SELENDOK = 9;
inline constexpr WORD CBN_SELENDCANCEL = 10;

// ---- LISTBOX ----------------------------------------------------------------------

inline constexpr DWORD LBS_NOTIFY = 0x0001;
// The list box bits differ from those of the combo box: sorting is 0x0002 here and 0x0100 there,
// and having strings is 0x0040 here and 0x0200 there. Styles can't be carried over from one class
// to the other.
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_NOREDRAW = 0x0004;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_USETABSTOPS = 0x0080;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr DWORD LBS_MULTICOLUMN = 0x0200;
inline constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
inline constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
// The box stores no items, just their number, which LB_SETCOUNT sets; the parent supplies the
// content while drawing.
inline constexpr DWORD LBS_NODATA = 0x2000;
inline constexpr DWORD LBS_NOSEL = 0x4000;

inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
// Selects or clears one item of a multiple-selection box. A single-selection box uses LB_SETCURSEL
// instead, and the matching queries are split in the same way.
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_GETSELCOUNT = 0x0190;
// Writes selected indices as ints into the caller's array, whose capacity goes in wParam. Send
// LB_GETSELCOUNT first to learn how many there are.
inline constexpr UINT LB_GETSELITEMS = 0x0191;
inline constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
inline constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMRECT = 0x0198;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SETCARETINDEX = 0x019E;
inline constexpr UINT LB_GETCARETINDEX = 0x019F;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr UINT LB_SETCOUNT = 0x01A7;
// The answer is packed: the low word is the nearest item and the high word is non-zero when the
// point lies outside the client area. Using the whole value as an index fails for such points.
inline constexpr UINT LB_ITEMFROMPOINT = 0x01A9;
inline constexpr LRESULT LB_OKAY = 0;
inline constexpr LRESULT LB_ERR = -1;
inline constexpr LRESULT LB_ERRSPACE = -2;

inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr WORD LBN_SELCANCEL = 3;
// Numbers overlap with the combo box codes: 4 is LBN_SETFOCUS here and CBN_KILLFOCUS there, 5 is
// LBN_KILLFOCUS and CBN_EDITCHANGE. Find out which control sent the WM_COMMAND before reading its
// code.
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;

// ---- SCROLLBAR and window scroll bars -----------------------------------------------

inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;
inline constexpr WORD SB_LINEUP = 0;
// Horizontal names share the values of the vertical ones, so one switch can't have a case for
// both. Whether 0 means up or left follows from the message, WM_VSCROLL or WM_HSCROLL.
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
// The position that comes with the two thumb codes is squeezed into 16 bits of wParam. For ranges
// beyond that, read the position with GetScrollInfo, using SIF_TRACKPOS during a drag.
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_LEFT = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_RIGHT = 7;
inline constexpr WORD SB_ENDSCROLL = 8;
inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
// Comes to 0x0001 | 0x0002 | 0x0004 | 0x0010 = 0x0017. SIF_DISABLENOSCROLL (0x0008) is left out
// because it is an instruction for setting, not a field; add it explicitly where a bar should be
// disabled rather than hidden.
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
inline constexpr UINT SBM_SETPOS = 0x00E0;
inline constexpr UINT SBM_GETPOS = 0x00E1;
inline constexpr UINT SBM_SETRANGE = 0x00E2;
inline constexpr UINT SBM_GETRANGE = 0x00E3;
inline constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
inline constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

// The record for setting and reading a scroll bar. fMask names the fields that count, and it
// starts at 0, so a record that is filled in without setting fMask names none of them.
struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  // Unsigned, unlike its neighbours. In an expression such as nMax - nPage + 1 the int converts to
  // unsigned and a negative result turns huge, so cast nPage to int first.
  UINT nPage = 0;
  // With nMin 0, nMax 99 and nPage 10 the highest position is 99 - max(10 - 1, 0) = 90, where the
  // page shows 90 to 99. With nPage 0 nothing is subtracted and 99 can be reached. To scroll over
  // n lines, therefore, set nMax to n - 1, not n.
  int nPos = 0;
  int nTrackPos = 0;
};

// Scroll bars of a window (SB_HORZ, SB_VERT) or of a SCROLLBAR control
// (SB_CTL). Positions are kept within nMin .. nMax - max(nPage - 1, 0).
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
// Set fMask before the call: it chooses which fields are to be filled in.
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
// A shortcut for changing the position alone. The kept position can differ from pos, because
// positions are held within the limits given above; read it back before using it to draw.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows);
inline constexpr UINT ESB_ENABLE_BOTH = 0x0000;
inline constexpr UINT ESB_DISABLE_BOTH = 0x0003;

// ---- SysHeader32 --------------------------------------------------------------------

inline constexpr UINT HDM_FIRST = 0x1200;
inline constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
inline constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
inline constexpr UINT HDM_GETITEMW = HDM_FIRST + 11;
inline constexpr UINT HDM_SETITEMW = HDM_FIRST + 12;
// The plain name stands for the wide-character message, as text here is char16_t throughout. The
// same aliases follow for list views, tabs and toolbars.
inline constexpr UINT HDM_GETITEM = HDM_GETITEMW;
inline constexpr UINT HDM_SETITEM = HDM_SETITEMW;

// Bits for HDITEM::mask, naming the fields that are meant. A value stored in a field whose bit is
// missing is ignored when setting, which is a common reason for a change without effect.
inline constexpr UINT HDI_WIDTH = 0x0001;
inline constexpr UINT HDI_TEXT = 0x0002;
inline constexpr UINT HDI_FORMAT = 0x0004;
inline constexpr UINT HDI_LPARAM = 0x0008;
inline constexpr UINT HDI_BITMAP = 0x0010;

inline constexpr int HDF_LEFT = 0x0000;
inline constexpr int HDF_RIGHT = 0x0001;
inline constexpr int HDF_CENTER = 0x0002;
// Left is 0 and can't be tested by itself. A right-aligned text heading has fmt 0x4000 | 0x0001 =
// 0x4001, and & 0x0003 gives 1, HDF_RIGHT.
inline constexpr int HDF_JUSTIFYMASK = 0x0003;
inline constexpr int HDF_BITMAP_ON_RIGHT = 0x1000;
inline constexpr int HDF_BITMAP = 0x2000;
inline constexpr int HDF_STRING = 0x4000;

// A header item: the column's heading (text, width, format, bitmap, data).
struct HDITEM {
  UINT mask = 0;
  int cxy = 0;  // the width
  // Its direction depends on the message: when setting it is the text to read up to the NUL, when
  // getting it is the caller's buffer to be written.
  char16_t* pszText = nullptr;
  HBITMAP hbm = nullptr;  // the caller's; shown with HDF_BITMAP
  // Capacity of pszText in characters, the NUL included, and needed just when reading. Left at 0,
  // it announces a buffer with no room. The list-view, tab and tree records use the same pair of
  // fields.
  int cchTextMax = 0;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM lParam = 0;
  int iImage = 0;
  int iOrder = 0;
  UINT type = 0;
  void* pvFilter = nullptr;
  UINT state = 0;
};

// ---- SysListView32 ------------------------------------------------------------------

inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;
// The view mode is a number in two bits: LVS_LIST (3) contains the bits of both LVS_REPORT (1) and
// LVS_SMALLICON (2). Mask and compare, or list mode is taken for report mode.
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_SORTASCENDING = 0x0010;
inline constexpr DWORD LVS_SORTDESCENDING = 0x0020;
inline constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
inline constexpr DWORD LVS_NOLABELWRAP = 0x0080;
inline constexpr DWORD LVS_AUTOARRANGE = 0x0100;
inline constexpr DWORD LVS_EDITLABELS = 0x0200;
inline constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
// The list holds no rows of its own. The program announces their number with LVM_SETITEMCOUNT and
// supplies the content on request.
inline constexpr DWORD LVS_OWNERDATA = 0x1000;
inline constexpr DWORD LVS_NOSCROLL = 0x2000;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;
// Extended styles travel in LVM_SETEXTENDEDLISTVIEWSTYLE and must not be put in the window style,
// where the same bits mean something else: 0x0004 is LVS_EX_CHECKBOXES here and LVS_SINGLESEL
// there.
inline constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

// Base of the list view's message numbers; LVM_GETITEMTEXTW, for instance, is 0x1000 + 115 =
// 0x1073. Tree views start at 0x1100, headers at 0x1200 and tabs at 0x1300.
inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
inline constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
inline constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
inline constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
// Searches after the item in wParam, so a walk over the selection starts with -1, passes
// LVNI_SELECTED, feeds the answer back in and stops at -1. Deleting items during such a walk
// shifts the following indices.
inline constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
inline constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
inline constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
inline constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
inline constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
inline constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
inline constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
inline constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
inline constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
inline constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
inline constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
inline constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
inline constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
inline constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
inline constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
// Takes a PFNLVCOMPARE, which receives the lParam values of two items, not their indices, and as
// its third argument the value the caller passed along, for example the column to sort by. Items
// need a meaningful lParam for this to work.
inline constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
inline constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
// The rectangle passed in is also input: its top holds the column and its left an LVIR_ code, and
// both are overwritten by the answer. Set them again before reusing the same Rect.
inline constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;
inline constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
inline constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;
inline constexpr UINT LVM_SETSELECTIONMARK = LVM_FIRST + 67;
inline constexpr UINT LVM_GETITEMW = LVM_FIRST + 75;
inline constexpr UINT LVM_SETITEMW = LVM_FIRST + 76;
inline constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;
inline constexpr UINT LVM_FINDITEMW = LVM_FIRST + 83;
inline constexpr UINT LVM_GETCOLUMNW = LVM_FIRST + 95;
inline constexpr UINT LVM_SETCOLUMNW = LVM_FIRST + 96;
inline constexpr UINT LVM_INSERTCOLUMNW = LVM_FIRST + 97;
inline constexpr UINT LVM_GETITEMTEXTW = LVM_FIRST + 115;
inline constexpr UINT LVM_SETITEMTEXTW = LVM_FIRST + 116;
inline constexpr UINT LVM_GETITEM = LVM_GETITEMW;
inline constexpr UINT LVM_SETITEM = LVM_SETITEMW;
inline constexpr UINT LVM_INSERTITEM = LVM_INSERTITEMW;
inline constexpr UINT LVM_GETCOLUMN = LVM_GETCOLUMNW;
inline constexpr UINT LVM_SETCOLUMN = LVM_SETCOLUMNW;
inline constexpr UINT LVM_INSERTCOLUMN = LVM_INSERTCOLUMNW;
inline constexpr UINT LVM_GETITEMTEXT = LVM_GETITEMTEXTW;
inline constexpr UINT LVM_SETITEMTEXT = LVM_SETITEMTEXTW;

inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
// Bits 12 to 15 of the item state hold a number, the one-based index of a state image, and not
// four separate flags.
inline constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
// Moves an index into those four bits: 1 gives 0x1000, the unchecked box, and 2 gives 0x2000, the
// checked one. Indices up to 15 fit; 16 would give 0x10000, which lies outside
// LVIS_STATEIMAGEMASK.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;
inline constexpr UINT LVHT_NOWHERE = 0x0001;
inline constexpr UINT LVHT_ONITEMICON = 0x0002;
inline constexpr UINT LVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
// Adds up to 0x0002 | 0x0004 | 0x0008 = 0x000E. Test with & and non-zero: a hit sets the bit of
// the part that was struck, not the whole sum. LVHT_NOWHERE (0x0001) stays outside it.
inline constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;
// The alignment values equal the header's HDF_LEFT, HDF_RIGHT and HDF_CENTER, so a column's
// alignment can serve for its heading unchanged.
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;
inline constexpr UINT LVFI_PARAM = 0x0001;
inline constexpr UINT LVFI_STRING = 0x0002;
inline constexpr UINT LVFI_PARTIAL = 0x0008;

// Comes before a change and can be refused by a non-zero answer, while LVN_ITEMCHANGED reports one
// that has taken place. Code that reads the new selection belongs in the latter.
inline constexpr UINT LVN_ITEMCHANGING = 0u - 100u;
inline constexpr UINT LVN_ITEMCHANGED = 0u - 101u;
inline constexpr UINT LVN_INSERTITEM = 0u - 102u;
inline constexpr UINT LVN_DELETEITEM = 0u - 103u;
inline constexpr UINT LVN_DELETEALLITEMS = 0u - 104u;
// Concerns a column, not a row: the column is in iSubItem of the NMLISTVIEW, and iItem is -1.
inline constexpr UINT LVN_COLUMNCLICK = 0u - 108u;
inline constexpr UINT LVN_ITEMACTIVATE = 0u - 114u;
inline constexpr UINT LVN_KEYDOWN = 0u - 155u;

// A marker with all bits set, not an address: it says that the owner supplies the text on demand.
// Compare a text pointer with it, as well as with null, before reading through the pointer. It is
// const and not constexpr because reinterpret_cast is not allowed in a constant expression.
inline char16_t* const LPSTR_TEXTCALLBACK = reinterpret_cast<char16_t*>(-1);

// One cell of a list view, used for inserting, setting and reading. Just the fields named in mask
// take part, and iItem with iSubItem says which cell is meant.
struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  // Column 0 is the item itself; 1 and up are the further columns of a report.
  int iSubItem = 0;
  UINT state = 0;
  // Says which state bits are meant, so that the rest survive: new = (old & ~stateMask) | (state &
  // stateMask). From old 0x0001 (focused), state 0x0002 with stateMask 0x0002 gives 0x0003,
  // selected and still focused. To tick a check box use state 0x2000 with mask
  // LVIS_STATEIMAGEMASK.
  UINT stateMask = 0;
  char16_t* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
  int iIndent = 0;
};

// A column of the report view. Its mask takes LVCF_ bits, which differ from the LVIF_ bits of an
// item: text is 0x0004 here and 0x0001 there.
struct LVCOLUMN {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  char16_t* pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
  int iImage = 0;
  int iOrder = 0;
};

struct LVFINDINFO {
  UINT flags = 0;
  const char16_t* psz = nullptr;
  LPARAM lParam = 0;
};

// The caller fills in pt, in client coordinates, and the control answers in the other fields. The
// default iItem of -1 means no item, because 0 is the first row.
struct LVHITTESTINFO {
  Point pt;
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = 0;
};

// A change is read by comparing the two states. With uOldState 0x0001 and uNewState 0x0003,
// uNewState & ~uOldState gives 0x0002: the item has just been selected. Moving a selection
// concerns two items, the one losing it and the one gaining it.
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  Point ptAction;
  LPARAM lParam = 0;
};

// NM_CLICK, NM_DBLCLK and NM_RCLICK of a list view.
struct NMITEMACTIVATE {
  // The fields up to lParam repeat NMLISTVIEW in the same order, with uKeyFlags added at the end.
  // Keep the two records in step when changing either.
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  Point ptAction;
  LPARAM lParam = 0;
  UINT uKeyFlags = 0;
};

// Carries the key but no item, so a handler that acts on the current row has to ask for it, for
// example with LVM_GETNEXTITEM and LVNI_FOCUSED.
struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// ---- SysTabControl32 ----------------------------------------------------------------

inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
// Converts between the rectangle of the whole control and that of the page area below the tabs;
// wParam picks the direction. The Rect in lParam is changed in place.
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
inline constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47;
inline constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;
inline constexpr UINT TCM_GETITEMW = TCM_FIRST + 60;
inline constexpr UINT TCM_SETITEMW = TCM_FIRST + 61;
inline constexpr UINT TCM_INSERTITEMW = TCM_FIRST + 62;
inline constexpr UINT TCM_GETITEM = TCM_GETITEMW;
inline constexpr UINT TCM_SETITEM = TCM_SETITEMW;
inline constexpr UINT TCM_INSERTITEM = TCM_INSERTITEMW;
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
// The data bit is 0x0008 here but 0x0004 for list and tree items, so a mask written for one
// control asks another for something different.
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCN_KEYDOWN = 0u - 550u;
// Arrives with a bare NMHDR, so the handler has to ask for the new tab with TCM_GETCURSEL.
// TCN_SELCHANGING comes earlier, while the old tab is still current, and a non-zero answer keeps
// it.
inline constexpr UINT TCN_SELCHANGE = 0u - 551u;
inline constexpr UINT TCN_SELCHANGING = 0u - 552u;

struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  char16_t* pszText = nullptr;
  int cchTextMax = 0;
  // Defaults to -1, no image, whereas 0 would mean the first one in the image list.
  int iImage = -1;
  LPARAM lParam = 0;
};

// There is no field for the tab that was hit: its index is the result of TCM_HITTEST, with -1 for
// none.
struct TCHITTESTINFO {
  Point pt;
  UINT flags = 0;
};

// ---- msctls_trackbar32 --------------------------------------------------------------

inline constexpr DWORD TBS_AUTOTICKS = 0x0001;
inline constexpr DWORD TBS_VERT = 0x0002;
inline constexpr DWORD TBS_HORZ = 0x0000;
inline constexpr DWORD TBS_TOP = 0x0004;
inline constexpr DWORD TBS_BOTH = 0x0008;
inline constexpr DWORD TBS_NOTICKS = 0x0010;
// Numbers from WM_USER up belong to the window class that receives them. WM_USER + 1 is
// TBM_GETRANGEMIN to a trackbar, PBM_SETRANGE to a progress bar, TB_ENABLEBUTTON to a toolbar and
// TTM_ACTIVATE to a tooltip, so a message sent to the wrong handle is carried out as another one.
inline constexpr UINT TBM_GETPOS = WM_USER;
inline constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr UINT TBM_SETPOS = WM_USER + 5;
// Packs both limits into lParam as 16-bit halves, the minimum in the low one. Wider limits need
// TBM_SETRANGEMIN and TBM_SETRANGEMAX, which take a full value each.
inline constexpr UINT TBM_SETRANGE = WM_USER + 6;
inline constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
inline constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
inline constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
inline constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
inline constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
inline constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
inline constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
// Codes in the low word of the WM_HSCROLL / WM_VSCROLL a trackbar sends.
inline constexpr WORD TB_LINEUP = 0;
// The codes 0 to 8 equal the SB_ codes from SB_LINEUP to SB_ENDSCROLL. A parent that has both
// kinds of control looks at the handle in lParam to see who sent the message. Despite the prefix
// they have nothing to do with the toolbar messages TB_ below.
inline constexpr WORD TB_LINEDOWN = 1;
inline constexpr WORD TB_PAGEUP = 2;
inline constexpr WORD TB_PAGEDOWN = 3;
inline constexpr WORD TB_THUMBPOSITION = 4;
inline constexpr WORD TB_THUMBTRACK = 5;
inline constexpr WORD TB_TOP = 6;
inline constexpr WORD TB_BOTTOM = 7;
inline constexpr WORD TB_ENDTRACK = 8;

// ---- msctls_updown32 ----------------------------------------------------------------

inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_ALIGNLEFT = 0x0008;
// Takes the sibling just before it in window order as buddy, so the order of creation matters: the
// edit field has to come directly before the up-down control.
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_HORZ = 0x0040;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
// Packs two 16-bit limits with the maximum in the low word, the reverse of TBM_SETRANGE.
// UDM_SETRANGE32 takes the minimum in wParam and the maximum in lParam at full width.
inline constexpr UINT UDM_SETRANGE = WM_USER + 101;
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;
inline constexpr UINT UDM_SETPOS = WM_USER + 103;
inline constexpr UINT UDM_GETPOS = WM_USER + 104;
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113;
inline constexpr UINT UDM_GETPOS32 = WM_USER + 114;
inline constexpr UINT UDN_DELTAPOS = 0u - 722u;

// Sent with UDN_DELTAPOS before the position moves: iPos is the present value and iDelta the
// proposed step, so 10 with -1 would lead to 9. The parent may alter iDelta, or refuse the step
// with a non-zero answer.
struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  int iDelta = 0;
};

// ---- msctls_progress32 --------------------------------------------------------------

inline constexpr DWORD PBS_SMOOTH = 0x0001;
inline constexpr DWORD PBS_VERTICAL = 0x0004;
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;
inline constexpr UINT PBM_SETBARCOLOR = WM_USER + 9;
// Not based on WM_USER like its neighbours: it is the common message 0x2001 under another name.
inline constexpr UINT PBM_SETBKCOLOR = CCM_SETBKCOLOR;

struct PBRANGE {
  int iLow = 0;
  int iHigh = 0;
};

// ---- ToolbarWindow32 ----------------------------------------------------------------

inline constexpr DWORD TBSTYLE_BUTTON = 0x0000;
inline constexpr DWORD TBSTYLE_SEP = 0x0001;
inline constexpr DWORD TBSTYLE_CHECK = 0x0002;
inline constexpr DWORD TBSTYLE_GROUP = 0x0004;
// 0x0004 | 0x0002 = 0x0006: a button that stays down and releases the others of its group, like a
// radio button. Test both bits, as each also occurs alone.
inline constexpr DWORD TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
inline constexpr DWORD TBSTYLE_DROPDOWN = 0x0008;
inline constexpr DWORD TBSTYLE_AUTOSIZE = 0x0010;
// The values from here on exceed a BYTE and are styles of the toolbar window. Those above fit
// TBBUTTON::fsStyle and describe single buttons; 0x0100 stored there would be cut to 0.
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_LIST = 0x1000;
inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
// Enabled is a bit that has to be present, so a state of 0 is a disabled button. TB_SETSTATE
// replaces the whole state: to check a button and keep it usable, send TBSTATE_ENABLED |
// TBSTATE_CHECKED = 0x05.
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
inline constexpr BYTE TBSTATE_WRAP = 0x20;

inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
inline constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
inline constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
inline constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
inline constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
inline constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
inline constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
inline constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
inline constexpr UINT TB_SETSTATE = WM_USER + 17;
inline constexpr UINT TB_GETSTATE = WM_USER + 18;
inline constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
inline constexpr UINT TB_GETBUTTON = WM_USER + 23;
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
// Bridges the two ways of naming a button. Messages such as TB_ENABLEBUTTON and TB_SETSTATE take
// the command id, while TB_GETBUTTON, TB_DELETEBUTTON and TB_GETITEMRECT take the position, which
// separators count towards.
inline constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
inline constexpr UINT TB_GETITEMRECT = WM_USER + 29;
inline constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
inline constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;
inline constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;
inline constexpr UINT TB_AUTOSIZE = WM_USER + 33;
inline constexpr UINT TB_GETTOOLTIPS = WM_USER + 35;
inline constexpr UINT TB_SETTOOLTIPS = WM_USER + 36;
inline constexpr UINT TB_SETINDENT = WM_USER + 47;
inline constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
inline constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
inline constexpr UINT TB_SETDISABLEDIMAGELIST = WM_USER + 54;
inline constexpr UINT TB_GETDISABLEDIMAGELIST = WM_USER + 55;
inline constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;
inline constexpr UINT TB_INSERTBUTTONW = WM_USER + 67;
inline constexpr UINT TB_ADDBUTTONSW = WM_USER + 68;
inline constexpr UINT TB_HITTEST = WM_USER + 69;
inline constexpr UINT TB_INSERTBUTTON = TB_INSERTBUTTONW;
inline constexpr UINT TB_ADDBUTTONS = TB_ADDBUTTONSW;
inline constexpr UINT TBN_DROPDOWN = 0u - 710u;

// 32 bytes, the size TB_BUTTONSTRUCTSIZE announces.
struct TBBUTTON {
  int iBitmap = 0;
  int idCommand = 0;
  // The default 0 lacks TBSTATE_ENABLED, so set it for a button that should react.
  BYTE fsState = 0;
  BYTE fsStyle = 0;
  // Fills bytes 10 to 15, so that dwData starts at offset 16, a multiple of its size of 8.
  BYTE bReserved[6] = {};
  std::uintptr_t dwData = 0;
  INT_PTR iString = 0;  // a text pointer, or -1 for none
};
// The sum is 4 + 4 + 1 + 1 + 6 + 8 + 8 = 32 and holds for 64-bit pointers. TB_ADDBUTTONS passes an
// array, so a different size would misplace the buttons after the first.
static_assert(sizeof(TBBUTTON) == 32);

// ---- tooltips_class32 ---------------------------------------------------------------

inline constexpr DWORD TTS_ALWAYSTIP = 0x0001;
inline constexpr DWORD TTS_NOPREFIX = 0x0002;
inline constexpr DWORD TTS_NOANIMATE = 0x0010;
inline constexpr DWORD TTS_NOFADE = 0x0020;
inline constexpr DWORD TTS_BALLOON = 0x0040;
// Changes the meaning of TOOLINFO::uId from a number chosen by the program to the handle of a
// window, which is then the tool as a whole; rect plays no part.
inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_CENTERTIP = 0x0002;
// The tooltip watches the tool's mouse messages by itself. Without the flag the program has to
// pass them on with TTM_RELAYEVENT, or no tip appears.
inline constexpr UINT TTF_SUBCLASS = 0x0010;
inline constexpr UINT TTF_TRACK = 0x0020;
inline constexpr UINT TTF_ABSOLUTE = 0x0080;
inline constexpr UINT TTF_TRANSPARENT = 0x0100;
inline constexpr int TTDT_AUTOMATIC = 0;
inline constexpr int TTDT_RESHOW = 1;
inline constexpr int TTDT_AUTOPOP = 2;
inline constexpr int TTDT_INITIAL = 3;

inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr UINT TTM_UPDATE = WM_USER + 29;
inline constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
inline constexpr UINT TTM_DELTOOLW = WM_USER + 51;
inline constexpr UINT TTM_NEWTOOLRECTW = WM_USER + 52;
inline constexpr UINT TTM_GETTOOLINFOW = WM_USER + 53;
inline constexpr UINT TTM_SETTOOLINFOW = WM_USER + 54;
inline constexpr UINT TTM_GETTEXTW = WM_USER + 56;
inline constexpr UINT TTM_UPDATETIPTEXTW = WM_USER + 57;
inline constexpr UINT TTM_ENUMTOOLSW = WM_USER + 58;
inline constexpr UINT TTN_GETDISPINFOW = 0u - 530u;
inline constexpr UINT TTN_SHOW = 0u - 521u;
inline constexpr UINT TTN_POP = 0u - 522u;

// 72 bytes, the size callers announce in cbSize.
struct TOOLINFO {
  UINT cbSize = sizeof(TOOLINFO);
  UINT uFlags = 0;
  HWND hwnd = nullptr;
  // Together with hwnd this identifies the tool, so later messages that update or delete it have
  // to repeat both values as they were when it was added.
  UINT_PTR uId = 0;
  Rect rect;
  HINSTANCE hinst = nullptr;
  char16_t* lpszText = nullptr;  // LPSTR_TEXTCALLBACK: asked for with TTN_GETDISPINFOW
  LPARAM lParam = 0;
  void* lpReserved = nullptr;
};
// 4 + 4 + 8 + 8 + 16 for the rectangle + 8 + 8 + 8 + 8 = 72. Adding or reordering fields breaks
// the size that callers write in cbSize.
static_assert(sizeof(TOOLINFO) == 72);

struct NMTTDISPINFO {
  NMHDR hdr;
  char16_t* lpszText = nullptr;
  // Room for 79 characters and the NUL. A longer text goes through lpszText instead, and must then
  // outlive the handling of the notification.
  char16_t szText[80] = {};
  HINSTANCE hinst = nullptr;
  UINT uFlags = 0;
  LPARAM lParam = 0;
};

// ---- SysTreeView32 --------------------------------------------------------------------

// An item of a tree view: an opaque identity, never dereferenced and never
// reused within a control.
struct TreeItem;
using HTREEITEM = TreeItem*;
// Positions of TVM_INSERTITEMW's hParent and hInsertAfter.
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(-std::intptr_t{0x10000}));
// The markers are small negative numbers turned into pointers: -0xFFFF becomes 0xFFFFFFFFFFFF0001
// with 64-bit pointers. Negating as intptr_t first extends the sign over the full width. Compare a
// handle with them before treating it as an item.
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(-std::intptr_t{0xFFFF}));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(-std::intptr_t{0xFFFE}));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(-std::intptr_t{0xFFFD}));

inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
inline constexpr DWORD TVS_FULLROWSELECT = 0x1000;

inline constexpr UINT TV_FIRST = 0x1100;
inline constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
inline constexpr UINT TVM_EXPAND = TV_FIRST + 2;
inline constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
inline constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
inline constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
inline constexpr UINT TVM_SETINDENT = TV_FIRST + 7;
inline constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
inline constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
inline constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
// wParam says what selecting means: TVGN_CARET makes the item the selected one, TVGN_FIRSTVISIBLE
// scrolls it to the top and leaves the selection alone.
inline constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
inline constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16;
inline constexpr UINT TVM_HITTEST = TV_FIRST + 17;
inline constexpr UINT TVM_SORTCHILDREN = TV_FIRST + 19;
inline constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
inline constexpr UINT TVM_SETITEMHEIGHT = TV_FIRST + 27;
inline constexpr UINT TVM_GETITEMHEIGHT = TV_FIRST + 28;
inline constexpr UINT TVM_GETITEMSTATE = TV_FIRST + 39;
inline constexpr UINT TVM_INSERTITEMW = TV_FIRST + 50;
inline constexpr UINT TVM_GETITEMW = TV_FIRST + 62;
inline constexpr UINT TVM_SETITEMW = TV_FIRST + 63;

// TVM_GETNEXTITEM and TVM_SELECTITEM.
inline constexpr WPARAM TVGN_ROOT = 0x0;
inline constexpr WPARAM TVGN_NEXT = 0x1;
inline constexpr WPARAM TVGN_PREVIOUS = 0x2;
inline constexpr WPARAM TVGN_PARENT = 0x3;
inline constexpr WPARAM TVGN_CHILD = 0x4;
inline constexpr WPARAM TVGN_FIRSTVISIBLE = 0x5;
// Visible here means that no ancestor is collapsed; the item may still be scrolled out of sight.
// TVGN_NEXT, by contrast, stays among siblings.
inline constexpr WPARAM TVGN_NEXTVISIBLE = 0x6;
inline constexpr WPARAM TVGN_PREVIOUSVISIBLE = 0x7;
inline constexpr WPARAM TVGN_CARET = 0x9;
inline constexpr WPARAM TVGN_LASTVISIBLE = 0xA;

inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
// Equals TVE_COLLAPSE | TVE_EXPAND, so compare the whole value: a & test for TVE_EXPAND succeeds
// for a toggle as well.
inline constexpr UINT TVE_TOGGLE = 0x0003;

inline constexpr WPARAM TVSIL_NORMAL = 0;
inline constexpr WPARAM TVSIL_STATE = 2;

inline constexpr UINT TVIF_TEXT = 0x0001;
inline constexpr UINT TVIF_IMAGE = 0x0002;
inline constexpr UINT TVIF_PARAM = 0x0004;
inline constexpr UINT TVIF_STATE = 0x0008;
inline constexpr UINT TVIF_HANDLE = 0x0010;
inline constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
inline constexpr UINT TVIF_CHILDREN = 0x0040;

inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_BOLD = 0x0010;
inline constexpr UINT TVIS_EXPANDED = 0x0020;

// The action of a selection change (NMTREEVIEW::action).
inline constexpr UINT TVC_UNKNOWN = 0x0000;
inline constexpr UINT TVC_BYMOUSE = 0x0001;
inline constexpr UINT TVC_BYKEYBOARD = 0x0002;

inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMINDENT = 0x0008;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
// Comes to 0x0002 | 0x0004 = 0x0006, icon or label. A click on the expand button (0x0010) gives
// 0x0010 & 0x0006 = 0 and so doesn't count as a hit on the item, nor does the space to its right.
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL;

// Notifications (WM_NOTIFY codes).
inline constexpr UINT TVN_KEYDOWN = 0u - 412u;
inline constexpr UINT TVN_SELCHANGING = 0u - 450u;
inline constexpr UINT TVN_SELCHANGED = 0u - 451u;
inline constexpr UINT TVN_ITEMEXPANDING = 0u - 454u;
inline constexpr UINT TVN_ITEMEXPANDED = 0u - 455u;
inline constexpr UINT TVN_DELETEITEM = 0u - 458u;

struct TVITEM {
  UINT mask = 0;
  HTREEITEM hItem = nullptr;
  UINT state = 0;
  // Works as in LVITEM: state bits outside this mask are left alone, so making an item bold needs
  // TVIS_BOLD in both fields.
  UINT stateMask = 0;
  char16_t* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int cChildren = 0;  // 1: the item shows a button before it has children
  LPARAM lParam = 0;
};

// With both handles left null the item becomes the last one at the top level. The mask inside item
// still has to name the fields that are filled in.
struct TVINSERTSTRUCT {
  HTREEITEM hParent = nullptr;      // TVI_ROOT or null: a top-level item
  HTREEITEM hInsertAfter = nullptr;  // an item, TVI_FIRST, TVI_LAST (null too) or TVI_SORT
  TVITEM item;
};

// TVN_SELCHANGING, TVN_SELCHANGED (action TVC_*), TVN_ITEMEXPANDING,
// TVN_ITEMEXPANDED (action TVE_*, the item in itemNew), TVN_DELETEITEM (the
// item in itemOld). A non-zero answer to TVN_SELCHANGING or
// TVN_ITEMEXPANDING refuses the change.
struct NMTREEVIEW {
  NMHDR hdr;
  // Its meaning depends on hdr.code: 1 is TVC_BYMOUSE for a selection change and TVE_COLLAPSE for
  // an expansion. Look at the code first.
  UINT action = 0;
  TVITEM itemOld;
  TVITEM itemNew;
  Point ptDrag;
};

struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

// pt is the question, in client coordinates; flags and hItem are the answer, with hItem null when
// no item was hit.
struct TVHITTESTINFO {
  Point pt;
  UINT flags = 0;
  HTREEITEM hItem = nullptr;
};

// ---- IP address control ("SysIPAddress32") --------------------------------------------
// Four edit fields (children, ids 1-4 left to right) of at most three digits,
// each 0-255; the address packs the first field in the high byte. Changes of a
// field reach the parent as EN_CHANGE from the control.

inline constexpr UINT IPM_CLEARADDRESS = WM_USER + 100;
inline constexpr UINT IPM_SETADDRESS = WM_USER + 101;  // lParam: the address
// The number of filled fields is the result, so 4 means a complete address; with fewer, the value
// written should not be taken as one the user finished.
inline constexpr UINT IPM_GETADDRESS = WM_USER + 102;  // lParam: DWORD*; answers the filled fields
inline constexpr UINT IPM_SETFOCUS = WM_USER + 104;    // wParam: field 0-3
inline constexpr UINT IPM_ISBLANK = WM_USER + 105;
// Each part is cut to its low byte, so 256 becomes 0 and -1 becomes 255; check ranges beforehand.
// The cast comes before the shift because 200 << 24 doesn't fit a signed int. MAKEIPADDRESS(1, 2,
// 3, 4) gives 0x01020304, the first field highest.
constexpr DWORD MAKEIPADDRESS(int b1, int b2, int b3, int b4) {
  return (static_cast<DWORD>(b1 & 0xFF) << 24) | (static_cast<DWORD>(b2 & 0xFF) << 16) |
         (static_cast<DWORD>(b3 & 0xFF) << 8) | static_cast<DWORD>(b4 & 0xFF);
}
// This and the three below undo MAKEIPADDRESS: from 0x01020304, a shift by 24 gives 1, by 16 and
// the mask 2, by 8 and the mask 3, and the mask alone 4.
constexpr int FIRST_IPADDRESS(DWORD a) { return static_cast<int>((a >> 24) & 0xFF); }
constexpr int SECOND_IPADDRESS(DWORD a) { return static_cast<int>((a >> 16) & 0xFF); }
constexpr int THIRD_IPADDRESS(DWORD a) { return static_cast<int>((a >> 8) & 0xFF); }
constexpr int FOURTH_IPADDRESS(DWORD a) { return static_cast<int>(a & 0xFF); }

// ---- date and time picker ("SysDateTimePick32") ------------------------------------------
// Holds one SYSTEMTIME; its window text is the date (short or long) or the
// time as GetDateFormat / GetTimeFormat write it. Up and Down step the field
// chosen with Left and Right; a user's change sends DTN_DATETIMECHANGE.

inline constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000;
inline constexpr DWORD DTS_UPDOWN = 0x0001;
inline constexpr DWORD DTS_LONGDATEFORMAT = 0x0004;
// Contains the bit of DTS_UPDOWN (0x0008 | 0x0001), so a date picker with up-down arrows passes a
// plain & test. Check (style & 0x0009) == 0x0009 to recognise a time picker.
inline constexpr DWORD DTS_TIMEFORMAT = 0x0009;
// The number is also LVM_SETBKCOLOR, 0x1000 + 1. It has this meaning just for a date picker's
// window.
inline constexpr UINT DTM_GETSYSTEMTIME = 0x1001;  // lParam: SYSTEMTIME*; answers GDT_VALID
inline constexpr UINT DTM_SETSYSTEMTIME = 0x1002;  // wParam GDT_VALID, lParam: SYSTEMTIME*
// Valid is 0, so success must be tested with == GDT_VALID; using the answer as a truth value turns
// it round.
inline constexpr WPARAM GDT_VALID = 0;
inline constexpr WPARAM GDT_NONE = 1;
inline constexpr LRESULT GDT_ERROR = -1;
// The conversion wraps just as 0u - 759u does and gives 0xFFFFFD09, the same form as the other
// notification codes.
inline constexpr UINT DTN_DATETIMECHANGE = static_cast<UINT>(-759);

// Goes to the parent with DTN_DATETIMECHANGE. st holds the new value when dwFlags is GDT_VALID, so
// check the flag before using it.
struct NMDATETIMECHANGE {
  NMHDR hdr;
  DWORD dwFlags = GDT_VALID;
  SYSTEMTIME st;
};

}  // namespace os
