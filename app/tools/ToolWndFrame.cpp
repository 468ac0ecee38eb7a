// The shared frame of the tool windows: title, creation, resizing, the
// caption band and the buffered paint.

#include "tools/ToolWndFrame.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "sys/codepage.h"
#include "ui/controls.h"

void SetToolTitle(ToolWndFrame& frame, const char16_t* text) {
    std::size_t n = 0;
    if (text)
        while (n < kToolTitleCapacity - 1 && text[n]) ++n;
    std::copy_n(text ? text : u"", n, frame.title);
    frame.title[n] = 0;
    // A null window would mean every top-level window.
    if (frame.window) os::InvalidateRect(frame.window, nullptr, false);
}

bool CreateToolWindow(ToolWndFrame& frame, os::HINSTANCE instance, const char16_t* className, os::WNDPROC proc,
                      os::HWND parent, int x, int y, int width, int height, void* object) {
    frame.instance = instance;
    if (os::IsWindow(frame.window)) return false;
    frame.window = nullptr;
    frame.width = 0;
    frame.height = 0;
    os::WNDCLASSEX wc;
    if (!os::GetClassInfoEx(instance, className, &wc)) {
        wc = os::WNDCLASSEX{};
        wc.lpfnWndProc = proc;
        wc.hInstance = instance;
        wc.hCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
        wc.lpszClassName = className;
        os::RegisterClassEx(&wc);
    }
    os::HWND window =
        os::CreateWindowEx(os::WS_EX_CLIENTEDGE, className, u"", os::WS_CHILD | os::WS_VISIBLE | os::WS_BORDER, x, y,
                           width, height, parent, nullptr, instance, nullptr);
    if (!window) return false;
    frame.window = window;
    frame.width = width;
    frame.height = height;
    os::SetWindowLongPtr(window, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(object));
    return true;
}

bool ResizeToolWindow(ToolWndFrame& frame, int y, int width, int height) {
    if (!os::IsWindow(frame.window)) return false;
    os::MoveWindow(frame.window, 0, y, width, height, true);
    frame.width = width;
    frame.height = height;
    return true;
}

void DrawToolCaption(os::HDC dc, const os::Rect& client, const ToolWndFrame& frame) {
    os::Rect band{client.left, client.top, client.right, frame.captionHeight};
    dc->DrawFrameControl(&band, os::DFC_BUTTON, os::DFCS_BUTTONPUSH);
    os::HFONT font = os::CreateFont(16, 0, 0, 0, 1, 0, 0, 0, os::DEFAULT_CHARSET, os::OUT_OUTLINE_PRECIS,
                                    os::CLIP_DEFAULT_PRECIS, os::ANTIALIASED_QUALITY, os::VARIABLE_PITCH, u"Arial");
    os::HFONT oldFont = dc->SelectObject(font);
    const int oldMode = dc->SetBkMode(os::TRANSPARENT);
    const os::COLORREF oldColour = dc->SetTextColor(kToolTitleColour);
    dc->DrawTextEx(frame.title, -1, &band, os::DT_SINGLELINE | os::DT_VCENTER | os::DT_CENTER, nullptr);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
    os::DeleteObject(font);
}

void PaintBuffered(os::HDC target, int width, int height, os::COLORREF colour,
                   const std::function<void(os::HDC)>& content) {
    if (!target) return;
    os::HDC memory = os::CreateCompatibleDC(target);
    os::HBITMAP buffer = os::CreateCompatibleBitmap(target, width, height);
    os::HBITMAP oldBitmap = buffer ? memory->SelectObject(buffer) : nullptr;
    os::HBRUSH background = os::CreateSolidBrush(colour);
    os::HBRUSH oldBrush = memory->SelectObject(background);
    memory->PatBlt(0, 0, width, height, os::PATCOPY);
    if (content) content(memory);
    target->BitBlt(0, 0, width, height, memory, 0, 0, os::SRCCOPY);
    memory->SelectObject(oldBrush);
    os::DeleteObject(background);
    if (buffer) memory->SelectObject(oldBitmap);
    os::DeleteDC(memory);
    os::DeleteObject(buffer);
}

void PaintToolWindow(ToolWndFrame& frame, os::HDC target, const std::function<void(os::HDC)>& content) {
    PaintBuffered(target, frame.width, frame.height, frame.backgroundColour, [&frame, &content](os::HDC memory) {
        frame.paintDC = memory;
        os::Rect client;
        os::GetClientRect(frame.window, &client);
        DrawToolCaption(memory, client, frame);
        if (content) content(memory);
        frame.paintDC = nullptr;
    });
}

os::LRESULT ForwardToTool(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam,
                          os::LRESULT (*forward)(void* tool, os::UINT, os::WPARAM, os::LPARAM)) {
    void* tool = reinterpret_cast<void*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    return tool ? forward(tool, msg, wParam, lParam) : os::DefWindowProc(hwnd, msg, wParam, lParam);
}

const os::DWORD kToolListStyle = os::WS_VSCROLL | os::LBS_NOTIFY | os::LBS_OWNERDRAWFIXED | os::LBS_NOINTEGRALHEIGHT |
                                 os::LBS_DISABLENOSCROLL | os::LBS_NODATA;

namespace {

constexpr int kRowTextLimit = 127;
constexpr int kRowTextLeft = 2;

// A row's text as DrawToolListRow draws it: at most 127 characters of the
// system code page.
int RowText(const std::string& row, char16_t (&text)[kRowTextLimit + 1]) {
    const int count = std::min(static_cast<int>(row.size()), kRowTextLimit);
    return os::MultiByteToWideChar(os::CP_ACP, 0, row.data(), count, text, kRowTextLimit);
}

}  // namespace

void DrawToolListRow(const os::DRAWITEMSTRUCT& item, const std::string* row) {
    DrawToolListRow(item, row ? std::span<const std::string>(row, 1) : std::span<const std::string>());
}

void DrawToolListRow(const os::DRAWITEMSTRUCT& item, std::span<const std::string> forms) {
    if (!(item.itemAction & (os::ODA_DRAWENTIRE | os::ODA_SELECT)) || !item.hDC) return;
    os::HDC dc = item.hDC;
    const bool selected = (item.itemState & os::ODS_SELECTED) != 0;
    os::HBRUSH brush = os::CreateSolidBrush(os::GetSysColor(selected ? os::COLOR_HIGHLIGHT : os::COLOR_WINDOW));
    dc->FillRect(&item.rcItem, brush);
    if (!forms.empty()) {
        std::vector<std::u16string> texts;
        for (const std::string& form : forms) {
            char16_t text[kRowTextLimit + 1] = {};
            texts.emplace_back(text, static_cast<std::size_t>(RowText(form, text)));
        }
        const ToolRowText style(dc);
        const int left = item.rcItem.left + kRowTextLeft;
        const std::u16string shown = FitRowText(dc, ShownRowRoom(item.hwndItem, left, kRowTextLeft), texts);
        dc->TextOut(left, item.rcItem.top + 2, shown.c_str(), static_cast<int>(shown.size()));
    }
    os::DeleteObject(brush);
}

std::u16string FitRowText(os::HDC dc, int room, std::span<const std::u16string> forms) {
    const auto width = [dc](std::u16string_view text) {
        os::Size extent{};
        dc->GetTextExtentPoint32(text.data(), static_cast<int>(text.size()), &extent);
        return extent.cx;
    };
    if (forms.empty()) return {};
    for (const std::u16string& form : forms)
        if (width(form) <= room) return form;
    // The longest start of the shortest form that leaves room for the mark.
    std::u16string cut = forms.back();
    while (!cut.empty() && width(cut + u"\u2026") > room) cut.pop_back();
    return cut + u"\u2026";
}

int ShownRowRoom(os::HWND list, int left, int margin) {
    os::Rect client{};
    if (!list || !os::GetClientRect(list, &client)) return 1 << 20;
    return client.right - margin - left;
}

void FitToolListRows(os::HWND list, int count, const std::function<std::string(int)>& row) {
    os::HDC dc = os::GetDC(list);
    if (!dc) return;
    int widest = 0;
    {
        const ToolRowText style(dc);
        for (int i = 0; i < count; ++i) {
            char16_t text[kRowTextLimit + 1] = {};
            const int n = RowText(row(i), text);
            os::Size extent{};
            dc->GetTextExtentPoint32(text, n, &extent);
            widest = std::max(widest, extent.cx);
        }
    }
    os::ReleaseDC(list, dc);
    // The text's margin on both sides.
    os::SendMessage(list, os::LB_SETHORIZONTALEXTENT, static_cast<os::WPARAM>(widest + 2 * kRowTextLeft), 0);
}

ToolRowText::ToolRowText(os::HDC dc) : dc_(dc) {
    const int height = -static_cast<int>(std::lround(10.0 * dc->GetDeviceCaps(os::LOGPIXELSY) / 72.0));
    font_ = os::CreateFont(height, 0, 0, 0, os::FW_MEDIUM, 0, 0, 0, os::DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Sans Serif");
    oldFont_ = dc->SelectObject(font_);
    oldMode_ = dc->SetBkMode(os::TRANSPARENT);
    oldColour_ = dc->SetTextColor(kToolRowTextColour);
}

ToolRowText::~ToolRowText() {
    dc_->SetTextColor(oldColour_);
    dc_->SetBkMode(oldMode_);
    dc_->SelectObject(oldFont_);
    os::DeleteObject(font_);
}

os::LRESULT AnswerToolPaint(ToolWndFrame& frame, const std::function<void(os::HDC)>& content) {
    os::PAINTSTRUCT ps;
    os::HDC dc = os::BeginPaint(frame.window, &ps);
    PaintToolWindow(frame, dc, content);
    os::EndPaint(frame.window, &ps);
    return 0;
}

os::LRESULT ColourToolLabel(os::WPARAM wParam, os::HBRUSH& brush) {
    if (os::HDC dc = reinterpret_cast<os::HDC>(wParam)) {
        dc->SetTextColor(kToolLabelTextColour);
        dc->SetBkColor(kToolLabelBackColour);
    }
    if (!brush) brush = os::CreateSolidBrush(kToolLabelBackColour);
    return reinterpret_cast<os::LRESULT>(brush);
}

void CreateToolControls(const ToolWndFrame& frame, std::span<const ToolControlSpec> specs,
                        std::span<os::HWND* const> handles, const std::function<os::Rect(int id)>& place) {
    os::RegisterStandardControls();
    for (std::size_t i = 0; i < specs.size() && i < handles.size(); ++i) {
        const ToolControlSpec& desc = specs[i];
        const os::Rect r = place(desc.id);
        *handles[i] = os::CreateWindowEx(desc.exStyle, desc.className, desc.text,
                                         os::WS_CHILD | os::WS_VISIBLE | desc.style, r.left, r.top, r.Width(),
                                         r.Height(), frame.window, os::ChildId(desc.id), frame.instance, nullptr);
    }
}

void LayoutToolControls(const ToolWndFrame& frame, std::span<const ToolControlSpec> specs,
                        const std::function<os::Rect(int id)>& place) {
    for (const ToolControlSpec& desc : specs) {
        const os::Rect r = place(desc.id);
        os::MoveWindow(os::GetDlgItem(frame.window, desc.id), r.left, r.top, r.Width(), r.Height(), true);
    }
}
