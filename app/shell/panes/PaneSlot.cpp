// The slot windows: class "FerroluxPaneSlot", registered on first use, painted
// in the panes' background colour.
#include "panes/PaneSlot.h"

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace {

// Gives each slot one bordered child window that erases itself in a flat colour. Create registers
// the shared window class if needed and then makes the window, whose handle Move uses later. Both
// test the handle with IsWindow, since the window can be destroyed without window_ being cleared.
constexpr char16_t kSlotClass[] = u"FerroluxPaneSlot";
constexpr os::COLORREF kPaneBackground = 0xEAECED;

os::LRESULT SlotProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    if (msg == os::WM_ERASEBKGND) {
        os::Rect r;
        os::GetClientRect(hwnd, &r);
        os::HBRUSH brush = os::CreateSolidBrush(kPaneBackground);
        reinterpret_cast<os::HDC>(wParam)->FillRect(&r, brush);
        // A brush is made for every erase, so it must be deleted here or each one would leak a GDI
        // object.
        os::DeleteObject(brush);
        return 1;
    }
    return os::DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterSlotClass(os::HINSTANCE instance) {
    os::WNDCLASSEX wc;
    // A found class ends the work, because registering the same name again for this instance would
    // fail.
    if (os::GetClassInfoEx(instance, kSlotClass, &wc)) return;
    wc = os::WNDCLASSEX{};
    wc.lpfnWndProc = &SlotProc;
    wc.hInstance = instance;
    wc.hCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
    wc.lpszClassName = kSlotClass;
    os::RegisterClassEx(&wc);
}

}  // namespace

void PaneSlot::Create(os::HINSTANCE instance, os::HWND parent, int x, int y, int width, int height) {
    if (window_ && os::IsWindow(window_)) return;
    RegisterSlotClass(instance);
    window_ = os::CreateWindowEx(os::WS_EX_CLIENTEDGE, kSlotClass, u"", os::WS_CHILD | os::WS_VISIBLE | os::WS_BORDER,
                                 x, y, width, height, parent, nullptr, instance, nullptr);
}

void PaneSlot::Move(int x, int y, int width, int height) {
    if (window_ && os::IsWindow(window_)) os::MoveWindow(window_, x, y, width, height, true);
}
