#include "environment/DrEngineResources.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/constants.h"
#include "core/message.h"
#include "environment/DrEnvironment.h"
#include "view/DrEngineCursors.h"
#include "view/panels/DrFrames.h"

namespace {

// The engine's icon: a steel I-section, white on a blue tile with a darker rim.
std::vector<uint32_t> DrawIconPixels(int n) {
    std::vector<uint32_t> px(size_t(n) * size_t(n), 0);
    const uint32_t tile = 0xFF1F5FA8, rim = 0xFF103A6B, steel = 0xFFFFFFFF;
    const int corner = n / 8;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Rounded corners stay transparent.
            const int cx = x < corner ? corner - x : (x >= n - corner ? x - (n - corner - 1) : 0);
            const int cy = y < corner ? corner - y : (y >= n - corner ? y - (n - corner - 1) : 0);
            if (cx * cx + cy * cy > corner * corner) continue;
            const bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1 || cx * cx + cy * cy > (corner - 1) * (corner - 1);
            px[size_t(y) * size_t(n) + size_t(x)] = edge ? rim : tile;
        }
    }
    // Flanges a quarter of the side wide at top and bottom, a web between.
    const int margin = n / 5, flange = std::max(2, n / 7), web = std::max(2, n / 8);
    for (int y = margin; y < n - margin; ++y) {
        for (int x = margin; x < n - margin; ++x) {
            const bool inFlange = y < margin + flange || y >= n - margin - flange;
            const bool inWeb = x >= (n - web) / 2 && x < (n - web) / 2 + web;
            if (inFlange || inWeb) px[size_t(y) * size_t(n) + size_t(x)] = steel;
        }
    }
    return px;
}

// Constant-initialised: the load stage runs while the library's other
// objects are still being made.
os::HICON g_icons[2] = {};

}  // namespace

os::HICON EngineIcon(bool big) {
    os::HICON& icon = g_icons[big ? 1 : 0];
    // A platform session started since (every test starts one) forgets icons.
    if (!icon || !os::GetIconPixels(icon, nullptr, nullptr, nullptr)) {
        const int n = big ? 32 : 16;
        const std::vector<uint32_t> px = DrawIconPixels(n);
        icon = os::CreateIconFromPixels(n, n, px.data());
    }
    return icon;
}

void SetDialogIcons(os::HWND dialog) {
    const DrEnvironment& env = Environment();
    os::HICON small = env.smallIcon ? static_cast<os::HICON>(env.smallIcon) : EngineIcon(false);
    os::HICON big = env.largeIcon ? static_cast<os::HICON>(env.largeIcon) : EngineIcon(true);
    if (small) os::SendMessage(dialog, os::WM_SETICON, os::ICON_SMALL, reinterpret_cast<os::LPARAM>(small));
    if (big) os::SendMessage(dialog, os::WM_SETICON, os::ICON_BIG, reinterpret_cast<os::LPARAM>(big));
}

void LoadEngineResources() {
    DefineEngineCursors();
    BuiltInRulerCorner();
    EngineIcon(false);
    EngineIcon(true);
}

void FreeEngineResources() {
    FreeBuiltInRulerCorner();
    for (os::HICON& icon : g_icons) {
        if (icon) os::DestroyIcon(icon);
        icon = nullptr;
    }
}
