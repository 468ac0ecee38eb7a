/*
 * Turns each press, drag and release of the left button into one polyline. OnPoint opens the
 * stroke with the pressed point, OnMouseMove adds samples and draws them, and OnButtonUp makes the
 * entity and empties the buffer. strokeActive gates both sampling and painting, so moves between
 * strokes add nothing. The step stays at Strokes, so further strokes can follow until the command
 * ends.
 */
#include "commands/draw/CCmd_SKETCH.h"

#include <cstdlib>

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrTypedInput.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/props/Color.h"
#include "entities/basic/DrDbPolyline.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "view/CCoordSpace.h"

bool CCmd_SKETCH::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    GoTo(Step::Strokes);
    strokeActive = 0;
    Context().SetHintText(u"CMD_SKETCH");
    return true;
}

void CCmd_SKETCH::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_SKETCH::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    strokeActive = 1;
    stroke.AddPoint(point.x, point.y, 0.0);
}

void CCmd_SKETCH::OnButtonUp(const CGePoint&, os::Point, bool, bool) {
    strokeActive = 0;
    DrDbBlock* block = Context().GetBlock();
    // A click without a drag leaves one point, which makes no polyline, yet the buffer is still
    // emptied below.
    if (block && stroke.m_count >= 2) {
        auto* pline = static_cast<DrDbPolyline*>(block->AddEntity(new DrDbPolyline(block, 0)));
        if (pline) {
            pline->AppendPoints(stroke);
            CommitTempEntity(*Window(), pline);
        }
    }
    stroke.Clear();
}

void CCmd_SKETCH::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool, bool, os::COLORREF) {
    if (!strokeActive || !stroke.GetLast()) return;
    const CGeVertex* last = stroke.GetLast();
    const os::Point lastPixel = Context().Space().ToPixel(last->x, last->y);
    // From a last sample at pixel (100, 100), (101, 101) adds nothing and (102, 100) adds a point.
    if (std::abs(pixel.x - lastPixel.x) > 1 || std::abs(pixel.y - lastPixel.y) > 1) stroke.AddPoint(point.x, point.y, 0.0);
    const DrDrawing* drawing = Context().GetDrawing();
    const int32_t rgb = drawing ? ResolveColorRGB(drawing->GetCurrentColor(), drawing) : 0;
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, os::COLORREF(rgb) & 0xFFFFFF);
    os::HPEN old = dc->SelectObject(pen);
    Context().Space().DrawVertexList(dc, stroke);
    // GDI requires the pen to be deselected before it is deleted.
    dc->SelectObject(old);
    os::DeleteObject(pen);
}

void CCmd_SKETCH::OnPaint(os::HDC dc, os::COLORREF) {
    if (strokeActive) Context().Space().DrawVertexList(dc, stroke);
}
