/*
 * Runs the platform's open and save dialogs for drawings and adds a preview pane to the open one.
 * Both take their file types from the plug-in host, whose filter lists are built just before they
 * are read, and both keep the last folder in the engine settings. The open dialog's runner and its
 * hook share one process-wide state: the runner fills it, the hook builds the pane, repaints it on
 * a selection change and records the filter and corner, and the runner then reads the filter back.
 * Two open dialogs must therefore not run at once.
 */
#include "dialogs/frame/DrDrawingFileDialogs.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/platform.h"
#include "core/window.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "entities/raster/CWvDib.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvironment.h"
#include "environment/DrPlugHost.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "sys/files.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

// Room for any path a user picks: one longer than a drawing keeps reaches
// the reader, which says why it refuses it.
constexpr size_t kPathCapacity = 4096;
// The open dialog's search for the native type treats extensions as equal when their first seven
// characters match.
constexpr size_t kExtensionCompare = 7;

// The corner outlives a run, while the preview buffer and the picture handle are valid only while
// the dialog is up. The filter index counts from 1.
struct OpenDialogState {
    Point position{-1, -1};
    DWORD filterIndex = 1;
    char16_t selected[kPathCapacity] = {};
    std::unique_ptr<uint8_t[]> preview;
    HWND picture = nullptr;
    bool halftone = false;
} g_open;

// Extensions compare ignoring case, at most limit characters of each.
bool SameExtension(const std::u16string& a, const std::u16string& b, size_t limit) {
    // With npos as the limit, substr keeps the whole text, which is how the save dialog compares.
    return SameTextIgnoringCase(std::u16string_view(a).substr(0, limit), std::u16string_view(b).substr(0, limit));
}

// The '|'-separated filter as the platform wants it: NUL-separated, at most
// 2040 characters, closed by a double NUL.
std::vector<char16_t> PlatformFilter(const std::u16string& text) {
    // The text is cut before the terminators go on, so both are always present: "A|*.a" becomes A,
    // NUL, *.a, NUL, NUL.
    std::vector<char16_t> out(text.begin(), text.begin() + std::min(text.size(), kFileDialogFilterLimit));
    for (char16_t& c : out)
        if (c == u'|') c = 0;
    out.push_back(0);
    out.push_back(0);
    return out;
}

// A dot counts only after the last slash: "/a.b/plan" has its last dot at 2 and its last slash at
// 4, so the result is empty, while "plan.dwg" gives "dwg".
std::u16string ExtensionOf(const std::u16string& path) {
    const size_t slash = path.find_last_of(u'/');
    const size_t dot = path.rfind(u'.');
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

// Needs a capacity of at least 1, since capacity - 1 would wrap at 0; both runners refuse 0
// beforehand. A longer text is cut and still terminated.
void CopyOut(const std::u16string& text, char16_t* out, size_t capacity) {
    const size_t n = std::min(text.size(), capacity - 1);
    text.copy(out, n);
    out[n] = 0;
}

int PreviewLineHeight() {
    HDC dc = GetDC(nullptr);
    if (!dc) return 15;
    HGDIOBJ old = dc->SelectObject(GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    dc->SelectObject(old);
    ReleaseDC(nullptr, dc);
    return int(tm.tmHeight) + 3;
}

// GetWindowRect reports screen pixels, but child windows are placed in the parent's client
// coordinates, so both corners are converted.
Rect ClientRectOf(HWND dialog, HWND control) {
    Rect r;
    GetWindowRect(control, &r);
    Point a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(dialog, &a);
    ScreenToClient(dialog, &b);
    return Rect{a.x, a.y, b.x, b.y};
}

// The pane is a square to the right of the file list, one pixel taller than it. Without the list
// the picture handle stays null, which turns preview painting off.
void BuildPreviewPane(HWND dialog) {
    HWND list = GetDlgItem(dialog, kFileList);
    if (!list) return;
    const int h = PreviewLineHeight();
    const Rect anchor = ClientRectOf(dialog, list);
    const int s = anchor.Height() + 1;
    const int left = anchor.right + 8;
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HWND frame = CreateWindowEx(WS_EX_STATICEDGE, u"STATIC", DlgText(u"DG_OF_PREVIEW"), WS_CHILD | WS_VISIBLE | SS_CENTER,
                                left, anchor.top, s, s, dialog, nullptr, nullptr, nullptr);
    if (frame) SendMessage(frame, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    // A third of a line is the margin unit. With h = 16 and s = 201, c is 5: the picture is 191 x
    // 176 and starts 15 pixels down, leaving room for the frame's caption.
    const int c = h / 3;
    // A picture static without a picture: it paints only its background, and
    // the toolkit shows no label of its own over what is painted into it.
    g_open.picture = CreateWindowEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | SS_BITMAP, left + c, anchor.top + 3 * c,
                                    s - 2 * c, s - 5 * c, dialog, nullptr, nullptr, nullptr);
    Rect outer;
    GetWindowRect(dialog, &outer);
    const int width = left + s + 14;
    int x = g_open.position.x, y = g_open.position.y;
    // A negative coordinate counts as no remembered corner; the centring uses the widened width,
    // not the dialog's original one.
    if (x < 0 || y < 0) {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - outer.Height()) / 2;
    }
    MoveWindow(dialog, x, y, width, outer.Height(), 1);
    ShowWindow(dialog, SW_SHOW);
}

// A folder, a missing file or an empty selection leaves the byte count at 0, so only the
// background is painted and the former preview disappears.
void PaintPreviewOfSelection() {
    if (!g_open.picture) return;
    HDC dc = GetDC(g_open.picture);
    if (!dc) return;
    Rect client;
    GetClientRect(g_open.picture, &client);
    int32_t bytes = 0;
    const DWORD attributes = g_open.selected[0] ? GetFileAttributes(g_open.selected) : INVALID_FILE_ATTRIBUTES;
    if (g_open.preview && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // The buffer is reused for each selection; clearing it keeps a short read from leaving the
        // previous file's bytes behind.
        std::fill_n(g_open.preview.get(), kPreviewBlockSize, uint8_t(0));
        bytes = PlugHost().ReadFilePreview(g_open.selected, g_open.preview.get(), kPreviewBlockSize);
    }
    if (g_open.halftone) dc->SetStretchBltMode(HALFTONE);
    else dc->SetStretchBltMode(COLORONCOLOR);
    dlg::PaintDrawingPreview(dc, client, g_open.preview.get(), bytes > 0 ? size_t(std::min(bytes, kPreviewBlockSize)) : 0);
    ReleaseDC(g_open.picture, dc);
}

// The hook window is a child of the real dialog, so messages and measurements go through its
// parent. Returning 0 keeps the default handling and lets CDN_FILEOK close the dialog.
INT_PTR OpenHookProc(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        BuildPreviewPane(GetParent(hook));
        return 0;
    }
    if (message != WM_NOTIFY) return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFY*>(lParam);
    if (!notify) return 0;
    HWND dialog = GetParent(hook);
    switch (notify->hdr.code) {
        case CDN_SELCHANGE:
            g_open.selected[0] = 0;
            // A negative result means there is no path; the name is emptied again so that nothing
            // stale is previewed.
            if (SendMessage(dialog, CDM_GETFILEPATH, kPathCapacity - 1, reinterpret_cast<LPARAM>(g_open.selected)) < 0)
                g_open.selected[0] = 0;
            g_open.selected[kPathCapacity - 1] = 0;
            PaintPreviewOfSelection();
            break;
        case CDN_TYPECHANGE:
            if (notify->lpOFN) g_open.filterIndex = notify->lpOFN->nFilterIndex;
            break;
        case CDN_FILEOK: {
            Rect r;
            // Stored only on acceptance, so a cancelled dialog leaves the remembered corner as it
            // was.
            if (GetWindowRect(dialog, &r)) g_open.position = Point{r.left, r.top};
            break;
        }
        default:
            break;
    }
    return 0;
}

}  // namespace

namespace dlg {

// Scales by the smaller ratio and centres along the other axis. A 100 x 100 picture in a 200 x 100
// pane has sx = 2 and sy = 1, so it is drawn 100 wide from left = 50.
Rect PreviewPictureRect(int W, int H, int w, int h) {
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return Rect{};
    const double sx = double(W) / w, sy = double(H) / h;
    if (sy > sx) {
        const int drawn = int(h * sx + 0.5);
        const int top = (H - drawn) / 2;
        return Rect{0, top, W, top + drawn};
    }
    const int drawn = int(w * sy + 0.5);
    const int left = (W - drawn) / 2;
    return Rect{left, 0, left + drawn, H};
}

bool PaintDrawingPreview(HDC dc, const Rect& pane, const void* image, size_t length) {
    if (!dc) return false;
    // Filled before any check, so a false return still leaves a blank pane instead of the last
    // picture.
    dc->FillRect(&pane, GetSysColorBrush(COLOR_BTNFACE));
    if (!image || length == 0) return false;
    // The block comes from a file or a plug-in: the reader checks header,
    // palette and pixels against the length before anything is drawn.
    CWvDib dib;
    if (!dib.LoadBmpMemory(image, length, true, true) || !dib.HasPixels()) return false;
    const int w = dib.GetWidth(), h = int(dib.GetRowCount());
    const Rect to = PreviewPictureRect(pane.Width(), pane.Height(), w, h);
    // A very flat or narrow picture can round to nothing: 100 x 1 in a 10 x 10 pane gives a height
    // of int(0.1 + 0.5) = 0.
    if (to.Width() <= 0 || to.Height() <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biWidth = w;
    // A negative height tells the platform that the first row in memory is the top one.
    info.bmiHeader.biHeight = dib.IsTopDown() ? -h : h;
    info.bmiHeader.biBitCount = WORD(dib.GetBitCount());
    dc->StretchDIBits(pane.left + to.left, pane.top + to.top, to.Width(), to.Height(), 0, 0, w, h, dib.GetBits(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
    return true;
}

Point OpenDialogPosition() { return g_open.position; }

void ResetOpenDialogState() {
    g_open.position = Point{-1, -1};
    g_open.filterIndex = 1;
    g_open.selected[0] = 0;
}

bool RunOpenDrawingDialog(HWND owner, char16_t* fileName, size_t capacity) {
    if (!fileName || capacity == 0) return false;
    DrPlugHost& host = PlugHost();
    host.BuildFileDialogFilters();
    const std::vector<DrFileFilter>& types = host.OpenFilters();
    if (types.empty()) return false;
    std::u16string filter;
    for (const DrFileFilter& type : types) filter += type.text;

    std::u16string defaultExtension = types[0].ext;
    DWORD initialIndex = 1;
    DrEnvironment& env = Environment();
    // The first match wins, and i + 1 turns the list position into the platform's 1-based index.
    // Without a match the first type stays the default.
    for (size_t i = 0; i < types.size(); ++i) {
        if (SameExtension(types[i].ext, env.nativeExtension, kExtensionCompare)) {
            defaultExtension = types[i].ext;
            initialIndex = DWORD(i + 1);
            break;
        }
    }
    // The caller's incoming name is not used as a seed, and after a cancel the buffer holds an
    // empty text.
    fileName[0] = 0;

    const std::u16string title = DlgText(u"DG_OPENFILE");
    const std::vector<char16_t> platformFilter = PlatformFilter(filter);
    g_open.selected[0] = 0;
    g_open.halftone = true;
    g_open.preview = std::make_unique<uint8_t[]>(kPreviewBlockSize);
    g_open.filterIndex = initialIndex;
    g_open.picture = nullptr;

    char16_t path[kPathCapacity] = {};
    // The structure holds bare pointers, so this copy, the title, the filter and the extension
    // must all live until the dialog returns.
    const std::u16string initialFolder = EngineSettings().lastDir;
    OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = platformFilter.data();
    ofn.nFilterIndex = initialIndex;
    ofn.lpstrFile = path;
    ofn.nMaxFile = kPathCapacity;
    ofn.lpstrInitialDir = initialFolder.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrDefExt = defaultExtension.c_str();
    ofn.lpfnHook = OpenHookProc;
    ofn.Flags = OFN_EXPLORER | OFN_LONGNAMES | OFN_ENABLEHOOK | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    const bool confirmed = GetOpenFileName(&ofn) != 0;
    g_open.preview.reset();
    g_open.picture = nullptr;
    if (!confirmed) return false;

    const std::u16string chosen = path;
    const size_t slash = chosen.find_last_of(u'/');
    // The slash is kept: "/a/b/plan.dwg" stores "/a/b/".
    if (slash != std::u16string::npos) EngineSettings().lastDir = chosen.substr(0, slash + 1);
    CopyOut(chosen, fileName, capacity);
    // The native extension follows the filter chosen in the dialog, not the file's own extension;
    // an index out of range falls back to the first type.
    const size_t index = g_open.filterIndex >= 1 && g_open.filterIndex <= types.size() ? g_open.filterIndex - 1 : 0;
    env.nativeExtension = types[index].ext;
    return true;
}

// The buffer is both input and output: its text, or currentName when it is empty, seeds the name
// and picks the first filter. A cancel leaves it untouched.
bool RunSaveDrawingDialog(HWND owner, char16_t* fileName, size_t capacity, const char16_t* currentName) {
    if (!fileName || capacity == 0) return false;
    DrPlugHost& host = PlugHost();
    host.BuildFileDialogFilters();
    const std::vector<DrFileFilter>& types = host.SaveFilters();
    if (types.empty()) return false;

    // The search stops at capacity - 1, so an unterminated buffer is not read past its end.
    std::u16string seed(fileName, std::find(fileName, fileName + capacity - 1, u'\0'));
    if (seed.empty() && currentName) seed = currentName;
    size_t first = 0;
    if (!seed.empty()) {
        const std::u16string extension = ExtensionOf(seed).substr(0, 5);
        for (size_t i = 0; i < types.size(); ++i) {
            if (!extension.empty() && SameExtension(types[i].ext, extension, std::u16string::npos)) {
                first = i;
                break;
            }
        }
    }
    // The matched type first, the others after it in list order.
    std::vector<size_t> order{first};
    // With three types and first = 2 the order is 2, 0, 1, so a chosen index of 2 means order[1],
    // the type at position 0.
    for (size_t i = 0; i < types.size(); ++i)
        if (i != first) order.push_back(i);
    std::u16string filter;
    for (size_t i : order) filter += types[i].text;

    // Room for any path, as in the open dialog: a long one reaches the
    // writer, which says why it refuses it.
    std::vector<char16_t> folder(kPathCapacity, 0), name(kPathCapacity, 0);
    const std::u16string& lastDir = EngineSettings().lastDir;
    // The buffers start zeroed, so copying at most kPathCapacity - 1 characters leaves a
    // terminator.
    lastDir.copy(folder.data(), std::min(lastDir.size(), kPathCapacity - 1));
    seed.copy(name.data(), std::min(seed.size(), kPathCapacity - 1));
    int chosenIndex = 1;
    if (!AskSaveFileName(owner, DlgText(u"DG_SAVEFILE"), filter.c_str(), nullptr, folder.data(), name.data(),
                         &chosenIndex, kPathCapacity, kPathCapacity))
        return false;
    EngineSettings().lastDir = folder.data();

    std::u16string path = name.data();
    const std::u16string extension = ExtensionOf(path);
    bool known = false;
    for (const DrFileFilter& type : types)
        if (!extension.empty() && SameExtension(type.ext, extension, std::u16string::npos)) known = true;
    // A name ending in one of the listed extensions is kept, even if another filter was chosen.
    // Otherwise the chosen type's extension is appended, not substituted: "plan.v2" becomes
    // "plan.v2.dwg" when that type is dwg and v2 is not listed.
    if (!known) {
        const size_t position = chosenIndex >= 1 && size_t(chosenIndex) <= order.size() ? size_t(chosenIndex) - 1 : 0;
        path += u"." + types[order[position]].ext;
    }
    CopyOut(path, fileName, capacity);
    return true;
}

}  // namespace dlg
