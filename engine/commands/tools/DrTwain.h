// The engine's binding to a TWAIN data source manager (version 1.x
// protocol): loaded by name at run time, opened for the caller's window; the
// user selects a source, the source shows its own user interface, and the
// source's window-message traffic turns into native transfers. Each picture
// reaches the window as WM_USER + 1, sent, with wParam a DrScannedPicture
// (a packed DIB the window owns from then on) or 0 when a transfer brought
// nothing. One binding per process, GUI thread only.
//
// Linux libraries have no ordinals: the manager's entry point is bound by
// its name, "DSM_Entry".
#pragma once

#include <cstdint>
#include <string>

#include "core/types.h"

// ---- The records and codes of the protocol that pass the entry point ----
#pragma pack(push, 2)
struct TwVersion {
    uint16_t majorNum = 0;
    uint16_t minorNum = 0;
    uint16_t language = 0;
    uint16_t country = 0;
    char info[34] = {};
};
struct TwIdentity {
    uint32_t id = 0;
    TwVersion version;
    uint16_t protocolMajor = 0;
    uint16_t protocolMinor = 0;
    uint32_t supportedGroups = 0;
    char manufacturer[34] = {};
    char productFamily[34] = {};
    char productName[34] = {};
};
struct TwUserInterface {
    uint16_t showUI = 0;
    uint16_t modalUI = 0;
    os::HWND parent = nullptr;
};
struct TwEvent {
    os::Msg* event = nullptr;
    uint16_t message = 0;
};
struct TwPendingXfers {
    uint16_t count = 0;
    uint32_t reserved = 0;
};
#pragma pack(pop)
static_assert(sizeof(TwIdentity) == 156);

// A native transfer's picture handle: memory allocated with malloc by the
// source, holding a packed DIB of size bytes; the receiver frees both.
struct TwMemoryHandle {
    void* bytes = nullptr;
    uint32_t size = 0;
};

enum : uint32_t { kTwDgControl = 1, kTwDgImage = 2 };
enum : uint16_t {
    kTwDatEvent = 2, kTwDatIdentity = 3, kTwDatParent = 4, kTwDatPendingXfers = 5, kTwDatUserInterface = 9,
    kTwDatImageNativeXfer = 0x0104,
};
enum : uint16_t {
    kTwMsgNull = 0, kTwMsgGet = 0x0001, kTwMsgGetDefault = 0x0003, kTwMsgXferReady = 0x0101,
    kTwMsgCloseDsReq = 0x0102, kTwMsgCloseDsOk = 0x0103, kTwMsgOpenDsm = 0x0301, kTwMsgCloseDsm = 0x0302,
    kTwMsgOpenDs = 0x0401, kTwMsgCloseDs = 0x0402, kTwMsgUserSelect = 0x0403, kTwMsgDisableDs = 0x0501,
    kTwMsgEnableDs = 0x0502, kTwMsgProcessEvent = 0x0601, kTwMsgEndXfer = 0x0701,
};
enum : uint16_t {
    kTwrcSuccess = 0, kTwrcFailure = 1, kTwrcCancel = 3, kTwrcDsEvent = 4, kTwrcNotDsEvent = 5, kTwrcXferDone = 6,
};
using TwEntry = uint16_t (*)(TwIdentity* origin, TwIdentity* destination, uint32_t group, uint16_t data,
                              uint16_t message, void* record);

// ---- The binding ----
// Opens what is not open yet and starts an acquisition; the caller then
// runs its message loop while TwainSourceOpen() holds.
void TwainAcquire(os::HWND window);
// For every message of the caller's loop while the source is open: true
// when the message was the source's and must not be dispatched.
bool TwainProcessMessage(os::Msg* message, os::HWND window);
bool TwainSourceOpen();

struct DrTwainState {
    bool managerOpen = false;
    bool sourceOpen = false;
    bool sourceEnabled = false;
    const TwIdentity* application = nullptr;
    const TwIdentity* source = nullptr;
};
DrTwainState TwainState();

// The manager's library name ("TWAIN_32.DLL"; tests load a stand-in).
void SetTwainLibraryName(const std::u16string& name);
