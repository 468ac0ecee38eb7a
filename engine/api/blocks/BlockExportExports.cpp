// Exported pictures of a block without a visible CAD window: a bitmap file,
// a packed bitmap in the caller's memory, and an SVG render whose text is
// kept engine-wide until the host takes it. The view's block export does
// the rendering; these note the block handle and set the error code.
#include <string>

#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/create/ApiCreateState.h"
#include "base/Win32Files.h"    // FileNotWrittenText
#include "support/TextForms.h"  // Utf8ToWide
#include "view/DrBlockExport.h"

namespace {

// The error code, and for a file not written the text that says why.
void SetExportError(int32_t error, const std::u16string& file) {
    DrApiError::SetCode(error);
    if (error == kBlockExportNotWritten) DrApiError::SetCustomText(FileNotWrittenText(file).c_str());
}

DrBlockExportRect Rect(double x1, double y1, double x2, double y2, int32_t width, int32_t height) {
    return DrBlockExportRect{x1, y1, x2, y2, width, height};
}

}  // namespace

extern "C" {

DRAPI int32_t drBlockRasterize(DrHandle hBlock, const char16_t* fileName, double x1, double y1, double x2,
                               double y2, int32_t width, int32_t height) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        ApiLastBlockHandle() = hBlock;
        int32_t error = 0;
        const int32_t result = BlockRasterizeToFile(hBlock, fileName, Rect(x1, y1, x2, y2, width, height), error);
        SetExportError(error, fileName ? fileName : u"");
        return result;
    });
}

DRAPI int32_t drBlockRasterizeMem(DrHandle hBlock, void* buffer, double x1, double y1, double x2, double y2,
                                  int32_t width, int32_t height) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        ApiLastBlockHandle() = hBlock;
        int32_t error = 0;
        const int32_t result = BlockRasterizeToMemory(hBlock, buffer, Rect(x1, y1, x2, y2, width, height), error);
        DrApiError::SetCode(error);
        return result;
    });
}

DRAPI int32_t drBlockRasterizeKWRenM(DrHandle hBlock, const char* svgFile, double x1, double y1, double x2,
                                     double y2, int32_t width, int32_t height, int32_t renderMode, uint8_t svgFlag,
                                     double strokeScale) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        ApiLastBlockHandle() = hBlock;
        int32_t error = 0;
        const int32_t result = BlockRasterizeSvg(hBlock, svgFile, Rect(x1, y1, x2, y2, width, height), renderMode,
                                                 svgFlag, strokeScale, error);
        SetExportError(error, Utf8ToWide(svgFile ? svgFile : ""));
        return result;
    });
}

DRAPI int32_t drBlockGetSVGText(char* buffer) {
    return ApiCall<int32_t>(0, [&]() -> int32_t { return BlockGetSvgText(buffer); });
}

}  // extern "C"
