#include "environment/ProgressBox.h"

#include <algorithm>
#include <cmath>

#include "base/TextFormat.h"
#include "base/win32/EngineClasses.h"
#include "core/os.h"
#include "database/DrDatabaseHooks.h"
#include "environment/DrEnvFolders.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace {

void RegisterBoxClass(os::HINSTANCE instance) {
    os::WNDCLASSEX existing;
    if (os::GetClassInfoEx(instance, ProgressBox::kClassName, &existing)) return;
    os::WNDCLASSEX wc;
    wc.lpfnWndProc = &ProgressBox::WndProc;
    wc.hInstance = instance;
    wc.hCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
    wc.hbrBackground = os::GetSysColorBrush(os::COLOR_BTNFACE);
    wc.lpszClassName = ProgressBox::kClassName;
    RegisterEngineClass(wc);  // a failure shows when the window cannot be made
}

bool IgnoredInput(os::UINT message) {
    switch (message) {
    case os::WM_NCHITTEST:
    case os::WM_NCLBUTTONDOWN:
    case os::WM_MOUSEMOVE:
    case os::WM_LBUTTONDOWN:
    case os::WM_LBUTTONUP:
    case os::WM_LBUTTONDBLCLK:
    case os::WM_RBUTTONDOWN:
    case os::WM_RBUTTONUP:
    case os::WM_MBUTTONDOWN:
    case os::WM_MBUTTONUP:
    case os::WM_MOUSEWHEEL:
    case os::WM_MOUSELEAVE:
        return true;
    default:
        return false;
    }
}

}  // namespace

void ProgressBox::Reset() {
    m_hWnd = nullptr;
    m_width = m_height = 0;
    m_title.clear();
    m_start = 0;
    m_end = 1;
    m_size = 1;
    m_position = 0;
    m_percent = 0;
    m_counting = false;
    m_factor = 1;
    m_focus = nullptr;
}

bool ProgressBox::Create(os::HINSTANCE instance, os::HWND owner, int32_t width, int32_t height,
                         const char16_t* caption) {
    if (m_hWnd && os::IsWindow(m_hWnd)) return false;
    Reset();
    RegisterBoxClass(instance);
    m_width = std::clamp(width, kMinWidth, kMaxWidth);
    m_height = std::clamp(height, kMinHeight, kMaxHeight);
    os::Rect r{};
    if (owner) os::GetWindowRect(owner, &r);
    const int x = r.left + ((r.right - r.left - m_width + 1) >> 1);
    const int y = r.top + ((r.bottom - r.top - m_height + 1) >> 1);
    m_hWnd = os::CreateWindowEx(0, kClassName, caption ? caption : u"", os::WS_POPUP | os::WS_VISIBLE | os::WS_CAPTION,
                                x, y, m_width, m_height, owner, nullptr, instance, nullptr);
    if (!m_hWnd) {
        Reset();
        return false;
    }
    m_focus = os::GetFocus();
    os::SetWindowLongPtr(m_hWnd, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    Paint(nullptr);
    return true;
}

void ProgressBox::SetRange(int64_t first, int64_t second) {
    if (first == second) {
        m_counting = true;
        m_start = 0;
        if (first > 0) m_factor = first;
        m_end = 1;
        m_position = 0;
    } else {
        m_counting = false;
        m_start = std::min(first, second);
        m_end = std::max(first, second);
        m_position = m_start;
    }
    m_percent = 0;
    m_size = m_end - m_start + 1;
    Paint(nullptr);
}

void ProgressBox::SetText(const char16_t* text) {
    m_title = text ? text : u"";
    if (m_title.size() > kTitleLimit) m_title.resize(kTitleLimit);
    Paint(nullptr);
}

bool ProgressBox::Step() {
    if (!m_hWnd) return false;
    ++m_position;
    if (!m_counting) {
        const auto p = int64_t(double(m_position - m_start) * 100.0 / double(m_size) + 0.5);
        if (p <= m_percent) return false;
        m_percent = p;
    }
    Paint(nullptr);
    return true;
}

bool ProgressBox::SetPos(int64_t position) {
    if (position < m_start || position >= m_end) {
        Paint(nullptr);
        return false;
    }
    m_position = position - 1;
    return Step();
}

std::u16string ProgressBox::NumberText() const {
    char16_t text[32];
    const int n = m_counting ? FormatText(text, 32, u"%I64d", static_cast<long long>(m_position * m_factor))
                             : FormatText(text, 32, u"%I64d%%", static_cast<long long>(m_percent));
    return std::u16string(text, size_t(n));
}

void ProgressBox::Paint(os::HDC dc) {
    if (!m_hWnd) return;
    const bool own = dc == nullptr;
    if (own) dc = os::GetDC(m_hWnd);
    if (!dc) return;
    os::Rect client{};
    os::GetClientRect(m_hWnd, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    if (w > 0 && h > 0) {
        os::HDC mem = os::CreateCompatibleDC(dc);
        os::HBITMAP bitmap = os::CreateCompatibleBitmap(dc, w, h);
        os::HGDIOBJ oldBitmap = mem->SelectObject(bitmap);
        const os::Rect all{0, 0, w, h};
        os::HBRUSH fill = os::CreateSolidBrush(os::RGB(200, 200, 200));
        mem->FillRect(&all, fill);
        os::DeleteObject(fill);

        mem->SetBkMode(os::TRANSPARENT);
        if (!m_title.empty()) {
            os::HGDIOBJ oldFont = mem->SelectObject(os::GetStockObject(os::DEFAULT_GUI_FONT));
            mem->SetTextColor(os::RGB(0, 0, 0));
            mem->SetTextAlign(os::TA_CENTER | os::TA_TOP);
            mem->TextOut(w / 2, 8, m_title.c_str(), int(m_title.size()));
            mem->SelectObject(oldFont);
        }

        os::HPEN framePen = os::CreatePen(os::PS_SOLID, 1, os::RGB(128, 0, 0));
        os::HBRUSH frameBrush = os::CreateSolidBrush(os::RGB(190, 190, 190));
        os::HGDIOBJ oldPen = mem->SelectObject(framePen);
        os::HGDIOBJ oldBrush = mem->SelectObject(frameBrush);
        mem->Rectangle(10, h - 32, w - 10, h - 10);
        if (!m_counting && m_percent > 0) {
            const int right = m_percent < 99 ? int(double(m_percent) / 100.0 * (w - 23) + 0.5) + 12 : w - 12;
            os::HPEN barPen = os::CreatePen(os::PS_SOLID, 1, os::RGB(128, 255, 255));
            os::HBRUSH barBrush = os::CreateSolidBrush(os::RGB(128, 255, 255));
            mem->SelectObject(barPen);
            mem->SelectObject(barBrush);
            mem->Rectangle(12, h - 30, right, h - 12);
            mem->SelectObject(framePen);
            mem->SelectObject(frameBrush);
            os::DeleteObject(barPen);
            os::DeleteObject(barBrush);
        }
        mem->SelectObject(oldPen);
        mem->SelectObject(oldBrush);
        os::DeleteObject(framePen);
        os::DeleteObject(frameBrush);

        const std::u16string number = NumberText();
        os::HGDIOBJ oldFont = mem->SelectObject(os::GetStockObject(os::SYSTEM_FONT));
        mem->SetTextColor(os::RGB(200, 0, 0));
        mem->SetTextAlign(os::TA_CENTER | os::TA_BASELINE);
        mem->TextOut(w / 2, h - 15, number.c_str(), int(number.size()));
        mem->SelectObject(oldFont);

        dc->BitBlt(0, 0, w, h, mem, 0, 0, os::SRCCOPY);
        mem->SelectObject(oldBitmap);
        os::DeleteObject(bitmap);
        os::DeleteDC(mem);
    }
    if (!own) return;
    os::ReleaseDC(m_hWnd, dc);
    // Only the box's own messages: the caller's loop keeps the rest.
    os::Msg msg;
    const os::HWND box = m_hWnd;
    while (os::IsWindow(box) && os::PeekMessage(&msg, box, 0, 0, os::PM_REMOVE)) {
        os::TranslateMessage(&msg);
        os::DispatchMessage(&msg);
    }
}

bool ProgressBox::Close() {
    if (!m_hWnd || !os::IsWindow(m_hWnd)) {
        m_hWnd = nullptr;
        m_focus = nullptr;
        return false;
    }
    const os::HWND hwnd = m_hWnd;
    m_hWnd = nullptr;
    os::SetWindowLongPtr(hwnd, os::GWLP_USERDATA, 0);
    os::DestroyWindow(hwnd);
    m_title.clear();
    if (m_focus) {
        if (os::IsWindow(m_focus)) os::SetFocus(m_focus);
        m_focus = nullptr;
    }
    return true;
}

os::LRESULT ProgressBox::WndProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    auto* box = reinterpret_cast<ProgressBox*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    if (message == os::WM_PAINT) {
        os::PAINTSTRUCT ps;
        os::HDC dc = os::BeginPaint(hwnd, &ps);
        if (box && dc) box->Paint(dc);
        os::EndPaint(hwnd, &ps);
        return 0;
    }
    if (IgnoredInput(message)) return message == os::WM_NCHITTEST ? os::HTNOWHERE : 0;
    return os::DefWindowProc(hwnd, message, wParam, lParam);
}

namespace {

std::unique_ptr<DrProgressBox> OpenBox(void* owner, int32_t width, int32_t height, const char16_t* caption) {
    auto box = std::make_unique<ProgressBox>();
    const os::HWND parent = owner ? static_cast<os::HWND>(owner) : os::GetActiveWindow();
    if (!box->Create(EngineModule(), parent, width, height, caption)) return nullptr;
    return box;
}

}  // namespace

void RegisterProgressBoxFactory() { DatabaseHooks().progressBoxes = &OpenBox; }
