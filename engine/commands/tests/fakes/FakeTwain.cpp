// A stand-in TWAIN data source manager for the scanner tests: one source,
// a user selection the test answers, and a configurable number of pending
// pictures (2 x 2 pixels, 24 bits) transferred natively once the test posts
// its scan message (0x7777) through the source's event pass.
#include <cstdlib>
#include <cstring>
#include <map>

#include "commands/tools/DrTwain.h"

namespace {
uint16_t g_selectAnswer = kTwrcSuccess;
int g_pictures = 0;
int g_pending = 0;
// Counts the calls by message, whatever their outcome.
std::map<uint16_t, int> g_calls;

// The 40 header bytes are followed by 16 of pixels: a row of 2 x 3 = 6 bytes is padded to 8, times
// two rows. The handle and its bytes are separate allocations that pass to the receiver.
void* NewPicture() {
    constexpr uint32_t kSize = 40 + 16;
    auto* bytes = static_cast<uint8_t*>(std::calloc(1, kSize));
    const uint32_t header = 40, width = 2, height = 2;
    std::memcpy(bytes, &header, 4);
    std::memcpy(bytes + 4, &width, 4);
    std::memcpy(bytes + 8, &height, 4);
    // Setting the low byte is enough for these 16-bit little-endian fields, because calloc has
    // zeroed the rest.
    bytes[12] = 1;   // planes
    bytes[14] = 24;  // bits
    auto* handle = static_cast<TwMemoryHandle*>(std::calloc(1, sizeof(TwMemoryHandle)));
    handle->bytes = bytes;
    handle->size = kSize;
    return handle;
}
}  // namespace

extern "C" {

// Pending pictures and call counts are cleared as well, so nothing carries over from an earlier
// test.
__attribute__((visibility("default"))) void FakeTwain_Configure(int selectAnswer, int pictures) {
    g_selectAnswer = uint16_t(selectAnswer);
    g_pictures = pictures;
    g_pending = 0;
    g_calls.clear();
}

__attribute__((visibility("default"))) int FakeTwain_Calls(int message) { return g_calls[uint16_t(message)]; }

__attribute__((visibility("default"))) uint16_t DSM_Entry(TwIdentity* origin, TwIdentity*, uint32_t, uint16_t,
                                                           uint16_t message, void* record) {
    // A call without an origin fails before it is counted.
    if (!origin) return kTwrcFailure;
    ++g_calls[message];
    switch (message) {
    case kTwMsgGetDefault:
        std::strcpy(static_cast<TwIdentity*>(record)->productName, "Fake Scanner");
        return kTwrcSuccess;
    case kTwMsgUserSelect:
        if (g_selectAnswer != kTwrcSuccess) return g_selectAnswer;
        static_cast<TwIdentity*>(record)->id = 7;
        return kTwrcSuccess;
    // The configured number becomes pending only when the source is enabled, so a transfer asked
    // for earlier fails.
    case kTwMsgEnableDs: g_pending = g_pictures; return kTwrcSuccess;
    case kTwMsgProcessEvent: {
        auto* event = static_cast<TwEvent*>(record);
        // Other messages are reported as not the source's, which leaves them to the caller's
        // normal dispatch.
        if (!event->event || event->event->message != 0x7777) {
            event->message = kTwMsgNull;
            return kTwrcNotDsEvent;
        }
        event->message = kTwMsgXferReady;
        return kTwrcDsEvent;
    }
    // Getting a picture does not use it up; ending the transfer does. With two pictures the counts
    // reported after each end are 1 and then 0, and a further get fails.
    case kTwMsgGet:
        if (g_pending <= 0) return kTwrcFailure;
        *static_cast<void**>(record) = NewPicture();
        return kTwrcXferDone;
    case kTwMsgEndXfer:
        if (g_pending > 0) --g_pending;
        static_cast<TwPendingXfers*>(record)->count = uint16_t(g_pending);
        return kTwrcSuccess;
    default: return kTwrcSuccess;
    }
}

}  // extern "C"
