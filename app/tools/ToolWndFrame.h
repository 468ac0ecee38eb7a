// The frame every tool window begins with, its caption painter, and the
// steps of a tool window's life that every tool repeats: registering its
// class and creating the window, the static window procedure, resizing and
// setting the title. Tool classes keep a ToolWndFrame (those built on
// ToolWindowOf in their base); the window's GWLP_USERDATA holds the tool
// object.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "core/types.h"

inline constexpr os::COLORREF kToolBackgroundColour = 0xEAECED;  // RGB(237, 236, 234)
inline constexpr os::COLORREF kToolBorderColour = 0x8515C7;
inline constexpr os::COLORREF kToolTitleColour = 0xCD0000;  // RGB(0, 0, 205)
inline constexpr int kToolCaptionHeight = 24;
inline constexpr int kToolTitleCapacity = 512;  // characters, with the ending NUL

namespace os {
struct DRAWITEMSTRUCT;
}

// One control of a tool window's creation table.
struct ToolControlSpec {
    int id;
    const char16_t* className;
    const char16_t* text;
    os::DWORD style;
    os::DWORD exStyle;
};

// The handle of the control `id` in a tool window whose handles stand in the
// order of its control table; null for an id the table does not hold.
template <std::size_t N>
os::HWND ToolControlById(const ToolControlSpec (&specs)[N], const os::HWND (&handles)[N], int id) {
    for (std::size_t i = 0; i < N; ++i)
        if (specs[i].id == id) return handles[i];
    return nullptr;
}

// The style of the tools' owner-drawn lists that keep no data of their own.
extern const os::DWORD kToolListStyle;
inline constexpr os::COLORREF kToolRowTextColour = 0xDC0096;    // RGB(150, 0, 220)
inline constexpr os::COLORREF kToolLabelTextColour = 0xFFFFFF;  // white: readable on the blue
inline constexpr os::COLORREF kToolLabelBackColour = 0xC80000;  // RGB(0, 0, 200)

// Paints one row of such a list (drawn or selected actions only): the
// highlight or window colour, then `text` (system code page, at most 127
// characters; null: none) at (left + 2, top + 2) in 10-point "MS Sans Serif",
// weight 500, in kToolRowTextColour, cut with FitRowText to what the list
// shows of the row.
void DrawToolListRow(const os::DRAWITEMSTRUCT& item, const std::string* text);
// The same with the forms of the row's text, longest first (a number with
// fewer digits): the first that the list shows whole.
void DrawToolListRow(const os::DRAWITEMSTRUCT& item, std::span<const std::string> forms);

// The text that `room` pixels show in the DC's font: the first of the forms
// (longest first) that fits, else the last one cut to fit with "\u2026" at
// its end, so that no row shows a part of its text as if it were the whole.
std::u16string FitRowText(os::HDC dc, int room, std::span<const std::u16string> forms);
// The room from `left` to the right edge of what a list shows (its client
// area, whatever its horizontal bar's place), less `margin`.
int ShownRowRoom(os::HWND list, int left, int margin);

// Makes the rows of such a list (with WS_HSCROLL) as wide as the widest of
// its `count` row texts drawn by DrawToolListRow, so that its horizontal bar
// reaches the end of every row.
void FitToolListRows(os::HWND list, int count, const std::function<std::string(int)>& row);

// The text style of the tools' owner-drawn rows while it lives: "MS Sans
// Serif" of 10 points, weight 500, in kToolRowTextColour, transparent; the
// DC's former font, mode and colour come back at its end.
class ToolRowText {
public:
    explicit ToolRowText(os::HDC dc);
    ~ToolRowText();
    ToolRowText(const ToolRowText&) = delete;
    ToolRowText& operator=(const ToolRowText&) = delete;

private:
    os::HDC dc_;
    os::HFONT font_;
    os::HFONT oldFont_;
    int oldMode_;
    os::COLORREF oldColour_;
};

struct ToolWndFrame {
    os::HINSTANCE instance = nullptr;
    os::HWND window = nullptr;
    int width = 0;  // the size last given by the owner: layout and paint buffer
    int height = 0;
    os::COLORREF backgroundColour = kToolBackgroundColour;
    os::COLORREF borderColour = kToolBorderColour;  // frames the window draws itself
    os::HDC paintDC = nullptr;                      // the memory DC while a paint runs
    char16_t title[kToolTitleCapacity] = {};
    int captionHeight = kToolCaptionHeight;
};

// Copies at most 511 characters of `text` (null: none) into the title, always
// terminated, and invalidates the window without erasing.
void SetToolTitle(ToolWndFrame& frame, const char16_t* text);

// Stores the instance and, unless the frame's window already exists, registers
// `className` for it when needed (`proc`, arrow cursor, no icon, background,
// menu or extra bytes) and creates the window: WS_EX_CLIENTEDGE, WS_CHILD |
// WS_VISIBLE | WS_BORDER, no title, at (x, y, width, height) in `parent`. On
// success the frame records the window and its size and the window's
// GWLP_USERDATA holds `object`. True when this call created the window: the
// tool then runs its set-up steps and shows it.
bool CreateToolWindow(ToolWndFrame& frame, os::HINSTANCE instance, const char16_t* className, os::WNDPROC proc,
                      os::HWND parent, int x, int y, int width, int height, void* object);

// Moves an existing tool window to (0, y, width, height), repainting, and
// records the size. False (nothing done) when the window does not exist.
bool ResizeToolWindow(ToolWndFrame& frame, int y, int width, int height);

// The caption band on `dc`: from the client rectangle's left, top and right
// down to captionHeight, a push-button face with the title centred on one
// line in Arial 16, weight 1, colour kToolTitleColour, transparent.
void DrawToolCaption(os::HDC dc, const os::Rect& client, const ToolWndFrame& frame);

// A paint through a back buffer: width x height filled with `colour`, then
// `content` (may be empty) drawn on it, copied to `target` at (0, 0) in one
// transfer.
void PaintBuffered(os::HDC target, int width, int height, os::COLORREF colour,
                   const std::function<void(os::HDC)>& content = {});

// A tool window's paint, on the DC its WM_PAINT got from BeginPaint: a buffer
// of width x height filled with backgroundColour, the caption band, then
// `content` (may be empty) on the buffer, which is paintDC meanwhile; the
// buffer is copied to `target` at (0, 0).
void PaintToolWindow(ToolWndFrame& frame, os::HDC target, const std::function<void(os::HDC)>& content = {});

// Creates the controls in order, each at place(id), storing handle i in
// *handles[i] (as many handles as specs); registers the standard controls.
void CreateToolControls(const ToolWndFrame& frame, std::span<const ToolControlSpec> specs,
                        std::span<os::HWND* const> handles, const std::function<os::Rect(int id)>& place);
// Moves every control of the specs to place(id), repainting.
void LayoutToolControls(const ToolWndFrame& frame, std::span<const ToolControlSpec> specs,
                        const std::function<os::Rect(int id)>& place);

// WM_PAINT of a tool window: BeginPaint, PaintToolWindow with `content`,
// EndPaint. Returns 0, the message's answer.
os::LRESULT AnswerToolPaint(ToolWndFrame& frame, const std::function<void(os::HDC)>& content = {});

// WM_CTLCOLORSTATIC for the label a tool colours: kToolLabelTextColour on
// kToolLabelBackColour, answered with a solid brush of the background that
// the tool keeps in `brush` (made on the first call, deleted by the tool).
os::LRESULT ColourToolLabel(os::WPARAM dc, os::HBRUSH& brush);

// The static window procedure of a tool class: forwards each message to the
// object in the window's user data (`Tool::WndProc(msg, wParam, lParam)`),
// or to DefWindowProc while there is none (messages sent during creation).
os::LRESULT ForwardToTool(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam,
                          os::LRESULT (*forward)(void* tool, os::UINT, os::WPARAM, os::LPARAM));

template <class Tool>
os::LRESULT ToolStaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    return ForwardToTool(hwnd, msg, wParam, lParam, [](void* tool, os::UINT m, os::WPARAM w, os::LPARAM l) {
        return static_cast<Tool*>(tool)->WndProc(m, w, l);
    });
}
