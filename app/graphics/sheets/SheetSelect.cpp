// The sheet panel of the Open-file dialog and the sheet names of xlsx files.
#include "graphics/sheets/SheetSelect.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "core/constants.h"
#include "core/message.h"
#include "core/platform.h"
#include "core/window.h"
#include "graphics/window/WindowText.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/msgbox.h"

namespace {

// Adds five labelled drop-down lists to an Open-file dialog and remembers which workbook sheet was
// picked in each. The hook procedure drives it: dialog start builds the panel with placeholder
// names, highlighting a file refills the lists from that workbook, and a list change stores the
// name and shows it in a message box. These steps share one static SheetSelection, whose choices
// and window position outlive the dialog while its list handles do not. Workbook names come from
// one zip part, fed in chunks to expat, whose callbacks gather them in a SheetParse.
struct Kind {
    const char16_t* label;
    const char16_t* prefix;
    const char16_t* caption;
};

// The position in this table is the kind number, which also indexes chosen and lists and sets the
// control ids, so reordering rows changes what a stored choice belongs to.
constexpr Kind kKinds[kSheetKinds] = {
    {u"Load Combo:", u"Load Combo Sheet Name - ", u"Current Load Combo Sheet Name Selected"},
    {u"Pier Sections:", u"Pier Section Sheet Name - ", u"Current Pier Section Sheet Name Selected"},
    {u"Pier Forces:", u"Pier Forces Sheet Name - ", u"Current Pier Forces Sheet Name Selected"},
    {u"Spandrel Sections:", u"Spandrel Section Sheet Name - ", u"Current Spandrel Section Sheet Name Selected"},
    {u"Spandrel Forces:", u"Spandrel Forces Sheet Name - ", u"Current Spandrel Forces Sheet Name Selected"},
};

// The panel's state lives for the whole run, across openings of the dialog.
struct SheetSelection {
    // Full, uncut names in list order; a list's selection index is used directly as an index into
    // this vector.
    std::vector<std::u16string> sheetNames;
    // Kept when another workbook is highlighted, so a choice may name a sheet that the lists no
    // longer show.
    std::array<std::u16string, kSheetKinds> chosen;
    std::u16string path;
    // A negative coordinate means no remembered position, and the dialog is then centred.
    int x = -1, y = -1;
    std::array<os::HWND, kSheetKinds> lists{};
};

// The height the group box needs for its five labels and lists.
constexpr int kPanelHeight = 40 + 52 * (kSheetKinds - 1) + 32 + 10;

SheetSelection& State() {
    static SheetSelection state;
    return state;
}

// Refills the lists that exist and selects their first entry. CB_SETCURSEL sends no CBN_SELCHANGE,
// so a refill neither stores a choice nor opens a message box.
void FillSheetLists() {
    SheetSelection& s = State();
    for (os::HWND list : s.lists) {
        if (!list) continue;
        os::SendMessage(list, os::CB_RESETCONTENT, 0, 0);
        for (const std::u16string& name : s.sheetNames) {
            const std::u16string entry = name.substr(0, kSheetEntryUnits);
            // Entries are appended in vector order and the lists are created without CBS_SORT;
            // sorting them would break the match between index and sheetNames.
            os::SendMessage(list, os::CB_ADDSTRING, 0, reinterpret_cast<os::LPARAM>(entry.c_str()));
        }
        os::SendMessage(list, os::CB_SETCURSEL, 0, 0);
    }
}

void FillDefaultSheetLists() {
    SheetSelection& s = State();
    s.sheetNames.clear();
    for (int i = 0; i < 5; ++i) s.sheetNames.push_back(u"Sheet# - " + Utf8ToWide(std::to_string(i)));
    FillSheetLists();
}

void LoadWorkbookSheetNames() {
    State().sheetNames = ReadWorkbookSheetNames(State().path);
    FillSheetLists();
}

// The hook's window is a child of the real dialog, so the controls are created in, and the sizes
// taken from, its parent. Without a file list no panel is made and the dialog keeps its size and
// place.
void CreateSheetSelectPanel(os::HWND hook) {
    os::HWND dialog = os::GetParent(hook);
    os::HWND files = os::GetDlgItem(dialog, os::kFileList);
    if (!files) return;
    os::Rect box;
    os::GetWindowRect(files, &box);
    // The file list's height also sets the panel's widths: at h = 200 the box is 169 wide and the
    // lists 145, leaving 12 on either side.
    const int h = box.bottom - box.top;
    os::Point origin{box.right + 16, box.top};
    // GetWindowRect gives screen coordinates, but child windows are placed in the parent's client
    // coordinates.
    os::ScreenToClient(dialog, &origin);
    const int x0 = origin.x, y0 = origin.y;
    const auto child = [&](const char16_t* cls, const char16_t* text, os::DWORD style, int x, int y, int w, int ht,
                           int id) {
        return os::CreateWindowEx(0, cls, text, os::WS_CHILD | os::WS_VISIBLE | style, x, y, w, ht, dialog,
                                  reinterpret_cast<os::HMENU>(static_cast<os::INT_PTR>(id)), nullptr, nullptr);
    };
    // The box reaches the file list's bottom, or lower when the five lists
    // need more room than the file list is tall.
    const int groupHeight = std::max(h + 1, kPanelHeight);
    child(u"button", u"Select Excel Sheet", os::BS_GROUPBOX, x0, y0, h - 31, groupHeight, kSheetGroup);
    SheetSelection& s = State();
    for (int i = 0; i < kSheetKinds; ++i) {
        child(u"static", kKinds[i].label, os::SS_CENTERIMAGE, x0 + 12, y0 + 20 + 52 * i, h - 55, 20,
              kSheetLabelFirst + 2 * i);
        s.lists[size_t(i)] = child(u"COMBOBOX", u"", os::WS_VSCROLL | os::CBS_DROPDOWNLIST, x0 + 12, y0 + 40 + 52 * i,
                                   h - 55, 32, kSheetListFirst + 2 * i);
    }
    FillDefaultSheetLists();

    os::Rect frame, client;
    os::GetWindowRect(dialog, &frame);
    os::GetClientRect(dialog, &client);
    const int frameHeight = frame.bottom - frame.top;
    const int width = x0 + h + 33;
    // The box's bottom is in client units, so the frame's extra height is added: with y0 = 40, a
    // box of 290 and 30 of caption and borders, the dialog must be at least 368 tall.
    const int height = std::max(frameHeight + 1, y0 + groupHeight + 8 + frameHeight - (client.bottom - client.top));
    int x = s.x, y = s.y;
    if (x < 0 || y < 0) {
        x = (os::GetSystemMetrics(os::SM_CXSCREEN) - width) >> 1;
        y = (os::GetSystemMetrics(os::SM_CYSCREEN) - height) >> 1;
    }
    os::SetWindowPos(dialog, os::HWND_TOP, x, y, width, height, os::SWP_SHOWWINDOW);
}

void ShowSelectedSheet(int kind) {
    SheetSelection& s = State();
    // With nothing selected this is -1; the earlier choice then stays and is shown again with
    // "iSel =-1".
    const int index = int(os::SendMessage(s.lists[size_t(kind)], os::CB_GETCURSEL, 0, 0));
    if (index >= 0 && size_t(index) < s.sheetNames.size())
        s.chosen[size_t(kind)] = s.sheetNames[size_t(index)].substr(0, kSheetChoiceUnits);
    const std::u16string text =
        kKinds[kind].prefix + s.chosen[size_t(kind)] + u"  iSel =" + Utf8ToWide(std::to_string(index));
    os::MessageBox(nullptr, text.c_str(), kKinds[kind].caption, os::MB_OK | os::MB_ICONERROR);
}

// Expat callbacks: the name attribute of each <sheet> inside <sheets>,
// whatever the namespace prefix.
struct SheetParse {
    XML_Parser parser = nullptr;
    std::vector<std::u16string> names;
    int depth = 0;
    // Depth of the open sheets element, negative while none is open.
    int sheetsDepth = -1;
};

// The parser is created without namespace processing, so prefixes arrive in the name: "x:sheet"
// gives "sheet".
const char* LocalName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* p = static_cast<SheetParse*>(data);
    // The root has depth 1, so in a usual workbook sheets is at 2 and its sheet children at 3;
    // deeper sheet elements are ignored.
    ++p->depth;
    const char* local = LocalName(name);
    if (std::strcmp(local, "sheets") == 0 && p->sheetsDepth < 0) {
        p->sheetsDepth = p->depth;
    } else if (std::strcmp(local, "sheet") == 0 && p->sheetsDepth >= 0 && p->depth == p->sheetsDepth + 1) {
        for (int i = 0; attributes[i] && attributes[i + 1]; i += 2) {
            if (std::strcmp(attributes[i], "name") != 0) continue;
            p->names.push_back(Utf8ToWide(attributes[i + 1]));
            // Aborts the parse for good; XML_Parse then reports XML_ERROR_ABORTED, which the
            // reader takes as success.
            if (p->names.size() >= kMaxWorkbookSheets) XML_StopParser(p->parser, XML_FALSE);
            break;
        }
    }
}

void XMLCALL EndElement(void* data, const XML_Char*) {
    auto* p = static_cast<SheetParse*>(data);
    if (p->depth == p->sheetsDepth) p->sheetsDepth = -2;  // one <sheets> list only
    --p->depth;
}

}  // namespace

std::vector<std::u16string> ReadWorkbookSheetNames(const std::u16string& path) {
    int error = 0;
    zip_t* archive = zip_open(WideToUtf8String(path).c_str(), ZIP_RDONLY, &error);
    if (!archive) return {};
    zip_file_t* part = zip_fopen(archive, "xl/workbook.xml", 0);
    if (!part) {
        zip_close(archive);
        return {};
    }
    SheetParse parse;
    parse.parser = XML_ParserCreate(nullptr);
    bool ok = parse.parser != nullptr;
    if (ok) {
        XML_SetUserData(parse.parser, &parse);
        XML_SetElementHandler(parse.parser, StartElement, EndElement);
    }
    std::vector<char> chunk(size_t(64) << 10);
    size_t total = 0;
    while (ok) {
        const zip_int64_t n = zip_fread(part, chunk.data(), chunk.size());
        // A read error is tested first, so a negative count is never added to the total. The limit
        // applies to unpacked bytes, whatever the packed size.
        if (n < 0 || (total += size_t(n)) > kMaxWorkbookXmlBytes) {
            ok = false;
            break;
        }
        // The empty read at the end makes the final call, which is where expat reports a document
        // that was cut short.
        const XML_Status status = XML_Parse(parse.parser, chunk.data(), int(n), n == 0);
        if (status == XML_STATUS_SUSPENDED) break;
        if (status != XML_STATUS_OK) {
            // Stopped at the sheet limit keeps what it has; any other error none.
            ok = XML_GetErrorCode(parse.parser) == XML_ERROR_ABORTED;
            break;
        }
        if (n == 0) break;
    }
    if (parse.parser) XML_ParserFree(parse.parser);
    // The part belongs to the archive and is closed before it.
    zip_fclose(part);
    zip_close(archive);
    if (!ok) return {};
    return std::move(parse.names);
}

os::INT_PTR SheetSelectHookProc(os::HWND dialog, os::UINT msg, os::WPARAM wp, os::LPARAM lp) {
    switch (msg) {
    case os::WM_INITDIALOG: CreateSheetSelectPanel(dialog); break;
    case os::WM_NOTIFY: {
        const auto* header = reinterpret_cast<const os::NMHDR*>(lp);
        if (!header) break;
        if (header->code == os::CDN_SELCHANGE) {
            std::array<char16_t, 256> buffer{};
            const auto n = os::SendMessage(header->hwndFrom, os::CDM_GETFILEPATH, 255,
                                           reinterpret_cast<os::LPARAM>(buffer.data()));
            // Guarantees an end for the string conversion below, even if the path filled the space
            // offered.
            buffer[255] = u'\0';
            State().path = n > 0 ? std::u16string(buffer.data()) : std::u16string();
            LoadWorkbookSheetNames();
        } else if (header->code == os::CDN_FILEOK) {
            // The position is taken only when a file is accepted; cancelling leaves the earlier
            // one.
            os::Rect frame;
            if (os::GetWindowRect(dialog, &frame)) {
                State().x = frame.left;
                State().y = frame.top;
            }
        }
        break;
    }
    // The windows are going away; null handles make later refills skip them.
    case os::WM_DESTROY: State().lists = {}; break;
    case os::WM_COMMAND: {
        const int id = os::LOWORD(wp);
        if (os::HIWORD(wp) != os::CBN_SELCHANGE) break;
        for (int i = 0; i < kSheetKinds; ++i)
            if (id == kSheetListFirst + 2 * i) ShowSelectedSheet(i);
        break;
    }
    default: break;
    }
    // For CDN_FILEOK, 0 lets the dialog accept the file and close.
    return 0;
}

std::u16string SelectedSheetName(int kind) {
    // A kind outside 0 to 4 gets an empty name instead of an out-of-range access.
    return kind >= 0 && kind < kSheetKinds ? State().chosen[size_t(kind)] : std::u16string();
}

// This also drops the list handles, so an open panel would no longer be refilled.
void ResetSheetSelection() { State() = SheetSelection{}; }
