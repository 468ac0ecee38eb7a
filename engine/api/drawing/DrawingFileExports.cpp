// Exported drawing file functions: load, save and insert files (with the
// special names that ask the user), memory images and copies between
// drawings.
#include <cerrno>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "DraftelCore.h"
#include "api/DrApiFrame.h"
#include "dialogs/blocks/DrBlocksDialog.h"
#include "api/DrApiHooks.h"
#include "api/drawing/DrawingArgs.h"
#include "commands/framework/DrCommandContext.h"
#include "base/CWvLangTable.h"
#include "base/ObjectId.h"
#include "base/TextFormat.h"
#include "base/Win32Files.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/drawing/DrProgress.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/undo/DrEvents.h"
#include "entities/refs/DrXrefDrw.h"
#include "environment/DrEnvironment.h"
#include "environment/DrMruList.h"
#include "environment/DrRecentFilesDialog.h"
#include "environment/DrEnvironmentHooks.h"
#include "environment/DrRememberDrawing.h"
#include "support/IoFile.h"
#include "support/PathBytes.h"
#include "support/TextForms.h"
#include "ui/msgbox.h"
#include "view/CCoordSpace.h"

namespace {

constexpr size_t kNameCapacity = 256;  // 255 characters and the terminator
constexpr char16_t kDialogName[] = u"<Dialog>";
constexpr char16_t kRecentName[] = u"<Recent>";
constexpr char16_t kOriginName[] = u"<Origin>";
constexpr int32_t kEventDrawingLoaded = 131;
constexpr int32_t kPreviewWidth = 300;
constexpr int32_t kPreviewHeight = 225;

// The progress box of loading and saving: only with a CAD window and while
// engine property 33 is on.
std::unique_ptr<DrProgressBox> FileProgress(DrWindow* window, const char16_t* caption) {
    if (!window || !Environment().fileProgress) return nullptr;
    return OpenProgressBox(DrCommandContext(*window).Hwnd(), 390, 100, caption);
}

// The preview stored in a saved file: the window's view as a BMP picture;
// the shown block keeps its view rectangle.
std::vector<uint8_t> Preview(DrWindow* window) {
    const DrCommandContext c(window);
    const DrWindowPictureFn render = EnvironmentHooks().windowPicture;
    if (!window || !render) return {};
    DrDbBlock* block = c.GetBlock();
    const CGeRect view = block ? block->GetViewRect() : CGeRect{};
    std::vector<uint8_t> picture = render(*window, kPreviewWidth, kPreviewHeight);
    if (block) block->SetViewRect(view);
    return picture;
}

// The file-system path of an engine path: a name that is no UTF-8 keeps its
// bytes (support/PathBytes.h).
std::filesystem::path PathOf(const std::u16string& name) {
    std::string p = PathBytesOfText(name);
    for (char& c : p)
        if (c == '\\') c = '/';
    return std::filesystem::path(p);
}

os::HWND OwnerOf(DrWindow* window) { return window ? DrCommandContext(*window).Hwnd() : os::GetActiveWindow(); }

// The message of a failed load or save: the key's text with the file's
// name, the reason on the line under it. A long path gives up its middle,
// so the message keeps its 1,023 units and the reason is never cut off.
void ShowMessage(os::HWND owner, const char16_t* key, const std::u16string& name, const char16_t* detail) {
    constexpr size_t kMessageLimit = 1023;
    const std::u16string shown = DisplayedPath(name);
    const char16_t* format = LangTable().GetText(key);
    std::vector<char16_t> text((format ? std::u16string_view(format).size() : 0) + shown.size() + kMessageLimit);
    FormatText(text.data(), text.size(), format, shown.c_str());
    std::u16string message = text.data();
    if (detail && detail[0]) message += std::u16string(u"\n") + detail;
    message = ShortenLongestLine(message, kMessageLimit);
    os::MessageBox(owner, message.c_str(), Environment().appName.c_str(), os::MB_OK | os::MB_ICONERROR);
}

// A load that succeeded with a word from its reader (a plug-in telling
// what it left out) says it in a message and keeps it as the custom error
// text, where a host without windows finds it.
void ShowLoadNote(os::HWND owner, const std::u16string& name, const char16_t* note) {
    if (!note || !note[0]) return;
    DrApiError::SetCustomText(note);
    const std::u16string message = name + u"\n" + note;
    os::MessageBox(owner, message.c_str(), Environment().appName.c_str(), os::MB_OK | os::MB_ICONINFORMATION);
}

// The file a load or insert reads: a name as given, or one the user picks in
// the open dialog (empty name, "<Dialog>") or the recent-files dialog
// ("<Recent>"). False, with error 3, when the user cancelled.
bool ChooseFileToRead(const char16_t* name, os::HWND owner, std::u16string& file, bool& fromRecent) {
    const std::u16string given = name ? name : u"";
    fromRecent = given == kRecentName;
    if (!given.empty() && given != kDialogName && !fromRecent) {
        // Taken whole: the reader refuses a name longer than a drawing
        // keeps and says so, naming the whole path.
        file = name;
        return true;
    }
    bool ok = false;
    if (fromRecent) {
        if (ApiHooks().recentFile) {
            ok = ApiHooks().recentFile(owner, file);
        } else {
            char16_t buffer[kNameCapacity] = {};
            ok = RunRecentFilesDialog(owner, 0, buffer, kNameCapacity);
            file = buffer;
        }
    } else if (ApiHooks().openDrawing) {
        ok = ApiHooks().openDrawing(owner, file);
    }
    if (owner) os::InvalidateRect(owner, nullptr, 1);
    if (!ok || file.empty()) {
        DrApiError::SetCode(DR_ERR_CANCELLED);
        return false;
    }
    return true;
}

// After a load with a window: the referenced drawings are read again and the
// external references regenerated; failures are told in a message box.
void ReloadXrefs(DrDrawing& drawing, os::HWND owner) {
    static std::u16string message;
    message.clear();
    const DrXrefMessageHook previous = SetXrefMessageHook([](const char16_t* text) { message = text ? text : u""; });
    XrefAfterDrawingOpen(&drawing);
    SetXrefMessageHook(previous);
    if (!message.empty())
        os::MessageBox(owner, message.c_str(), Environment().appName.c_str(), os::MB_OK | os::MB_ICONINFORMATION);
}

void RaiseLoaded(DrDrawing& drawing, DrWindow& window) {
    DrEventRaise raise(kEventDrawingLoaded);
    if (!raise.Active()) return;
    raise.Data().drawing = &drawing;
    raise.Data().window = &window;
    raise.Call();
}

DrDbBlock* ShownBlock(DrDrawing& drawing) {
    DrDbBlock* layout = drawing.GetCurrentLayout();
    return layout ? layout : drawing.GetBlockTable()->FirstBlock();
}

// The window shows the drawing after a load (or its reset) and takes the
// focus.
void Show(DrDrawing& drawing, DrWindow* window) {
    const DrCommandContext c(window);
    if (!window) return;
    c.SetBlock(ShownBlock(drawing), true);
    c.TakeFocus();
}

bool SameName(const std::u16string& a, const char16_t* b) {
    const std::u16string other = b ? b : u"";
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = other[i];
        if (x >= u'A' && x <= u'Z') x = char16_t(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z') y = char16_t(y - u'A' + u'a');
        if (x != y) return false;
    }
    return true;
}

// "x.qdt" -> "x.bak", "x" -> "x.bak". The copy replaces an older backup
// only when it is whole (a full disk keeps the old one).
void MakeBackup(const std::u16string& name) {
    const std::filesystem::path from = PathOf(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec)) return;
    std::filesystem::path to = from;
    to.replace_extension(".bak");
    CopyFileWhole(from.string(), to.string());
}

// Memory images: the native format without a preview. A target that cannot
// read the image keeps its content.
bool CopyDrawing(DrDrawing& target, DrDrawing& source) {
    const uint64_t size = source.GetNativeSize(nullptr, 0);
    std::vector<uint8_t> image(size + 40);
    source.GetNativeSize(image.data(), image.size());
    const bool ok = target.LoadMem(image.data(), image.size());
    if (ok) target.SetUidValue(NewObjectId());
    return ok;
}

// Saves the drawing under the name given (or the special names that ask
// the user); file receives the name written. False when it was not saved:
// a cancelled dialog (error 3) or a failure the user was told of (error 6).
bool SaveDrawing(DrDrawing* drawing, const std::u16string& given, bool backup, DrWindow* window, os::HWND owner,
                 std::u16string& file) {
    const DrCommandContext c(window);
    // A drawing read through an import plug-in alone cannot be written
    // under its own name: it goes through the dialog, which offers a
    // native drawing beside the file it came from.
    std::u16string seed = drawing->GetFileName();
    const bool ownTypeSaves = seed.empty() || CanSaveDrawingFile(seed.c_str());
    if (!ownTypeSaves) seed = NativeDrawingFileBeside(seed);
    const bool ask = given == kDialogName || (given == kOriginName && (!drawing->HasFileName() || !ownTypeSaves));
    if (ask) {
        bool ok = false;
        if (ApiHooks().saveDrawing) ok = ApiHooks().saveDrawing(owner, seed.c_str(), file);
        if (owner) os::InvalidateRect(owner, nullptr, 1);
        if (!ok || file.empty()) {
            DrApiError::SetCode(DR_ERR_CANCELLED);
            return false;
        }
    } else {
        file = given == kOriginName ? std::u16string(drawing->GetFileName()) : given;
    }
    const bool unchanged = SameName(file, drawing->GetFileName());
    if (unchanged && backup) MakeBackup(file);

    // The layout the file records as current: the window's block when it
    // belongs to this drawing, else the drawing's own, else the first.
    DrDbBlock* layout =
        window && c.GetBlock() && c.GetBlock()->GetDrawing() == drawing ? c.GetBlock() : ShownBlock(*drawing);
    DrDbBlock* recorded = drawing->GetCurrentLayout();
    if (layout && (layout->IsModelSpace() || layout->IsLayout()) && drawing->SetCurrentLayout(layout, true))
        recorded = layout;
    char16_t text[DrDrawing::kErrorTextCapacity] = {};
    const std::vector<uint8_t> preview = Preview(window);
    std::unique_ptr<DrProgressBox> progress = FileProgress(window, u"Saving the file...");
    const bool ok = drawing->SaveFile(file.c_str(), preview.empty() ? nullptr : preview.data(), int32_t(preview.size()),
                                      text, progress.get());
    progress.reset();
    // The recorded layout stays current after writing, so that undo
    // keeps working on it.
    if (recorded) drawing->SetCurrentLayout(recorded, false);
    if (ok && window) RememberDrawingInRecentFiles(window, true);
    if (!ok) {
        // The second line says why, when a call of the system said so.
        ShowMessage(owner, u"CANT_FILE_SAVE", file, LastFileErrorText().c_str());
        if (DrApiError::Code() == 0) DrApiError::SetCode(DR_ERR_SAVE);
    }
    if (window) c.TakeFocus();
    return ok;
}

// The reason of the exception being handled, as a sentence.
std::u16string ReasonOfException() {
    int error = 0;
    try {
        throw;
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    } catch (const std::system_error& e) {
        if (e.code().category() == std::generic_category() || e.code().category() == std::system_category())
            error = e.code().value();
    } catch (...) {
    }
    return error ? Utf8ToWide(FileErrorText(error)) : std::u16string(u"The save stopped on an unexpected error.");
}

}  // namespace

extern "C" {

DRAPI int32_t drDrwLoad(DrHandle hDrw, const char16_t* fileName, DrHandle hWnd) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        DrApiError::ClearCustomText();
        DrWindow* window = WindowArg(hWnd);
        const DrCommandContext c(window);
        const os::HWND owner = OwnerOf(window);
        std::u16string file;
        bool fromRecent = false;
        if (!ChooseFileToRead(fileName, owner, file, fromRecent)) {
            if (window) c.TakeFocus();
            return 0;
        }
        double view[4] = {};
        const bool hasView = fromRecent && MruList().GetViewRect(file.c_str(), view) &&
                             (view[0] != 0 || view[1] != 0 || view[2] != 0 || view[3] != 0);
        // The window lets go of its block while the drawing may change; a
        // failed load changes nothing, and the window shows that block again.
        DrDbBlock* shown = window ? c.GetBlock() : nullptr;
        if (window) {
            RememberDrawingInRecentFiles(window, false);
            c.SetBlock(nullptr, true);
        }
        char16_t text[DrDrawing::kErrorTextCapacity] = {};
        // A file read or written goes into the recent-files list (the
        // database's hook).
        std::unique_ptr<DrProgressBox> progress = FileProgress(window, u"Loading the file...");
        const bool loaded = drawing->LoadFile(file.c_str(), text, progress.get(), false);
        progress.reset();
        if (loaded) {
            ShowLoadNote(owner, file, text);
            if (window) {
                ReloadXrefs(*drawing, owner);
                c.SetBlock(ShownBlock(*drawing), true);
                if (hasView && drawing->GetRecentFilesFlag() == 0) c.ZoomRect(view[0], view[1], view[2], view[3]);
                c.TakeFocus();
                RaiseLoaded(*drawing, *window);
            }
            return 1;
        }
        if (window) {
            c.SetBlock(shown, true);
            c.TakeFocus();
        }
        DrApiError::SetCustomText(text);
        if (DrApiError::Code() == 0) {
            DrApiError::SetCode(DR_ERR_LOAD);
            ShowMessage(owner, u"CANT_FILE_LOAD", file, text);
        }
        return 0;
    });
}

DRAPI int32_t drDrwSave(DrHandle hDrw, const char16_t* fileName, int32_t backup, DrHandle hWnd) {
    return ApiCall(0, [&] {
        // A native window is only the owner of dialogs and messages.
        DrWindow* window = WindowArg(hWnd);
        const DrCommandContext c(window);
        os::HWND owner = window ? c.Hwnd() : nullptr;
        if (!window && hWnd && os::IsWindow(static_cast<os::HWND>(hWnd))) owner = static_cast<os::HWND>(hWnd);
        if (!owner) owner = os::GetActiveWindow();
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        DrApiError::ClearCustomText();
        const std::u16string given = fileName ? fileName : u"";
        if (given.empty()) {
            DrApiError::SetCode(DR_ERR_FILENAME);
            if (window) c.TakeFocus();
            return 0;
        }
        std::u16string file;
        try {
            return SaveDrawing(drawing, given, backup != 0, window, owner, file) ? 1 : 0;
        } catch (...) {
            // A save that stops on an error of its own still says why.
            ShowMessage(owner, u"CANT_FILE_SAVE", file.empty() ? given : file, ReasonOfException().c_str());
            DrApiError::SetCode(DR_ERR_SAVE);
            if (window) c.TakeFocus();
            return 0;
        }
    });
}

DRAPI int32_t drDrwInsert(DrHandle hDrw, const char16_t* fileName, int32_t mode, DrHandle hWnd) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        DrWindow* window = WindowArg(hWnd);
        const DrCommandContext c(window);
        std::u16string file;
        bool fromRecent = false;
        if (!ChooseFileToRead(fileName, OwnerOf(window), file, fromRecent)) return 0;
        char16_t text[DrDrawing::kErrorTextCapacity] = {};
        std::unique_ptr<DrProgressBox> progress = FileProgress(window, u"Loading the file...");
        dlg::BeginBlockCopyBatch();
        const bool inserted = drawing->InsertFile(file.c_str(), text, mode, window, progress.get());
        progress.reset();
        if (!inserted) {
            DrApiError::SetCustomText(text);
            if (DrApiError::Code() == 0) DrApiError::SetCode(DR_ERR_LOAD);
            return 0;
        }
        ShowLoadNote(OwnerOf(window), file, text);
        if (window) {
            c.TakeFocus();
            c.ApplyBlockSettings();
            c.Space().ZoomExtents();
        }
        return 1;
    });
}

DRAPI int32_t drDrwLoadMem(DrHandle hDrw, const void* data, uint64_t size, DrHandle hWnd) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        DrWindow* window = WindowArg(hWnd);
        const DrCommandContext c(window);
        if (drawing->LoadMem(data, size)) {
            if (window) {
                Show(*drawing, window);
                RaiseLoaded(*drawing, *window);
            }
            return 1;
        }
        // The drawing is as it was.
        DrApiError::SetCustomText(u"Can't load from memory");
        if (DrApiError::Code() == 0) DrApiError::SetCode(DR_ERR_LOAD);
        if (window) c.TakeFocus();
        return 0;
    });
}

DRAPI uint64_t drDrwSaveMem(DrHandle hDrw, void* buffer, uint64_t size) {
    return ApiCall<uint64_t>(0, [&]() -> uint64_t {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        return drawing->GetNativeSize(buffer, size);
    });
}

DRAPI int32_t drDrwCopy(DrHandle hTarget, DrHandle hSource) {
    return ApiCall(0, [&] {
        DrDrawing* source = DrawingArg(hSource);
        DrDrawing* target = ApiDrawing(hTarget);
        if (!source || !target) return 0;
        return CopyDrawing(*target, *source) ? 1 : 0;
    });
}

DRAPI int32_t drDrwLoadCB(void) { return 0; }
DRAPI int32_t drDrwSaveCB(void) { return 0; }

}  // extern "C"
