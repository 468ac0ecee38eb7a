/*
 * Lists the plug-in interfaces in a modal dialog and switches them on and off. Init fills the list
 * from the host, and each row carries the serial of its interface, through which the handlers find
 * the object again. A check box or button changes the DrPlugin at once, so there is nothing to
 * confirm or cancel when the dialog closes. The handlers share g_selected, the interface whose
 * details are shown, and g_updating, which is set while the code itself writes controls so that
 * the resulting notifications are not taken for user input. After the dialog ends the filters are
 * rebuilt, because they depend on the enabled flags.
 */
#include "environment/DrPluginsDialog.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "base/CWvLangTable.h"
#include "commands/framework/DrCommandContext.h"
#include "core/os.h"
#include "environment/DrEngineResources.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvFolders.h"
#include "environment/DrPlugHost.h"
#include "environment/DrPlugin.h"
#include "ui/controls.h"
#include "ui/dialog.h"

namespace {

using namespace os;

// File times count 100 ns ticks from 1601; this is the start of 1970 on that scale.
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ull;
constexpr char16_t kLibraryExtension[] = u"so";

// Outlives the dialog, so the next run in the same process opens at the same place. The value -1
// means not moved or not selected yet.
struct DialogPlace {
    int x = -1, y = -1;  // screen position of the last move
    int item = -1;       // the item selected last
};
DialogPlace g_place;

// Borrowed from the host's list, never owned. RunPluginsDialog clears it before and after the
// dialog, so no pointer is left over when the host drops its interfaces later.
DrPlugin* g_selected = nullptr;
bool g_updating = false;

const char16_t* Text(const char16_t* key) { return LangTable().GetText(key); }

// The step through unsigned char keeps bytes above 127 from being sign-extended. Each byte becomes
// one unit, which suits the formatted numbers passed here.
std::u16string Widen(const char* text) {
    std::u16string out;
    for (; *text; ++text) out += char16_t(static_cast<unsigned char>(*text));
    return out;
}

std::u16string VersionText(const DrPlugin& p) {
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", p.version[0], p.version[1], p.version[2], p.version[3]);
    return Widen(text);
}

// The stored name has no extension, so it is put back for display; an empty name stays empty
// instead of showing a lone ".so".
std::u16string FileText(const DrPlugin& p) {
    return p.fileName.empty() ? std::u16string() : p.fileName + u"." + kLibraryExtension;
}

// "d.m.yyyy  hh:mm" in local time.
std::u16string TimeText(uint64_t fileTime) {
    // Ten million ticks make a second: a time 864000000000 ticks after the epoch gives 86400, the
    // second day of 1970 in UTC. Times at or before the epoch, 0 included, are shown as its start.
    const std::time_t seconds =
        fileTime > kUnixEpochAsFileTime ? std::time_t((fileTime - kUnixEpochAsFileTime) / 10000000) : 0;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d  %02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                  local.tm_hour, local.tm_min);
    return Widen(text);
}

HWND List(HWND dialog) { return GetDlgItem(dialog, kPluginsList); }

// Gives the serial stored by FillList, or 0 when the list cannot deliver the row.
LPARAM ItemData(HWND list, int item) {
    LVITEM it;
    it.mask = LVIF_PARAM;
    it.iItem = item;
    return SendMessage(list, LVM_GETITEM, 0, LPARAM(&it)) ? it.lParam : 0;
}

UINT ItemState(HWND list, int item, UINT mask) { return UINT(SendMessage(list, LVM_GETITEMSTATE, WPARAM(item), LPARAM(mask))); }

void SetItemState(HWND list, int item, UINT state, UINT mask) {
    LVITEM it;
    it.state = state;
    it.stateMask = mask;
    SendMessage(list, LVM_SETITEMSTATE, WPARAM(item), LPARAM(&it));
}

// State image 1 is the empty box and 2 the ticked one; ItemChanged reads the same numbers back.
void SetChecked(HWND list, int item, bool on) {
    SetItemState(list, item, INDEXTOSTATEIMAGEMASK(on ? 2 : 1), LVIS_STATEIMAGEMASK);
}

void ShowDetails(HWND dialog) {
    const DrPlugin* p = g_selected;
    if (!p) return;
    g_updating = true;
    SetDlgItemText(dialog, kPluginsFile, FileText(*p).c_str());
    SetDlgItemText(dialog, kPluginsVersion, VersionText(*p).c_str());
    SetDlgItemText(dialog, kPluginsTime, TimeText(p->fileTime).c_str());
    SetDlgItemText(dialog, kPluginsDescription, p->description.c_str());
    SetDlgItemText(dialog, kPluginsAuthor, p->author.c_str());
    SetDlgItemText(dialog, kPluginsCopyright, p->copyright.c_str());
    EnableWindow(GetDlgItem(dialog, kPluginsOptions), p->hasOptions != 0);
    // The button names the action it will take, not the current state, so an enabled interface
    // shows the disable text.
    SetDlgItemText(dialog, kPluginsEnable, Text(p->enabled ? u"DG_PLG_DISABLE" : u"DG_PLG_ENABLE"));
    g_updating = false;
}

void SetSubItem(HWND list, int item, int sub, const std::u16string& text) {
    LVITEM it;
    it.iSubItem = sub;
    it.pszText = const_cast<char16_t*>(text.c_str());
    SendMessage(list, LVM_SETITEMTEXT, WPARAM(item), LPARAM(&it));
}

// Needs the columns and the check box style to be set up first. The rows are built under
// g_updating, since a new row may report an empty box before SetChecked runs, and ItemChanged
// would then disable its interface.
void FillList(HWND dialog) {
    HWND list = List(dialog);
    g_updating = true;
    SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
    int index = 0;
    for (CWvObject* o = PlugHost().Plugins().GetHead(); o; o = o->m_next, ++index) {
        auto* p = static_cast<DrPlugin*>(o);
        LVITEM it;
        it.mask = LVIF_TEXT | LVIF_PARAM;
        it.iItem = index;
        it.pszText = const_cast<char16_t*>(p->name.c_str());
        it.lParam = LPARAM(p->Serial());
        // The control tells where the row really went, and the calls below use that position
        // instead of index.
        const int at = int(SendMessage(list, LVM_INSERTITEM, 0, LPARAM(&it)));
        SetSubItem(list, at, 1, VersionText(*p));
        SetSubItem(list, at, 2, FileText(*p));
        char size[32];
        // Whole kilobytes, rounded down: 2047 bytes show as 1 K and 1000 bytes as 0 K.
        std::snprintf(size, sizeof size, "%d K", int(p->fileSize / 1024));
        SetSubItem(list, at, 3, Widen(size));
        SetChecked(list, at, p->enabled != 0);
    }
    g_updating = false;
    const int count = int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    if (count == 0) return;
    // With 3 rows, a remembered item of 5 falls back to the first row, as does the initial -1.
    int item = g_place.item < 0 ? 0 : g_place.item;
    if (item >= count) item = 0;
    g_place.item = item;
    // Set before the row is selected, because g_updating is already off and the selection can call
    // ItemChanged, which compares against g_selected.
    g_selected = PlugHost().FindBySerial(uint64_t(ItemData(list, item)));
    SetItemState(list, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ShowDetails(dialog);
}

// Reads check and selection from the list itself rather than from the notification. Ticking a row
// that is not selected switches its interface but leaves the details on the selected one, unless
// nothing was selected yet.
void ItemChanged(HWND dialog, const NMLISTVIEW& nm) {
    if (g_updating || nm.iItem < 0) return;
    HWND list = List(dialog);
    DrPlugin* p = PlugHost().FindBySerial(uint64_t(ItemData(list, nm.iItem)));
    if (!p) return;
    // An item without a check state counts as enabled.
    const UINT check = ItemState(list, nm.iItem, LVIS_STATEIMAGEMASK);
    p->enabled = check != INDEXTOSTATEIMAGEMASK(1);
    if ((ItemState(list, nm.iItem, LVIS_SELECTED) & LVIS_SELECTED) || !g_selected) {
        g_selected = p;
        g_place.item = nm.iItem;
    }
    if (g_selected == p) ShowDetails(dialog);
}

int ItemOf(HWND list, const DrPlugin* p) {
    const int count = int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (uint64_t(ItemData(list, i)) == p->Serial()) return i;
    return -1;
}

void Init(HWND dialog) {
    Rect r{};
    GetWindowRect(dialog, &r);
    int x = g_place.x, y = g_place.y;
    // A negative coordinate, such as the initial -1, centres the dialog: 500 pixels wide on a
    // screen of 1920, it starts at 710.
    if (x < 0 || y < 0) {
        x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
    }
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetDialogIcons(dialog);

    HWND list = List(dialog);
    const char16_t* heads[4] = {u"DG_PLG_HFUNC", u"DG_PLG_HVER", u"DG_PLG_HFILENAME", u"DG_PLG_HFILESIZE"};
    const int32_t* widths = EngineSettings().pluginColumns;
    // The column order must match the sub-item numbers used in FillList: name, version, file name,
    // size.
    for (int i = 0; i < 4; ++i) {
        LVCOLUMN c;
        c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        c.fmt = i < 2 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        c.cx = widths[i];
        c.pszText = const_cast<char16_t*>(Text(heads[i]));
        c.iSubItem = i;
        SendMessage(list, LVM_INSERTCOLUMN, WPARAM(i), LPARAM(&c));
    }
    // The check boxes must exist before FillList sets the state of each row.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    FillList(dialog);

    SetWindowText(dialog, Text(u"DG_PLUGINS"));
    const std::pair<int, const char16_t*> labels[] = {
        {kPluginsDetails, u"DG_PLG_DETAILS"},       {kPluginsFileLabel, u"DG_PLG_FILENAME"},
        {kPluginsVersionLabel, u"DG_PLG_VER"},      {kPluginsTimeLabel, u"DG_PLG_TIME"},
        {kPluginsDescriptionLabel, u"DG_PLG_DESC"}, {kPluginsAuthorLabel, u"DG_PLG_AUTHOR"},
        {kPluginsCopyrightLabel, u"DG_PLG_COPYRIGHT"}, {kPluginsOptions, u"DG_PLG_OPTIONS"},
        {kPluginsEnable, u"DG_PLG_ENABLE"},
    };
    for (const auto& [id, key] : labels) SetDlgItemText(dialog, id, Text(key));
    ShowDetails(dialog);  // the enable button tells the selected interface's state
}

void Command(HWND dialog, int id) {
    DrPlugin* p = g_selected;
    if (!p) return;
    if (id == kPluginsEnable) {
        const int item = ItemOf(List(dialog), p);
        // The flag is flipped before the box, because SetChecked can lead to ItemChanged, which
        // copies the box back into enabled; in this order both agree.
        p->enabled = !p->enabled;
        if (item >= 0) SetChecked(List(dialog), item, p->enabled != 0);
        ShowDetails(dialog);
    } else if (id == kPluginsOptions && p->hasOptions) {
        if (auto options = p->Entry<drplug::DlgOptionsFn>("DrPlug_DlgOptions"))
            options(p->iface, dialog, EnvFolders().writable ? 1 : 0);
        ShowDetails(dialog);
    }
}

// The widths are stored here, before EndDialog, while the list still exists. A column dragged to
// width 0 is stored as 0 and so gets its default width on the next run.
void Close(HWND dialog) {
    HWND list = List(dialog);
    for (int i = 0; i < 4; ++i)
        EngineSettings().pluginColumns[i] = int32_t(SendMessage(list, LVM_GETCOLUMNWIDTH, WPARAM(i), 0));
    EndDialog(dialog, 0);
}

INT_PTR PluginsProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        Init(dialog);
        return 1;
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == UINT_PTR(kPluginsList) && hdr->code == LVN_ITEMCHANGED)
            ItemChanged(dialog, *reinterpret_cast<const NMLISTVIEW*>(lParam));
        return 0;
    }
    case WM_COMMAND:
        if (!g_updating && HIWORD(wParam) == BN_CLICKED) Command(dialog, LOWORD(wParam));
        return 1;
    case WM_MOVE: {
        Rect r{};
        // The window rectangle is used because lParam of WM_MOVE holds the client area's position,
        // while Init places the whole window.
        GetWindowRect(dialog, &r);
        g_place.x = r.left;
        g_place.y = r.top;
        return 0;
    }
    case WM_CLOSE:
        Close(dialog);
        return 1;
    }
    return 0;
}

}  // namespace

void RegisterPluginsDialog() {
    // A template stays registered, so later runs leave here. The captions below are replaced in
    // Init by texts of the language table.
    if (FindDialogTemplate(kPluginsTemplate)) return;
    DialogTemplate t;
    t.cx = 330;
    t.cy = 239;
    t.caption = u"Plugins";
    t.items = {
        {kPluginsList, WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 6, 4,
         318, 106, u""},
        {kPluginsDetails, u"BUTTON", BS_GROUPBOX, 6, 118, 318, 116, u"Details"},
        {kPluginsFileLabel, u"STATIC", 0, 12, 134, 54, 10, u"Filename :"},
        {kPluginsFile, u"STATIC", 0, 68, 134, 160, 10, u""},
        {kPluginsVersionLabel, u"STATIC", 0, 12, 146, 54, 10, u"Version :"},
        {kPluginsVersion, u"STATIC", 0, 68, 146, 160, 10, u""},
        {kPluginsTimeLabel, u"STATIC", 0, 12, 158, 54, 10, u"Timestamp:"},
        {kPluginsTime, u"STATIC", 0, 68, 158, 160, 10, u""},
        {kPluginsDescriptionLabel, u"STATIC", 0, 12, 173, 54, 10, u"Description :"},
        {kPluginsDescription, u"EDIT", ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL, 68, 173, 247, 30, u""},
        {kPluginsAuthorLabel, u"STATIC", 0, 12, 206, 54, 10, u"Author :"},
        {kPluginsAuthor, u"STATIC", 0, 68, 206, 247, 10, u""},
        {kPluginsCopyrightLabel, u"STATIC", 0, 12, 218, 54, 10, u"Copyright :"},
        {kPluginsCopyright, u"STATIC", 0, 68, 218, 247, 10, u""},
        {kPluginsEnable, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 239, 132, 76, 14, u"Disable plugin"},
        {kPluginsOptions, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 239, 150, 76, 14, u"Options..."},
    };
    RegisterDialogTemplate(kPluginsTemplate, std::move(t));
}

void ResetPluginsDialogPlace() { g_place = DialogPlace{}; }

void RunPluginsDialog(HWND owner) {
    int32_t* widths = EngineSettings().pluginColumns;
    // The defaults go into the settings themselves, as Init reads the widths from there.
    for (int i = 0; i < 4; ++i)
        if (widths[i] == 0) widths[i] = kPluginColumnDefaults[i];
    RegisterPluginsDialog();
    g_selected = nullptr;
    g_updating = false;
    // Returns when Close has ended the dialog, so the filters below are built from the final
    // flags.
    DialogBoxParam(EngineModule(), kPluginsTemplate, owner, PluginsProc, 0);
    g_selected = nullptr;
    PlugHost().BuildFileDialogFilters();
}

void RunPluginsDialogOn(DrWindow& window) {
    const DrCommandContext c(window);
    RunPluginsDialog(c.Hwnd());
    c.Invalidate();
    c.TakeFocus();
}
