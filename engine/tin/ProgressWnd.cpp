/*
 * Shows a popup window with three centred lines of text and a cancel button. Create registers the
 * window class if needed, builds the window and then stores the object's pointer in it, which is
 * how WindowProc finds the object for painting and button clicks. SetTexts copies the lines into
 * the object and Paint draws them from there. A click only sets m_cancel; the window stays until
 * Close.
 */
#include "tin/ProgressWnd.h"

#include <cstring>

#include "base/CWvLangTable.h"
#include "base/win32/EngineClasses.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "ui/controls.h"

namespace {

constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 24;
constexpr int kButtonBand = 32;
// Tops of the lines in client pixels, 22 apart; Paint indexes this table and m_lines together.
constexpr int kLineY[3] = {8, 30, 52};

// Copies at most kLineCapacity - 1 units and always terminates, so longer text is cut; null gives
// an empty line.
void CopyLine(char16_t* out, const char16_t* text) {
    size_t n = 0;
    if (text)
        while (text[n] && n < ProgressWnd::kLineCapacity - 1) ++n;
    if (n) std::memcpy(out, text, n * sizeof(char16_t));
    out[n] = 0;
}

}  // namespace

bool ProgressWnd::Create(os::HINSTANCE instance, os::HWND owner, const char16_t* title) {
    m_cancel = 0;
    m_nWidth = m_nHeight = 0;
    std::memset(m_lines, 0, sizeof m_lines);
    if (m_hWnd && os::IsWindow(m_hWnd)) return false;
    os::WNDCLASSEX wc;
    // The class outlives the window, so a later Create finds it and skips the registration.
    if (!os::GetClassInfoEx(instance, kClassName, &wc)) {
        os::WNDCLASSEX cls;
        cls.lpfnWndProc = &ProgressWnd::WindowProc;
        cls.hInstance = instance;
        cls.hCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
        cls.hbrBackground = os::GetSysColorBrush(os::COLOR_BTNFACE);
        cls.lpszClassName = kClassName;
        RegisterEngineClass(cls);
    }
    os::Rect r{};
    if (owner) os::GetWindowRect(owner, &r);
    m_hWnd = os::CreateWindowEx(0, kClassName, title ? title : u"", os::WS_POPUP | os::WS_CAPTION | os::WS_VISIBLE,
                                (r.left + r.right - kWidth) / 2, (r.top + r.bottom - kHeight) / 2, kWidth, kHeight,
                                owner, nullptr, instance, nullptr);
    if (!m_hWnd) return false;
    os::Rect client{};
    os::GetClientRect(m_hWnd, &client);
    m_nWidth = client.right;
    m_nHeight = client.bottom;
    // The button starts 32 pixels above the client bottom and is 24 high, leaving 8 below it. In a
    // client 300 wide it spans x 100 to 200.
    m_hCancel =
        os::CreateWindowEx(0, u"BUTTON", LangTable().GetText(u"TIN_CANCEL"), os::WS_CHILD | os::WS_VISIBLE,
                           m_nWidth / 2 - kButtonWidth / 2, m_nHeight - kButtonBand, kButtonWidth, kButtonHeight,
                           m_hWnd, reinterpret_cast<os::HMENU>(intptr_t(kCancelId)), instance, nullptr);
    if (m_hCancel)
        os::SendMessage(m_hCancel, os::WM_SETFONT,
                        reinterpret_cast<os::WPARAM>(os::GetStockObject(os::DEFAULT_GUI_FONT)), 0);
    // Until this is set WindowProc passes everything to the default handler, so it must come
    // before UpdateWindow, which sends the first WM_PAINT.
    os::SetWindowLongPtr(m_hWnd, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    os::ShowWindow(m_hWnd, os::SW_SHOW);
    os::UpdateWindow(m_hWnd);
    return true;
}

void ProgressWnd::SetTexts(const char16_t* line1, const char16_t* line2, const char16_t* line3) {
    CopyLine(m_lines[0], line1);
    CopyLine(m_lines[1], line2);
    CopyLine(m_lines[2], line3);
    // No background erase is needed, since Paint fills the text band itself; this avoids flicker.
    if (m_hWnd) os::InvalidateRect(m_hWnd, nullptr, false);
}

bool ProgressWnd::Close() {
    if (!m_hWnd) return false;
    if (os::IsWindow(m_hWnd)) {
        // Detaches the object first, so messages sent during destruction no longer reach it.
        os::SetWindowLongPtr(m_hWnd, os::GWLP_USERDATA, 0);
        if (m_hCancel) os::DestroyWindow(m_hCancel);
        os::DestroyWindow(m_hWnd);
    }
    m_hCancel = nullptr;
    m_hWnd = nullptr;
    return true;
}

void ProgressWnd::Paint(os::HWND hwnd) {
    os::PAINTSTRUCT ps;
    os::HDC dc = os::BeginPaint(hwnd, &ps);
    if (!dc) return;
    // Stops above the button's band, so the fill clears old text only.
    os::Rect band{0, 0, m_nWidth, m_nHeight - kButtonBand};
    os::HBRUSH face = os::CreateSolidBrush(os::GetSysColor(os::COLOR_BTNFACE));
    dc->FillRect(&band, face);
    os::DeleteObject(face);
    os::HGDIOBJ oldFont = dc->SelectObject(os::GetStockObject(os::DEFAULT_GUI_FONT));
    dc->SetTextColor(0);
    dc->SetBkMode(os::TRANSPARENT);
    // With TA_CENTER the x given to TextOut is the middle of the line.
    dc->SetTextAlign(os::TA_CENTER | os::TA_TOP);
    for (int i = 0; i < 3; ++i)
        dc->TextOut(m_nWidth / 2, kLineY[i], m_lines[i], int(std::char_traits<char16_t>::length(m_lines[i])));
    // The stock font must be out of the DC before EndPaint releases it.
    dc->SelectObject(oldFont);
    os::EndPaint(hwnd, &ps);
}

os::LRESULT ProgressWnd::WindowProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    auto* self = reinterpret_cast<ProgressWnd*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    if (self) {
        if (message == os::WM_PAINT) {
            self->Paint(hwnd);
            return 0;
        }
        if (message == os::WM_COMMAND && os::LOWORD(wParam) == kCancelId) {
            self->m_cancel = 1;
            return 0;
        }
    }
    return os::DefWindowProc(hwnd, message, wParam, lParam);
}
