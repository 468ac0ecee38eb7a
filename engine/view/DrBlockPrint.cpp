/*
 * Prints a block given by handle through a short-lived DrWindow sized to the printer's page in
 * pixels. Both entry points resolve the handle with BlockOf and give PrintInWindow a callback. The
 * parameters start from the block's layout settings, where it has any, and the callback then
 * overrides what its kind of print needs. The block's view, the event switch and the focus are
 * saved first and put back afterwards.
 */
#include "view/DrBlockPrint.h"

#include <memory>

#include "base/TextHelpers.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrPaperSize.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrRecordHandle.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrEvents.h"
#include "gdi/dc.h"
#include "sys/print.h"
#include "view/DrPrinter.h"
#include "view/DrWindowParts.h"

namespace {

enum : int32_t { kFlagScaleLineweights = 0x1, kFlagForceBlack = 0x2 };

// The table kind asked for is what the downcast relies on. error is written on success too, so
// callers need not clear it.
DrDbBlock* BlockOf(const void* handle, int32_t& error) {
    DrDbTableRecord* record = RecordFromHandle(handle, kTableBlock);
    error = record ? 0 : 1;
    return static_cast<DrDbBlock*>(record);
}

// Prints the block in a temporary window of the device's printable pixels;
// prepare fills the parameters once the block is shown.
template <typename Prepare>
int32_t PrintInWindow(DrDbBlock& block, Prepare prepare) {
    // These early exits come before events, view or focus are touched, so they have nothing to
    // restore.
    if (PrinterSettings().noPrinter) return 0;
    std::unique_ptr<os::PrintDevice> device = OpenPrintDevice();
    if (!device) return 0;
    const int width = device->GetDeviceCaps(os::HORZRES), height = device->GetDeviceCaps(os::VERTRES);
    if (width <= 0 || height <= 0) return 0;
    os::HWND focus = os::GetFocus();
    const bool events = EventsEnabled();
    // The earlier setting is put back at the end, not simply true, so a caller that already had
    // events off keeps them off.
    SetEventsEnabled(false);
    auto* window = new DrWindow(nullptr, nullptr, 0, 0, 0, width, height, 0, false);
    // Taken before the block is attached to the window, so that the view put back is the one it
    // had before printing.
    const CGeRect storedView = block.GetViewRect();
    window->SetBlock(&block, true);
    DrPrintParams params;
    if (const DrLayoutInfo* info = block.GetLayoutInfo()) PrintParamsFromLayout(*info, params);
    prepare(*window, params);
    SetPrintDocName(PrintJobName(block).c_str());
    window->Printing().SetPrint(params);
    const bool printed = window->Printing().Print(*device, params);
    window->SetBlock(nullptr, false);
    delete window;
    block.SetViewRect(storedView);
    SetEventsEnabled(events);
    if (focus && os::IsWindow(focus)) os::SetFocus(focus);
    return printed ? 1 : 0;
}

}  // namespace

std::u16string PrintJobName(const DrDbBlock& block) {
    std::u16string name;
    const DrDrawing* drawing = block.GetDrawing();
    if (drawing && drawing->HasFileName()) {
        name = GetFileNamePart(drawing->GetFileName(), true);
        name += u" - ";
    }
    name += block.GetDisplayName();  // a layout's own name
    // The cut takes the tail: a 90-unit file name and the 3-unit separator leave 2 of the 95 units
    // for the block name.
    return name.substr(0, DrPrinterSettings::kDocNameMax);
}

void PrintParamsFromLayout(const DrLayoutInfo& info, DrPrintParams& p) {
    p.m_rcPrint = info.printWindow;
    p.m_dOffsetX = info.printOffsetX;
    p.m_dOffsetY = info.printOffsetY;
    p.m_dScale = info.printScale;
    p.m_bScaleLineweights = info.printFlags[0] != 0;
    p.m_bFitToPaper = info.printFlags[1] != 0;
    p.m_bCentre = info.printFlags[2] != 0;
    p.m_bInch = info.printFlags[3] != 0;
    p.m_dRatioPaper = info.scaleNumerator;
    p.m_dRatioDrawing = info.scaleDenominator;
    p.m_nAreaKind = info.printSetting;
    p.m_nCopies = info.printSetting16;
}

int32_t PrintBlockRect(const void* handle, double x, double y, double width, double height, double scale,
                       double offsetX, double offsetY, int32_t flags, int32_t& error) {
    DrDbBlock* block = BlockOf(handle, error);
    if (!block) return 0;
    return PrintInWindow(*block, [&](DrWindow&, DrPrintParams& p) {
        // Width and height become a far corner: x 10, y 20, width 200, height 100 give (10, 20) to
        // (210, 120).
        p.m_rcPrint.SetFromCorners(x, y, x + width, y + height);
        p.m_dScale = scale;
        p.m_dOffsetX = offsetX;
        p.m_dOffsetY = offsetY;
        p.m_bScaleLineweights = (flags & kFlagScaleLineweights) != 0;
        p.m_bForceBlack = (flags & kFlagForceBlack) != 0;
    });
}

int32_t PrintLayoutBlock(const void* handle, int32_t& error) {
    DrDbBlock* block = BlockOf(handle, error);
    // A block that is not a layout returns 0 with error still 0, so error alone does not tell that
    // nothing was printed.
    if (!block || !block->IsLayout() || !block->GetLayoutInfo()) return 0;
    const DrLayoutInfo& info = *block->GetLayoutInfo();
    return PrintInWindow(*block, [&](DrWindow& window, DrPrintParams& p) {
        const CGeRect paper = GetPaperRect(info.paper, info.originX, info.originY, info.unit);
        // Overwrites the print window copied from the layout with an area worked out from its
        // paper; the other stored settings stay.
        window.Printing().GetPrintArea(paper, info.unit, p.m_rcPrint);
    });
}
