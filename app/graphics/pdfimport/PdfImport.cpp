// The PDF import: the renderer library bound for one call, its PNG decoded,
// the pixels placed in the window's block through the engine's C interface.
#include "graphics/pdfimport/PdfImport.h"

#include <vector>

#include "core/constants.h"
#include "graphics/svg/PictureImport.h"
#include "graphics/window/WindowText.h"
#include "pdf/pdf_library.h"
#include "sys/library.h"
#include "ui/msgbox.h"

namespace {

constexpr char16_t kSampleImage[] = u"Sample image";

bool Fail(const char16_t* text) {
    os::MessageBox(nullptr, text, kPdfImportCaption, os::MB_OK | os::MB_ICONWARNING);
    return false;
}

// Places a reference of the image at the origin, one unit per pixel.
void PlaceImage(DrHandle window, DrHandle drawing, DrHandle image, int width, int height) {
    DrHandle block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    if (!drawing || !block || !image) return;
    drBlockAddImageRef(block, image, 0.0, 0.0, width, height, 0);
    drBlockUpdate(block, 1, nullptr);
    drWndExeCommand(window, DR_CMD_ZOOM_EXTENTS, 0);
}

// "Sample image", or the first of "Sample image 2", "Sample image 3", ...
// that the drawing does not have yet.
std::u16string FreeImageName(DrHandle drawing) {
    std::u16string name = kSampleImage;
    for (int n = 2; drDrwGetObjectByName(drawing, DR_TABLE_IMAGE, name.c_str()); ++n)
        name = std::u16string(kSampleImage) + u" " + Utf8ToWide(std::to_string(n));
    return name;
}

}  // namespace

void AddSampleImage(DrHandle window, const std::uint8_t* pixels, int width, int height, int bytesPerPixel,
                    int topDown) {
    DrHandle drawing = drPropGetHandle(window, DR_PROP_WND_DRAWING);
    if (!drawing) return;
    DrHandle image = drDrwGetObjectByName(drawing, DR_TABLE_IMAGE, kSampleImage);
    if (!image)
        image = drDrwAddImage2(drawing, kSampleImage, width, height, bytesPerPixel * 8, pixels, uint8_t(topDown));
    PlaceImage(window, drawing, image, width, height);
}

bool ImportPdfPage(DrHandle window, const std::u16string& path, const PdfImportSettings& settings) {
    os::HMODULE library = os::LoadLibrary(settings.library.c_str());
    if (!library) return Fail(u"The PDF library could not be loaded.");
    auto render = os::GetProcAddressAs<FerroPdfRenderPageFn>(library, kFerroPdfRenderPage);
    auto release = os::GetProcAddressAs<FerroPdfFreeFn>(library, kFerroPdfFree);
    if (!render || !release) {
        os::FreeLibrary(library);
        return Fail(u"The PDF library could not be loaded.");
    }
    unsigned char* png = nullptr;
    size_t size = 0;
    const int result = render(WideToUtf8String(path).c_str(), settings.password.c_str(), 1, settings.dpi, &png, &size);
    std::string bytes;
    if (result == kFerroPdfOk && png) bytes.assign(reinterpret_cast<const char*>(png), size);
    if (png) release(png);
    os::FreeLibrary(library);
    if (result == kFerroPdfOpenFailed) return Fail(u"The PDF file could not be opened.");
    if (result == kFerroPdfNoPage) return Fail(u"The PDF file has no page 1.");
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    if (result != kFerroPdfOk || bytes.empty() ||
        DecodePngToRgba(pixels, &width, &height, StringToByteBuffer(bytes), bytes.size()) != 0)
        return Fail(u"The PDF page could not be read.");

    DrHandle drawing = drPropGetHandle(window, DR_PROP_WND_DRAWING);
    if (!drawing) return false;
    // Each import its own record, so a second file's page is not the first's.
    DrHandle image = drDrwAddImage2(drawing, FreeImageName(drawing).c_str(), width, height, 32, pixels.data(), 1);
    if (!image) return Fail(u"The PDF page could not be read.");
    PlaceImage(window, drawing, image, width, height);
    return true;
}

void AddImageUnderlay(DrHandle window, const std::u16string& path) {
    DrHandle drawing = drPropGetHandle(window, DR_PROP_WND_DRAWING);
    if (!drawing) return;
    DrHandle layer = drPropGetHandle(drawing, DR_PROP_DRW_STANDARD_LAYER);
    if (layer) drPropPutBool(layer, DR_PROP_LAYER_LOCKED, 1);
    drDrwAddLayer(drawing, u"Quad", u"255,0,0", nullptr, 1000);
    drPropPutInt(drawing, DR_PROP_DRW_WIDTH_MODE, 2);
    drPropPutFloat(drawing, DR_PROP_DRW_WIDTH_SCALE, 0.5);
    drDrwAddImage(drawing, u"SourceImg", path.c_str());
    DrHandle image = drDrwGetObjectByName(drawing, DR_TABLE_IMAGE, u"SourceImg");
    const int width = image ? drPropGetInt(image, DR_PROP_IMAGE_WIDTH) : 0;
    const int height = image ? drPropGetInt(image, DR_PROP_IMAGE_HEIGHT) : 0;
    DrHandle block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    if (!block) return;
    drWndSetBlock(window, block);
    drBlockClear(block, nullptr);
    drPropPutHandle(drawing, DR_PROP_DRW_LAYER, layer);
    if (image) drBlockAddImageRef(block, image, 0.0, 0.0, width, height, 0);
    drBlockUpdate(block, 1, nullptr);
    drPropPutHandle(drawing, DR_PROP_DRW_LAYER, layer);
    drWndZoomRect(window, 0, 0, 0, 0);
}
