#include "base/DrLiveHandles.h"

#include <unordered_map>

namespace {

using LiveMap = std::unordered_map<const void*, uint32_t>;

// Never freed: objects destroyed during program exit still take themselves out.
LiveMap& Live() {
    static LiveMap* map = [] {
        auto* m = new LiveMap;
        m->reserve(1024);
        return m;
    }();
    return *map;
}

}  // namespace

void DrLiveHandles::Add(const void* address, DrLiveKind kind) {
    if (!address) return;
    Live()[address] |= uint32_t(kind);
}

void DrLiveHandles::Remove(const void* address, DrLiveKind kind) {
    LiveMap& live = Live();
    const auto it = live.find(address);
    if (it == live.end()) return;
    it->second &= ~uint32_t(kind);
    if (it->second == 0) live.erase(it);
}

bool DrLiveHandles::Contains(const void* address, DrLiveKind kind) {
    if (!address) return false;
    const LiveMap& live = Live();
    const auto it = live.find(address);
    return it != live.end() && (it->second & uint32_t(kind)) != 0;
}

size_t DrLiveHandles::Count() { return Live().size(); }

std::vector<const void*> DrLiveHandles::Collect(DrLiveKind kind) {
    std::vector<const void*> out;
    for (const auto& [address, kinds] : Live())
        if (kinds & uint32_t(kind)) out.push_back(address);
    return out;
}
