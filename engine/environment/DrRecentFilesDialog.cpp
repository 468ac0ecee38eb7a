/*
 * Shows the recent files in a modal dialog and hands the chosen name back in the caller's buffer.
 * RunRecentFilesDialog keeps a DialogState on its stack and points g_state at it, through which
 * the handlers reach the list and the work buffer. Rows carry entry numbers, and Selected turns
 * the current row back into its entry. Selecting a row looks at the file again and updates the
 * entry's exists flag, which decides how the row is drawn and what OK does. Accept either ends the
 * dialog with the entry's number or offers to remove unusable entries and fills the list again.
 */
#include "environment/DrRecentFilesDialog.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/SnapshotBytes.h"
#include "base/TextHelpers.h"
#include "core/os.h"
#include "environment/DrEngineResources.h"
#include "environment/DrMruList.h"
#include "gdi/dc.h"
#include "support/CNumbers.h"
#include "support/PathBytes.h"
#include "sys/files.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

namespace {

using namespace os;

// Size of the file header of a BMP; the info header follows directly after it.
constexpr size_t kFileHeaderBytes = 14;
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ull;

// Lives for one run of the dialog. The number in chosen has a meaning only when the dialog ends
// with IDOK, since Accept sets it just before that.
struct DialogState {
    DrMruList* list = nullptr;
    std::vector<uint8_t> work;  // the inflated preview
    uint64_t chosen = 0;
};
// Valid while the dialog runs; the handlers use it without a null check.
DialogState* g_state = nullptr;

const char16_t* Text(const char16_t* key) { return LangTable().GetText(key); }

// Copies char by char, which is right for the ASCII numbers and dates passed here, not for text in
// a code page.
std::u16string Widen(const char* text) { return std::u16string(text, text + std::strlen(text)); }

// "dd/mm/yyyy  hh:mm" in local time.
std::u16string FormatFileTime(uint64_t fileTime) {
    // Ticks of 100 ns since 1601 become seconds since 1970. An unset time of 0 gives second 0
    // instead of a negative value.
    const std::time_t seconds =
        fileTime > kUnixEpochAsFileTime ? std::time_t((fileTime - kUnixEpochAsFileTime) / 10000000) : 0;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d  %02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    return Widen(text);
}

CItemFile* Selected(HWND dialog) {
    const LRESULT index = SendDlgItemMessage(dialog, kRecentList, LB_GETCURSEL, 0, 0);
    // The list box answers with a negative index when no row is selected, as in an empty list, so
    // callers must expect null.
    if (index < 0) return nullptr;
    const LRESULT number = SendDlgItemMessage(dialog, kRecentList, LB_GETITEMDATA, WPARAM(index), 0);
    return g_state->list->FindByNumber(uint64_t(number));
}

// Runs after each fill and each change of selection. It changes the entry as well as the controls,
// so Accept can go by exists without looking at the disk again.
void ShowDetails(HWND dialog) {
    CItemFile* item = Selected(dialog);
    if (!item) {
        for (int id : {kRecentPath, kRecentSize, kRecentModified}) SetDlgItemText(dialog, id, u"***");
    } else {
        double kb = 0;
        uint64_t written = 0;
        bool found = false;
        // Four bytes per UTF-16 unit are more than UTF-8 needs, and the 8 leave room for the
        // terminator: a path of 20 units gets 88 bytes.
        std::vector<char> native(4 * item->fileName.size() + 8);
        // A path that cannot be converted leaves found false, so the entry is treated like one
        // whose file is gone.
        if (PathToNative(item->fileName.c_str(), native.data(), native.size())) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(native.data(), ec);
            if (!ec) kb = double(uint32_t(size)) / 1024.0;
            FileTimes times;
            found = !ec && GetFileTimes(item->fileName.c_str(), &times);
            if (found) written = times.lastWrite;
        }
        // The entry is as its file is now: one gone since the list was read
        // is drawn as missing and OK offers to remove it.
        item->exists = found ? 1 : 0;
        SetDlgItemText(dialog, kRecentPath, DisplayedPath(item->fileName).c_str());
        SetDlgItemText(dialog, kRecentOpened, FormatFileTime(item->time).c_str());
        if (item->exists) {
            char text[40];
            // 1536 bytes give 1.5 Kb.
            CFormat(text, sizeof text, "%.1f Kb", kb);
            SetDlgItemText(dialog, kRecentSize, Widen(text).c_str());
            SetDlgItemText(dialog, kRecentModified, FormatFileTime(written).c_str());
        } else {
            // The question's first line says what is wrong ("File do not exist.").
            const std::u16string question = Text(u"MRU_NOTEXIST");
            SetDlgItemText(dialog, kRecentSize, question.substr(0, question.find(u'\n')).c_str());
            SetDlgItemText(dialog, kRecentModified, u" ");
            // The row's colour depends on exists, which may just have changed, so the list is
            // drawn again.
            InvalidateRect(GetDlgItem(dialog, kRecentList), nullptr, 1);
        }
    }
    // DrawPreview asks for the selection itself, so a repaint is all it takes to change the
    // picture.
    InvalidateRect(GetDlgItem(dialog, kRecentPreview), nullptr, 1);
}

void FillList(HWND dialog) {
    SendDlgItemMessage(dialog, kRecentList, LB_RESETCONTENT, 0, 0);
    for (const CWvObject* o = g_state->list->Entries().GetHead(); o; o = o->m_next) {
        const CItemFile* item = static_cast<const CItemFile*>(o);
        const LRESULT index =
            SendDlgItemMessage(dialog, kRecentList, LB_ADDSTRING, 0, LPARAM(item->fileName.c_str()));
        // The number is stored rather than the pointer, so a row whose entry has been removed
        // finds null instead of freed memory.
        SendDlgItemMessage(dialog, kRecentList, LB_SETITEMDATA, WPARAM(index), LPARAM(item->m_id));
    }
    // Setting the selection from code sends no LBN_SELCHANGE, hence the direct call of
    // ShowDetails. With no entries left nothing is selected and the fields show "***".
    SendDlgItemMessage(dialog, kRecentList, LB_SETCURSEL, 0, 0);
    ShowDetails(dialog);
}

// The last backslash decides, and a slash counts when there is no backslash; "plans/a.drd" gives
// "a.drd" and a name without either is returned whole. The result points into path and is valid as
// long as path is unchanged.
const char16_t* FileNamePart(const std::u16string& path) {
    size_t cut = path.rfind(u'\\');
    if (cut == std::u16string::npos) cut = path.rfind(u'/');
    return path.c_str() + (cut == std::u16string::npos ? 0 : cut + 1);
}

void DrawItem(const DRAWITEMSTRUCT& d) {
    Dc* dc = d.hDC;
    if (!dc) return;
    if (d.itemAction == ODA_FOCUS) {
        HBRUSH focus = CreateSolidBrush(RGB(0, 0, 0));
        dc->FrameRect(&d.rcItem, focus);
        DeleteObject(focus);
        return;
    }
    // An item number of all ones means the list box is empty and there is no row to draw.
    const CItemFile* item = d.itemID == 0xFFFFFFFFu ? nullptr : g_state->list->FindByNumber(d.itemData);
    if (!item) return;
    const bool shown = g_state->list->IsShown(*item);
    const bool selected = (d.itemState & ODS_SELECTED) != 0;
    COLORREF text, back = RGB(255, 255, 255);
    // A selected row is blue when OK would open it and red when OK would offer removal.
    // Unselected, a missing file is grey even if IsShown refuses it too; pale red is left for
    // files that exist but are refused.
    if (selected) {
        const bool good = item->exists && shown;
        text = good ? RGB(255, 255, 255) : RGB(200, 200, 200);
        back = good ? RGB(51, 153, 255) : RGB(255, 100, 100);
    } else {
        text = !item->exists ? RGB(180, 180, 180) : shown ? RGB(0, 0, 0) : RGB(255, 200, 200);
    }
    Rect client;
    GetClientRect(d.hwndItem, &client);
    Rect r = d.rcItem;
    // The last visible row may reach below the client area; cutting it keeps the focus frame's
    // lower edge in view.
    if (r.bottom > client.bottom) r.bottom = client.bottom;
    dc->IntersectClipRect(r.left, r.top, r.right, r.bottom);
    HBRUSH brush = CreateSolidBrush(back);
    dc->FillRect(&r, brush);
    DeleteObject(brush);
    HGDIOBJ oldFont = dc->SelectObject(GetStockObject(DEFAULT_GUI_FONT));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    const std::u16string name = DisplayedPath(FileNamePart(item->fileName));
    dc->TextOut(r.left + 5, r.top + 1, name.c_str(), int(name.size()));
    // The context belongs to the caller, so its own font goes back in.
    dc->SelectObject(oldFont);
    if (d.itemState & ODS_FOCUS) {
        HBRUSH focus = CreateSolidBrush(RGB(0, 0, 0));
        dc->FrameRect(&r, focus);
        DeleteObject(focus);
    }
}

void DrawPreview(const DRAWITEMSTRUCT& d) {
    Dc* dc = d.hDC;
    if (!dc) return;
    // Painted first, so that each early return below leaves an empty pane and not the previous
    // picture.
    dc->FillRect(&d.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    HWND dialog = GetParent(d.hwndItem);
    const CItemFile* item = Selected(dialog);
    if (!item || item->preview.empty()) return;
    // Goes in as the capacity and comes back as the number of bytes inflated. A picture larger
    // than the buffer makes uncompress fail, and none is drawn.
    uLongf size = uLongf(g_state->work.size());
    if (uncompress(g_state->work.data(), &size, item->preview.data(), uLong(item->preview.size())) != Z_OK)
        return;
    const uint8_t* bmp = g_state->work.data();
    if (size < kFileHeaderBytes + sizeof(BITMAPINFOHEADER) || bmp[0] != 'B' || bmp[1] != 'M') return;
    // The pixel offset comes from the file: it must lie inside what was inflated.
    const uint32_t offset = uint32_t(GetLeBytes(bmp + 10, 4));
    // The pixels cannot start before both headers end, which also makes the copy of the info
    // header below stay within the data.
    if (offset < kFileHeaderBytes + sizeof(BITMAPINFOHEADER) || offset >= size) return;
    BITMAPINFOHEADER header;
    std::memcpy(&header, bmp + kFileHeaderBytes, sizeof header);
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biBitCount == 0) return;
    // A negative height marks a picture stored top row first. Widening before the sign change
    // keeps the smallest 32-bit value from overflowing.
    const uint64_t height = uint64_t(header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight);
    // Rows are padded to 4 bytes: 101 pixels of 24 bits are 2424 bits or 303 bytes, and the
    // formula gives 76 * 4 = 304.
    const uint64_t stride = (uint64_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    if (stride * height > size - offset) return;
    // The info header and colour table, copied to an aligned place.
    std::vector<uint32_t> info((offset - kFileHeaderBytes + 3) / 4 + sizeof(BITMAPINFO) / 4 + 1, 0);
    // The part not copied stays zero, so a whole BITMAPINFO can be read even when the picture has
    // no colour table.
    std::memcpy(info.data(), bmp + kFileHeaderBytes, offset - kFileHeaderBytes);
    // Drawn unscaled from the pane's top left corner.
    dc->SetDIBitsToDevice(d.rcItem.left, d.rcItem.top, DWORD(header.biWidth), DWORD(height), 0, 0, 0,
                          UINT(height), bmp + offset, reinterpret_cast<const BITMAPINFO*>(info.data()),
                          DIB_RGB_COLORS);
}

void TellRemoved(HWND dialog, int removed) {
    char16_t text[200];
    const std::u16string format = Text(u"MRU_NDELS");
    std::u16string out;
    // The number is put in by hand instead of using the translated text as a printf format. With 3
    // removed, "%d files" becomes "3 files"; a text without %d is shown as it is.
    const size_t at = format.find(u"%d");
    out = at == std::u16string::npos ? format
                                     : format.substr(0, at) + Widen(std::to_string(removed).c_str()) +
                                           format.substr(at + 2);
    // copy writes no terminator, so the next line adds it; longer texts are cut at 199 units to
    // leave room for it.
    out.copy(text, std::min<size_t>(out.size(), 199));
    text[std::min<size_t>(out.size(), 199)] = 0;
    MessageBox(dialog, text, Text(u"MRU_MSGTITLE"), MB_OK | MB_ICONINFORMATION);
    // Rows of removed entries are still in the list box until it is filled again.
    FillList(dialog);
}

// Reached from the OK button and from a double click. A file that is missing and also refused by
// IsShown counts as missing, both in the question and in what is removed.
void Accept(HWND dialog) {
    CItemFile* item = Selected(dialog);
    if (!item) return;
    DrMruList& list = *g_state->list;
    if (item->exists && list.IsShown(*item)) {
        g_state->chosen = item->m_id;
        EndDialog(dialog, IDOK);
        return;
    }
    const char16_t* question = item->exists ? u"MRU_NOEXT" : u"MRU_NOTEXIST";
    if (MessageBox(dialog, Text(question), Text(u"MRU_MSGTITLE"), MB_YESNO | MB_ICONSTOP) != IDYES) return;
    // The removal may delete item, so item must not be used after this line.
    TellRemoved(dialog, item->exists ? list.RemoveUnsupported() : list.RemoveMissing());
}

INT_PTR RecentFilesProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        Rect r, screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        GetWindowRect(dialog, &r);
        SetWindowPos(dialog, nullptr, (screen.right - (r.right - r.left)) / 2,
                     (screen.bottom - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetDialogIcons(dialog);
        SetWindowText(dialog, Text(u"MRU_DG_TITLE"));
        const std::pair<int, const char16_t*> labels[] = {
            {kRecentSizeLabel, u"MRU_DG_SIZE"},       {kRecentModifiedLabel, u"MRU_DG_DATE"},
            {kRecentOpenedLabel, u"MRU_DG_DATE2"},    {kRecentPreviewGroup, u"MRU_DG_PREVIEW"},
            {IDOK, u"DG_OK"},                         {IDCANCEL, u"DG_CANCEL"},
        };
        for (const auto& [id, key] : labels) SetDlgItemText(dialog, id, Text(key));
        FillList(dialog);
        return 1;
    }
    case WM_DRAWITEM: {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (d->CtlID == UINT(kRecentList)) DrawItem(*d);
        else if (d->CtlID == UINT(kRecentPreview)) DrawPreview(*d);
        return 1;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == kRecentList && code == LBN_SELCHANGE) ShowDetails(dialog);
        else if (id == kRecentList && code == LBN_DBLCLK) Accept(dialog);
        else if (id == IDOK) Accept(dialog);
        else if (id == IDCANCEL) EndDialog(dialog, IDCANCEL);
        return 1;
    }
    case WM_CLOSE:
        // Any result other than IDOK makes RunRecentFilesDialog return false, so the title bar
        // works like Cancel.
        EndDialog(dialog, 16);
        return 1;
    }
    return 0;
}

}  // namespace

void RegisterRecentFilesDialog() {
    if (FindDialogTemplate(kRecentFilesTemplate)) return;
    DialogTemplate t;
    t.cx = 330;
    t.cy = 201;
    t.caption = u"Recent Files List";
    t.items = {
        {kRecentList, u"LISTBOX",
         LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 4, 140, 129, u""},
        {kRecentPreviewGroup, u"BUTTON", BS_GROUPBOX, 152, 1, 172, 132, u"Preview"},
        {kRecentPreview, u"STATIC", SS_OWNERDRAW, 156, 12, 164, 117, u""},
        {kRecentPath, u"EDIT", ES_READONLY | ES_AUTOHSCROLL | WS_BORDER, 6, 139, 318, 14, u""},
        {kRecentSizeLabel, u"STATIC", 0, 6, 158, 72, 10, u"Size :"},
        {kRecentSize, u"STATIC", 0, 82, 158, 118, 10, u""},
        {kRecentModifiedLabel, u"STATIC", 0, 6, 170, 72, 10, u"Last modified :"},
        {kRecentModified, u"STATIC", 0, 82, 170, 118, 10, u""},
        {kRecentOpenedLabel, u"STATIC", 0, 6, 182, 72, 10, u"Last opened :"},
        {kRecentOpened, u"STATIC", 0, 82, 182, 118, 10, u""},
        {IDOK, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 254, 158, 70, 18, u"OK"},
        {IDCANCEL, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 254, 181, 70, 14, u"Cancel"},
    };
    RegisterDialogTemplate(kRecentFilesTemplate, std::move(t));
}

// Gives false with an empty buffer when the list is empty, the dialog is cancelled or the name
// does not fit. The unnamed number is ignored.
bool RunRecentFilesDialog(HWND parent, int, char16_t* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return false;
    buffer[0] = 0;
    DrMruList& list = MruList();
    if (list.Count() == 0) {
        MessageBox(parent, Text(u"MRU_NORECENT"), Text(u"MRU_MSGTITLE"), MB_OK | MB_ICONERROR);
        return false;
    }
    RegisterRecentFilesDialog();
    DialogState state;
    state.list = &list;
    // Sized once for the largest preview, so that drawing does not allocate the buffer on each
    // repaint.
    state.work.resize(DrMruList::kMaxPreviewBytes);
    // The previous state is put back afterwards, so a run started while another is open leaves the
    // outer dialog working.
    DialogState* outer = g_state;
    g_state = &state;
    const INT_PTR result = DialogBoxParam(nullptr, kRecentFilesTemplate, parent, RecentFilesProc, 0);
    g_state = outer;
    if (result != IDOK) return false;
    const CItemFile* item = list.FindByNumber(state.chosen);
    // The name is never cut: 10 units need a capacity of 11 with the terminator, and a smaller
    // buffer means failure.
    if (!item || item->fileName.size() + 1 > capacity) return false;
    std::copy(item->fileName.begin(), item->fileName.end(), buffer);
    buffer[item->fileName.size()] = 0;
    return true;
}
