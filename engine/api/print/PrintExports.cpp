// Printing without user interaction beyond the print set-up: the set-up
// itself, a rectangle of a block at a scale, and a layout with its stored
// settings, on the engine's current printer.
#include "DraftelCore.h"
#include "api/DrApiError.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/create/ApiCreateState.h"
#include "core/os.h"
#include "view/DrBlockPrint.h"
#include "view/DrPrinter.h"

extern "C" {

DRAPI int32_t drPrintSetup(DrHandle wnd) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        const os::HWND area = ApiWindowHwnd(wnd);
        DrApiError::SetCode(area ? 0 : 1);
        // Not an engine window: the value is the native window itself.
        os::HWND owner = area ? area : static_cast<os::HWND>(wnd);
        if (!owner || PrinterSettings().noPrinter) return 0;
        os::HWND focus = os::GetFocus();
        const int32_t result = ShowPrintDialog(owner);
        if (focus && os::IsWindow(focus)) os::SetFocus(focus);
        return result;
    });
}

DRAPI int32_t drPrintBlock(DrHandle hBlock, double x, double y, double width, double height, double scale,
                           double offsetX, double offsetY, int32_t flags) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        int32_t error = 0;
        const int32_t result = PrintBlockRect(hBlock, x, y, width, height, scale, offsetX, offsetY, flags, error);
        if (error == 0) ApiLastBlockHandle() = hBlock;
        DrApiError::SetCode(error);
        return result;
    });
}

DRAPI int32_t drPrintLayout(DrHandle layout) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        int32_t error = 0;
        const int32_t result = PrintLayoutBlock(layout, error);
        DrApiError::SetCode(error);
        return result;
    });
}

}  // extern "C"
