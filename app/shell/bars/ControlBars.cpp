// The control bars' windows: creation with their tooltip, placement,
// double-buffered painting and the tooltip text of the coordinates region.
#include "bars/ControlBars.h"

#include <algorithm>
#include <cstring>

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "support/TextForms.h"

namespace {

constexpr char16_t kCoordsTip[] = u"TT_SB_COORDS";
constexpr int kBottomBarHeight = 27;
constexpr os::UINT kTooltipDelayMs = 500;

constexpr ControlBarStyle kBottomStyle{u"BotCtrl", 0xB48080, true, 624, 5, 16};
constexpr ControlBarStyle kTopStyle{u"CTopCtrl", 0xADADAD, false, 154, 5, 18};

}  // namespace

ControlBar::ControlBar(const ControlBarStyle& style) : style_(style), background_(os::GetSysColor(os::COLOR_BTNFACE)) {}

os::HWND ControlBar::Create(os::HINSTANCE instance, os::HWND parent) {
    instance_ = instance;
    parent_ = parent;
    if (window_ && os::IsWindow(window_)) return window_;
    std::fill_n(tooltipText_, kTooltipCapacity, u'\0');
    os::WNDCLASSEX wc;
    if (!os::GetClassInfoEx(instance, style_.className, &wc)) {
        wc = os::WNDCLASSEX{};
        wc.lpfnWndProc = &ControlBar::Proc;
        wc.hInstance = instance;
        wc.hCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
        wc.lpszClassName = style_.className;
        os::RegisterClassEx(&wc);
    }
    window_ = os::CreateWindowEx(0, style_.className, u"", os::WS_CHILD | os::WS_VISIBLE, 0, 0, 100, 100, parent,
                                 nullptr, instance, nullptr);
    if (!window_) return nullptr;
    width_ = height_ = 100;
    os::SetWindowLongPtr(window_, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
    os::ShowWindow(window_, os::SW_SHOW);

    tooltip_ =
        os::CreateWindowEx(os::WS_EX_TOPMOST, os::TOOLTIPS_CLASS, nullptr,
                           os::WS_POPUP | os::TTS_ALWAYSTIP | os::TTS_NOPREFIX, os::CW_USEDEFAULT, os::CW_USEDEFAULT,
                           os::CW_USEDEFAULT, os::CW_USEDEFAULT, window_, nullptr, instance, nullptr);
    os::SetWindowPos(tooltip_, os::HWND_TOPMOST, 0, 0, 0, 0, os::SWP_NOACTIVATE | os::SWP_NOMOVE | os::SWP_NOSIZE);
    toolInfo_ = os::TOOLINFO{};
    toolInfo_.uFlags = os::TTF_SUBCLASS;
    toolInfo_.hwnd = window_;
    toolInfo_.hinst = instance;
    toolInfo_.lpszText = os::LPSTR_TEXTCALLBACK;
    os::SendMessage(tooltip_, os::TTM_ADDTOOLW, 0, reinterpret_cast<os::LPARAM>(&toolInfo_));
    os::SendMessage(tooltip_, os::TTM_SETDELAYTIME, os::TTDT_INITIAL, kTooltipDelayMs);
    os::SendMessage(tooltip_, os::TTM_ACTIVATE, 1, 0);
    return window_;
}

void ControlBar::Place(int x, int y, int width, int height) {
    if (!window_ || !os::IsWindow(window_)) return;
    os::MoveWindow(window_, x, y, width, height, true);
    width_ = width;
    height_ = height;
    os::GetClientRect(window_, &toolInfo_.rect);
    os::SendMessage(tooltip_, os::TTM_NEWTOOLRECTW, 0, reinterpret_cast<os::LPARAM>(&toolInfo_));
}

os::LRESULT ControlBar::Proc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    auto* bar = reinterpret_cast<ControlBar*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    return bar ? bar->Handle(hwnd, msg, wParam, lParam) : os::DefWindowProc(hwnd, msg, wParam, lParam);
}

os::LRESULT ControlBar::Handle(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    switch (msg) {
    case os::WM_PAINT: Paint(hwnd); return 0;
    case os::WM_MOUSEMOVE: TrackMouse(os::GET_X_LPARAM(lParam), os::GET_Y_LPARAM(lParam)); break;
    case os::WM_NOTIFY: {
        auto* hdr = reinterpret_cast<os::NMHDR*>(lParam);
        if (!hdr) break;
        if (hdr->code == os::TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<os::NMTTDISPINFO*>(lParam);
            info->hinst = instance_;
            info->lpszText = tooltipText_;
        } else if (hdr->code == os::TTN_SHOW) {
            os::Point cursor;
            os::GetCursorPos(&cursor);
            os::SetWindowPos(hdr->hwndFrom, nullptr, cursor.x - 20, cursor.y - 25, 0, 0,
                             os::SWP_NOACTIVATE | os::SWP_NOZORDER | os::SWP_NOSIZE);
            return 1;
        } else if (hdr->code == os::TTN_POP) {
            tooltipText_[0] = 0;
        }
        break;
    }
    default: break;
    }
    return os::DefWindowProc(hwnd, msg, wParam, lParam);
}

void ControlBar::TrackMouse(int x, int y) {
    if (y < style_.bandTop || y > style_.bandBottom) return;
    char16_t kept[kTooltipCapacity];
    std::memcpy(kept, tooltipText_, sizeof kept);
    tooltipText_[0] = 0;
    if (x > 3 && x < style_.coordsRight) std::memcpy(tooltipText_, kCoordsTip, sizeof kCoordsTip);
    if (!SameTextIgnoringCase(kept, tooltipText_)) os::SendMessage(tooltip_, os::TTM_UPDATE, 0, 0);
}

void ControlBar::Paint(os::HWND hwnd) {
    os::PAINTSTRUCT ps;
    const os::HDC dc = os::BeginPaint(hwnd, &ps);
    if (dc && width_ > 0 && height_ > 0) {
        const os::HDC memory = os::CreateCompatibleDC(dc);
        const os::HBITMAP bitmap = os::CreateCompatibleBitmap(dc, width_, height_);
        const os::HGDIOBJ oldBitmap = memory->SelectObject(bitmap);
        const os::HBRUSH brush = os::CreateSolidBrush(background_);
        const os::HBRUSH oldBrush = memory->SelectObject(brush);
        memory->PatBlt(0, 0, width_, height_, os::PATCOPY);
        const os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, style_.lineColour);
        const os::HPEN oldPen = memory->SelectObject(pen);
        if (style_.frame) {
            memory->MoveToEx(0, 1, nullptr);
            memory->LineTo(width_ - 3, 1);
            memory->LineTo(width_ - 3, 24);
            memory->LineTo(0, 24);
            memory->LineTo(0, 1);
        } else {
            memory->MoveToEx(0, 0, nullptr);
            memory->LineTo(width_, 0);
        }
        dc->BitBlt(0, 0, width_, height_, memory, 0, 0, os::SRCCOPY);
        memory->SelectObject(oldPen);
        memory->SelectObject(oldBrush);
        memory->SelectObject(oldBitmap);
        os::DeleteObject(pen);
        os::DeleteObject(brush);
        os::DeleteObject(bitmap);
        os::DeleteDC(memory);
    }
    os::EndPaint(hwnd, &ps);
}

BotCtrl::BotCtrl() : ControlBar(kBottomStyle) {}
void BotCtrl::Move(int x, int y, int width) { Place(x, y, width, kBottomBarHeight); }

CTopCtrl::CTopCtrl() : ControlBar(kTopStyle) {}
void CTopCtrl::Move(int x, int width, int height) { Place(x, 0, width, height); }

os::HWND CreateBottomBar(BotCtrl& bar, os::HINSTANCE instance, os::HWND parent) { return bar.Create(instance, parent); }
os::HWND CreateTopBar(CTopCtrl& bar, os::HINSTANCE instance, os::HWND parent) { return bar.Create(instance, parent); }
