/*
 * Builds and paints a text display made of a frame window, an edit control for the history and a
 * one-line strip below it for prompt and typed text. Create makes the windows and stores the
 * object in the frame's user data, where FrameProc finds it again. The prompt and typed-text
 * setters copy into fixed buffers and invalidate the frame; the drawing happens later, when the
 * frame's WM_PAINT reaches PaintLine. Layout shares the frame's area between the two children when
 * its size changes.
 */
#include "environment/panels/DrCmdwin.h"

#include <string>

#include "base/CWvLangTable.h"
#include "base/win32/EngineClasses.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "sys/library.h"
#include "ui/controls.h"

namespace {

const int g_moduleAnchor = 0;
os::HINSTANCE EngineModule() { return os::GetModuleHandleFromAddress(&g_moduleAnchor); }

// Copies at most the limit's characters into a 320-unit buffer.
void PutText(char16_t* out, const char16_t* text) {
    // The index stops at 250 at the latest, so the terminator still fits the 320-unit buffer. A
    // null text gives an empty string.
    int n = 0;
    for (; text && text[n] && n < DrCmdwin::kTextLimit; ++n) out[n] = text[n];
    out[n] = 0;
}

bool RegisterClassOnce(os::HINSTANCE instance, const char16_t* name, os::UINT style, os::WNDPROC proc,
                       os::HCURSOR cursor) {
    os::WNDCLASSEX wc;
    // A class already registered under this name for the module counts as success, so a second
    // panel can share it.
    if (os::GetClassInfoEx(instance, name, &wc)) return true;
    wc = os::WNDCLASSEX();
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = cursor;
    wc.lpszClassName = name;
    return RegisterEngineClass(wc) != 0;
}

}  // namespace

DrCmdwin::DrCmdwin() = default;

DrCmdwin::~DrCmdwin() {
    // The frame may already have gone with its parent. Clearing the user data first makes
    // FrameProc hand the messages of the destruction to the default procedure.
    if (m_hFrame && os::IsWindow(m_hFrame)) {
        os::SetWindowLongPtr(m_hFrame, os::GWLP_USERDATA, 0);
        os::DestroyWindow(m_hFrame);
    }
    m_nMagic = 0;
}

bool DrCmdwin::IsValid(const void* handle) {
    return DrLiveHandles::Contains(handle, DrLiveKind::Cmdwin) &&
           static_cast<const DrCmdwin*>(handle)->m_nMagic == kMagic;
}

bool DrCmdwin::Create(int x, int y, int width, int height, os::HWND parent) {
    m_hFont = static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT));
    m_bOwnFont = 0;
    {
        os::HDC dc = os::GetDC(nullptr);
        os::HGDIOBJ old = dc->SelectObject(m_hFont);
        os::TEXTMETRIC tm{};
        dc->GetTextMetrics(&tm);
        dc->SelectObject(old);
        os::ReleaseDC(nullptr, dc);
        // Three pixels more than the font's height: a font 13 high gives a line of 16.
        m_nLineHeight = tm.tmHeight + 3;
    }
    m_nMagic = kMagic;
    m_bVisible = 1;
    m_szPrompt[0] = m_szTyped[0] = 0;

    const os::HINSTANCE instance = EngineModule();
    os::RegisterStandardControls();
    RegisterClassOnce(instance, kFrameClass, os::CS_HREDRAW | os::CS_VREDRAW, &FrameProc, nullptr);
    m_hFrame = os::CreateWindowEx(0, kFrameClass, u"", os::WS_CHILD | os::WS_VISIBLE, x, y, width, height, parent,
                                  nullptr, instance, nullptr);
    if (!m_hFrame) return false;
    os::SetWindowLongPtr(m_hFrame, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));

    const os::WPARAM font = reinterpret_cast<os::WPARAM>(m_hFont);
    m_hHistory = os::CreateWindowEx(os::WS_EX_STATICEDGE, os::WC_EDIT, u"", kHistoryStyle, 0, 0, 0, 0, m_hFrame,
                                    nullptr, instance, nullptr);
    os::ShowWindow(m_hHistory, os::SW_SHOW);
    os::SendMessage(m_hHistory, os::WM_SETFONT, font, 0);

    RegisterClassOnce(instance, kLineClass, os::CS_OWNDC | os::CS_DBLCLKS | os::CS_BYTEALIGNCLIENT, &os::DefWindowProc,
                      os::LoadCursor(nullptr, os::IDC_ARROW));
    m_hLine = os::CreateWindowEx(os::WS_EX_STATICEDGE, kLineClass, u"", os::WS_CHILD | os::WS_VISIBLE, 0, 0, 0, 0,
                                 m_hFrame, nullptr, instance, nullptr);
    if (!m_hLine) return true;
    os::SendMessage(m_hLine, os::WM_SETFONT, font, 0);
    os::ShowWindow(m_hLine, os::SW_SHOW);

    // The frame's user data was still empty while CreateWindowEx ran, so the WM_SIZE sent then did
    // not reach Layout. This call gives the children, created with size zero, their first real
    // size.
    os::Rect client;
    os::GetClientRect(m_hFrame, &client);
    Layout(client.Width(), client.Height());
    return true;
}

void DrCmdwin::Layout(int width, int height) {
    if (width <= 0 || height <= 0) return;
    m_nWidth = width;
    // The strip keeps its fixed height and the history takes the rest: 100 high with a 16 high
    // line puts the history in 0 to 84 and the strip at 84.
    if (m_hHistory) os::MoveWindow(m_hHistory, 0, 0, width, height - m_nLineHeight, true);
    if (m_hLine) os::MoveWindow(m_hLine, 0, height - m_nLineHeight, width, m_nLineHeight, true);
}

void DrCmdwin::SetPrompt(const char16_t* text) {
    m_szPrompt[0] = m_szTyped[0] = 0;
    PutText(m_szPrompt, text ? text : LangTable().GetText(u"COMMAND"));
    Repaint();
}

void DrCmdwin::SetTypedText(const char16_t* text) {
    PutText(m_szTyped, text);
    Repaint();
}

void DrCmdwin::SetHistory(const char16_t* text) {
    if (!m_hHistory) return;
    os::SetWindowText(m_hHistory, text ? text : u"");
    const int end = os::GetWindowTextLength(m_hHistory);
    os::SendMessage(m_hHistory, os::EM_SETSEL, os::WPARAM(end), os::LPARAM(end));
    // A scroll far past the end stops at the last line, so the number of lines need not be known.
    os::SendMessage(m_hHistory, os::EM_LINESCROLL, 0, 32000);
}

void DrCmdwin::Show(bool visible) {
    if ((m_bVisible != 0) == visible) return;
    m_bVisible = visible ? 1 : 0;
    if (m_hFrame) os::ShowWindow(m_hFrame, visible ? os::SW_SHOW : os::SW_HIDE);
}

void DrCmdwin::Move(int x, int y, int width, int height) {
    if (!m_bVisible || !m_hFrame) return;
    os::MoveWindow(m_hFrame, x, y, width, height, false);
    os::InvalidateRect(m_hFrame, nullptr, true);
}

void DrCmdwin::Repaint() {
    if (m_bVisible && m_hFrame) os::InvalidateRect(m_hFrame, nullptr, false);
}

std::u16string DrCmdwin::GetLineText() const { return std::u16string(m_szPrompt) + u' ' + m_szTyped; }

void DrCmdwin::PaintLine() {
    if (!m_hLine) return;
    os::HDC dc = os::GetDC(m_hLine);
    os::HGDIOBJ old = dc->SelectObject(m_hFont);
    os::HBRUSH white = static_cast<os::HBRUSH>(os::GetStockObject(os::WHITE_BRUSH));
    const os::Rect line{0, 0, m_nWidth, m_nLineHeight};
    dc->FillRect(&line, white);
    dc->SetBkMode(os::TRANSPARENT);
    dc->SetTextColor(0);
    const std::u16string text = GetLineText();
    os::Rect box{1, 0, m_nWidth, m_nLineHeight};
    // DT_NOPREFIX keeps an ampersand in the text as a character instead of an underline mark.
    dc->DrawText(text.c_str(), int(text.size()), &box, os::DT_SINGLELINE | os::DT_VCENTER | os::DT_NOPREFIX);
    dc->SelectObject(old);
    os::ReleaseDC(m_hLine, dc);
}

os::LRESULT DrCmdwin::FrameProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam) {
    auto* self = reinterpret_cast<DrCmdwin*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    if (self && self->m_nMagic == kMagic) {
        switch (message) {
        case os::WM_SIZE: self->Layout(os::LOWORD(lParam), os::HIWORD(lParam)); break;
        // The strip's class has no painting of its own, so its text is drawn from the frame's
        // paint message. The default procedure must still run afterwards: it validates the frame,
        // and without that WM_PAINT would come again and again.
        case os::WM_PAINT:
            self->PaintLine();
            if (self->m_hHistory) os::UpdateWindow(self->m_hHistory);
            break;
        // When the parent takes the windows down, the handles are dropped here, so that later
        // setters find null and skip the window calls.
        case os::WM_NCDESTROY: self->m_hFrame = self->m_hLine = self->m_hHistory = nullptr; break;
        default: break;
        }
    }
    return os::DefWindowProc(hwnd, message, wParam, lParam);
}
