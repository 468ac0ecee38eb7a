// The property-grid control "PropGridCtl": named values in two columns
// (label, value) under collapsible category rows, each changed in place by
// an editor or a chooser that fits its kind. The owner talks to it with
// list-box messages and PGM_* messages; indices are positions in the
// control's store of entries, in the order the owner added them. After every
// commit, check-box toggle and chooser the owner gets WM_NOTIFY with
// PGN_ITEMCHANGED and reads the entry back with LB_GETITEMDATA.
#pragma once

#include <cstdint>

#include "core/datetime.h"
#include "core/types.h"
#include "gdi/gdi.h"
#include "ui/controls.h"

enum PropGridKind : std::int32_t {
    PGK_EDIT = 0,
    PGK_COMBO = 1,
    PGK_EDITCOMBO = 2,
    PGK_STATIC = 3,
    PGK_COLOR = 4,
    PGK_FONT = 5,
    PGK_FILE = 6,
    PGK_FOLDER = 7,
    PGK_CHECK = 8,
    PGK_IPADDRESS = 9,
    PGK_DATE = 10,
    PGK_TIME = 11,
    PGK_DATETIME = 12,
    PGK_CATEGORY = 99,
};

inline constexpr os::UINT PGM_EXPANDCATEGORIES = 1025;    // lParam: null (all) or a double-NUL list of names
inline constexpr os::UINT PGM_COLLAPSECATEGORIES = 1026;  // lParam: null (all) or a double-NUL list of names
inline constexpr os::UINT PGM_SHOWTOOLTIPS = 1027;        // wParam: 0 off, else on
inline constexpr os::UINT PGM_SHOWDESCRIPTION = 1028;     // wParam: 0 off, else on
inline constexpr os::UINT PGM_FLATCHECKBOXES = 1029;      // wParam: 0 off, else on; answers the former user data
inline constexpr os::UINT PGN_ITEMCHANGED = 1066;

// An entry as the owner hands it in (LB_ADDSTRING, LB_SETITEMDATA) and gets
// it back (LB_GETITEMDATA). The value slot holds the kind's typed form: a
// text pointer (edit, combos, static, folder), a COLORREF, a pointer to a
// PropGridFontSpec or PropGridFileSpec, 0 or not 0 (check box), an address
// with the first number in the high byte, or a pointer to a SYSTEMTIME.
struct PropGridEntry {
    const char16_t* category = nullptr;  // required
    const char16_t* label = nullptr;
    const char16_t* misc = nullptr;  // combos: a double-NUL choice list; file: the file description text (out)
    const char16_t* help = nullptr;
    std::uint64_t value = 0;
    std::uint64_t userData = 0;
    PropGridKind kind = PGK_EDIT;
};

struct PropGridFontSpec {
    os::LOGFONT font;
    os::COLORREF color = 0;
};

struct PropGridFileSpec {
    const char16_t* title = nullptr;
    const char16_t* path = nullptr;
    const char16_t* filter = nullptr;            // double-NUL list of description and pattern pairs
    const char16_t* defaultExtension = nullptr;  // at most 3 characters
};

// The notification record: NMHDR (code PGN_ITEMCHANGED) and the store index
// of the changed entry (-1 when it is not in the store).
struct PropGridNotify {
    os::NMHDR hdr;
    std::int32_t index = -1;
};

// Registers "PropGridCtl" from the list-box class; 0 when that class cannot
// be read.
os::ATOM PropGridRegisterClass(os::HINSTANCE instance);
// A visible child control at (0, 0) of the given size, id 0; registers the
// class first when needed. Null when the control cannot be made.
os::HWND PropGridCreate(os::HINSTANCE instance, os::HWND parent, int width, int height);
os::LRESULT PropGridWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wp, os::LPARAM lp);
