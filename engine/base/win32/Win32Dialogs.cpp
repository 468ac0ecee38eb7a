// The engine's conventions for the platform's file, folder and colour
// dialogs: filter texts, buffers, the returned folder and filter index, and
// the hooks with their engine-wide values.
#include <string>
#include <vector>

#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "core/os.h"
#include "ui/commdlg.h"

namespace {

struct DialogValues {
    int saveFilterIndex = 1;
    std::u16string browseFolder;
    os::Point colorDialogPosition;
    os::COLORREF customColors[16] = {};
};

DialogValues& Values() {
    static DialogValues values;
    return values;
}

// The platform's filter: each '|' becomes a terminator, and a second
// terminator ends the list.
std::u16string PlatformFilter(const char16_t* filter) {
    std::u16string out;
    for (size_t i = 0; filter && filter[i] && i < kFileDialogFilterLimit; ++i)
        out += filter[i] == u'|' ? u'\0' : filter[i];
    out += u'\0';
    out += u'\0';
    return out;
}

void CopyCut(char16_t* out, size_t capacity, const char16_t* text) {
    size_t n = 0;
    for (; text && text[n] && n + 1 < capacity; ++n) out[n] = text[n];
    out[n] = 0;
}

os::OPENFILENAME Prepare(os::HWND owner, const std::u16string& filter, const char16_t* defaultExtension,
                         const char16_t* folder, char16_t* file, size_t fileCapacity = kFileDialogFileCapacity) {
    os::OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = os::DWORD(fileCapacity);
    ofn.lpstrInitialDir = folder && *folder ? folder : nullptr;
    ofn.lpstrDefExt = defaultExtension;
    return ofn;
}

// The chosen file's folder, without a trailing separator; empty when it
// does not fit (a folder cut short would name another folder).
void StoreFolder(char16_t* folder, const char16_t* file, size_t folderCapacity = kFileDialogFolderCapacity) {
    if (!folder) return;
    const std::u16string path = file;
    size_t end = path.size() < 2 ? 0 : path.size();
    while (end > 0 && !IsPathSeparator(path[end - 1])) --end;
    const size_t length = end > 0 ? end - 1 : 0;
    CopyCut(folder, folderCapacity, length < folderCapacity ? path.substr(0, length).c_str() : u"");
}

}  // namespace

bool AskOpenFileName(os::HWND owner, const char16_t* filter, const char16_t* defaultExtension, char16_t* folder,
                     char16_t* file, int* filterIndex) {
    if (!file) return false;
    const std::u16string platformFilter = PlatformFilter(filter);
    os::OPENFILENAME ofn = Prepare(owner, platformFilter, defaultExtension, folder, file);
    ofn.nFilterIndex = filterIndex && *filterIndex > 0 ? os::DWORD(*filterIndex) : 1;
    ofn.Flags = os::OFN_LONGNAMES | os::OFN_FILEMUSTEXIST | os::OFN_HIDEREADONLY;
    if (!os::GetOpenFileName(&ofn)) return false;
    StoreFolder(folder, file);
    if (filterIndex) *filterIndex = int(ofn.nFilterIndex);
    return true;
}

bool AskSaveFileName(os::HWND owner, const char16_t* title, const char16_t* filter, const char16_t* defaultExtension,
                     char16_t* folder, char16_t* file, int* filterIndex, size_t fileCapacity, size_t folderCapacity) {
    if (!file || fileCapacity == 0) return false;
    const std::u16string platformFilter = PlatformFilter(filter);
    os::OPENFILENAME ofn = Prepare(owner, platformFilter, defaultExtension, folder, file, fileCapacity);
    ofn.nFilterIndex = 1;
    ofn.lpstrTitle = title && *title ? title : nullptr;
    ofn.Flags = os::OFN_EXPLORER | os::OFN_LONGNAMES | os::OFN_OVERWRITEPROMPT | os::OFN_PATHMUSTEXIST |
                os::OFN_EXTENSIONDIFFERENT | os::OFN_HIDEREADONLY | os::OFN_ENABLEHOOK;
    ofn.lpfnHook = FileDialogHook;
    // Each dialog starts with the first file type; only a change in this one counts.
    Values().saveFilterIndex = 1;
    if (!os::GetSaveFileName(&ofn)) return false;
    StoreFolder(folder, file, folderCapacity);
    if (filterIndex) *filterIndex = Values().saveFilterIndex;
    return true;
}

os::INT_PTR FileDialogHook(os::HWND hookDialog, os::UINT message, os::WPARAM, os::LPARAM lParam) {
    if (message == os::WM_INITDIALOG) {
        const os::HWND dialog = os::GetParent(hookDialog);
        os::Rect r;
        if (dialog && os::GetWindowRect(dialog, &r)) {
            const int left = (os::GetSystemMetrics(os::SM_CXSCREEN) - r.Width() - 1) / 2;
            const int top = (os::GetSystemMetrics(os::SM_CYSCREEN) - r.Height() - 1) / 2;
            os::MoveWindow(dialog, left, top, r.Width() + 1, r.Height() + 1, true);
        }
        return 1;
    }
    if (message == os::WM_NOTIFY && lParam) {
        const auto* notify = reinterpret_cast<const os::OFNOTIFY*>(lParam);
        if (notify->hdr.code == os::CDN_TYPECHANGE && notify->lpOFN)
            Values().saveFilterIndex = int(notify->lpOFN->nFilterIndex);
    }
    return 0;
}

void SetBrowseStartFolder(const char16_t* folder) { Values().browseFolder = folder ? folder : u""; }

int BrowseStartFolderCallback(os::HWND dialog, os::UINT message, os::LPARAM, os::LPARAM) {
    if (message == os::BFFM_INITIALIZED && !Values().browseFolder.empty())
        os::SendMessage(dialog, os::BFFM_SETSELECTIONW, 1, reinterpret_cast<os::LPARAM>(Values().browseFolder.c_str()));
    return 0;
}

void SetColorDialogPosition(os::Point screenPoint) { Values().colorDialogPosition = screenPoint; }

os::COLORREF* ColorDialogCustomColors() { return Values().customColors; }

os::INT_PTR ColorDialogHook(os::HWND dialog, os::UINT message, os::WPARAM, os::LPARAM) {
    if (message != os::WM_INITDIALOG) return 0;
    os::Rect r;
    if (os::GetWindowRect(dialog, &r)) {
        const os::Point p = Values().colorDialogPosition;
        os::MoveWindow(dialog, p.x, p.y, r.Width(), r.Height(), true);
    }
    return 1;
}
