// Grid styling and the title setter.
#include "tools/GridStyle.h"

#include "core/os.h"
#include "gdi/gdi.h"
#include "grid/zeegrid_messages.h"
#include "support/TextForms.h"

using namespace zeegrid;

namespace {

struct PaletteEntry {
    int index;
    os::COLORREF value;  // 0x00BBGGRR
};

// The entries every styled grid defines, in index order.
constexpr PaletteEntry kPalette[] = {
    {31, 0x006400},                  // grid lines
    {32, 0xC9E6FC},                  // data cells of columns 2 and up: background
    {33, 0x8B0000},                  //   and text
    {34, 0xFFE1FF}, {35, 0x808000},  // column titles: text
    {36, 0xFFE1CA},                  // data cells of column 1: background
    {37, 0xD30094},                  //   and text
    {38, 0x8FBC8F}, {39, 0xC9FCBD}, {40, 0x0B8654}, {51, 0xCD7418}, {52, 0xE97AEE},  // column titles: background
    {61, 0x800000},                                                                  // title text
};

constexpr int kTitleFontEntry = 31;

// The grid's title font and the procedure the font's owner wraps are kept
// as window properties, so nothing outlives the window.
constexpr char16_t kTitleFontProp[] = u"FerroGridTitleFont";
constexpr char16_t kOwnedProcProp[] = u"FerroGridTitleFontProc";

os::LRESULT SendGrid(os::HWND grid, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    return os::SendMessage(grid, msg, wParam, lParam);
}

// Passes every message on and deletes the title font after the window's
// last message.
os::LRESULT TitleFontOwnerProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    const auto previous = reinterpret_cast<os::WNDPROC>(os::GetProp(hwnd, kOwnedProcProp));
    const os::LRESULT result = previous ? os::CallWindowProc(previous, hwnd, msg, wParam, lParam)
                                        : os::DefWindowProc(hwnd, msg, wParam, lParam);
    if (msg == os::WM_NCDESTROY) {
        os::RemoveProp(hwnd, kOwnedProcProp);
        if (auto font = static_cast<os::HFONT>(os::RemoveProp(hwnd, kTitleFontProp))) os::DeleteObject(font);
    }
    return result;
}

// Makes `font` the grid's title font, deleting the one it replaces.
void KeepTitleFont(os::HWND grid, os::HFONT font) {
    if (!os::GetProp(grid, kOwnedProcProp)) {
        const auto previous = os::GetWindowLongPtr(grid, os::GWLP_WNDPROC);
        os::SetProp(grid, kOwnedProcProp, reinterpret_cast<os::HANDLE>(previous));
        os::SetWindowLongPtr(grid, os::GWLP_WNDPROC, reinterpret_cast<os::LONG_PTR>(&TitleFontOwnerProc));
    }
    if (auto old = static_cast<os::HFONT>(os::GetProp(grid, kTitleFontProp))) os::DeleteObject(old);
    os::SetProp(grid, kTitleFontProp, font);
}

}  // namespace

void SetGridTitle(os::HWND grid, std::string title) {
    SendGrid(grid, ZGM_EMPTYGRID, 1, 0);
    os::SetWindowText(grid, Utf8ToWide(title).c_str());
}

void ApplyGridStyle(os::HWND grid, int columns, bool showToolbar) {
    if (!os::IsWindow(grid)) return;
    SendGrid(grid, ZGM_SHOWROWNUMBERS, 0, 0);
    SendGrid(grid, ZGM_SETHEADERHEIGHT, 24, 0);
    SendGrid(grid, ZGM_SETTITLEHEIGHT, 22, 0);
    SendGrid(grid, ZGM_SHOWTITLE, 1, 0);
    SendGrid(grid, ZGM_SHOWTOOLBAR, showToolbar ? 1 : 0, 0);

    for (const PaletteEntry& entry : kPalette) SendGrid(grid, ZGM_SETCOLOR, entry.index, entry.value);

    SendGrid(grid, ZGM_SETGRIDLINECOLOR, 31, 0);
    SendGrid(grid, ZGM_SETCELLFCOLOR, 0, 61);
    SendGrid(grid, ZGM_SETCELLFORMAT, 0, ZGF_CENTERED_MULTILINE);

    const os::HFONT font =
        os::CreateFont(16, 0, 0, 0, os::FW_DONTCARE, 0, 0, 0, os::DEFAULT_CHARSET, os::OUT_OUTLINE_PRECIS,
                       os::CLIP_DEFAULT_PRECIS, os::ANTIALIASED_QUALITY, os::VARIABLE_PITCH, u"Arial");
    SendGrid(grid, ZGM_SETFONT, kTitleFontEntry, reinterpret_cast<os::LPARAM>(font));
    SendGrid(grid, ZGM_SETCELLFONT, 0, kTitleFontEntry);
    KeepTitleFont(grid, font);

    for (int i = 1; i <= columns; ++i) {
        SendGrid(grid, ZGM_SETCELLBCOLOR, i, 52);
        SendGrid(grid, ZGM_SETCELLFCOLOR, i, 35);
    }
    for (int i = 1; i <= columns; ++i) {
        SendGrid(grid, ZGM_SETCOLBCOLOR, i, i == 1 ? 36 : 32);
        SendGrid(grid, ZGM_SETCOLFCOLOR, i, i == 1 ? 37 : 33);
    }

    SendGrid(grid, ZGM_AUTOSIZECOLUMNS, 0, 0);
    SendGrid(grid, ZGM_SHRINKTOFIT, 0, 0);
    SendGrid(grid, ZGM_REFRESH, 0, 0);
    SendGrid(grid, ZGM_ALLOWCOPY, 1, 0);
    SendGrid(grid, ZGM_ALLOWPASTE, 1, 0);
}
