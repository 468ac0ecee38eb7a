// Changing values in the property grid: the keys of the shown list, the
// check-box states, the in-place editors over the selected row's value cell
// (edit box, combo boxes, IP address control, date and time pickers, the
// "..." button), how each writes its value back and tells the owner, and the
// chooser dialogs behind the button. Editors are children of the shown list,
// subclassed with their former procedure in the property "Wprc".

#include <algorithm>
#include <string>
#include <vector>

#include "PropGridInternal.h"
#include "gdi/dc.h"
#include "ui/commdlg.h"

using namespace os;

namespace {

bool ShiftHeld() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

int SelectedRow(const PropGridInstance& inst) { return static_cast<int>(SendMessage(inst.list, LB_GETCURSEL, 0, 0)); }

Rect RowRect(const PropGridInstance& inst, int row) {
    Rect r;
    SendMessage(inst.list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return r;
}

void Subclass(HWND hwnd, WNDPROC proc) {
    const LONG_PTR former = SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    SetProp(hwnd, kPgFormerProcProp, reinterpret_cast<HANDLE>(former));
}

// Puts the former procedure back (WM_DESTROY) and lets it finish.
LRESULT Unsubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto former = reinterpret_cast<WNDPROC>(GetProp(hwnd, kPgFormerProcProp));
    if (!former) return DefWindowProc(hwnd, msg, wp, lp);
    SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(former));
    RemoveProp(hwnd, kPgFormerProcProp);
    return CallWindowProc(former, hwnd, msg, wp, lp);
}

LRESULT PropGridEditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT PropGridComboProc(HWND, UINT, WPARAM, LPARAM);
LRESULT PropGridIpProc(HWND, UINT, WPARAM, LPARAM);
LRESULT PropGridDatePickProc(HWND, UINT, WPARAM, LPARAM);
LRESULT PropGridButtonProc(HWND, UINT, WPARAM, LPARAM);

HWND MakeEditor(PropGridInstance& inst, DWORD exStyle, const char16_t* cls, const char16_t* text, DWORD style, int id,
                WNDPROC proc) {
    const HWND h =
        CreateWindowEx(exStyle, cls, text, style, 0, 0, 0, 0, inst.list, ChildId(id), inst.instance, nullptr);
    if (!h) return nullptr;
    SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    if (id != kPgIpAddress) SetWindowTheme(h, u" ", u" ");
    Subclass(h, proc);
    return h;
}

HWND EnsureEditor(PropGridInstance& inst, int id) {
    if (inst.editor) return inst.editor;
    switch (id) {
    case kPgEdit:
        inst.editor = MakeEditor(inst, WS_EX_CLIENTEDGE, u"Edit", u"", 0x40001084, id, PropGridEditProc);
        break;
    case kPgCombo: inst.editor = MakeEditor(inst, 0, u"ComboBox", u"", 0x40200403, id, PropGridComboProc); break;
    case kPgEditCombo: inst.editor = MakeEditor(inst, 0, u"ComboBox", u"", 0x40200402, id, PropGridComboProc); break;
    case kPgIpAddress: {
        INITCOMMONCONTROLSEX icc;
        icc.dwICC = ICC_INTERNET_CLASSES;
        InitCommonControlsEx(&icc);
        inst.editor = MakeEditor(inst, 0, WC_IPADDRESS, u"", WS_CHILD, id, PropGridIpProc);
        break;
    }
    case kPgDatePicker:
        inst.editor = MakeEditor(inst, 0, DATETIMEPICK_CLASS, u"", WS_CHILD, id, PropGridDatePickProc);
        break;
    case kPgTimePicker:
        inst.editor = MakeEditor(inst, 0, DATETIMEPICK_CLASS, u"", 0x40000009, id, PropGridDatePickProc);
        break;
    case kPgButton: inst.editor = MakeEditor(inst, 0, u"Button", u"...", 0x50000000, id, PropGridButtonProc); break;
    default: break;
    }
    return inst.editor;
}

HWND EnsureTimePicker(PropGridInstance& inst) {
    if (!inst.editor2)
        inst.editor2 = MakeEditor(inst, 0, DATETIMEPICK_CLASS, u"", 0x40000009, kPgTimePicker, PropGridDatePickProc);
    return inst.editor2;
}

void HideEditors(PropGridInstance& inst) {
    if (inst.editor) ShowWindow(inst.editor, SW_HIDE);
    if (inst.editor2) ShowWindow(inst.editor2, SW_HIDE);
}

std::u16string WindowText(HWND h) {
    char16_t text[kPgMaxText + 1] = {};
    GetWindowText(h, text, static_cast<int>(kPgMaxText + 1));
    return text;
}

std::u16string PickerText(HWND picker, bool time) {
    SYSTEMTIME t;
    SendMessage(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
    return time ? pgtext::FormatTime(t) : pgtext::FormatDate(t);
}

// The editor `from` got the Enter character: the value is taken from it, the
// editor hidden, and the owner told. With `moveFocus` false (the editor is
// losing the focus anyway) the focus stays where it goes.
// False when the owner destroyed the control on the notification.
bool Commit(PropGridInstance& inst, HWND from, bool moveFocus = true) {
    PropGridStoredEntry* e = inst.current;
    if (!e || inst.committing) return true;
    inst.committing = true;
    switch (e->kind) {
    case PGK_EDIT:
    case PGK_COMBO:
    case PGK_EDITCOMBO: e->value = WindowText(from); break;
    case PGK_IPADDRESS: {
        DWORD a = 0;
        if (inst.editor && SendMessage(inst.editor, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&a)) == 4)
            e->value = pgtext::FormatIp(a);
        break;
    }
    case PGK_DATE:
        if (inst.editor) e->value = PickerText(inst.editor, false);
        break;
    case PGK_TIME:
        if (inst.editor) e->value = PickerText(inst.editor, true);
        break;
    case PGK_DATETIME:
        if (inst.editor && inst.editor2)
            e->value = pgtext::Cut(PickerText(inst.editor, false) + u' ' + PickerText(inst.editor2, true));
        break;
    default: break;
    }
    HideEditors(inst);
    if (moveFocus) SetFocus(inst.list);
    InvalidateRect(inst.list, nullptr, false);
    inst.committing = false;
    return PropGridNotifyOwner(inst);
}

void Cancel(PropGridInstance& inst) {
    inst.committing = true;
    HideEditors(inst);
    SetFocus(inst.list);
    inst.committing = false;
}

void LeaveForOwner(PropGridInstance& inst) {
    inst.hasFocus = 0;
    InvalidateRect(inst.list, nullptr, false);
    SetFocus(inst.owner);
}

void PlaceButton(HWND button, const Rect& row, int x, int top) {
    const int cell = row.right - x;
    const int left = cell >= 20 ? row.right - 2 - 17 : x;
    MoveWindow(button, left, top, cell >= 20 ? 17 : cell, row.bottom - 2 - top, true);
}

void OpenEditor(PropGridInstance& inst) {
    PropGridStoredEntry* e = inst.current;
    const int row = SelectedRow(inst);
    if (!e || row < 0) return;
    const Rect R = RowRect(inst, row);
    const int x = inst.splitterX + (e->kind == PGK_COLOR ? 21 : 1);
    switch (e->kind) {
    case PGK_EDIT: {
        const HWND h = EnsureEditor(inst, kPgEdit);
        if (!h) return;
        MoveWindow(h, x, R.top + 1, R.right - x, R.bottom - R.top - 1, true);
        SetWindowText(h, e->value.c_str());
        ShowWindow(h, SW_SHOW);
        SetFocus(h);
        SendMessage(h, EM_SETSEL, 0, -1);
        return;
    }
    case PGK_COMBO:
    case PGK_EDITCOMBO: {
        const HWND h = EnsureEditor(inst, e->kind == PGK_COMBO ? kPgCombo : kPgEditCombo);
        if (!h) return;
        SendMessage(h, CB_RESETCONTENT, 0, 0);
        MoveWindow(h, x, R.top + 1, R.right - x, R.bottom - R.top + 100, true);
        std::vector<std::u16string> added;
        for (const char16_t* p = e->misc.c_str(); *p; p += std::char_traits<char16_t>::length(p) + 1) {
            if (std::find(added.begin(), added.end(), p) != added.end()) continue;
            added.emplace_back(p);
            SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p));
        }
        ShowWindow(h, SW_SHOW);
        SetFocus(h);
        const auto match = std::find(added.begin(), added.end(), e->value);
        if (match != added.end()) {
            SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(match - added.begin()), 0);
        } else {
            SendMessage(h, CB_SETCURSEL, 0, 0);
            SetWindowText(h, e->value.c_str());
            SendMessage(h, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        }
        return;
    }
    case PGK_STATIC:
    case PGK_CATEGORY: SetFocus(inst.owner); return;
    case PGK_CHECK:
        if (ShiftHeld()) {
            SendMessage(inst.list, WM_KEYDOWN, VK_ESCAPE, 0);
        } else if (e->Armed()) {
            PropGridSetArmed(*e, false);
            SetFocus(inst.owner);
        } else {
            PropGridSetArmed(*e, true);
        }
        PropGridRedrawRow(inst, row);
        return;
    case PGK_IPADDRESS: {
        const HWND h = EnsureEditor(inst, kPgIpAddress);
        if (!h) return;
        MoveWindow(h, x, R.top + 1, R.right - x, R.bottom - R.top - 1, true);
        SendMessage(h, IPM_SETADDRESS, 0, static_cast<LPARAM>(pgtext::ParseIp(e->value)));
        ShowWindow(h, SW_SHOW);
        SetFocus(h);
        return;
    }
    case PGK_DATE:
    case PGK_TIME:
    case PGK_DATETIME: PropGridOpenDateTimeEditor(inst.list, Rect{x, R.top, R.right, R.bottom}, *e); return;
    case PGK_COLOR:
    case PGK_FONT:
    case PGK_FILE:
    case PGK_FOLDER: {
        const HWND h = EnsureEditor(inst, kPgButton);
        if (!h) return;
        PlaceButton(h, R, x, R.top + 2);
        ShowWindow(h, SW_SHOW);
        SetFocus(h);
        return;
    }
    default: return;
    }
}

// The procedure an editor had before it was subclassed.
LRESULT Former(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return PropGridCallFormer(h, msg, wp, lp); }

// Draws the left and top edge of the client rectangle in the window colour,
// and again one pixel further in.
void CoverInnerEdges(HWND h, int passes) {
    Rect r;
    GetClientRect(h, &r);
    HDC dc = GetDC(h);
    for (int i = 0; i < passes; ++i)
        PropGridDrawEdges(dc, Rect{r.left + i, r.top + i, r.right, r.bottom}, 1 | 2, GetSysColor(COLOR_WINDOW));
    ReleaseDC(h, dc);
}

// What the editors do alike: the former procedure goes back on WM_DESTROY,
// all keys are wanted, Enter commits and (`escapeKey`) Escape pressed hides
// the editor. True when the message ended here, with its result.
bool EditorDefaults(PropGridInstance* inst, HWND h, UINT msg, WPARAM wp, LPARAM lp, bool escapeKey, LRESULT& result) {
    result = 0;
    if (msg == WM_DESTROY || !inst) {
        result = msg == WM_DESTROY ? Unsubclass(h, msg, wp, lp) : Former(h, msg, wp, lp);
        return true;
    }
    if (msg == WM_GETDLGCODE) {
        result = DLGC_WANTALLKEYS;
        return true;
    }
    if (msg == WM_CHAR && wp == u'\r') {
        Commit(*inst, h);
        return true;
    }
    if (escapeKey && msg == WM_KEYDOWN && wp == VK_ESCAPE) {
        Cancel(*inst);
        return true;
    }
    return false;
}

LRESULT PropGridEditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    PropGridInstance* inst = PropGridFind(h);
    if (LRESULT r; EditorDefaults(inst, h, msg, wp, lp, true, r)) return r;
    switch (msg) {
    case WM_CHAR:
        if (wp == u'\t' || wp == 0x1B) return 0;
        break;
    case WM_KEYDOWN:
        if (wp == VK_TAB) {
            const bool back = ShiftHeld();
            if (Commit(*inst, h) && !back) SetFocus(inst->owner);
            return 0;
        }
        break;
    case WM_MOUSEWHEEL:
        if (!Commit(*inst, h)) return 0;
        break;
    case WM_KILLFOCUS: PropGridTrackFocus(*inst, reinterpret_cast<HWND>(wp)); break;
    case WM_PAINT: return PropGridPaintEditorBorder(h, msg, wp, lp);
    default: break;
    }
    return Former(h, msg, wp, lp);
}

LRESULT PropGridComboProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    PropGridInstance* inst = PropGridFind(h);
    if (LRESULT r; EditorDefaults(inst, h, msg, wp, lp, true, r)) return r;
    switch (msg) {
    case WM_CHAR:
        if (wp == u'\t') {
            if (ShiftHeld()) {
                Commit(*inst, h);
            } else {
                if (Commit(*inst, h)) LeaveForOwner(*inst);
            }
            return 0;
        }
        break;
    case WM_COMMAND: {
        // The edit field of a drop-down combo takes the combo's keys too.
        const auto child = reinterpret_cast<HWND>(lp);
        char16_t cls[16] = {};
        if (child && !GetProp(child, kPgFormerProcProp) && GetClassName(child, cls, 16) &&
            PropGridEqualNoCase(cls, u"Edit"))
            Subclass(child, PropGridComboProc);
        break;
    }
    case WM_KILLFOCUS: {
        const auto gaining = reinterpret_cast<HWND>(wp);
        if (gaining && GetParent(gaining) == h) return 0;  // to its own edit field
        PropGridTrackFocus(*inst, gaining);
        break;
    }
    case WM_PAINT: {
        const LRESULT r = Former(h, msg, wp, lp);
        CoverInnerEdges(h, 2);
        return r;
    }
    default: break;
    }
    return Former(h, msg, wp, lp);
}

LRESULT PropGridIpProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    PropGridInstance* inst = PropGridFind(h);
    if (LRESULT r; EditorDefaults(inst, h, msg, wp, lp, false, r)) return r;
    const HWND ip = inst->editor;
    const bool field = ip && GetParent(h) == ip;
    switch (msg) {
    case WM_COMMAND: {
        const auto child = reinterpret_cast<HWND>(lp);
        if (child && !GetProp(child, kPgFormerProcProp)) Subclass(child, PropGridIpProc);
        break;
    }
    case WM_CHAR: {
        const int id = field ? GetDlgCtrlID(h) : 1;
        if (wp == u'\t') {
            const bool back = ShiftHeld();
            if (!back && id < 4) {
                const HWND next = GetDlgItem(ip, id + 1);
                SetFocus(next);
                SendMessage(next, EM_SETSEL, 0, -1);
            } else if (back && id > 1) {
                const HWND previous = GetDlgItem(ip, id - 1);
                SetFocus(previous);
                SendMessage(previous, EM_SETSEL, 0, -1);
            } else if (back) {
                Commit(*inst, h);
            } else {
                if (Commit(*inst, h)) LeaveForOwner(*inst);
            }
            return 0;
        }
        if (wp == 0x1B) {
            Cancel(*inst);
            return 0;
        }
        break;
    }
    case WM_PASTE: return 0;
    case WM_MOUSEWHEEL:
        if (!Commit(*inst, h)) return 0;
        break;
    case WM_KILLFOCUS: {
        const auto gaining = reinterpret_cast<HWND>(wp);
        PropGridTrackFocus(*inst, gaining);
        const bool staysInside = gaining && ip && (gaining == ip || GetParent(gaining) == ip);
        if (!staysInside && ip && IsWindowVisible(ip)) Commit(*inst, h, false);
        break;
    }
    case WM_PAINT:
        if (!field) return PropGridPaintEditorBorder(h, msg, wp, lp);
        break;
    default: break;
    }
    return Former(h, msg, wp, lp);
}

LRESULT PropGridDatePickProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    PropGridInstance* inst = PropGridFind(h);
    if (LRESULT r; EditorDefaults(inst, h, msg, wp, lp, false, r)) return r;
    const bool pair = inst->current && inst->current->kind == PGK_DATETIME && inst->editor2;
    const bool isTime = pair && h == inst->editor2;
    switch (msg) {
    case WM_CHAR:
        if (wp == u'\t') {
            const bool back = ShiftHeld();
            if (pair && !back && !isTime) {
                SetFocus(inst->editor2);
            } else if (pair && back && isTime) {
                SetFocus(inst->editor);
            } else {
                if (Commit(*inst, h) && !back) SetFocus(inst->owner);
            }
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE) {
            // Hidden without a commit; the focus goes to the shown list, as from
            // the other editors, so that keys keep reaching the control.
            Cancel(*inst);
            return 0;
        }
        break;
    case WM_MOUSEWHEEL:
        if (!Commit(*inst, h)) return 0;
        break;
    case WM_KILLFOCUS: {
        const auto gaining = reinterpret_cast<HWND>(wp);
        PropGridTrackFocus(*inst, gaining);
        const bool toPartner = pair && (gaining == inst->editor || gaining == inst->editor2);
        if (!toPartner && IsWindowVisible(h)) Commit(*inst, h, false);
        break;
    }
    case WM_PAINT: {
        if (inst->oldSystem) return PropGridPaintEditorBorder(h, msg, wp, lp);
        const LRESULT r = Former(h, msg, wp, lp);
        CoverInnerEdges(h, 1);
        Rect c;
        GetClientRect(h, &c);
        HDC dc = GetDC(h);
        PropGridDrawEdges(dc, Rect{c.left + 1, c.top + 1, c.right, c.bottom + 2}, 1 | 2 | 4 | 8,
                          GetSysColor(COLOR_WINDOW));
        ReleaseDC(h, dc);
        return r;
    }
    default: break;
    }
    return Former(h, msg, wp, lp);
}

LRESULT PropGridButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    PropGridInstance* inst = PropGridFind(h);
    if (msg == WM_DESTROY || !inst) return msg == WM_DESTROY ? Unsubclass(h, msg, wp, lp) : Former(h, msg, wp, lp);
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (wp == VK_RETURN) return Former(h, msg, VK_SPACE, lp);  // Enter clicks the button
        if (msg == WM_KEYUP) break;
        if (wp == VK_TAB && !ShiftHeld()) {
            ShowWindow(h, SW_HIDE);
            SetFocus(inst->owner);
            return 0;
        }
        if (wp == VK_TAB || wp == VK_ESCAPE) {
            Cancel(*inst);
            return 0;
        }
        break;
    case WM_MOUSEWHEEL: Cancel(*inst); return 0;
    case WM_KILLFOCUS:
        PropGridTrackFocus(*inst, reinterpret_cast<HWND>(wp));
        if (!inst->committing) ShowWindow(h, SW_HIDE);
        break;
    default: break;
    }
    return Former(h, msg, wp, lp);
}

int BrowseProc(HWND dialog, UINT msg, LPARAM lp, LPARAM data) {
    if (msg == BFFM_INITIALIZED) {
        SendMessage(dialog, BFFM_SETSELECTIONW, 1, data);
    } else if (msg == BFFM_SELCHANGED) {
        char16_t path[kMaxPath] = {};
        if (SHGetPathFromIDList(reinterpret_cast<PIDLIST_ABSOLUTE>(lp), path))
            SendMessage(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

// Runs the chooser of `e` and gives the new value text (or keeps it).
void RunChooser(PropGridInstance& inst, PropGridStoredEntry& e) {
    switch (e.kind) {
    case PGK_COLOR: {
        CHOOSECOLOR cc;
        cc.hwndOwner = inst.list;
        cc.rgbResult = pgtext::ParseColor(e.value);
        cc.lpCustColors = inst.customColors;
        cc.Flags = CC_RGBINIT | CC_FULLOPEN;
        if (ChooseColor(&cc)) e.value = pgtext::FormatColor(cc.rgbResult);
        return;
    }
    case PGK_FONT: {
        PropGridFontSpec desc = pgtext::ParseFont(e.value);
        CHOOSEFONT cf;
        cf.hwndOwner = inst.list;
        cf.hInstance = inst.instance;
        cf.lpLogFont = &desc.font;
        cf.rgbColors = desc.color;
        cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
        if (ChooseFont(&cf)) {
            desc.color = cf.rgbColors;
            e.value = pgtext::FormatFont(desc);
        }
        return;
    }
    case PGK_FILE: {
        const pgtext::FileSpecTexts read = pgtext::ReadFileSpecForChooser(e.misc);
        const std::u16string title = read.title == u"?" ? u"Select file" : read.title;
        std::u16string folder;
        if (read.path != u"?") {
            const std::size_t cut = read.path.find_last_of(u"\\/");
            folder = cut == std::u16string::npos ? read.path : read.path.substr(0, cut);
        }
        std::u16string filter = read.filter == u"?" ? std::u16string(u"All Files (*.*)\0*.*\0", 20) : read.filter;
        std::replace(filter.begin(), filter.end(), u'\t', u'\0');
        filter.append(2, u'\0');
        const std::u16string extension = read.extension == u"?" ? u"txt" : read.extension;
        char16_t file[kMaxPath] = {};
        OPENFILENAME ofn;
        ofn.hwndOwner = inst.list;
        ofn.hInstance = inst.instance;
        ofn.lpstrFilter = filter.c_str();
        ofn.lpstrFile = file;
        ofn.nMaxFile = kMaxPath;
        ofn.lpstrInitialDir = read.path == u"?" ? nullptr : folder.c_str();
        ofn.lpstrTitle = title.c_str();
        ofn.lpstrDefExt = extension.c_str();
        ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        e.value = GetOpenFileName(&ofn) ? pgtext::Cut(file) : std::u16string();
        e.misc = pgtext::FormatFileSpec(title, e.value, filter.c_str(), extension);
        return;
    }
    case PGK_FOLDER: {
        const std::u16string start = e.value;
        char16_t name[kMaxPath] = {};
        BROWSEINFO bi;
        bi.hwndOwner = inst.list;
        bi.pszDisplayName = name;
        bi.lpszTitle = u"";
        bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
        bi.lpfn = BrowseProc;
        bi.lParam = reinterpret_cast<LPARAM>(start.c_str());
        char16_t path[kMaxPath] = {};
        if (PIDLIST_ABSOLUTE chosen = SHBrowseForFolder(&bi)) {
            SHGetPathFromIDList(chosen, path);
            FreeIDList(chosen);
        }
        e.value = pgtext::Cut(path);
        return;
    }
    default: return;
    }
}

}  // namespace

LRESULT PropGridCallFormer(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto former = reinterpret_cast<WNDPROC>(GetProp(h, kPgFormerProcProp));
    return former ? CallWindowProc(former, h, msg, wp, lp) : DefWindowProc(h, msg, wp, lp);
}

void PropGridDestroyEditors(PropGridInstance& inst) {
    inst.committing = true;
    for (HWND* h : {&inst.editor, &inst.editor2}) {
        if (*h) DestroyWindow(*h);
        *h = nullptr;
    }
    inst.committing = false;
}

bool PropGridCommitOpenEditors(PropGridInstance& inst) {
    const HWND control = inst.control;
    for (HWND h : {inst.editor, inst.editor2})
        if (h && IsWindowVisible(h)) SendMessage(h, WM_CHAR, u'\r', 0);
    return PropGridAlive(&inst, control);
}

void PropGridPutEditorAway(PropGridInstance& inst) {
    PropGridStoredEntry* e = inst.current;
    if (!e) return;
    if (e->kind == PGK_CHECK) PropGridSetArmed(*e, false);
    if (!inst.editor) return;
    const int id = GetDlgCtrlID(inst.editor);
    inst.committing = true;
    if (id != kPgButton) {
        std::u16string text = WindowText(inst.editor);
        if (inst.editor2) text = pgtext::Cut(text + u' ' + WindowText(inst.editor2));
        e->value = text;
    }
    HideEditors(inst);
    inst.committing = false;
}

void PropGridShowEditorAgain(PropGridInstance& inst) {
    const PropGridStoredEntry* e = inst.current;
    if (!e || e->kind == PGK_STATIC || e->kind == PGK_CHECK || e->kind == PGK_CATEGORY) return;
    for (HWND h : {inst.editor, inst.editor2})
        if (h) ShowWindow(h, SW_SHOW);
}

void PropGridOpenDateTimeEditor(HWND list, const Rect& cell, PropGridStoredEntry& entry) {
    PropGridInstance* inst = PropGridFind(list);
    if (!inst) return;
    const int top = cell.top + 1;
    const int height = cell.bottom - top;
    SYSTEMTIME t;
    HWND first = nullptr;
    if (entry.kind == PGK_DATE) {
        first = EnsureEditor(*inst, kPgDatePicker);
        if (!first) return;
        MoveWindow(first, cell.left, top, cell.right - cell.left, height, true);
        pgtext::ParseDate(entry.value, t);
    } else if (entry.kind == PGK_TIME) {
        first = EnsureEditor(*inst, kPgTimePicker);
        if (!first) return;
        MoveWindow(first, cell.left, top, cell.right - cell.left, height, true);
        GetLocalTime(&t);
        pgtext::ParseTime(entry.value, t);
    } else {
        first = EnsureEditor(*inst, kPgDatePicker);
        const HWND second = EnsureTimePicker(*inst);
        if (!first || !second) return;
        const int half = (cell.right - cell.left) / 2;
        MoveWindow(first, cell.left, top, half, height, true);
        MoveWindow(second, cell.left + half, top, cell.right - cell.left - half, height, true);
        pgtext::ParseDateTime(entry.value, t);
    }
    for (HWND h : {inst->editor, inst->editor2}) {
        if (!h) continue;
        SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
        ShowWindow(h, SW_SHOW);
    }
    SetFocus(first);
}

void PropGridRepositionEditor(HWND list) {
    PropGridInstance* inst = PropGridFind(list);
    if (!inst) return;
    const int row = SelectedRow(*inst);
    PropGridStoredEntry* e = inst->current;
    if (e && row >= 0 && e->kind == PGK_CHECK && inst->repositionArmed) {
        PropGridSetArmed(*e, true);
        PropGridRedrawRow(*inst, row);
    }
    if (!e || row < 0 || !inst->editor || !inst->repositionEditor) {
        SetFocus(list);
        return;
    }
    const Rect R = RowRect(*inst, row);
    const int x = inst->splitterX + 1;
    const int id = GetDlgCtrlID(inst->editor);
    if (id == kPgButton) {
        PlaceButton(inst->editor, R, x, R.top + 3);
    } else if (e->kind == PGK_DATETIME && inst->editor2) {
        const int half = (R.right - x) / 2;
        MoveWindow(inst->editor, x, R.top + 1, half, R.bottom - R.top - 1, true);
        MoveWindow(inst->editor2, x + half, R.top + 1, R.right - x - half, R.bottom - R.top - 1, true);
        ShowWindow(inst->editor2, SW_SHOW);
    } else {
        const bool combo = id == kPgCombo || id == kPgEditCombo;
        MoveWindow(inst->editor, x, R.top + 1, R.right - x, R.bottom - R.top - 1 + (combo ? 100 : 0), true);
    }
    ShowWindow(inst->editor, SW_SHOW);
    SetFocus(inst->editor);
}

void PropGridLaunchItemDialog(HWND list, int commandId, HWND button) {
    PropGridInstance* inst = PropGridFind(list);
    if (!inst || commandId != kPgButton || !inst->current) return;
    const HWND control = inst->control;
    PropGridStoredEntry* e = inst->current;
    RunChooser(*inst, *e);
    // The dialog ran a loop of its own: the control may be gone, or the entry replaced.
    inst = static_cast<PropGridInstance*>(GetProp(control, kPgInstanceProp));
    if (!PropGridAlive(inst, control) || !inst) return;
    if (IsWindow(button)) ShowWindow(button, SW_HIDE);
    SetFocus(inst->list);
    InvalidateRect(inst->list, nullptr, true);
    PropGridNotifyOwner(*inst);
}

LRESULT PropGridPaintEditorBorder(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    PropGridCallFormer(h, msg, wp, lp);
    Rect w;
    GetWindowRect(h, &w);
    Point corner{w.left, w.top};
    ScreenToClient(h, &corner);
    Rect r{corner.x + 2, corner.y + 2, corner.x + w.Width(), corner.y + w.Height()};
    HDC dc = GetDC(h);
    PropGridDrawEdges(dc, r, 1 | 2 | 4 | 8, GetSysColor(COLOR_WINDOW));
    PropGridDrawEdges(dc, Rect{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1}, 1 | 2 | 4 | 8,
                      GetSysColor(COLOR_WINDOW));
    ReleaseDC(h, dc);
    return 1;
}

void PropGridListKeyDown(HWND list, WPARAM key, LPARAM keyData) {
    PropGridInstance* inst = PropGridFind(list);
    PropGridStoredEntry* e = inst ? inst->current : nullptr;
    if (!e) {
        if (!inst) PropGridCallFormer(list, WM_KEYDOWN, key, keyData);
        return;
    }
    const int row = SelectedRow(*inst);
    if (e->kind == PGK_CATEGORY) {
        const bool expand = key == VK_RIGHT || key == VK_ADD || key == VK_OEM_PLUS;
        const bool collapse = key == VK_LEFT || key == VK_SUBTRACT || key == VK_OEM_MINUS;
        if ((expand && e->collapsed) || (collapse && !e->collapsed) || key == VK_SPACE) {
            PropGridToggleCategory(*inst, row);
            return;
        }
    } else if (e->kind == PGK_CHECK) {
        if (key == VK_RETURN || key == VK_SPACE) {
            if (e->Armed()) {
                e->value = PropGridEqualNoCase(e->value, u"T") ? u"F" : u"T";
                PropGridRedrawRow(*inst, row);
                if (!PropGridNotifyOwner(*inst)) return;
            }
        } else if (key == VK_ESCAPE) {
            PropGridSetArmed(*e, false);
            PropGridRedrawRow(*inst, row);
        } else if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && e->Armed()) {
            return;
        }
    }
    if (key == VK_TAB) OpenEditor(*inst);
    if (key == VK_PRIOR || key == VK_NEXT) {
        PropGridCallFormer(list, WM_KEYDOWN, key == VK_PRIOR ? VK_HOME : VK_END, keyData);
        return;
    }
    PropGridCallFormer(list, WM_KEYDOWN, key, keyData);
}

LRESULT PropGridListProc(HWND list, UINT msg, WPARAM wp, LPARAM lp) {
    PropGridInstance* inst = PropGridFind(list);
    if (msg == WM_DESTROY) return Unsubclass(list, msg, wp, lp);
    if (!inst) return PropGridCallFormer(list, msg, wp, lp);
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN: PropGridListKeyDown(list, wp, lp); return 0;
    case WM_MOUSEMOVE: PropGridListMouseMove(list, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        PropGridListButtonDown(list, msg == WM_LBUTTONDBLCLK, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_LBUTTONUP: PropGridListButtonUp(list, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;
    case WM_SETFOCUS:
        inst->hasFocus = 1;
        InvalidateRect(list, nullptr, false);
        return 0;
    case WM_KILLFOCUS:
        PropGridTrackFocus(*inst, reinterpret_cast<HWND>(wp));
        if (inst->current && inst->current->Armed()) {
            PropGridSetArmed(*inst->current, false);
            InvalidateRect(list, nullptr, false);
        }
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_MBUTTONDOWN:
        inst->hasFocus = 1;
        inst->repositionEditor = inst->editor && IsWindowVisible(inst->editor);
        inst->repositionArmed = inst->current && inst->current->Armed();
        if (inst->current) PropGridSetArmed(*inst->current, false);
        inst->committing = true;
        HideEditors(*inst);
        inst->committing = false;
        inst->reposition = 1;
        break;
    case WM_SETCURSOR:
        if (inst->reposition) {
            inst->reposition = 0;
            PropGridRepositionEditor(list);
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wp) == kPgButton && HIWORD(wp) == BN_CLICKED) {
            PropGridLaunchItemDialog(list, kPgButton, reinterpret_cast<HWND>(lp));
            return 0;
        }
        break;
    default: break;
    }
    return PropGridCallFormer(list, msg, wp, lp);
}
