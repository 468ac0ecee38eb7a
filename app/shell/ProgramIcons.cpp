#include "ProgramIcons.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/message.h"

namespace {

// A white I-beam standing on a steel-grey base, on a dark orange tile.
std::vector<uint32_t> DrawProgramIcon(int n) {
    const uint32_t tile = 0xFFC8501E, rim = 0xFF7A2E0E, steel = 0xFFFFFFFF, base = 0xFF4A4A4A;
    std::vector<uint32_t> px(size_t(n) * size_t(n), tile);
    for (int i = 0; i < n; ++i) {
        px[size_t(i)] = px[size_t(n - 1) * size_t(n) + size_t(i)] = rim;
        px[size_t(i) * size_t(n)] = px[size_t(i) * size_t(n) + size_t(n - 1)] = rim;
    }
    const int margin = n / 6, flange = std::max(2, n / 8), web = std::max(2, n / 6);
    for (int y = margin; y < n - margin; ++y)
        for (int x = margin; x < n - margin; ++x) {
            const bool inFlange = y < margin + flange || y >= n - margin - flange;
            const bool inWeb = x >= (n - web) / 2 && x < (n - web) / 2 + web;
            if (inFlange || inWeb) px[size_t(y) * size_t(n) + size_t(x)] = steel;
        }
    for (int x = 1; x < n - 1; ++x) px[size_t(n - 2) * size_t(n) + size_t(x)] = base;
    return px;
}

}  // namespace

os::HICON ProgramIcon(int id, int side) {
    if ((id != kLargeIconId && id != kSmallIconId) || side < 8 || side > 256) return nullptr;
    const std::vector<uint32_t> px = DrawProgramIcon(side);
    return os::CreateIconFromPixels(side, side, px.data());
}
