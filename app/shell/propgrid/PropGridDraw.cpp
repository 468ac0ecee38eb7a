// How the property grid looks and takes the mouse: owner-drawn rows, the
// background colours, the layout of the shown list and the description
// panel, the column splitter (in the shown list) and the panel splitter (in
// the control), focus tracking and the tool tip showing a row's value.

#include <algorithm>
#include <string>

#include "PropGridInternal.h"
#include "gdi/dc.h"
#include "support/TextForms.h"

using namespace os;

namespace {

inline constexpr COLORREF kCategoryFill = 0xD7EBFA;
inline constexpr COLORREF kCategorySign = 0xCD0000;
// Tool records are handed in at their version-2 size, without the reserved pointer.
inline constexpr UINT kToolInfoV2Size = sizeof(TOOLINFO) - sizeof(void*);

int MulDivRound(int a, int b, int c) {
    if (c == 0) return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long q = (p >= 0) == (c > 0) ? (std::abs(p) + std::abs(c) / 2) / std::abs(c)
                                            : -((std::abs(p) + std::abs(c) / 2) / std::abs(c));
    return static_cast<int>(q);
}

void Fill(HDC dc, const Rect& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    dc->FillRect(&r, brush);
    DeleteObject(brush);
}

void Frame(HDC dc, const Rect& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    dc->FrameRect(&r, brush);
    DeleteObject(brush);
}

// The list's font at another weight.
HFONT ListFontAt(HWND list, int weight) {
    LOGFONT lf;
    auto* font = reinterpret_cast<HFONT>(SendMessage(list, WM_GETFONT, 0, 0));
    if (!font || GetObject(font, sizeof lf, &lf) != sizeof lf)
        GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfWeight = weight;
    return CreateFontIndirect(&lf);
}

void Text(HDC dc, const std::u16string& text, Rect r, COLORREF color) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    dc->DrawText(text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
}

std::u16string FontPreview(const PropGridFontSpec& desc, int points) {
    const std::string n = std::to_string(points);
    return pgtext::FromPointer(desc.font.lfFaceName, 32) + u' ' + Utf8ToWide(n);
}

void DrawCategory(PropGridInstance& inst, HDC dc, const Rect& R, const PropGridStoredEntry& e, bool selected) {
    const Rect box{R.left + 4, R.top + 4, R.left + 13, R.top + 13};
    Fill(dc, box, kCategoryFill);
    Frame(dc, box, RGB(0, 0, 0));
    HPEN pen = CreatePen(PS_SOLID, 0, kCategorySign);
    dc->SelectObject(pen);
    dc->MoveToEx(R.left + 6, R.top + 8, nullptr);
    dc->LineTo(R.left + 11, R.top + 8);
    if (e.collapsed) {
        dc->MoveToEx(R.left + 8, R.top + 6, nullptr);
        dc->LineTo(R.left + 8, R.top + 11);
    }
    dc->SelectObject(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    DeleteObject(pen);
    if (selected && inst.hasFocus) {
        const Rect focus{R.left + 16 + 2, R.top + 2, R.right - 2, R.bottom - 2};
        dc->FrameRect(&focus, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    HFONT bold = ListFontAt(inst.list, FW_BOLD);
    dc->SelectObject(bold);
    Text(dc, e.category, Rect{R.left + 22, R.top + 3, R.right - 6, R.bottom + 3}, GetSysColor(COLOR_BTNTEXT));
    dc->SelectObject(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    DeleteObject(bold);
}

void DrawEntry(PropGridInstance& inst, HDC dc, const Rect& R, const PropGridStoredEntry& e, bool selected) {
    const int split = inst.splitterX;
    HFONT normal = ListFontAt(inst.list, FW_NORMAL);
    dc->SelectObject(normal);

    const Rect label{R.left + 16, R.top, split, R.bottom};
    const bool focused = selected && inst.hasFocus;
    Fill(dc, label, GetSysColor(focused ? COLOR_HIGHLIGHT : selected ? COLOR_BTNFACE : COLOR_WINDOW));
    Text(dc, e.label, Rect{label.left + 3, R.top + 3, label.right - 3, R.bottom + 3},
         GetSysColor(focused    ? COLOR_HIGHLIGHTTEXT
                     : selected ? COLOR_BTNTEXT
                                : COLOR_WINDOWTEXT));
    PropGridDrawEdges(dc, label, 2 | 4, GetSysColor(COLOR_BTNFACE));

    const bool swatch = e.kind == PGK_COLOR || e.kind == PGK_CHECK;
    if (swatch) {
        const Rect cell{split + 1, R.top, split + 21, R.bottom};
        Fill(dc, cell, GetSysColor(COLOR_WINDOW));
        const Rect box{cell.left + 2, R.top + 3, cell.left + 17, R.top + 18};
        if (e.kind == PGK_COLOR) {
            Fill(dc, box, pgtext::ParseColor(e.value));
            Frame(dc, box, RGB(0, 0, 0));
        } else {
            if (e.Armed()) Fill(dc, cell, GetSysColor(COLOR_HIGHLIGHT));
            dc->DrawFrameControl(&box, DFC_BUTTON,
                                 DFCS_BUTTONCHECK | (PropGridEqualNoCase(e.value, u"T") ? DFCS_CHECKED : 0));
            if (GetWindowLongPtr(inst.list, GWLP_USERDATA) & 1) {
                Frame(dc, box, GetSysColor(COLOR_BTNFACE));
                Frame(dc, Rect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, GetSysColor(COLOR_WINDOW));
            }
        }
        PropGridDrawEdges(dc, cell, 2, GetSysColor(COLOR_BTNFACE));
    }

    const Rect value{split + (swatch ? 21 : 1), R.top, R.right, R.bottom};
    Fill(dc, value, GetSysColor(COLOR_WINDOW));
    const Rect textRect{value.left + 3, R.top + 3, R.right + 3, R.bottom + 3};
    if (e.kind == PGK_FONT) {
        PropGridFontSpec desc = pgtext::ParseFont(e.value);
        const int points = PropGridPointSize(desc, dc);
        if (points > 0) {
            TEXTMETRIC tm;
            if (dc->GetTextMetrics(&tm)) desc.font.lfHeight = tm.tmHeight + 2;
            HFONT preview = CreateFontIndirect(&desc.font);
            dc->SelectObject(preview);
            Text(dc, FontPreview(desc, points), textRect, desc.color);
            dc->SelectObject(normal);
            DeleteObject(preview);
        }
    } else if (e.kind != PGK_CHECK) {
        Text(dc, e.value, textRect, GetSysColor(COLOR_WINDOWTEXT));
    }
    PropGridDrawEdges(dc, value, 2, GetSysColor(COLOR_BTNFACE));
    dc->SelectObject(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    DeleteObject(normal);
}

void DragLine(HDC dc, int x1, int y1, int x2, int y2) {
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HPEN former = dc->SelectObject(pen);
    PropGridXorLine(dc, x1, y1, x2, y2);
    dc->SelectObject(former);
    DeleteObject(pen);
}

void PanelDragLine(PropGridInstance& inst) {
    HDC dc = GetDC(inst.control);
    DragLine(dc, inst.dragLeft, inst.dragY, inst.dragRight, inst.dragY);
    ReleaseDC(inst.control, dc);
}

void ColumnDragLine(PropGridInstance& inst, int x) {
    HDC dc = GetDC(inst.list);
    PropGridXorLine(dc, x, inst.dragTop, x, inst.dragBottom);
    ReleaseDC(inst.list, dc);
}

// Confines the pointer to a window's rectangle, less the given margins.
void Confine(HWND hwnd, int left, int top, int right, int bottom) {
    Rect r;
    GetWindowRect(hwnd, &r);
    const Rect inside{r.left + left, r.top + top, std::max(r.left + left + 1, r.right - right),
                      std::max(r.top + top + 1, r.bottom - bottom)};
    ClipCursor(&inside);
}

void UpdateTip(PropGridInstance& inst, int x, int y) {
    std::u16string text;
    if (x >= inst.splitterX + 5 && !inst.dragging) {
        const LRESULT hit = SendMessage(inst.list, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
        if (const PropGridStoredEntry* e = PropGridRowEntry(inst.list, LOWORD(static_cast<std::uint64_t>(hit)))) {
            if (e->kind == PGK_FONT) {
                const PropGridFontSpec desc = pgtext::ParseFont(e->value);
                HDC dc = GetDC(inst.list);
                text = FontPreview(desc, PropGridPointSize(desc, dc));
                ReleaseDC(inst.list, dc);
            } else if (e->kind != PGK_CHECK) {
                text = e->value;
            }
        }
    }
    text = pgtext::Cut(text, kPgMaxTip);
    char16_t shown[kPgMaxTip + 1] = {};
    TOOLINFO ti;
    ti.cbSize = kToolInfoV2Size;
    ti.lpszText = shown;
    SendMessage(inst.toolTip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti));
    // An empty text (the label column, a check box, a drag) leaves the old
    // tip; any other text that differs replaces it.
    if (text.empty() || text == shown) return;
    ti.lpszText = text.data();
    SendMessage(inst.toolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

}  // namespace

int PropGridPointSize(const PropGridFontSpec& desc, HDC dc) {
    return -MulDivRound(desc.font.lfHeight, 72, dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96);
}

void PropGridDrawEdges(HDC dc, const Rect& r, unsigned edges, COLORREF color) {
    LOGPEN stock;
    GetObject(GetStockObject(BLACK_PEN), sizeof stock, &stock);
    HPEN pen = CreatePen(static_cast<int>(stock.lopnStyle), stock.lopnWidth.x, color);
    HPEN former = dc->SelectObject(pen);
    if (edges & 1) dc->MoveToEx(r.left, r.top, nullptr), dc->LineTo(r.left, r.bottom);
    if (edges & 2) dc->MoveToEx(r.left, r.top, nullptr), dc->LineTo(r.right, r.top);
    if (edges & 4) dc->MoveToEx(r.right, r.top, nullptr), dc->LineTo(r.right, r.bottom);
    if (edges & 8) dc->MoveToEx(r.left, r.bottom, nullptr), dc->LineTo(r.right, r.bottom);
    dc->SelectObject(former);
    DeleteObject(pen);
}

void PropGridXorLine(HDC dc, int x1, int y1, int x2, int y2) {
    const int former = dc->SetROP2(R2_NOT);
    dc->MoveToEx(x1, y1, nullptr);
    dc->LineTo(x2, y2);
    dc->SetROP2(former);
}

void PropGridDrawItem(const DRAWITEMSTRUCT* dis) {
    if (!dis || dis->itemID == 0xFFFFFFFFu || !(dis->itemAction & ODA_DRAWENTIRE) || !dis->hDC) return;
    PropGridInstance* inst = PropGridFind(dis->hwndItem);
    auto* e = reinterpret_cast<const PropGridStoredEntry*>(dis->itemData);
    if (!inst || dis->hwndItem != inst->list || !e) return;
    const Rect& R = dis->rcItem;
    if (inst->splitterX == 0) inst->splitterX = (R.right - R.left) / 2;
    HDC dc = dis->hDC;
    const int saved = dc->SaveDC();
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    if (e->kind == PGK_CATEGORY)
        DrawCategory(*inst, dc, R, *e, selected);
    else
        DrawEntry(*inst, dc, R, *e, selected);
    dc->RestoreDC(saved);
}

LRESULT PropGridCtlColor(PropGridInstance& inst, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CTLCOLORLISTBOX) {
        if (inst.background) DeleteObject(inst.background);
        inst.background = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        if (auto* dc = reinterpret_cast<HDC>(wp)) {
            dc->SetTextColor(GetSysColor(COLOR_MENUTEXT));
            dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
        }
        return reinterpret_cast<LRESULT>(inst.background);
    }
    if (inst.description) {
        Rect client;
        GetClientRect(inst.control, &client);
        HDC dc = GetDC(inst.control);
        Fill(dc, Rect{0, inst.descriptionTop - 2, client.right, inst.descriptionTop}, GetSysColor(COLOR_BTNFACE));
        ReleaseDC(inst.control, dc);
    }
    return DefWindowProc(inst.control, msg, wp, lp);
}

void PropGridLayout(HWND control, int width, int height) {
    PropGridInstance* inst = PropGridFind(control);
    if (!inst) return;
    inst->descriptionTop = height - inst->descriptionHeight;
    if (inst->description) {
        SetWindowPos(inst->list, nullptr, 0, 0, width, std::max(0, inst->descriptionTop - 2),
                     SWP_NOMOVE | SWP_NOZORDER);
        MoveWindow(inst->description, 0, inst->descriptionTop, width, inst->descriptionHeight, true);
    } else {
        SetWindowPos(inst->list, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }
    if (inst->toolTip) {
        TOOLINFO ti;
        ti.cbSize = kToolInfoV2Size;
        ti.hwnd = inst->list;
        GetClientRect(control, &ti.rect);
        SendMessage(inst->toolTip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    if (inst->current) PropGridSetArmed(*inst->current, false);
    // Selection processing closes any editor; a resize leaves the keyboard
    // with a window outside the grid (the drawing) where it is.
    const HWND focus = GetFocus();
    inst->keepFocus = focus && focus != control && !IsChild(control, focus);
    SendMessage(control, WM_COMMAND, MAKEWPARAM(kPgShownList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(inst->list));
    if ((inst = PropGridFind(control))) inst->keepFocus = false;
}

void PropGridShowDescription(PropGridInstance& inst, bool on) {
    if (on) {
        if (!inst.description) {
            inst.description = CreateWindowEx(0, u"Static", u"", 0x40800000, 0, 0, 0, 0, inst.control,
                                              ChildId(kPgDescription), inst.instance, nullptr);
            if (inst.description)
                SendMessage(inst.description, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                            0);
        }
        if (inst.description) ShowWindow(inst.description, SW_SHOW);
    } else if (inst.description) {
        DestroyWindow(inst.description);
        inst.description = nullptr;
    }
    Rect client;
    GetClientRect(inst.control, &client);
    PropGridLayout(inst.control, client.right, client.bottom);
}

void PropGridShowToolTips(PropGridInstance& inst, bool on) {
    if (!on) {
        if (inst.toolTip) DestroyWindow(inst.toolTip);
        inst.toolTip = nullptr;
        return;
    }
    if (!inst.toolTip) {
        inst.toolTip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, 0x80000003, CW_USEDEFAULT, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, inst.list, nullptr, inst.instance, nullptr);
        if (!inst.toolTip) return;
        SendMessage(inst.toolTip, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        SetWindowPos(inst.toolTip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        TOOLINFO ti;
        ti.cbSize = kToolInfoV2Size;
        ti.uFlags = TTF_SUBCLASS;
        ti.hwnd = inst.list;
        GetClientRect(inst.list, &ti.rect);
        ti.lpszText = const_cast<char16_t*>(u"");
        SendMessage(inst.toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    TOOLINFO ti;
    ti.cbSize = kToolInfoV2Size;
    ti.hwnd = inst.list;
    GetClientRect(inst.control, &ti.rect);
    SendMessage(inst.toolTip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
}

LRESULT PropGridControlMouse(PropGridInstance& inst, UINT msg, int y) {
    const bool nearPanel = std::abs(y - inst.descriptionTop) <= kPgSplitterZone;
    switch (msg) {
    case WM_MOUSEMOVE:
        if (nearPanel) {
            SetCursor(LoadCursor(nullptr, IDC_SIZENS));
        } else if (inst.dragging) {
            PanelDragLine(inst);
            inst.dragY = y;
            PanelDragLine(inst);
        } else {
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
        }
        return 0;
    case WM_LBUTTONDOWN: {
        if (!nearPanel) return 0;
        SetCursor(LoadCursor(nullptr, IDC_SIZENS));
        Confine(inst.control, 0, 10, 0, 10);
        Rect window;
        GetWindowRect(inst.control, &window);
        inst.dragging = 1;
        inst.dragLeft = 0;
        inst.dragRight = window.Width();
        inst.dragY = y;
        PanelDragLine(inst);
        SetCapture(inst.control);
        return 0;
    }
    case WM_LBUTTONUP: {
        if (!inst.dragging) return 0;
        inst.dragging = 0;
        ReleaseCapture();
        ClipCursor(nullptr);
        PanelDragLine(inst);  // erased
        Rect client;
        GetClientRect(inst.control, &client);
        inst.dragY = std::clamp(y, 0, client.bottom);
        inst.descriptionHeight = client.bottom - inst.dragY;
        PropGridLayout(inst.control, client.right, client.bottom);
        InvalidateRect(inst.control, nullptr, true);
        return 0;
    }
    default: return 0;
    }
}

void PropGridTrackFocus(PropGridInstance& inst, HWND gaining) {
    auto inside = [gaining](HWND w) { return w && (gaining == w || IsChild(w, gaining)); };
    const int had = inst.hasFocus;
    inst.hasFocus = gaining && (inside(inst.list) || inside(inst.description) || gaining == inst.toolTip) ? 1 : 0;
    if (!inst.hasFocus && had) InvalidateRect(inst.list, nullptr, false);
}

void PropGridListMouseMove(HWND list, int x, int y) {
    PropGridInstance* inst = PropGridFind(list);
    if (!inst) return;
    if (inst->dragging) {
        ColumnDragLine(*inst, inst->dragX);
        ColumnDragLine(*inst, x);
        inst->dragX = x;
    } else if (std::abs(x - inst->splitterX) <= kPgSplitterZone) {
        SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    }
    if (inst->toolTip) UpdateTip(*inst, x, y);
}

void PropGridListButtonDown(HWND list, bool doubleClick, int x, int y) {
    PropGridInstance* inst = PropGridFind(list);
    if (!inst) return;
    if (std::abs(x - inst->splitterX) > kPgSplitterZone) {
        inst->dragging = 0;
        if (doubleClick) {
            const int row =
                LOWORD(static_cast<std::uint64_t>(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y))));
            const PropGridStoredEntry* e = PropGridRowEntry(list, row);
            if (e && e->kind == PGK_CATEGORY) PropGridToggleCategory(*inst, row);
        }
        return;
    }
    SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    Confine(list, 16, 0, 10, 0);
    inst->dragging = 1;
    Rect client;
    GetClientRect(list, &client);
    inst->dragTop = client.top;
    inst->dragBottom = client.bottom;
    inst->dragX = x;
    ColumnDragLine(*inst, x);
    PropGridPutEditorAway(*inst);
    SetCapture(list);
}

void PropGridListButtonUp(HWND list, int x, int y) {
    PropGridInstance* inst = PropGridFind(list);
    if (!inst) return;
    const bool dragged = inst->dragging != 0;
    if (dragged) {
        inst->dragging = 0;
        ReleaseCapture();
        ClipCursor(nullptr);
        ColumnDragLine(*inst, inst->dragX);  // erased
        inst->splitterX = x;
        InvalidateRect(list, nullptr, true);
        PropGridShowEditorAgain(*inst);
    } else {
        const int row = LOWORD(static_cast<std::uint64_t>(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y))));
        if (SendMessage(list, LB_GETCURSEL, 0, 0) != row) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    }
    if (!PropGridCommitOpenEditors(*inst)) return;
    SendMessage(inst->control, WM_COMMAND, MAKEWPARAM(kPgShownList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    const PropGridStoredEntry* e = inst->current;
    if (!e || e->kind == PGK_STATIC || e->kind == PGK_CATEGORY) return;
    SendMessage(list, WM_KEYDOWN, e->Armed() ? VK_SPACE : VK_TAB, 0);
}
