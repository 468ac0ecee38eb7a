#include "base/DrLiveHandles.h"
#include "base/DrLiveHandleWalk.h"

#include <unordered_map>

namespace {

using LiveMap = std::unordered_map<const void*, uint32_t>;

// Made by the first Add and never freed: objects destroyed during program
// exit still take themselves out. The other calls make nothing, so a library
// that never added anything allocates nothing while it is unloaded.
LiveMap* g_live = nullptr;

LiveMap& Live() {
    if (!g_live) {
        g_live = new LiveMap;
        g_live->reserve(1024);
    }
    return *g_live;
}

}  // namespace

void DrLiveHandles::Add(const void* address, DrLiveKind kind) {
    if (!address) return;
    Live()[address] |= uint32_t(kind);
}

void DrLiveHandles::Remove(const void* address, DrLiveKind kind) {
    if (!g_live) return;
    LiveMap& live = *g_live;
    const auto it = live.find(address);
    if (it == live.end()) return;
    it->second &= ~uint32_t(kind);
    if (it->second == 0) live.erase(it);
}

bool DrLiveHandles::Contains(const void* address, DrLiveKind kind) {
    if (!address || !g_live) return false;
    const LiveMap& live = *g_live;
    const auto it = live.find(address);
    return it != live.end() && (it->second & uint32_t(kind)) != 0;
}

size_t DrLiveHandles::Count() { return g_live ? g_live->size() : 0; }

std::vector<const void*> CollectLiveHandles(DrLiveKind kind) {
    std::vector<const void*> out;
    if (!g_live) return out;
    for (const auto& [address, kinds] : *g_live)
        if (kinds & uint32_t(kind)) out.push_back(address);
    return out;
}
