/*
 * Drives a scanner through a ladder of three states kept in one shared binding: manager open,
 * source open, source enabled. TwainAcquire climbs it, and the caller's message loop then feeds
 * TwainProcessMessage, which starts the transfers or the closing when the source asks. Closing
 * goes down in the reverse order, and each step refuses to run while the state above it still
 * holds. A flag changes only after its call succeeded, so the flags tell what is left to undo.
 */
#include "commands/tools/DrTwain.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/constants.h"
#include "core/message.h"
#include "commands/tools/DrScannedPicture.h"
#include "sys/library.h"
#include "ui/msgbox.h"
#include "view/DrWindowHooks.h"

namespace {

// Keeps TakePicture from dereferencing a null or very small handle value.
constexpr uintptr_t kSmallestHandle = 32;  // a handle value below counts as none
constexpr uint32_t kLargestPicture = 256u << 20;

// The identities live here because the same records go with call after call: application as the
// origin of each one, source as the destination once a source is open.
struct TwainBinding {
    os::HMODULE library = nullptr;
    TwEntry entry = nullptr;
    bool managerOpen = false;
    bool sourceOpen = false;
    bool sourceEnabled = false;
    TwIdentity application;
    TwIdentity source;
    os::HWND parent = nullptr;
    std::u16string libraryName = u"TWAIN_32.DLL";
};

TwainBinding& Binding() {
    static TwainBinding binding;
    return binding;
}

// Copies a name into a fixed identity field, always ending it with a NUL.
template <size_t N>
void CopyName(char (&out)[N], const char* text) {
    // At most N - 1 characters are copied, which leaves room for the NUL. The info text below has
    // 33 characters and just fills its field of 34.
    const size_t length = std::min(std::strlen(text), N - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

void FillApplicationIdentity(TwIdentity& id) {
    id = TwIdentity{};
    id.version.majorNum = 1;
    id.version.minorNum = 703;
    id.version.language = 13;  // English (USA)
    id.version.country = 1;    // USA
    CopyName(id.version.info, "TWAIN_32 Twacker 1.7.0.3 01/18/99");
    id.protocolMajor = 1;
    id.protocolMinor = 7;
    id.supportedGroups = kTwDgControl | kTwDgImage;
    CopyName(id.manufacturer, "TWAIN Working Group");
    CopyName(id.productFamily, "TWAIN Toolkit");
    CopyName(id.productName, "TWACKER_32");
}

uint16_t Call(TwIdentity* destination, uint32_t group, uint16_t data, uint16_t message, void* record) {
    TwainBinding& b = Binding();
    if (!b.entry) return kTwrcFailure;
    return b.entry(&b.application, destination, group, data, message, record);
}

// False means nothing was closed: no source is open, it is still enabled, or the request failed.
// In the last case the flag stays set and CloseManager will refuse as well.
bool CloseSource() {
    TwainBinding& b = Binding();
    if (!b.sourceOpen || b.sourceEnabled) return false;
    if (Call(nullptr, kTwDgControl, kTwDatIdentity, kTwMsgCloseDs, &b.source) != kTwrcSuccess) return false;
    b.sourceOpen = false;
    b.source.id = 0;
    std::memset(b.source.productName, 0, sizeof b.source.productName);
    return true;
}

bool CloseManager() {
    TwainBinding& b = Binding();
    if (!b.managerOpen || b.sourceOpen) return false;
    os::HWND none = nullptr;
    if (Call(nullptr, kTwDgControl, kTwDatParent, kTwMsgCloseDsm, &none) != kTwrcSuccess) return false;
    // The library goes only after the manager has closed, and entry is cleared with it so that
    // Call cannot jump into unloaded code.
    os::FreeLibrary(b.library);
    b.library = nullptr;
    b.entry = nullptr;
    b.managerOpen = false;
    return true;
}

// Closes a source that is open but not enabled, then the manager when no
// source is open.
void CleanUp() {
    CloseSource();
    CloseManager();
}

// The full way down from an enabled source. If disabling fails, everything stays open and the
// flags still say so; the manager is closed only when the source really was.
void DisableAndClose() {
    TwainBinding& b = Binding();
    if (!b.sourceEnabled) return;
    TwUserInterface ui;
    ui.showUI = 255;
    if (Call(&b.source, kTwDgControl, kTwDatUserInterface, kTwMsgDisableDs, &ui) != kTwrcSuccess) return;
    b.sourceEnabled = false;
    if (CloseSource()) CloseManager();
}

// The transferred picture as the window takes it; the source's memory is
// freed either way.
DrScannedPicture* TakePicture(void* handle) {
    if (reinterpret_cast<uintptr_t>(handle) < kSmallestHandle) return nullptr;
    auto* memory = static_cast<TwMemoryHandle*>(handle);
    DrScannedPicture* picture = nullptr;
    // An empty or oversized picture is dropped and null returned, but its memory is still freed
    // below.
    if (memory->bytes && memory->size > 0 && memory->size <= kLargestPicture) {
        picture = new DrScannedPicture;
        picture->bytes = new uint8_t[memory->size];
        std::memcpy(picture->bytes, memory->bytes, memory->size);
        picture->size = memory->size;
    }
    // The source allocated these with malloc, hence free here, while the copy handed to the window
    // uses new[].
    std::free(memory->bytes);
    std::free(memory);
    return picture;
}

void TransferPictures(os::HWND window) {
    TwainBinding& b = Binding();
    TwPendingXfers pending;
    // Starts at 1 to enter the loop once; after that the source's own count decides. With three
    // pictures waiting, EndXfer reports 2, 1 and then 0, which ends the loop.
    pending.count = 1;
    while (pending.count != 0 && b.sourceOpen) {
        void* handle = nullptr;
        const uint16_t rc = Call(&b.source, kTwDgImage, kTwDatImageNativeXfer, kTwMsgGet, &handle);
        DrScannedPicture* picture = nullptr;
        if (rc == kTwrcXferDone) picture = TakePicture(handle);
        // Sent after a failed or cancelled transfer too, since it ends that transfer and fetches
        // the remaining count. If it fails, the count is forced to 0 so the loop cannot go on with
        // a stale value.
        if (Call(&b.source, kTwDgControl, kTwDatPendingXfers, kTwMsgEndXfer, &pending) != kTwrcSuccess)
            pending.count = 0;
        // SendMessage returns only after the window has handled the picture, so the last one is
        // delivered before the source closes. The handler may run other code, and sourceOpen is
        // tested again before the next round.
        os::SendMessage(window, kScannedPictureMessage, reinterpret_cast<os::WPARAM>(picture), 0);
        if (pending.count == 0) DisableAndClose();
    }
}

}  // namespace

void SetTwainLibraryName(const std::u16string& name) { Binding().libraryName = name; }

bool TwainSourceOpen() { return Binding().sourceOpen; }

DrTwainState TwainState() {
    const TwainBinding& b = Binding();
    return {b.managerOpen, b.sourceOpen, b.sourceEnabled, &b.application, &b.source};
}

void TwainAcquire(os::HWND window) {
    TwainBinding& b = Binding();
    if (!b.managerOpen) {
        // Loaded on demand, and again after each CloseManager, so a name set in between takes
        // effect at the next load.
        if (!b.library) b.library = os::LoadLibrary(b.libraryName.c_str());
        if (!b.library) {
            const auto caption = WindowHostHooks().engineCaption;
            os::MessageBox(window, u"The file TWAIN_32.DLL is not found", caption ? caption() : nullptr,
                           os::MB_OK | os::MB_ICONERROR);
            return;
        }
        b.entry = os::GetProcAddressAs<TwEntry>(b.library, "DSM_Entry");
        if (!b.entry) {
            os::FreeLibrary(b.library);
            b.library = nullptr;
            return;
        }
        FillApplicationIdentity(b.application);
        b.parent = window;
        if (Call(nullptr, kTwDgControl, kTwDatParent, kTwMsgOpenDsm, &b.parent) != kTwrcSuccess) {
            os::FreeLibrary(b.library);
            b.library = nullptr;
            b.entry = nullptr;
            return;
        }
        b.managerOpen = true;
    }
    if (!b.sourceOpen) {
        b.source = TwIdentity{};
        // The result is not checked: on failure the record just stays as it is and the user
        // selects a source anyway.
        Call(nullptr, kTwDgControl, kTwDatIdentity, kTwMsgGetDefault, &b.source);
        // Opening is tried only after a successful selection. A cancelled selection also ends in
        // CleanUp, which closes the manager and unloads the library, as no source is open yet.
        if (Call(nullptr, kTwDgControl, kTwDatIdentity, kTwMsgUserSelect, &b.source) != kTwrcSuccess ||
            Call(nullptr, kTwDgControl, kTwDatIdentity, kTwMsgOpenDs, &b.source) != kTwrcSuccess) {
            CleanUp();
            return;
        }
        b.sourceOpen = true;
    } else if (!b.sourceEnabled) {
        // A source left open but not enabled is closed here and the call ends without an
        // acquisition; the next call starts from the bottom again.
        CleanUp();
        return;
    }
    // A repeated call during a running acquisition changes nothing.
    if (b.sourceEnabled) return;
    TwUserInterface ui;
    ui.showUI = 1;
    ui.modalUI = 0;
    ui.parent = window;
    if (Call(&b.source, kTwDgControl, kTwDatUserInterface, kTwMsgEnableDs, &ui) != kTwrcSuccess) {
        CleanUp();
        return;
    }
    b.sourceEnabled = true;
}

bool TwainProcessMessage(os::Msg* message, os::HWND window) {
    TwainBinding& b = Binding();
    if (!b.managerOpen || !b.sourceOpen) return false;
    TwEvent event;
    event.event = message;
    // Preset so that a source with nothing to report triggers neither a transfer nor a close.
    event.message = kTwMsgNull;
    const uint16_t rc = Call(&b.source, kTwDgControl, kTwDatEvent, kTwMsgProcessEvent, &event);
    switch (event.message) {
    case kTwMsgXferReady: TransferPictures(window); break;
    case kTwMsgCloseDsReq:
    case kTwMsgCloseDsOk: DisableAndClose(); break;
    default: break;
    }
    // The return code says whose message it was, independently of the request handled above. It
    // was saved in rc beforehand, as that handling may already have closed the source.
    return rc == kTwrcDsEvent;
}
