// The chart viewer's window: its class "ChartViewWnd", creation, moving,
// the static window procedure, the chart rendered into a device-dependent
// bitmap from its BMP file image, and the scroll cursors.
#include <array>
#include <cstring>

#include "charts/CChartViewer.h"
#include "charts/Chart.h"
#include "charts/ViewPortManager.h"
#include "core/os.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"

namespace {

constexpr char16_t kClassName[] = u"ChartViewWnd";
// Larger pictures than this are not shown: no chart is drawn that big.
constexpr std::int64_t kMaxSide = 32768;

std::uint32_t Read32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Read16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool CheckBmpImage(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const std::uint64_t headerSize = Read32(data + 14);
    const std::uint64_t offBits = Read32(data + 10);
    if (headerSize < 40 || 14 + headerSize > size || offBits < 14 + headerSize || offBits > size) return false;
    const std::int64_t width = std::int32_t(Read32(data + 18));
    const std::int64_t height = std::int32_t(Read32(data + 22));
    const int planes = Read16(data + 26), bits = Read16(data + 28);
    const std::uint32_t compression = Read32(data + 30);
    if (width <= 0 || width > kMaxSide || height == 0 || height > kMaxSide || height < -kMaxSide) return false;
    if (planes != 1 || (bits != 24 && bits != 32) || compression != os::BI_RGB) return false;
    const std::uint64_t stride = (std::uint64_t(width) * std::uint64_t(bits) + 31) / 32 * 4;
    const std::uint64_t rows = std::uint64_t(height < 0 ? -height : height);
    return stride * rows <= size - offBits;
}

os::HBITMAP BitmapFromBmpImage(os::HDC dc, const std::uint8_t* data, std::size_t size) {
    // The header and pixel offset are read from the block only once they
    // are known to lie inside it.
    if (!CheckBmpImage(data, size)) return nullptr;
    os::BITMAPINFO info;
    const std::uint8_t* h = data + 14;
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = std::int32_t(Read32(h + 4));
    info.bmiHeader.biHeight = std::int32_t(Read32(h + 8));
    info.bmiHeader.biPlanes = Read16(h + 12);
    info.bmiHeader.biBitCount = Read16(h + 14);
    info.bmiHeader.biCompression = Read32(h + 16);
    info.bmiHeader.biSizeImage = Read32(h + 20);
    return os::CreateDIBitmap(dc, &info.bmiHeader, os::CBM_INIT, data + Read32(data + 10), &info, os::DIB_RGB_COLORS);
}

void CChartViewer::Create(os::HINSTANCE instance, os::HWND parent, int x, int y, int width, int height) {
    instance_ = instance;
    parent_ = parent;
    if (hwnd_) return;
    os::WNDCLASSEX wc;
    if (!os::GetClassInfoEx(instance, kClassName, &wc)) {
        wc = os::WNDCLASSEX();
        wc.lpfnWndProc = &CChartViewer::StaticWndProc;
        wc.hInstance = instance;
        wc.hCursor = os::LoadCursor(nullptr, os::IDC_ARROW);
        wc.lpszClassName = kClassName;
        os::RegisterClassEx(&wc);
    }
    hwnd_ = os::CreateWindowEx(0, kClassName, u"", os::WS_CHILD | os::WS_VISIBLE, x, y, width, height, parent, nullptr,
                               instance, nullptr);
    if (!hwnd_) return;
    width_ = width;
    height_ = height;
    os::SetWindowLongPtr(hwnd_, os::GWLP_USERDATA, reinterpret_cast<os::LONG_PTR>(this));
}

void CChartViewer::Move(int x, int y, int width, int height) {
    if (!os::IsWindow(hwnd_)) return;
    width_ = width;
    height_ = height;
    os::MoveWindow(hwnd_, x, y, width, height, false);
}

void CChartViewer::Repaint() {
    if (!bitmap_) return;
    ShowBitmap();
}

os::LRESULT CChartViewer::StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    auto* self = reinterpret_cast<CChartViewer*>(os::GetWindowLongPtr(hwnd, os::GWLP_USERDATA));
    if (!self) return os::DefWindowProc(hwnd, msg, wParam, lParam);
    return self->WndProc(msg, wParam, lParam);
}

void CChartViewer::ShowBitmap() {
    os::HDC dc = os::GetDC(hwnd_);
    if (!dc) return;
    os::HDC mem = os::CreateCompatibleDC(dc);
    if (mem) {
        os::HGDIOBJ old = mem->SelectObject(bitmap_);
        dc->BitBlt(0, 0, width_, height_, mem, 0, 0, os::SRCCOPY);
        if (old) mem->SelectObject(old);
        os::DeleteDC(mem);
    }
    os::ReleaseDC(hwnd_, dc);
}

void CChartViewer::Paint() {
    os::PAINTSTRUCT ps;
    os::HDC dc = os::BeginPaint(hwnd_, &ps);
    if (dc) {
        os::HDC mem = os::CreateCompatibleDC(dc);
        if (mem) {
            os::HGDIOBJ old = bitmap_ ? mem->SelectObject(bitmap_) : nullptr;
            if (bitmap_) dc->BitBlt(0, 0, width_, height_, mem, 0, 0, os::SRCCOPY);
            if (old) mem->SelectObject(old);
            os::DeleteDC(mem);
        }
    }
    os::EndPaint(hwnd_, &ps);
}

void CChartViewer::DeleteBitmap() {
    if (bitmap_) os::DeleteObject(bitmap_);
    bitmap_ = nullptr;
}

void CChartViewer::Render(charts::BaseChart* chart) {
    DeleteBitmap();
    if (!chart) {
        manager_->setChartMetrics(nullptr);
        return;
    }
    const std::vector<std::uint8_t> image = chart->makeChart(charts::BMP);
    os::HDC dc = os::GetDC(hwnd_);
    if (dc) {
        bitmap_ = BitmapFromBmpImage(dc, image.data(), image.size());
        os::ReleaseDC(hwnd_, dc);
    }
    if (bitmap_) ShowBitmap();
    manager_->setChartMetrics(chart->getChartMetrics().c_str());
}

os::HCURSOR ScrollCursor(int direction) {
    static std::array<os::HCURSOR, 3> cursors{};
    const int kind = direction == 0 ? 0 : direction == 1 ? 1 : 2;
    if (cursors[std::size_t(kind)]) return cursors[std::size_t(kind)];
    // The shape in black, then a one-pixel white outline around it.
    constexpr int kSide = 32, kCentre = 15;
    bool black[kSide][kSide] = {};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) black[kCentre + dy][kCentre + dx] = true;
    // Arrowheads: tips 12 pixels from the centre, bases 12 pixels tall.
    auto head = [&](int sx, int sy) {
        for (int d = 0; d <= 6; ++d)
            for (int t = -d; t <= d; ++t) {
                const int along = 12 - d;
                const int x = kCentre + sx * along + (sx == 0 ? t : 0);
                const int y = kCentre + sy * along + (sy == 0 ? t : 0);
                black[y][x] = true;
            }
    };
    if (kind != 1) head(-1, 0), head(1, 0);
    if (kind != 0) head(0, -1), head(0, 1);
    std::uint8_t andMask[kSide * 4], xorMask[kSide * 4];
    std::memset(andMask, 0xFF, sizeof andMask);
    std::memset(xorMask, 0, sizeof xorMask);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            bool outline = false;
            for (int dy = -1; dy <= 1 && !black[y][x]; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kSide && ny < kSide && black[ny][nx]) outline = true;
                }
            if (!black[y][x] && !outline) continue;
            const std::uint8_t bit = std::uint8_t(0x80 >> (x & 7));
            andMask[y * 4 + x / 8] &= std::uint8_t(~bit);
            if (outline) xorMask[y * 4 + x / 8] |= bit;
        }
    cursors[std::size_t(kind)] = os::CreateCursor(nullptr, kCentre, kCentre, kSide, kSide, andMask, xorMask);
    return cursors[std::size_t(kind)];
}

void CChartViewer::SetScrollCursor() { os::SetCursor(ScrollCursor(scrollDirection_)); }
