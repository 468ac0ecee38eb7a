/*
 * Places a barcode from two opposite corners, given by clicks or typed points. The barcode type is
 * not kept in the command but in the drawing, so Start, the popup, the preview and the final
 * creation all read it through CurrentType. OppositeCorner turns the cursor into the box corner
 * for both preview and creation, which keeps the two in agreement. Choosing a type in the popup
 * stores it in the drawing and restarts the command at the first corner.
 */
#include "commands/annotate/CCmd_BARCODE.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrNumberText.h"
#include "commands/input/DrWindowInput.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/barcode/BarcodeCreate.h"
#include "entities/barcode/CGeBarcode.h"
#include "entities/barcode/DrBarcodeTypeTable.h"
#include "entities/barcode/DrDbBarcode.h"
#include "ui/menu.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowGuard.h"
#include "view/DrWindowView.h"

namespace {

// The type codes of start modes 1 to 9.
constexpr int32_t kStartModeTypes[] = {kBarcodeCode39, kBarcodeCode93, kBarcodeCode128, kBarcodeEan13, kBarcodeEan8,
                                       kBarcodeItf,    kBarcodeMicroQr, kBarcodeQr,     kBarcodeDataMatrix};
// The type codes of menu items 10 to 19.
constexpr int32_t kMenuTypes[] = {kBarcodeCode39, kBarcodeCode93, kBarcodeCode128, kBarcodeEan13,
                                  kBarcodeEan8,   kBarcodeItf,    kBarcodeQr,      kBarcodeMicroQr,
                                  kBarcodeDataMatrix, kBarcodeDataMatrixRect};
// Type items are numbered upwards from here, so an item maps to kMenuTypes by subtraction. Items
// with other purposes must stay below this number.
constexpr uint32_t kFirstTypeItem = 10;
// Characters of the type name in the title.
constexpr size_t kTypeNameMax = 30;

// Relies on the numbering of the type codes: linear types must not exceed kBarcodeLastLinearType,
// and two-dimensional ones must lie above it.
bool IsTwoDimensional(int32_t type) { return type > kBarcodeLastLinearType; }

// A type missing from the table gives an empty name. The sign is tested before the cast, since a
// negative index would become a huge size_t.
const char16_t* TypeName(int32_t type) {
    const int index = BarcodeTypeIndex(type);
    return index < 0 ? u"" : DrBarcodeTypeTable()[size_t(index)].name;
}

}  // namespace

// Gives 0 when there is no block or the block has no drawing.
int32_t CCmd_BARCODE::CurrentType() const {
    DrDbBlock* block = Context().GetBlock();
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    return drawing ? drawing->GetBarcodeType() : 0;
}

bool CCmd_BARCODE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    DrDbBlock* block = Context().GetBlock();
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    // The lower bound is tested before the subtraction, which would wrap for mode 0. Mode 8 reads
    // index 7, kBarcodeQr. This order differs from the menu's, where the same type is at index 6,
    // so the two arrays are not interchangeable.
    if (drawing && mode >= 1 && mode <= std::size(kStartModeTypes) && IsBarcodeTableType(kStartModeTypes[mode - 1]))
        drawing->SetBarcodeType(kStartModeTypes[mode - 1]);
    GoTo(Step::FirstCorner);
    // The type's name as the table has it, not translated.
    const std::u16string name = std::u16string(TypeName(CurrentType())).substr(0, kTypeNameMax);
    char16_t title[kDrWindowTextCapacity];
    FormatText(title, kDrWindowTextCapacity, u"%s (%s)", LangTable().GetText(PromptKey().c_str()), name.c_str());
    Context().SetPromptTitle(title);
    SetConstruction(*Window(), true);
    return true;
}

// Switches off the construction state that Start switched on.
void CCmd_BARCODE::Finish() {
    Context().Invalidate();
    Context().TakeFocus();
    SetConstruction(*Window(), false);
}

void CCmd_BARCODE::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

// A two-dimensional type gets a square whose side is the larger offset, on the cursor's side of
// the first corner. With first at (0, 0) and q at (-3, 5) the side is 5 and the corner (-5, 5). An
// offset of zero counts as positive.
CGePoint CCmd_BARCODE::OppositeCorner(const CGePoint& q) const {
    if (!IsTwoDimensional(CurrentType())) return q;
    const double s = std::max(std::fabs(q.x - first.x), std::fabs(q.y - first.y));
    return {q.x < first.x ? first.x - s : first.x + s, q.y < first.y ? first.y - s : first.y + s};
}

void CCmd_BARCODE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (At(Step::FirstCorner)) {
        first = point;
        SetLastPoint(*Window(), &point);
        GoTo(Step::SecondCorner);
        Context().ShowBackBuffer();
        return;
    }
    if (!At(Step::SecondCorner)) return;
    DrDbBlock* block = Context().GetBlock();
    if (!block) return;
    const CGePoint corner = OppositeCorner(point);
    // The creator takes a centre and sizes instead of corners: (0, 0) and (4, 2) give centre (2,
    // 1), width 4 and height 2. The sizes use fabs because the second corner may lie to the left
    // or below.
    const CGePoint centre{(first.x + corner.x) / 2.0, (first.y + corner.y) / 2.0};
    // The creator leaves the report to the command, which reports the
    // barcode when it commits it.
    DrDbBarcode* barcode = AddBarcode(Unreported(block), centre, std::fabs(corner.x - first.x),
                                      std::fabs(corner.y - first.y), 0.0, CurrentType(), kSampleText);
    // On failure the step is unchanged, so another second corner can be given.
    if (!barcode) return;
    CommitTempEntity(*Window(), barcode);
    Exit();
}

void CCmd_BARCODE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    os::HMENU menu = os::CreatePopupMenu();
    if (!menu) return;
    const int32_t current = CurrentType();
    if (At(Step::SecondCorner)) {
        if (IsTwoDimensional(current))
            os::AppendMenu(menu, os::MF_STRING, 5, LangTable().GetText(u"BARC_MENU_SIZE"));
        else
            os::AppendMenu(menu, os::MF_STRING, 4, LangTable().GetText(u"BARC_MENU_DIMS"));
    }
    os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
    for (size_t i = 0; i < std::size(kMenuTypes); ++i)
        os::AppendMenu(menu, os::MF_STRING | (kMenuTypes[i] == current ? os::MF_CHECKED : 0),
                       kFirstTypeItem + uint32_t(i), TypeName(kMenuTypes[i]));
    os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
    os::AppendMenu(menu, os::MF_STRING, 1, LangTable().GetText(u"CMD_MENU_EXIT"));
    // The guard is taken before the menu is shown, because messages handled while it is open could
    // destroy the window. Once it is no longer alive, neither the window nor this command may be
    // touched.
    const DrWindowGuard guard = Context().Guard();
    const uint32_t chosen = TrackMenu(*Window(), menu);
    if (!guard.Alive()) return;
    // A chosen item took its click.
    if (chosen != 0) InputOf(*Window()).swallowClick = false;
    if (chosen == 1) {
        Exit();
        return;
    }
    // Results outside the type range, 0 included, change nothing. Item 16 passes and becomes index
    // 6, kBarcodeQr.
    if (chosen < kFirstTypeItem || chosen >= kFirstTypeItem + std::size(kMenuTypes)) return;
    const int32_t type = kMenuTypes[chosen - kFirstTypeItem];
    DrDbBlock* block = Context().GetBlock();
    if (DrDrawing* drawing = block ? block->GetDrawing() : nullptr; drawing && IsBarcodeTableType(type))
        drawing->SetBarcodeType(type);
    // Mode 0 leaves the type just stored in place. The restart rebuilds the title with the new
    // name and drops a first corner already picked, so the box is begun again under the new type's
    // shape rule.
    Start(0);
}

void CCmd_BARCODE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (At(Step::FirstCorner)) {
        PointText(u"%s, %s", point);
        return;
    }
    if (!At(Step::SecondCorner)) return;
    const CGePoint corner = OppositeCorner(point);
    Context().Space().DrawCross(dc, first, 2);
    // The line follows the raw cursor while the rectangle uses the adjusted corner, so for square
    // types the two can end at different points.
    Context().Space().DrawLine(dc, first, point);
    Context().Space().DrawRect(dc, first.x, first.y, corner.x, corner.y);
    SetCursorText(*Window(), u"@ %s, %s", Number(std::fabs(corner.x - first.x)), Number(std::fabs(corner.y - first.y)));
}
