// The property grid's window, its entry store and categories, and the
// owner's message interface. The control owns two list boxes without
// strings: the shown list (visible rows: category rows and the entries of
// expanded categories) and the hidden store (every entry in the owner's
// order). Both hold PropGridStoredEntry pointers as item data; the store
// owns the entries, the shown list its category rows.

#include <algorithm>
#include <cwctype>
#include <vector>

#include "PropGridInternal.h"
#include "ui/controls.h"

using namespace os;

namespace {

inline constexpr const char16_t* kClassName = u"PropGridCtl";

// The records a get hands out: static, shared by every grid, valid until
// the next get, set, delete or reset.
struct GetRecords {
    PropGridEntry entry;
    SYSTEMTIME time;
    PropGridFontSpec font;
    PropGridFileSpec file;
    pgtext::FileSpecTexts fileTexts;
};
GetRecords& Records() {
    static GetRecords records;
    return records;
}

PropGridNotify& NotifyRecord() {
    static PropGridNotify record;
    return record;
}

const SYSTEMTIME* TimeOf(std::uint64_t value) { return reinterpret_cast<const SYSTEMTIME*>(value); }

// The stored text of a typed value; a file entry's file description text goes to misc.
std::u16string ValueText(const PropGridEntry& e, std::u16string& misc) {
    switch (e.kind) {
    case PGK_EDIT:
    case PGK_COMBO:
    case PGK_EDITCOMBO:
    case PGK_STATIC:
    case PGK_FOLDER: return pgtext::FromPointer(reinterpret_cast<const char16_t*>(e.value));
    case PGK_COLOR: return pgtext::FormatColor(static_cast<COLORREF>(e.value));
    case PGK_FONT: {
        const auto* desc = reinterpret_cast<const PropGridFontSpec*>(e.value);
        return desc ? pgtext::FormatFont(*desc) : std::u16string();
    }
    case PGK_FILE: {
        const auto* desc = reinterpret_cast<const PropGridFileSpec*>(e.value);
        const PropGridFileSpec none;
        const PropGridFileSpec& f = desc ? *desc : none;
        const std::u16string path = pgtext::FromPointer(f.path);
        misc = pgtext::FormatFileSpec(pgtext::FromPointer(f.title), path, f.filter,
                                      pgtext::FromPointer(f.defaultExtension, 3));
        return path;
    }
    case PGK_CHECK: return static_cast<std::int32_t>(e.value) != 0 ? u"T" : u"F";
    case PGK_IPADDRESS: return pgtext::FormatIp(static_cast<DWORD>(e.value));
    case PGK_DATE: return TimeOf(e.value) ? pgtext::FormatDate(*TimeOf(e.value)) : std::u16string();
    case PGK_TIME: return TimeOf(e.value) ? pgtext::FormatTime(*TimeOf(e.value)) : std::u16string();
    case PGK_DATETIME:
        return TimeOf(e.value)
                   ? pgtext::Cut(pgtext::FormatDate(*TimeOf(e.value)) + u' ' + pgtext::FormatTime(*TimeOf(e.value)))
                   : std::u16string();
    default: return {};
    }
}

PropGridStoredEntry* MakeStored(const PropGridEntry& e, std::u16string category) {
    auto* s = new PropGridStoredEntry;
    s->category = std::move(category);
    s->label = pgtext::FromPointer(e.label, SIZE_MAX);
    s->help = pgtext::FromPointer(e.help, SIZE_MAX);
    if (e.kind == PGK_COMBO || e.kind == PGK_EDITCOMBO)
        s->misc = pgtext::ChoiceList(e.misc);
    else if (e.kind == PGK_CHECK)
        s->misc = u"F";
    else
        s->misc = pgtext::FromPointer(e.misc, SIZE_MAX);
    s->value = ValueText(e, s->misc);
    s->userData = e.userData;
    s->kind = e.kind;
    return s;
}

int AddEntry(PropGridInstance& inst, const PropGridEntry* e) {
    if (!e) return LB_ERR;
    const std::u16string category = pgtext::FromPointer(e->category, SIZE_MAX);
    // An entry without a category could never be shown: it is refused.
    if (category.empty()) return LB_ERR;
    const int rows = static_cast<int>(SendMessage(inst.list, LB_GETCOUNT, 0, 0));
    bool known = false;
    for (int i = 0; i < rows && !known; ++i)
        if (const PropGridStoredEntry* r = PropGridRowEntry(inst.list, i))
            known = PropGridEqualNoCase(r->category, category);
    if (!known) {
        auto* row = new PropGridStoredEntry;
        row->category = category;
        row->kind = PGK_CATEGORY;
        row->collapsed = 1;
        if (SendMessage(inst.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row)) < 0) delete row;
    }
    if (e->kind == PGK_CATEGORY) return -2;
    PropGridStoredEntry* s = MakeStored(*e, category);
    const LRESULT index = SendMessage(inst.store, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    if (index < 0) delete s;
    return static_cast<int>(index);
}

LRESULT SetEntry(PropGridInstance& inst, int index, const PropGridEntry* e) {
    PropGridStoredEntry* old = PropGridRowEntry(inst.store, index);
    if (!e || !old || e->kind == PGK_CATEGORY) return LB_ERR;
    PropGridStoredEntry* s = MakeStored(*e, old->category);
    SendMessage(inst.store, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s));
    LRESULT result = 0;
    const int row = PropGridRowOf(inst.list, old);
    if (row >= 0) {
        result = SendMessage(inst.list, LB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(s));
        InvalidateRect(inst.list, nullptr, true);
    }
    if (inst.current == old) {
        inst.current = s;
        // An editor made for another kind would write the wrong text back.
        if (s->kind != old->kind) PropGridDestroyEditors(inst);
    }
    delete old;
    return result;
}

LRESULT GetEntry(const PropGridInstance& inst, int index) {
    const PropGridStoredEntry* s = PropGridRowEntry(inst.store, index);
    if (!s) return LB_ERR;
    GetRecords& r = Records();
    r.entry.category = s->category.c_str();
    r.entry.label = s->label.c_str();
    r.entry.misc = s->misc.c_str();
    r.entry.help = s->help.c_str();
    r.entry.userData = s->userData;
    r.entry.kind = s->kind;
    r.entry.value = reinterpret_cast<std::uintptr_t>(s->value.c_str());
    switch (s->kind) {
    case PGK_COLOR: r.entry.value = pgtext::ParseColor(s->value); break;
    case PGK_CHECK: r.entry.value = PropGridEqualNoCase(s->value, u"T") ? 1 : 0; break;
    case PGK_IPADDRESS: r.entry.value = pgtext::ParseIp(s->value); break;
    case PGK_FONT:
        r.font = pgtext::ParseFont(s->value);
        r.entry.value = reinterpret_cast<std::uintptr_t>(&r.font);
        break;
    case PGK_FILE:
        r.fileTexts = pgtext::ParseFileSpec(s->misc);
        r.fileTexts.filter.append(2, u'\0');  // ends the double-NUL list
        r.file.title = r.fileTexts.title.c_str();
        r.file.path = r.fileTexts.path.c_str();
        r.file.filter = r.fileTexts.filter.c_str();
        r.file.defaultExtension = r.fileTexts.extension.c_str();
        r.entry.value = reinterpret_cast<std::uintptr_t>(&r.file);
        break;
    case PGK_DATE:
    case PGK_TIME:
    case PGK_DATETIME:
        r.time = SYSTEMTIME{};
        if (s->kind == PGK_DATE)
            pgtext::ParseDate(s->value, r.time);
        else if (s->kind == PGK_TIME)
            pgtext::ParseTime(s->value, r.time);
        else
            pgtext::ParseDateTime(s->value, r.time);
        r.entry.value = reinterpret_cast<std::uintptr_t>(&r.time);
        break;
    default: break;
    }
    return reinterpret_cast<LRESULT>(&r.entry);
}

LRESULT DeleteEntry(PropGridInstance& inst, int index) {
    PropGridStoredEntry* s = PropGridRowEntry(inst.store, index);
    if (!s) return LB_ERR;
    const int row = PropGridRowOf(inst.list, s);
    if (row >= 0) {
        SendMessage(inst.list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
        if (inst.previousSelection == row)
            inst.previousSelection = -1;
        else if (inst.previousSelection > row)
            --inst.previousSelection;
    }
    if (inst.current == s) {
        inst.current = nullptr;
        PropGridDestroyEditors(inst);
    }
    return SendMessage(inst.store, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void ResetContent(PropGridInstance& inst) {
    SendMessage(inst.list, LB_RESETCONTENT, 0, 0);
    SendMessage(inst.store, LB_RESETCONTENT, 0, 0);
    inst.current = nullptr;
    inst.previousSelection = -1;
    PropGridDestroyEditors(inst);
    if (inst.description) SetWindowText(inst.description, u"");
}

LRESULT SelectEntry(PropGridInstance& inst, int index) {
    PropGridStoredEntry* s = PropGridRowEntry(inst.store, index);
    const int row = s ? PropGridRowOf(inst.list, s) : -1;
    if (row < 0) return LB_ERR;
    const LRESULT result = SendMessage(inst.list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessage(inst.control, WM_COMMAND, MAKEWPARAM(kPgShownList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(inst.list));
    if (s->kind == PGK_CHECK) PropGridSetArmed(*s, true);
    InvalidateRect(inst.list, nullptr, true);
    return result;
}

// Expands (or collapses) the collapsed (expanded) categories named in a
// double-NUL list, or all of them for a null list.
void ToggleCategories(PropGridInstance& inst, const char16_t* names, bool expand) {
    std::vector<PropGridStoredEntry*> rows;
    const int count = static_cast<int>(SendMessage(inst.list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        PropGridStoredEntry* r = PropGridRowEntry(inst.list, i);
        if (!r || r->kind != PGK_CATEGORY || (r->collapsed != 0) != expand) continue;
        bool named = !names;
        for (const char16_t* n = names; n && *n && !named; n += std::char_traits<char16_t>::length(n) + 1)
            named = PropGridEqualNoCase(r->category, n);
        if (named) rows.push_back(r);
    }
    for (PropGridStoredEntry* r : rows) PropGridToggleCategory(inst, PropGridRowOf(inst.list, r));
}

HWND CreateList(const CREATESTRUCT& cs, HWND control, DWORD exStyle, DWORD style, int id) {
    return CreateWindowEx(exStyle, u"ListBox", u"", style, 0, 0, cs.cx, cs.cy, control, ChildId(id), cs.hInstance,
                          nullptr);
}

LRESULT Create(HWND hwnd, const CREATESTRUCT& cs) {
    const HWND list = CreateList(cs, hwnd, 0x2200, 0x52300511, kPgShownList);
    const HWND store = CreateList(cs, hwnd, 0, 0x40000010, kPgStore);
    if (!list || !store) return -1;
    SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    auto* inst = new PropGridInstance;
    inst->instance = cs.hInstance;
    inst->control = hwnd;
    inst->owner = GetParent(hwnd);
    inst->list = list;
    inst->store = store;
    if (!SetProp(hwnd, kPgInstanceProp, inst)) {
        delete inst;
        return -1;
    }
    const LONG_PTR former = SetWindowLongPtr(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PropGridListProc));
    SetProp(list, kPgFormerProcProp, reinterpret_cast<HANDLE>(former));
    return 0;
}

void Destroy(HWND hwnd, PropGridInstance* inst) {
    if (inst->dragging) ClipCursor(nullptr);
    ResetContent(*inst);
    PropGridShowToolTips(*inst, false);
    for (HWND child : {inst->description, inst->list, inst->store})
        if (child) DestroyWindow(child);
    if (inst->background) DeleteObject(inst->background);
    RemoveProp(hwnd, kPgInstanceProp);
    delete inst;
}

void DeleteItem(PropGridInstance* inst, const DELETEITEMSTRUCT* dis) {
    if (!dis) return;
    auto* s = reinterpret_cast<PropGridStoredEntry*>(dis->itemData);
    if (!s) return;
    const bool fromStore = inst ? dis->hwndItem == inst->store : dis->CtlID == kPgStore;
    if (fromStore || s->kind == PGK_CATEGORY) {
        if (inst && inst->current == s) inst->current = nullptr;
        delete s;
    }
}

}  // namespace

// ---- shared helpers --------------------------------------------------------------

bool PropGridEqualNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    return true;
}

PropGridInstance* PropGridFind(HWND hwnd) {
    for (HWND h = hwnd; h; h = GetParent(h))
        if (auto* inst = static_cast<PropGridInstance*>(GetProp(h, kPgInstanceProp))) return inst;
    return nullptr;
}

PropGridStoredEntry* PropGridRowEntry(HWND list, int row) {
    if (row < 0) return nullptr;
    const LRESULT data = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
    return data == LB_ERR ? nullptr : reinterpret_cast<PropGridStoredEntry*>(data);
}

int PropGridRowOf(HWND list, const PropGridStoredEntry* entry) {
    if (!entry) return -1;
    return static_cast<int>(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry)));
}

void PropGridRedrawRow(PropGridInstance& inst, int row) {
    Rect r;
    if (row < 0 ||
        SendMessage(inst.list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
        return;
    InvalidateRect(inst.list, &r, false);
    UpdateWindow(inst.list);
}

void PropGridSetArmed(PropGridStoredEntry& entry, bool armed) {
    if (entry.kind == PGK_CHECK) entry.misc = armed ? u"T" : u"F";
}

void PropGridSelectionChanged(PropGridInstance& inst) {
    if (!inst.keepFocus) SetFocus(inst.list);
    const int row = static_cast<int>(SendMessage(inst.list, LB_GETCURSEL, 0, 0));
    if (row != inst.previousSelection)
        if (PropGridStoredEntry* previous = PropGridRowEntry(inst.list, inst.previousSelection))
            PropGridSetArmed(*previous, false);
    inst.current = PropGridRowEntry(inst.list, row);
    if (!inst.current) return;
    if (inst.description) SetWindowText(inst.description, inst.current->help.c_str());
    PropGridDestroyEditors(inst);
    if (row != inst.previousSelection) {
        const int previous = inst.previousSelection;
        inst.previousSelection = row;
        PropGridRedrawRow(inst, previous);
        PropGridRedrawRow(inst, row);
    }
}

void PropGridToggleCategory(PropGridInstance& inst, int row) {
    PropGridStoredEntry* category = PropGridRowEntry(inst.list, row);
    if (!category || category->kind != PGK_CATEGORY) return;
    category->collapsed = category->collapsed ? 0 : 1;
    const int rows = static_cast<int>(SendMessage(inst.list, LB_GETCOUNT, 0, 0));
    if (!category->collapsed) {
        int at = -1;
        for (int i = 0; i < rows && at < 0; ++i)
            if (const PropGridStoredEntry* r = PropGridRowEntry(inst.list, i);
                r && PropGridEqualNoCase(r->category, category->category))
                at = i;
        const int entries = static_cast<int>(SendMessage(inst.store, LB_GETCOUNT, 0, 0));
        for (int i = entries - 1; i >= 0; --i) {
            PropGridStoredEntry* e = PropGridRowEntry(inst.store, i);
            if (!e || e->kind == PGK_CATEGORY || !PropGridEqualNoCase(e->category, category->category)) continue;
            SendMessage(inst.list, LB_INSERTSTRING, static_cast<WPARAM>(at + 1), reinterpret_cast<LPARAM>(e));
            if (inst.previousSelection > at) ++inst.previousSelection;
        }
    } else {
        for (int i = rows - 1; i >= 0; --i) {
            const PropGridStoredEntry* r = PropGridRowEntry(inst.list, i);
            if (!r || r->kind == PGK_CATEGORY || !PropGridEqualNoCase(r->category, category->category)) continue;
            if (r == inst.current) PropGridDestroyEditors(inst);
            SendMessage(inst.list, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
            if (inst.previousSelection == i)
                inst.previousSelection = -1;
            else if (inst.previousSelection > i)
                --inst.previousSelection;
        }
    }
    InvalidateRect(inst.list, nullptr, true);
}

bool PropGridAlive(const PropGridInstance* inst, HWND control) {
    return IsWindow(control) && GetProp(control, kPgInstanceProp) == inst;
}

bool PropGridNotifyOwner(PropGridInstance& inst) {
    if (!inst.current || inst.current->kind == PGK_STATIC || inst.current->kind == PGK_CATEGORY) return true;
    const HWND control = inst.control;
    PropGridNotify& n = NotifyRecord();
    n.hdr.hwndFrom = inst.control;
    n.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(inst.control));
    n.hdr.code = PGN_ITEMCHANGED;
    n.index = PropGridRowOf(inst.store, inst.current);
    SendMessage(inst.owner, WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
    return PropGridAlive(&inst, control);
}

// ---- the window ----------------------------------------------------------------------

ATOM PropGridRegisterClass(HINSTANCE instance) {
    RegisterStandardControls();
    WNDCLASSEX wc;
    if (!GetClassInfoEx(nullptr, u"ListBox", &wc)) return 0;
    wc.cbSize = sizeof(WNDCLASSEX);
    wc.hInstance = instance;
    wc.lpfnWndProc = PropGridWndProc;
    wc.lpszClassName = kClassName;
    wc.style &= ~CS_GLOBALCLASS;
    return RegisterClassEx(&wc);
}

HWND PropGridCreate(HINSTANCE instance, HWND parent, int width, int height) {
    // The class is registered once per start of the window layer (a restart
    // forgets every class).
    WNDCLASSEX existing;
    if (!GetClassInfoEx(instance, kClassName, &existing) && !PropGridRegisterClass(instance)) return nullptr;
    return CreateWindowEx(0, kClassName, u"", 0x50010000, 0, 0, width, height, parent, ChildId(0), instance, nullptr);
}

LRESULT PropGridWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CREATE) return Create(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lp));
    if (msg == WM_MEASUREITEM) {
        if (auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp)) mis->itemHeight = kPgRowHeight;
        return true;
    }
    PropGridInstance* inst = static_cast<PropGridInstance*>(GetProp(hwnd, kPgInstanceProp));
    if (msg == WM_DELETEITEM) {
        DeleteItem(inst, reinterpret_cast<const DELETEITEMSTRUCT*>(lp));
        return true;
    }
    if (!inst) return DefWindowProc(hwnd, msg, wp, lp);
    const auto index = static_cast<int>(static_cast<std::int32_t>(wp));
    switch (msg) {
    case WM_DESTROY: Destroy(hwnd, inst); return 0;
    case WM_SIZE:
        PropGridLayout(hwnd, LOWORD(static_cast<std::uint64_t>(lp)), HIWORD(static_cast<std::uint64_t>(lp)));
        return 0;
    case WM_SETFOCUS: SetFocus(inst->list); return 0;
    case WM_SHOWWINDOW:
        if (!wp) PropGridCommitOpenEditors(*inst);
        return DefWindowProc(hwnd, msg, wp, lp);
    case WM_SETCURSOR:
        if (inst->dragging) {
            // A drag whose button-up was lost ends here; the pointer is freed
            // too, or it would stay kept inside the grid.
            inst->dragging = 0;
            ClipCursor(nullptr);
            if (inst->current) {
                PropGridSetArmed(*inst->current, true);
                SendMessage(inst->list, WM_KEYDOWN, VK_TAB, 0);
            }
        }
        return 0;
    case WM_DRAWITEM: PropGridDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lp)); return true;
    case WM_COMMAND:
        if (LOWORD(wp) == kPgShownList && HIWORD(wp) == LBN_SELCHANGE) PropGridSelectionChanged(*inst);
        return 0;
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: return PropGridCtlColor(*inst, msg, wp, lp);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return PropGridControlMouse(*inst, msg, GET_Y_LPARAM(lp));
    case LB_ADDSTRING: return AddEntry(*inst, reinterpret_cast<const PropGridEntry*>(lp));
    case LB_DELETESTRING: return DeleteEntry(*inst, index);
    case LB_RESETCONTENT: ResetContent(*inst); return 0;
    case LB_SETCURSEL: return SelectEntry(*inst, index);
    case LB_GETSEL: {
        const PropGridStoredEntry* s = PropGridRowEntry(inst->store, index);
        if (!s) return LB_ERR;
        const int row = PropGridRowOf(inst->list, s);
        return row < 0 ? 0 : SendMessage(inst->list, LB_GETSEL, static_cast<WPARAM>(row), 0);
    }
    case LB_GETCURSEL: {
        const PropGridStoredEntry* s =
            PropGridRowEntry(inst->list, static_cast<int>(SendMessage(inst->list, LB_GETCURSEL, 0, 0)));
        return !s || s->kind == PGK_CATEGORY ? LB_ERR : PropGridRowOf(inst->store, s);
    }
    case LB_GETCOUNT: return SendMessage(inst->store, LB_GETCOUNT, 0, 0);
    case LB_GETHORIZONTALEXTENT:
    case LB_GETITEMRECT:
    case LB_GETITEMHEIGHT: return SendMessage(inst->list, msg, wp, lp);
    case LB_SETHORIZONTALEXTENT: SendMessage(inst->list, msg, wp, lp); return 0;
    case LB_GETITEMDATA: return GetEntry(*inst, index);
    case LB_SETITEMDATA: return SetEntry(*inst, index, reinterpret_cast<const PropGridEntry*>(lp));
    case LB_SETITEMHEIGHT: {
        if (LOWORD(static_cast<std::uint64_t>(lp)) < kPgRowHeight) return LB_ERR;
        const LRESULT r = SendMessage(inst->list, msg, wp, lp);
        InvalidateRect(inst->list, nullptr, true);
        return r;
    }
    case PGM_EXPANDCATEGORIES:
    case PGM_COLLAPSECATEGORIES:
        ToggleCategories(*inst, reinterpret_cast<const char16_t*>(lp), msg == PGM_EXPANDCATEGORIES);
        return 0;
    case PGM_SHOWTOOLTIPS: PropGridShowToolTips(*inst, wp != 0); return 0;
    case PGM_SHOWDESCRIPTION: PropGridShowDescription(*inst, wp != 0); return 0;
    case PGM_FLATCHECKBOXES: {
        const LONG_PTR former = GetWindowLongPtr(inst->list, GWLP_USERDATA);
        SetWindowLongPtr(inst->list, GWLP_USERDATA, wp ? (former | 1) : (former & ~LONG_PTR{1}));
        return former;
    }
    default: return DefWindowProc(hwnd, msg, wp, lp);
    }
}
