// The general section properties tool window: controls, layout, the
// messages it answers and its paint.

#include "tools/secprops/CGenSecPropsWndAF.h"

#include <algorithm>

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "tools/TestDialog.h"
#include "ui/controls.h"

namespace {

constexpr const char16_t* kClassName = u"GenSecPropsWndAF";

constexpr os::DWORD kButtonStyle = os::WS_TABSTOP | os::BS_DEFPUSHBUTTON;

// In creation order, the order of the window's handles.
const ToolControlSpec kControls[] = {
    {kSecPropsLeftBoxId, u"button", u"GroupLHS", os::BS_GROUPBOX, 0},
    {kSecPropsLeftListId, u"LISTBOX", u"GrpLHS", kToolListStyle, os::WS_EX_CLIENTEDGE},
    {kSecPropsMiddleBoxId, u"button", u"GroupLHS", os::BS_GROUPBOX, 0},
    {kSecPropsMiddleListId, u"LISTBOX", u"GrpLHS", kToolListStyle, os::WS_EX_CLIENTEDGE},
    {kSecPropsRightBoxId, u"button", u"GroupLHS", os::BS_GROUPBOX, 0},
    {kSecPropsRightListId, u"LISTBOX", u"GrpLHS", kToolListStyle, os::WS_EX_CLIENTEDGE},
    {kSecPropsInfoId, u"BUTTON", u"Info", kButtonStyle, 0},
    {kSecPropsUpdateId, u"BUTTON", u"Update", kButtonStyle, 0},
    {kSecPropsPasteId, u"BUTTON", u"Paste", kButtonStyle, 0},
    {kSecPropsOpenDxfId, u"BUTTON", u"OpenDXF", kButtonStyle, 0},
    {kSecPropsScaleId, u"BUTTON", u"Scale", kButtonStyle, 0},
};

// Numbers from zero: "ItemLHS-" with a count of 5 gives ItemLHS-0 to ItemLHS-4. A count of zero
// gives an empty list.
std::vector<std::string> NumberedItems(const char* prefix, int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back(prefix + std::to_string(i));
    return items;
}

// Turns a position and size into edges, since Rect stores right and bottom: x 9 with width 119
// ends at 128.
os::Rect At(int x, int y, int width, int height) { return os::Rect{x, y, x + width, y + height}; }

}  // namespace

// Gives the place of a control in a client area W wide and H high, for both creation and later
// layout. The 43 is the left margin 9, two gaps of 12 and the right margin 10. The division drops
// its remainder, which the right box takes up: W = 401 gives w = 119 and a right box of 401 - 238
// - 43 = 120. Each list sits 8 inside its box at the left, right and bottom.
os::Rect GenSecPropsControlRect(int id, int W, int H) {
    const int w = (W - 43) / 3;
    const int b = H - 34;
    switch (id) {
    case kSecPropsLeftBoxId: return At(9, 32, w, H - 78);
    case kSecPropsLeftListId: return At(17, 56, w - 16, H - 110);
    case kSecPropsMiddleBoxId: return At(w + 21, 32, w, H - 78);
    case kSecPropsMiddleListId: return At(w + 29, 56, w - 16, H - 110);
    case kSecPropsRightBoxId: return At(2 * w + 33, 32, W - 2 * w - 43, H - 78);
    case kSecPropsRightListId: return At(2 * w + 41, 56, W - 2 * w - 59, H - 110);
    case kSecPropsInfoId: return At(W - 46, 3, 36, 18);
    // The bottom buttons are packed leftwards from W - 10 without gaps: Update starts at W - 62,
    // where Paste ends, and so on to Scale. Widening one means moving those to its left as well.
    case kSecPropsUpdateId: return At(W - 62, b, 52, 24);
    case kSecPropsPasteId: return At(W - 106, b, 44, 24);
    case kSecPropsOpenDxfId: return At(W - 174, b, 68, 24);
    case kSecPropsScaleId: return At(W - 222, b, 48, 24);
    default: return os::Rect{};
    }
}

CGenSecPropsWndAF::~CGenSecPropsWndAF() {
    // Messages that still reach a window outliving its object go to the default procedure.
    if (os::IsWindow(frame.window)) os::SetWindowLongPtr(frame.window, os::GWLP_USERDATA, 0);
    // Freed after the window's link to this object is cut, so a later colour message cannot be
    // answered with a deleted brush.
    if (leftBoxBrush_) os::DeleteObject(leftBoxBrush_);
}

// Sets the counts and builds the items from them, so the two agree. It has to happen before
// Create, which sends the counts to the lists.
void CGenSecPropsWndAF::InitLists() {
    frame.backgroundColour = kToolBackgroundColour;
    frame.captionHeight = kToolCaptionHeight;
    std::fill(std::begin(frame.title), std::end(frame.title), u'\0');
    leftCount = 5;
    middleCount = 4;
    rightCount = 8;
    leftItems = NumberedItems("ItemLHS-", leftCount);
    middleItems = NumberedItems("ItemMid-", middleCount);
    rightItems = NumberedItems("ItemRHS-", rightCount);
}

// A second call while the window exists returns that window unchanged; once it has been destroyed,
// a new one is built. Returns null if the frame window cannot be created, before any control is
// made.
os::HWND CGenSecPropsWndAF::Create(os::HINSTANCE instance, os::HWND parent, int y, int width, int height) {
    if (os::IsWindow(frame.window)) return frame.window;
    if (!CreateToolWindow(frame, instance, kClassName, &StaticWndProc, parent, 0, y, width, height, this))
        return nullptr;
    // Needs the frame window, which is the parent of the controls and whose size places them.
    CreateControls();
    // The lists receive only a number of rows. The text stays in the item vectors and is fetched
    // when a row is drawn. The count goes first so that row 0 exists when it is selected.
    const std::pair<os::HWND, int> lists[] = {
        {leftList, leftCount}, {middleList, middleCount}, {rightList, rightCount}};
    for (auto [list, count] : lists) {
        os::SendMessage(list, os::LB_SETCOUNT, static_cast<os::WPARAM>(count), 0);
        os::SendMessage(list, os::LB_SETCURSEL, 0, 0);
    }
    os::ShowWindow(frame.window, os::SW_SHOW);
    return frame.window;
}

// The handles must stand in the same order as kControls, because an id is matched to its handle by
// position.
os::HWND CGenSecPropsWndAF::Control(int id) const {
    const os::HWND handles[] = {leftBox,    leftList,     middleBox,   middleList,    rightBox,   rightList,
                                infoButton, updateButton, pasteButton, openDxfButton, scaleButton};
    return ToolControlById(kControls, handles, id);
}

void CGenSecPropsWndAF::CreateControls() {
    os::RegisterStandardControls();
    // Pointers to the members, in the order of kControls, so the loop can store each new handle:
    // entry 6 is the Info button in both. The assertion below compares only the lengths, so the
    // order has to be kept by hand.
    os::HWND* handles[] = {&leftBox,    &leftList,     &middleBox,   &middleList,    &rightBox,   &rightList,
                           &infoButton, &updateButton, &pasteButton, &openDxfButton, &scaleButton};
    static_assert(std::size(handles) == std::size(kControls));
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        const ToolControlSpec& desc = kControls[i];
        const os::Rect r = GenSecPropsControlRect(desc.id, frame.width, frame.height);
        *handles[i] = os::CreateWindowEx(desc.exStyle, desc.className, desc.text,
                                         os::WS_CHILD | os::WS_VISIBLE | desc.style, r.left, r.top, r.Width(),
                                         r.Height(), frame.window, os::ChildId(desc.id), frame.instance, nullptr);
    }
}

// Works from frame.width and frame.height, so these must hold the new size before the call.
// Controls are found by id, and the last argument asks for a repaint.
void CGenSecPropsWndAF::LayoutControls() {
    for (const ToolControlSpec& desc : kControls) {
        const os::Rect r = GenSecPropsControlRect(desc.id, frame.width, frame.height);
        os::MoveWindow(os::GetDlgItem(frame.window, desc.id), r.left, r.top, r.Width(), r.Height(), true);
    }
}

void CGenSecPropsWndAF::Paint(os::HDC target) { PaintToolWindow(frame, target); }

// Also serves as the test for whether an id belongs to one of the three lists; null means it does
// not. It goes by id and so does not depend on the handle members being filled.
const std::vector<std::string>* CGenSecPropsWndAF::ItemsOf(unsigned listId) const {
    switch (listId) {
    case kSecPropsLeftListId: return &leftItems;
    case kSecPropsMiddleListId: return &middleItems;
    case kSecPropsRightListId: return &rightItems;
    default: return nullptr;
    }
}

void CGenSecPropsWndAF::DrawListItem(const os::DRAWITEMSTRUCT& item) {
    const std::vector<std::string>* items = ItemsOf(item.CtlID);
    if (!items) return;
    // An index past the end passes null in place of a text. With five items, 4 draws ItemLHS-4
    // while 5 gives null, as does the index of -1 that an empty list box reports, which is huge
    // when unsigned.
    DrawToolListRow(item, item.itemID < items->size() ? &(*items)[item.itemID] : nullptr);
}

// Messages handled in full return from their case; those that break out go on to the default
// procedure at the end.
os::LRESULT CGenSecPropsWndAF::WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    const os::HWND hwnd = frame.window;
    switch (msg) {
    case os::WM_PAINT: return AnswerToolPaint(frame);
    case os::WM_MEASUREITEM: {
        auto* item = reinterpret_cast<os::MEASUREITEMSTRUCT*>(lParam);
        if (item && ItemsOf(item->CtlID)) {
            item->itemHeight = kSecPropsRowHeight;
            return 1;
        }
        break;
    }
    case os::WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const os::DRAWITEMSTRUCT*>(lParam);
        if (item && ItemsOf(item->CtlID)) {
            DrawListItem(*item);
            return 1;
        }
        break;
    }
    case os::WM_COMMAND: {
        // The low word holds the control id and the high word the notification code. A selection
        // change in a list is only acknowledged, while a click on Info opens the dialog and then
        // still reaches the default procedure.
        const int id = os::LOWORD(wParam);
        if (ItemsOf(static_cast<unsigned>(id)) && os::HIWORD(wParam) == os::LBN_SELCHANGE) return 1;
        if (id == kSecPropsInfoId) ShowTestDialog();
        break;
    }
    case os::WM_CTLCOLORSTATIC:
        // The null test keeps a message without a control handle from matching before leftBox is
        // set. The brush lives in a member because it must outlast this call: the control paints
        // with it after the return.
        if (leftBox && reinterpret_cast<os::HWND>(lParam) == leftBox) return ColourToolLabel(wParam, leftBoxBrush_);
        break;
    default: break;
    }
    return os::DefWindowProc(hwnd, msg, wParam, lParam);
}

// A static function, as a window procedure has no object of its own; Create passes this along with
// it so that messages can be led to the right instance.
os::LRESULT CGenSecPropsWndAF::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    return ToolStaticWndProc<CGenSecPropsWndAF>(hwnd, msg, wParam, lParam);
}
