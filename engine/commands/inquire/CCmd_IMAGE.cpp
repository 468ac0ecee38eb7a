/*
 * Inserts a reference to an image and works out its position and size from dialog values, clicks
 * or typed text. Start gets the image and fills params, then either creates the reference at once
 * or asks for what is still open. OnPoint and OnText complete params, and CreateReference turns
 * them into an entity and ends the command. The size is never stored as such: a chosen width or
 * height is converted to params.resolution, from which Width and Height calculate it again.
 */
#include "commands/inquire/CCmd_IMAGE.h"

#include <cmath>

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "core/constants.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbImageTable.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/DrDbImage.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/raster/RasterCreate.h"
#include "ui/msgbox.h"
#include "view/CCoordSpace.h"
#include "database/undo/DrEntReport.h"

namespace {
constexpr double kMillimetresPerInch = 25.4;
constexpr int kOutlineSpacing = 8;  // pixels between the outline's fill lines
}  // namespace

// Gives 0 without an image or pixel data. Callers that divide by these sizes check for it first.
int32_t CCmd_IMAGE::PixelWidth() const {
    const CWvDib* dib = params.image ? params.image->GetDib() : nullptr;
    return dib ? dib->GetWidth() : 0;
}

int32_t CCmd_IMAGE::PixelHeight() const {
    const CWvDib* dib = params.image ? params.image->GetDib() : nullptr;
    return dib ? int32_t(dib->GetRowCount()) : 0;
}

CGePoint CCmd_IMAGE::InsPoint() const { return {params.x, params.y}; }

void CCmd_IMAGE::SetInsPoint(const CGePoint& p) {
    params.x = p.x;
    params.y = p.y;
}

double CCmd_IMAGE::Width() const {
    // At 300 dots per inch, 3000 pixels are 10 inches, or 254 drawing units. A resolution that is
    // not positive gives 0 instead of a division by zero.
    return params.resolution > 0.0 ? PixelWidth() / params.resolution * kMillimetresPerInch : 0.0;
}

double CCmd_IMAGE::Height() const {
    return params.resolution > 0.0 ? PixelHeight() / params.resolution * kMillimetresPerInch : 0.0;
}

bool CCmd_IMAGE::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    DrDrawing* drawing = Context().GetDrawing();
    // Common way out once a dialog may have been open: it repaints the window and gives it back
    // the focus.
    auto refuse = [this] {
        Context().Invalidate();
        Context().TakeFocus();
        return false;
    };
    if (!drawing || RunImageManager(Window()) != kManagerInsert) return refuse();
    DrDbImageTable* images = drawing->GetImageTable();
    // The image to insert is the current record of the image table, read only after the manager
    // has returned.
    params.image = images ? static_cast<DrDbImage*>(images->GetCurrentRecord()) : nullptr;
    if (!params.image) return refuse();
    const CWvDib* dib = params.image->GetDib();
    // Without pixels there is no aspect ratio, and the later steps divide by both pixel sizes.
    if (!dib || !dib->HasPixels() || PixelWidth() <= 0 || PixelHeight() <= 0) {
        params.image = nullptr;
        Context().MessageBox(u"Invalid image", os::MB_OK | os::MB_ICONSTOP);
        return false;
    }
    if (!RunInsertImageDialog(Window(), &params)) return refuse();
    Context().Invalidate();
    Context().TakeFocus();
    // Nothing is left to ask. CreateReference ends the command itself, so Start returns false
    // without entering a step.
    if (params.pointTyped && params.scaleTyped) {
        CreateReference();
        return false;
    }
    Context().SetHintText(u"CMD_IMAGE");
    GoTo(params.pointTyped ? Step::SizeCorner : Step::InsertionPoint);
    return true;
}

void CCmd_IMAGE::CreateReference() {
    DrDbBlock* block = Context().GetBlock();
    if (block && params.image) {
        // Reported below, as an undo step of its own.
        DrDbImageRef* ref = AddImageRef(Unreported(block), params.image, InsPoint(), Width(), Height(), params.border);
        if (ref) {
            ref->Regen();
            block->UpdateExtents(ref);
            ReportEntityAdded(*ref, {.ownGroup = true});
            Context().ApplyBlockSettings();
        }
    }
    // Also reached when no reference was made, so the command ends in either case.
    Context().Invalidate();
    Context().TakeFocus();
    Exit();
}

// Previews the image at its true proportions, large enough to cover the box between a and b. For
// 400 x 200 pixels, a box of 300 x 100 gives 300 x 150, and a box of 100 x 100 gives 200 x 100.
// Only distances are used, so the outline grows from a towards larger x and y wherever b lies. The
// choice left in params.fitByWidth is read later by OnText.
void CCmd_IMAGE::DrawOutline(os::HDC dc, const CGePoint& a, const CGePoint& b) {
    const double dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y);
    if (dx == 0.0 || dy == 0.0 || PixelHeight() <= 0) return;
    const double r = double(PixelWidth()) / PixelHeight();
    params.fitByWidth = dx / dy > r;
    const double w = params.fitByWidth ? dx : r * dy;
    const double h = params.fitByWidth ? dx / r : dy;
    const CCoordSpace& space = Context().Space();
    space.DrawRect(dc, a.x, a.y, a.x + w, a.y + h);
    const double px = space.ScaleX(), py = space.ScaleY();
    // The loops below step by these values and would never end with a zero scale.
    if (!(px > 0.0) || !(py > 0.0)) return;
    for (double x = a.x + px; x < a.x + w; x += kOutlineSpacing * px) space.DrawSegment(dc, x, a.y, x, a.y + h);
    for (double y = a.y + py; y < a.y + h; y += kOutlineSpacing * py) space.DrawSegment(dc, a.x, y, a.x + w, y);
}

void CCmd_IMAGE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*Window());
    if (At(Step::InsertionPoint)) {
        if (params.scaleTyped) {
            // The cursor holds the centre, so the corner lies half the size away, just as OnPoint
            // will place it.
            const CGePoint a{point.x - Width() / 2.0, point.y - Height() / 2.0};
            DrawOutline(dc, a, {a.x + Width(), a.y + Height()});
        }
        SetCursorText(*Window(), u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
    } else if (At(Step::SizeCorner)) {
        DrawOutline(dc, InsPoint(), point);
        SetCursorText(*Window(), u"@ %s, %s", NumberText(s, point.x - InsPoint().x),
                      NumberText(s, point.y - InsPoint().y));
    }
}

void CCmd_IMAGE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (At(Step::InsertionPoint)) {
        SetInsPoint(point);
        if (params.scaleTyped) {
            // The click is the image's centre.
            SetInsPoint({point.x - Width() / 2.0, point.y - Height() / 2.0});
            CreateReference();
        } else {
            GoTo(Step::SizeCorner);
        }
    } else if (At(Step::SizeCorner)) {
        const double dx = std::fabs(point.x - InsPoint().x), dy = std::fabs(point.y - InsPoint().y);
        // A click level with or directly above the insertion point spans no box; it is ignored and
        // the step goes on.
        if (dx == 0.0 || dy == 0.0 || PixelHeight() <= 0) return;
        const double r = double(PixelWidth()) / PixelHeight();
        // Uses the same comparison as DrawOutline, so the result matches the preview. For 3000
        // pixels across 254 units it gives 3000 / 254 * 25.4 = 300, and Width then returns 254
        // again.
        params.resolution = (dx / dy > r ? PixelWidth() / dx : PixelHeight() / dy) * kMillimetresPerInch;
        CreateReference();
    }
}

void CCmd_IMAGE::OnText(const char16_t* text) {
    if (!text) return;
    const std::u16string typed = text;
    // A plain number is a size here; a comma, < or @ marks the text as a point, which is handled
    // at the end.
    if (At(Step::SizeCorner) && typed.find_first_of(u",<@") == std::u16string::npos) {
        const double v = ReadTypedNumber(text);
        if (v > 0.0) {
            // The number is the width if the last outline was fitted by width, otherwise the
            // height. For 3000 x 1500 pixels, 127 gives 600 dots per inch as a width and 300 as a
            // height.
            params.resolution = (params.fitByWidth ? PixelWidth() : PixelHeight()) / v * kMillimetresPerInch;
            CreateReference();
        }
        return;
    }
    TypedPointAsClick(*this, text);
}
