// The framework toolbar over the platform's "ToolbarWindow32" control.
#include "tools/CWvCtrlToolbar.h"

#include <algorithm>
#include <cstring>

#include "core/os.h"
#include "gdi/gdi.h"
#include "sys/resources.h"

namespace {

// The class is registered by Create for the outer window only; the platform's toolbar control sits
// inside that window and reports to it.
constexpr char16_t kToolbarClass[] = u"CWvCtrlToolbar";
constexpr os::DWORD kControlStyle = 0x50000B10;  // child, visible, flat, wrapable, tooltips
constexpr int kPictureSide = 16;

// Returns a new array that the caller frees with delete[]. A null text gives an empty string,
// never a null pointer; n is then 0, so memcpy is not called on the null source.
char16_t* CopyText(const char16_t* text) {
    size_t n = 0;
    while (text && text[n]) ++n;
    char16_t* copy = new char16_t[n + 1];
    if (n) std::memcpy(copy, text, n * sizeof(char16_t));
    copy[n] = 0;
    return copy;
}

}  // namespace

CTbButton::CTbButton(int64_t command, const char16_t* text, int bitmap)
    : CWvObject(0, 0, 0), commandId(command), bitmapId(bitmap) {
    // At most kTooltipCapacity - 1 units are copied and no terminator is written here, so the
    // buffer has to start out zeroed.
    for (int i = 0; text && text[i] && i < kTooltipCapacity - 1; ++i) tooltip[i] = text[i];
}

CTbButtonSet::~CTbButtonSet() { Clear(); }

void CTbButtonSet::Clear() {
    if (imageList) os::ImageList_Destroy(imageList);
    // Clear runs again from the destructor, so the handle is reset to keep the list from being
    // destroyed twice.
    imageList = nullptr;
    buttons.RemoveAll();
}

CTbButton* CTbButtonSet::Add(int64_t commandId, const char16_t* tooltip, int bitmapId) {
    return static_cast<CTbButton*>(buttons.Add(new CTbButton(commandId, tooltip, bitmapId)));
}

CWvCtrlToolbar::CWvCtrlToolbar() { Init(); }

// The button set in definitions is not freed here: the toolbar only borrows it, and it has to
// outlive the toolbar's use of it.
CWvCtrlToolbar::~CWvCtrlToolbar() {
    // Windows that outlive the toolbar answer by the default procedure.
    for (os::HWND w : {window, control})
        if (os::IsWindow(w)) os::SetWindowLongPtr(w, os::GWLP_USERDATA, 0);
    FreeTips();
}

void CWvCtrlToolbar::FreeTips() {
    for (char16_t*& tip : tips) {
        delete[] tip;
        tip = nullptr;
    }
}

// Forgets the windows without destroying them. FreeTips deletes whatever the tips entries hold, so
// they must be null or owned arrays before the first call.
void CWvCtrlToolbar::Init() {
    std::fill(std::begin(table), std::end(table), os::TBBUTTON{});
    FreeTips();
    count = 0;
    window = control = owner = nullptr;
    instance = nullptr;
    width = height = orientation = 0;
    definitions = nullptr;
    buttonWidth = 25;
    buttonHeight = 24;
}

// Starts a new button row in memory only; a control that already exists keeps its old buttons
// until ResetButtons. The old tips stay allocated and AddButton replaces them slot by slot.
void CWvCtrlToolbar::SetButtonDefs(CTbButtonSet* set) {
    std::fill(std::begin(table), std::end(table), os::TBBUTTON{});
    count = 0;
    definitions = set;
    buttonWidth = 25;
    buttonHeight = 24;
}

// Appends to the table that is later handed to the control. The command must be defined in the
// current set, otherwise the call does nothing; of duplicate definitions the first one counts.
// Command 0 makes a separator, but it needs a definition too.
void CWvCtrlToolbar::AddButton(int64_t commandId) {
    if (count >= kMaxButtons || !definitions) return;
    const CTbButton* def = nullptr;
    for (CWvObject* o = definitions->buttons.GetHead(); o && !def; o = o->m_next)
        if (static_cast<CTbButton*>(o)->commandId == commandId) def = static_cast<CTbButton*>(o);
    if (!def) return;
    const size_t p = count++;
    os::TBBUTTON b{};
    b.fsState = os::TBSTATE_ENABLED;
    b.iString = -1;
    if (commandId != 0) {
        // The picture index is copied now, so BuildImageList has to run on the set before its
        // buttons are added here.
        b.iBitmap = def->imageIndex;
        b.idCommand = int(commandId);
        b.fsStyle = os::TBSTYLE_BUTTON;
    } else {
        b.fsStyle = os::TBSTYLE_SEP;
    }
    table[p] = b;
    // A tip from before the last SetButtonDefs may still be in this slot. table and tips share
    // their index, which the tooltip lookup in WndProc relies on.
    delete[] tips[p];
    tips[p] = CopyText(commandId != 0 ? def->tooltip : u"");
}

void CWvCtrlToolbar::HandControlItsButtons() {
    os::HIMAGELIST images = definitions ? definitions->imageList : nullptr;
    os::SendMessage(control, os::TB_SETIMAGELIST, 0, reinterpret_cast<os::LPARAM>(images));
    os::SendMessage(control, os::TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<os::LPARAM>(images));
    // The control must know the structure size before it receives any buttons, and the button size
    // is also set ahead of them.
    os::SendMessage(control, os::TB_BUTTONSTRUCTSIZE, sizeof(os::TBBUTTON), 0);
    os::SendMessage(control, os::TB_SETBUTTONSIZE, 0, os::MAKELPARAM(buttonWidth, buttonHeight));
    os::SendMessage(control, os::TB_ADDBUTTONSW, os::WPARAM(count), reinterpret_cast<os::LPARAM>(table));
    os::SendMessage(control, os::TB_SETINDENT, 2, 0);
    os::ShowWindow(control, os::SW_SHOW);
    os::SendMessage(control, os::TB_AUTOSIZE, 0, 0);
}

os::HWND CWvCtrlToolbar::Create(os::HINSTANCE inst, os::HWND ownerWindow) {
    owner = ownerWindow;
    instance = inst;
    // A repeated call creates nothing, but the new owner and instance are already stored, so
    // commands go to the new owner from then on.
    if (window) return window;
    width = height = orientation = 0;
    // With the default button height of 24 this gives 26; a toolbar without buttons keeps height
    // 0.
    if (count > 0) height = buttonHeight + 2;
    const os::INITCOMMONCONTROLSEX bars{sizeof(os::INITCOMMONCONTROLSEX), os::ICC_BAR_CLASSES};
    os::InitCommonControlsEx(&bars);
    os::WNDCLASSEX wc;
    if (!os::GetClassInfoEx(inst, kToolbarClass, &wc)) {
        wc = os::WNDCLASSEX{};
        wc.lpfnWndProc = &CWvCtrlToolbar::WndProc;
        wc.hInstance = inst;
        wc.hCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
        wc.hbrBackground = os::GetSysColorBrush(os::COLOR_BTNFACE);
        wc.lpszClassName = kToolbarClass;
        os::RegisterClassEx(&wc);
    }
    window = os::CreateWindowEx(0, kToolbarClass, u"", os::WS_CHILD | os::WS_VISIBLE, 0, 0, 300, 30, owner, nullptr,
                                inst, nullptr);
    if (!window) return nullptr;
    // Messages sent while CreateWindowEx runs find no object yet and get the default procedure.
    os::SetWindowLongPtr(window, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    control =
        os::CreateWindowEx(0, os::TOOLBARCLASSNAME, u"", kControlStyle, 0, 0, 300, 30, window, nullptr, inst, nullptr);
    if (!control) return nullptr;
    os::SetWindowLongPtr(control, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    HandControlItsButtons();
    return window;
}

void CWvCtrlToolbar::Move(int x, int y, int w, int h) {
    if (!window) return;
    os::MoveWindow(window, x, y, w, h, true);
    os::SendMessage(control, os::TB_AUTOSIZE, 0, 0);
}

// Lets the control wrap its buttons at width w and measures the result: the lowest button edge,
// but at least buttonHeight + 2. A lowest edge of 50 gives 50, one of 24 gives 26. The outer
// window is not resized to that height; the caller does this with Move.
int CWvCtrlToolbar::WrapToWidth(int w) {
    if (!window || !control || count == 0) return height;
    os::Rect r;
    os::GetWindowRect(window, &r);
    os::Point origin{r.left, r.top};
    // MoveWindow takes a child's position in its parent's client coordinates, while GetWindowRect
    // delivers screen coordinates.
    os::ScreenToClient(os::GetParent(window), &origin);
    os::MoveWindow(window, origin.x, origin.y, w, std::max(height, buttonHeight + 2), false);
    os::SendMessage(control, os::TB_AUTOSIZE, 0, 0);
    int bottom = 0;
    for (os::LRESULT i = os::SendMessage(control, os::TB_BUTTONCOUNT, 0, 0); i > 0; --i) {
        os::Rect item;
        if (os::SendMessage(control, os::TB_GETITEMRECT, os::WPARAM(i - 1), reinterpret_cast<os::LPARAM>(&item)))
            bottom = std::max(bottom, int(item.bottom));
    }
    height = std::max(bottom, buttonHeight + 2);
    return height;
}

void CWvCtrlToolbar::ResetButtons() {
    if (!control) return;
    // Deleting from the end keeps the remaining indexes valid.
    for (os::LRESULT n = os::SendMessage(control, os::TB_BUTTONCOUNT, 0, 0); n > 0; --n)
        os::SendMessage(control, os::TB_DELETEBUTTON, os::WPARAM(n - 1), 0);
    width = height = 0;
    if (count == 0) return;
    os::SendMessage(control, os::TB_ADDBUTTONSW, os::WPARAM(count), reinterpret_cast<os::LPARAM>(table));
    os::ShowWindow(control, os::SW_SHOW);
    os::SetWindowLongPtr(control, os::GWL_STYLE, os::GetWindowLongPtr(control, os::GWL_STYLE) | os::TBSTYLE_FLAT);
    if (orientation == 0)
        height = buttonHeight + 2;
    else
        width = buttonWidth + 2;
}

// Adopts another control and appends the table's buttons to it, so it should arrive without
// buttons. Unlike ResetButtons, this also sends the image list.
void CWvCtrlToolbar::Refresh(os::HWND controlWindow) {
    if (!controlWindow) return;
    os::SetWindowLongPtr(controlWindow, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    control = controlWindow;
    HandControlItsButtons();
}

bool CWvCtrlToolbar::BuildImageList(CTbButtonSet* set, os::HINSTANCE module) {
    if (!set) return false;
    const os::COLORREF face = os::GetSysColor(os::COLOR_BTNFACE);
    set->imageList = os::ImageList_Create(kPictureSide, kPictureSide, os::ILC_COLOR24, 100, 0);
    if (!set->imageList) return false;
    // A row takes 16 * 3 = 48 bytes, a multiple of four, so the bitmap rows carry no padding and
    // the pixels can be walked in steps of three.
    uint8_t pixels[kPictureSide * kPictureSide * 3];
    os::BITMAPINFO info{};
    info.bmiHeader.biWidth = kPictureSide;
    info.bmiHeader.biHeight = kPictureSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    os::HDC dc = os::GetDC(nullptr);
    bool allLoaded = true;
    int n = 0;
    for (CWvObject* o = set->buttons.GetHead(); o; o = o->m_next, ++n) {
        CTbButton* def = static_cast<CTbButton*>(o);
        os::HBITMAP bitmap = os::LoadBitmap(module, def->bitmapId & 0xFFFF);
        if (bitmap) {
            os::GetDIBits(dc, bitmap, 0, kPictureSide, pixels, &info, os::DIB_RGB_COLORS);
            for (size_t i = 0; i < sizeof pixels; i += 3) {
                const uint8_t b = pixels[i], g = pixels[i + 1], r = pixels[i + 2];
                // Both background colours are painted over with the button face colour, because
                // the list is created without a mask. A COLORREF holds blue in its high byte and
                // the pixels start with blue: 0xC8D0D4 is stored as C8, D0, D4.
                if ((r == 192 && g == 192 && b == 192) || (r == 255 && g == 254 && b == 253)) {
                    pixels[i] = uint8_t(face >> 16);
                    pixels[i + 1] = uint8_t(face >> 8);
                    pixels[i + 2] = uint8_t(face);
                }
            }
            os::SetDIBits(dc, bitmap, 0, kPictureSide, pixels, &info, os::DIB_RGB_COLORS);
        } else {
            // An empty picture keeps every later button on its own picture.
            allLoaded = false;
            for (size_t i = 0; i < sizeof pixels; i += 3) {
                pixels[i] = uint8_t(face >> 16);
                pixels[i + 1] = uint8_t(face >> 8);
                pixels[i + 2] = uint8_t(face);
            }
            bitmap = os::CreateCompatibleBitmap(dc, kPictureSide, kPictureSide);
            if (bitmap) os::SetDIBits(dc, bitmap, 0, kPictureSide, pixels, &info, os::DIB_RGB_COLORS);
        }
        if (bitmap) {
            os::ImageList_Add(set->imageList, bitmap, nullptr);
            os::DeleteObject(bitmap);
        }
        // The index is the position in the set, which holds only if each definition added exactly
        // one picture. A bitmap 32 pixels wide would add two, and the count check below then
        // returns false.
        def->imageIndex = n;
    }
    os::ReleaseDC(nullptr, dc);
    if (os::ImageList_GetImageCount(set->imageList) != n) return false;
    os::ImageList_SetBkColor(set->imageList, 0xC0C0C0);
    return allLoaded;
}

// Serves the outer window, which as the control's parent receives its notifications and commands.
os::LRESULT CWvCtrlToolbar::WndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wp, os::LPARAM lp) {
    auto* bar = reinterpret_cast<CWvCtrlToolbar*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    if (!bar) return os::DefWindowProc(hwnd, msg, wp, lp);
    if (msg == os::WM_NOTIFY && lp) {
        auto* hdr = reinterpret_cast<os::NMHDR*>(lp);
        if (hdr->code == os::TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<os::NMTTDISPINFO*>(lp);
            info->hinst = bar->instance;
            info->lpszText = nullptr;
            for (uint64_t i = 0; i < bar->count; ++i)
                if (os::UINT_PTR(bar->table[i].idCommand) == hdr->idFrom) {
                    // The tooltip borrows this string, so it must stay allocated while shown. An
                    // id that is not in the table leaves the text null.
                    info->lpszText = bar->tips[i];
                    break;
                }
        }
        return os::DefWindowProc(hwnd, msg, wp, lp);
    }
    if (msg == os::WM_COMMAND) {
        // Only the low 16 bits of the command reach the owner: 70000 would arrive as 4464.
        os::SendMessage(bar->owner, kToolbarCommandMessage, os::LOWORD(wp), 0);
        return 0;
    }
    return os::DefWindowProc(hwnd, msg, wp, lp);
}
