// The banners' plot: the plotting layer's steps in a fixed order, the SVG
// text rasterised, red and blue exchanged and the pixels made a bitmap.
#include "graphics/samples/TextBanner.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "gdi/gdi.h"
#include "graphics/samples/SampleFolders.h"
#include "graphics/svg/PictureImport.h"
#include "graphics/window/WindowText.h"
#include "plot/plot.h"

namespace {

constexpr char kListBannerFile[] = "DisSVG_RZT08012021.svg";
constexpr char kTextBannerFile[] = "DisSVG_RZT31122020.svg";

// The single text's page and text colours, height and position.
constexpr std::uint32_t kTextPage = 0x00FBF5EB;    // RGB(235, 245, 251)
constexpr std::uint32_t kTextColour = 0x000054D3;  // RGB(211, 84, 0)
constexpr int kTextHeight = 40;
constexpr int kTextX = 50, kTextY = 60;
constexpr int kListHeight = 50;

// A value truncated toward zero, held within the int range (NaN as 0).
int Truncated(double v) {
    if (!(v == v)) return 0;
    if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(std::trunc(v));
}

void SetRgb(plot::Plot& p, std::uint32_t colour) {
    p.SetRgb((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, ((colour >> 16) & 0xFF) / 255.0f);
}

// The page is 2000 x 800 units; a list whose items reach below it gets a
// page this much taller each time, up to kMaxPageHeight.
constexpr int kPageWidth = 2000, kPageHeight = 800, kPageGrowth = 200, kMaxPageHeight = 1600;

// Whether any pixel of the picture's bottom row differs from its page colour.
bool BottomRowInked(const std::uint8_t* pixels, int width, int height, std::uint32_t page) {
    if (!pixels || width <= 0 || height <= 0) return false;
    const std::uint8_t* row = pixels + std::size_t(height - 1) * std::size_t(width) * 4;
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = row + std::size_t(x) * 4;  // red, green, blue, alpha
        if (p[0] != (page & 0xFF) || p[1] != ((page >> 8) & 0xFF) || p[2] != ((page >> 16) & 0xFF)) return true;
    }
    return false;
}

// The banner plotted on a page of 2000 x pageHeight units and rasterised:
// its RGBA pixels (the caller frees them), null when rasterising failed.
std::uint8_t* Plotted(char* buffer, const char* fileName, const std::string& text, const BannerItemList* items,
                      int pageHeight, int* width, int* height) {
    const std::uint32_t page = items ? items->background : kTextPage;
    plot::Plot p;
    p.SetOutputFormat("SVG");
    p.SetMemoryOutput(kBannerSvgBytes, 1);
    p.SetFileName(fileName);
    p.ClearMemoryOutput();
    p.Begin();
    p.SetUnits("CM");
    p.SetPage(kPageWidth, pageHeight);
    p.FillPage(plot::Plot::ColourNumber((page & 0xFF) / 255.0f, ((page >> 8) & 0xFF) / 255.0f,
                                        ((page >> 16) & 0xFF) / 255.0f));
    p.UseHardwareFont();
    p.UseComplexFont();
    p.SetHeight(items ? kListHeight : kTextHeight);
    p.SetColour("red");
    p.SetTexMode("on");
    if (items) {
        // Never more items than the list holds.
        const std::size_t n = items->count > 0 ? std::min(std::size_t(items->count), items->items.size()) : 0;
        for (std::size_t i = 0; i < n; ++i) {
            const BannerItem& item = items->items[i];
            SetRgb(p, item.colour);
            p.SetHeight(Truncated(item.textHeight));
            p.Message(item.text, Truncated(item.x), Truncated(item.y));
        }
    } else {
        SetRgb(p, kTextColour);
        p.SetHeight(kTextHeight);
        p.Message(text, kTextX, kTextY);
    }
    p.End();
    p.CopySvg(buffer, kBannerSvgBytes);
    return BannerRasterizerHook()(buffer, width, height, 1.0f);
}

os::HBITMAP Render(const char* fileName, const std::string& text, const BannerItemList* items) {
    const std::string path = DataFile(fileName);
    if (!path.empty()) DeleteFileIfPresent(path);  // a file that stays does not stop the banner
    auto buffer = std::make_unique<char[]>(kBannerSvgBytes);
    const std::uint32_t page = items ? items->background : kTextPage;
    int width = 0, height = 0;
    std::uint8_t* pixels = nullptr;
    // A list's items stand where the design input puts them: the page grows
    // until the lowest of them is whole (the shell's fifth formula begins at
    // 780 of the 800 units).
    for (int pageHeight = kPageHeight;; pageHeight += kPageGrowth) {
        std::free(pixels);
        pixels = Plotted(buffer.get(), fileName, text, items, pageHeight, &width, &height);
        if (!items || pageHeight + kPageGrowth > kMaxPageHeight || !BottomRowInked(pixels, width, height, page)) break;
    }
    if (!pixels) return nullptr;
    SwapPixelRedBlue(pixels, width * height * 4);
    os::HBITMAP bitmap = os::CreateBitmap(width, height, 1, 32, pixels);
    std::free(pixels);
    return bitmap;
}

}  // namespace

BannerRasterizer& BannerRasterizerHook() {
    static BannerRasterizer rasterizer = &RasterizeSvg;
    return rasterizer;
}

os::HBITMAP RenderBannerBitmap(std::string text, const BannerItemList* items) {
    return Render(kListBannerFile, text, items);
}

os::HBITMAP RenderTextBannerBitmap(std::string text) { return Render(kTextBannerFile, text, nullptr); }
