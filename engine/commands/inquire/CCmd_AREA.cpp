/*
 * Collects clicked corners into a list of polygons, sums their areas in the prompt and paints
 * them. The member current points into that list at the polygon still open and is null when there
 * is none, so it must be reset whenever its polygon is removed. AdjustPoint has to see a click
 * before OnPoint does, because it leaves in closing whether the click hit the first corner.
 * Changes to the list are followed by a recount and a new prompt, and OnPaint draws from the same
 * list.
 */
#include "commands/inquire/CCmd_AREA.h"

#include <cmath>
#include <vector>

#include "base/CWvLangTable.h"
#include "commands/framework/DrNumberText.h"
#include "commands/modify/DrModifyCommand.h"
#include "database/aids/DrSelSettings.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowHostOptions.h"

namespace {

constexpr int kPromptDecimals = 5;
constexpr int kLabelDecimals = 3;
constexpr os::COLORREF kWhite = 0xFFFFFF;

// Keeps the chain's order, since PolygonArea finds the neighbours of a corner by index.
std::vector<CGePoint> PointsOf(const CGePolyline& polygon) {
    std::vector<CGePoint> points;
    for (const CGeVertex* v = polygon.GetFirst(); v; v = v->Next()) points.push_back(v->GetPoint());
    return points;
}

}  // namespace

double PolygonArea(const CGePolyline& polygon) {
    const std::vector<CGePoint> p = PointsOf(polygon);
    const size_t n = p.size();
    if (n < 3) return 0.0;
    double sum = 0.0;
    // Each x is multiplied by the previous y minus the next y, and the modulo joins the ends;
    // adding n before subtracting 1 keeps the unsigned index from wrapping below 0. The square
    // (0,0), (2,0), (2,2), (0,2) gives 0 - 4 - 4 + 0 = -8, hence area 4.
    for (size_t i = 0; i < n; ++i) sum += p[i].x * (p[(i + n - 1) % n].y - p[(i + 1) % n].y);
    // The sign only tells the direction in which the corners were clicked, so it is dropped.
    return std::fabs(sum) / 2.0;
}

void CCmd_AREA::RefreshPrompt() {
    double sum = 0.0;
    // The open polygon counts too as soon as it has three corners. Areas are simply added, so
    // overlapping parts count twice.
    for (auto* c = static_cast<const DrMeasureChain*>(polygons.list.GetHead()); c; c = c->Next())
        sum += PolygonArea(c->m_pline);
    std::u16string text = LangTable().GetText(u"CMD_AREA");
    if (sum > 0.0) text += u" = " + MeasureText(sum, kPromptDecimals);
    SetMeasurePrompt(Context(), text);
}

bool CCmd_AREA::Start(uint32_t) {
    // The polygons are not cleared here: those kept by an earlier exit stay in the list and in the
    // sum.
    current = nullptr;
    // Any end of the command clears the measurement unless menu item 1 sets this to 0.
    clearOnFinish = 1;
    closing = 0;
    GoTo(Step::FirstCorner);
    SetMeasurePrompt(Context(), LangTable().GetText(u"CMD_AREA"));
    return true;
}

void CCmd_AREA::Finish() {
    // Leaving the list filled lets the resident command go on painting its areas after it has
    // ended.
    if (!clearOnFinish) return;
    totalPoints = 0;
    current = nullptr;
    polygons.Clear();
}

bool CCmd_AREA::AdjustPoint(const CGePoint& p, CGePoint& out, int32_t) {
    // Reset on every call, so that a hit from an earlier point cannot close the polygon at a later
    // click.
    closing = 0;
    if (!current || !current->GetFirst()) return false;
    const CGePoint first = current->GetFirst()->GetPoint();
    // A pick box size of 4 gives a reach of 5 times ScaleX on each axis.
    const double t = (SelSettings().pickBoxSize + 1) * Context().Space().ScaleX();
    if (std::fabs(p.x - first.x) > t || std::fabs(p.y - first.y) > t) return false;
    out = first;
    closing = 1;
    return true;
}

void CCmd_AREA::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (At(Step::FirstCorner)) {
        lastPoint = point;
        current = polygons.Append();
        current->AddVertex(point, 0, 0.0, nullptr);
        Recount();
        GoTo(Step::NextCorner);
    } else if (At(Step::NextCorner) && current) {
        // A closing click adds no vertex, because the area and the drawing join the last corner to
        // the first themselves. With fewer than three corners the click is ignored and the polygon
        // stays open.
        if (closing) {
            if (current->m_count >= 3) {
                current = nullptr;
                GoTo(Step::FirstCorner);
            }
        } else {
            lastPoint = point;
            current->AddVertex(point, 0, 0.0, nullptr);
        }
        Recount();
    }
    RefreshPrompt();
    Context().Invalidate();
}

void CCmd_AREA::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF color) {
    if (At(Step::FirstCorner)) {
        SetCursorText(*Window(), u"POINT_1");
        return;
    }
    if (!At(Step::NextCorner)) return;
    SetCursorText(*Window(), MeasureText(PointDistance(lastPoint, point), kLabelDecimals).c_str());
    {
        DrSelectedObject pen(dc, os::CreatePen(os::PS_SOLID, Context().HostOptions().measureLineWidth,
                                               Context().HostOptions().measureLineColor));
        Context().Space().DrawLine(dc, lastPoint, point);
    }
    // With a single corner this line would lie on top of the one just drawn from lastPoint, so it
    // starts at two.
    if (current && current->m_count >= 2)
        Context().Space().DrawDottedLine(dc, point, current->GetFirst()->GetPoint(), color);
}

void CCmd_AREA::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const uint32_t chosen = TrackPopupKeepingClick(*Window(), {{4, u"AREA_MENU_UNDOVER", {}},
                                                               {5, u"AREA_MENU_UNDOPGON", {}},
                                                               {2, u"AREA_MENU_CLEAR", {}},
                                                               {0, nullptr, {}},
                                                               {1, u"DIST_MENU_EXIT", {}},
                                                               {3, u"DIST_MENU_EXITCLR", {}}});
    // Items 1 and 3 end the command; 2, 4 and 5 change the list and let it run on.
    switch (chosen) {
    case 1:
        // Only closed polygons may outlive the command, so one still open is deleted. The
        // comparison makes sure that DeleteLast hits the open polygon and no other.
        if (current && polygons.Last() && &polygons.Last()->m_pline == current) {
            polygons.DeleteLast();
            current = nullptr;
            Recount();
        }
        clearOnFinish = 0;
        Exit();
        break;
    case 3:
        clearOnFinish = 1;
        Exit();
        break;
    case 2:
        totalPoints = 0;
        current = nullptr;
        polygons.Clear();
        GoTo(Step::FirstCorner);
        RefreshPrompt();
        break;
    case 4:
        // The first corner cannot be undone here: lastPoint needs a remaining vertex to take its
        // position from.
        if (!current || current->m_count < 2) break;
        current->DeleteLastVertex();
        lastPoint = current->GetLast()->GetPoint();
        Recount();
        RefreshPrompt();
        break;
    case 5:
        // Without an open polygon this item removes the last closed one; current is reset first so
        // that it never points at a deleted polygon.
        current = nullptr;
        if (!polygons.Empty()) polygons.DeleteLast();
        Recount();
        GoTo(Step::FirstCorner);
        RefreshPrompt();
        break;
    default: break;
    }
}

void CCmd_AREA::DrawCurrent(os::HDC dc, const CGePolyline& polygon) {
    {
        DrSelectedObject pen(dc, os::CreatePen(os::PS_SOLID, 1, Context().HostOptions().measureLineColor));
        Context().Space().DrawPtbuf(dc, polygon, false);
    }
    DrSelectedObject pen(dc, os::CreatePen(os::PS_SOLID, 1, Context().HostOptions().measureTextColor));
    for (const CGeVertex* v = polygon.GetFirst(); v; v = v->Next()) {
        const CGePoint p = v->GetPoint();
        const os::Point px = Context().Space().ToPixel(p.x, p.y);
        // The first corner gets a larger, hollow square, which shows where a click closes the
        // polygon.
        if (v == polygon.GetFirst()) {
            const os::HGDIOBJ old = dc->SelectObject(os::GetStockObject(os::NULL_BRUSH));
            DrawSquareMark(dc, px, 5);
            dc->SelectObject(old);
        } else {
            DrSelectedObject brush(dc, os::CreateSolidBrush(Context().HostOptions().measureTextColor));
            DrawSquareMark(dc, px, 2);
        }
    }
}

void CCmd_AREA::DrawComplete(os::HDC dc, const CGePolyline& polygon) {
    std::vector<os::Point> pixels;
    for (const CGeVertex* v = polygon.GetFirst(); v; v = v->Next())
        pixels.push_back(Context().Space().ToPixel(v->x, v->y));
    {
        DrSelectedObject pen(dc, os::CreatePen(os::PS_SOLID, 1, Context().HostOptions().measureLineColor));
        DrSelectedObject brush(dc, os::CreateHatchBrush(os::HS_DIAGCROSS, Context().HostOptions().measureLineColor));
        // A bare polyline would be neither closed nor filled. Inside a path, CloseFigure adds the
        // edge from the last corner to the first, and one call then outlines and hatches the
        // shape.
        dc->BeginPath();
        dc->Polyline(pixels.data(), int(pixels.size()));
        dc->CloseFigure();
        dc->EndPath();
        dc->StrokeAndFillPath();
    }
    CGePoint centre;
    polygon.GetCentroid(centre);
    const std::u16string label = MeasureText(PolygonArea(polygon), kLabelDecimals);
    const os::Point at = Context().Space().ToPixel(centre.x, centre.y);
    // The text gets a solid background to stay readable over the hatch; the mode is put back
    // because the next polygon's hatch needs the transparent mode set in OnPaint.
    const int mode = dc->SetBkMode(os::OPAQUE);
    dc->TextOut(at.x, at.y, label.c_str(), int(label.size()));
    dc->SetBkMode(mode);
}

void CCmd_AREA::OnPaint(os::HDC dc, os::COLORREF) {
    if (polygons.Empty()) return;
    DrSelectedObject font(dc, CreateMeasureFont(Context(), 0));
    // Transparent mode keeps the gaps between the hatch lines see-through. The previous values are
    // saved and restored at the end, since the device context belongs to the caller.
    const int mode = dc->SetBkMode(os::TRANSPARENT);
    const os::COLORREF textColor = dc->SetTextColor(Context().HostOptions().measureTextColor);
    const os::COLORREF back = dc->SetBkColor(kWhite);
    const os::UINT align = dc->SetTextAlign(os::TA_BASELINE | os::TA_CENTER);
    for (auto* c = static_cast<const DrMeasureChain*>(polygons.list.GetHead()); c; c = c->Next()) {
        if (&c->m_pline == current)
            DrawCurrent(dc, c->m_pline);
        else
            DrawComplete(dc, c->m_pline);
    }
    dc->SetTextAlign(align);
    dc->SetBkColor(back);
    dc->SetTextColor(textColor);
    dc->SetBkMode(mode);
}
