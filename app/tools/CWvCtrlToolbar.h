// The framework toolbar: a child window of class "CWvCtrlToolbar" holding a
// "ToolbarWindow32" control with 16 x 16 pictures and tooltips. Which buttons
// exist is a set of button definitions (CTbButton items of a CTbButtonSet),
// each tying a command id to a tooltip and a bitmap; the toolbar's table names
// the command ids to show, in order (0 = separator). A click reaches the
// owner window as message 1026 (WM_USER + 2) with the command id in wParam.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "tools/CWvList.h"
#include "ui/controls.h"
#include "ui/imagelist.h"

inline constexpr os::UINT kToolbarCommandMessage = 0x0400 + 2;  // WM_USER + 2

// One button definition.
class CTbButton : public CWvObject {
public:
    static constexpr int kTooltipCapacity = 64;  // with the ending NUL

    // The tooltip is cut to 63 characters.
    CTbButton(int64_t commandId, const char16_t* tooltip, int bitmapId);

    int64_t commandId = 0;  // 0: the separator definition
    char16_t tooltip[kTooltipCapacity] = {};
    int bitmapId = 0;    // resource id of the 16 x 16 bitmap (low 16 bits)
    int imageIndex = 0;  // set by CWvCtrlToolbar::BuildImageList
};

// The definitions one toolbar draws from; owns its image list and items.
struct CTbButtonSet {
    CTbButtonSet() = default;
    ~CTbButtonSet();
    CTbButtonSet(const CTbButtonSet&) = delete;
    CTbButtonSet& operator=(const CTbButtonSet&) = delete;

    // Destroys the image list and deletes every definition.
    void Clear();
    // Appends a definition.
    CTbButton* Add(int64_t commandId, const char16_t* tooltip, int bitmapId);

    os::HIMAGELIST imageList = nullptr;
    CWvList buttons;
};

class CWvCtrlToolbar {
public:
    static constexpr size_t kMaxButtons = 100;

    CWvCtrlToolbar();
    ~CWvCtrlToolbar();
    CWvCtrlToolbar(const CWvCtrlToolbar&) = delete;
    CWvCtrlToolbar& operator=(const CWvCtrlToolbar&) = delete;

    // Empties the table and the tips, count 0, no windows or definitions.
    void Init();
    // Empties the table and draws from `set` from now on; button size 25 x 24.
    void SetButtonDefs(CTbButtonSet* set);
    // Appends the first definition with this command id; nothing when the
    // table is full or no definition has it.
    void AddButton(int64_t commandId);
    // The outer window (made once) with the control, or null.
    os::HWND Create(os::HINSTANCE instance, os::HWND owner);
    void Move(int x, int y, int width, int height);
    // The height the bar needs at `width`, which becomes its height: a
    // wrapping bar puts its buttons on as many rows as the width asks (one
    // row: buttonHeight + 2). The current height without a window.
    int WrapToWidth(int width);
    // The control holds exactly the table's buttons.
    void ResetButtons();
    // Hands the image list, metrics and table to the control again.
    void Refresh(os::HWND controlWindow);

    // Fills the set's image list from the definitions' bitmaps in `module`
    // and numbers the definitions. Light grey (192, 192, 192) and (255, 254,
    // 253) pixels take the button-face colour. A bitmap that cannot be loaded
    // gets an empty picture in its place, so later buttons keep their own;
    // the result is then false.
    static bool BuildImageList(CTbButtonSet* set, os::HINSTANCE module);

    os::TBBUTTON table[kMaxButtons] = {};
    char16_t* tips[kMaxButtons] = {};
    uint64_t count = 0;
    os::HWND window = nullptr;
    os::HWND control = nullptr;
    os::HWND owner = nullptr;
    os::HINSTANCE instance = nullptr;
    int width = 0, height = 0;
    int orientation = 0;
    CTbButtonSet* definitions = nullptr;
    int buttonWidth = 25, buttonHeight = 24;

private:
    void HandControlItsButtons();
    static os::LRESULT WndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wp, os::LPARAM lp);
    void FreeTips();
};
