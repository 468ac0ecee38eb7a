#include "commands/inquire/CCmd_AREA.h"

#include <cmath>
#include <vector>

#include "base/CWvLangTable.h"
#include "commands/framework/DrNumberText.h"
#include "commands/modify/DrModifyCommand.h"
#include "database/aids/DrSelSettings.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "view/DrWindow.h"
#include "view/DrWindowHostOptions.h"

namespace {

constexpr int kPromptDecimals = 5;
constexpr int kLabelDecimals = 3;
constexpr os::COLORREF kWhite = 0xFFFFFF;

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
    for (size_t i = 0; i < n; ++i) sum += p[i].x * (p[(i + n - 1) % n].y - p[(i + 1) % n].y);
    return std::fabs(sum) / 2.0;
}

void CCmd_AREA::RefreshPrompt() {
    double sum = 0.0;
    for (auto* c = static_cast<const DrMeasureChain*>(polygons.list.GetHead()); c; c = c->Next())
        sum += PolygonArea(c->m_pline);
    std::u16string text = LangTable().GetText(u"CMD_AREA");
    if (sum > 0.0) text += u" = " + MeasureText(sum, kPromptDecimals);
    SetMeasurePrompt(*window, text);
}

bool CCmd_AREA::Start(uint32_t) {
    current = nullptr;
    clearOnFinish = 1;
    closing = 0;
    step = 1;
    SetMeasurePrompt(*window, LangTable().GetText(u"CMD_AREA"));
    return true;
}

void CCmd_AREA::Finish() {
    if (!clearOnFinish) return;
    totalPoints = 0;
    current = nullptr;
    polygons.Clear();
}

bool CCmd_AREA::AdjustPoint(const CGePoint& p, CGePoint& out, int32_t) {
    closing = 0;
    if (!current || !current->GetFirst()) return false;
    const CGePoint first = current->GetFirst()->GetPoint();
    const double t = (SelSettings().pickBoxSize + 1) * window->ScaleX();
    if (std::fabs(p.x - first.x) > t || std::fabs(p.y - first.y) > t) return false;
    out = first;
    closing = 1;
    return true;
}

void CCmd_AREA::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (step == 1) {
        lastPoint = point;
        current = polygons.Append();
        current->AddVertex(point, 0, 0.0, nullptr);
        Recount();
        step = 2;
    } else if (step == 2 && current) {
        if (closing) {
            if (current->m_count >= 3) {
                current = nullptr;
                step = 1;
            }
        } else {
            lastPoint = point;
            current->AddVertex(point, 0, 0.0, nullptr);
        }
        Recount();
    }
    RefreshPrompt();
    window->Invalidate();
}

void CCmd_AREA::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF color) {
    if (step == 1) {
        SetCursorText(*window, u"POINT_1");
        return;
    }
    if (step != 2) return;
    SetCursorText(*window, MeasureText(PointDistance(lastPoint, point), kLabelDecimals).c_str());
    {
        DrSelectedObject pen(dc, os::CreatePen(os::PS_SOLID, window->HostOptions().measureLineWidth,
                                               window->HostOptions().measureLineColor));
        window->DrawLine(dc, lastPoint, point);
    }
    if (current && current->m_count >= 2) window->DrawDottedLine(dc, point, current->GetFirst()->GetPoint(), color);
}

void CCmd_AREA::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const uint32_t chosen = TrackPopupKeepingClick(*window, {{4, u"AREA_MENU_UNDOVER", {}},
                                                             {5, u"AREA_MENU_UNDOPGON", {}},
                                                             {2, u"AREA_MENU_CLEAR", {}},
                                                             {0, nullptr, {}},
                                                             {1, u"DIST_MENU_EXIT", {}},
                                                             {3, u"DIST_MENU_EXITCLR", {}}});
    switch (chosen) {
    case 1:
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
        step = 1;
        RefreshPrompt();
        break;
    case 4:
        if (!current || current->m_count < 2) break;
        current->DeleteLastVertex();
        lastPoint = current->GetLast()->GetPoint();
        Recount();
        RefreshPrompt();
        break;
    case 5:
        current = nullptr;
        if (!polygons.Empty()) polygons.DeleteLast();
        Recount();
        step = 1;
        RefreshPrompt();
        break;
    default: break;
    }
}

void CCmd_AREA::DrawCurrent(os::HDC dc, const CGePolyline& polygon) {
    {
        DrSelectedObject pen(dc, os::CreatePen(os::PS_SOLID, 1, window->HostOptions().measureLineColor));
        window->DrawPtbuf(dc, polygon, false);
    }
    DrSelectedObject pen(dc, os::CreatePen(os::PS_SOLID, 1, window->HostOptions().measureTextColor));
    for (const CGeVertex* v = polygon.GetFirst(); v; v = v->Next()) {
        const CGePoint p = v->GetPoint();
        const os::Point px = window->ToPixel(p.x, p.y);
        if (v == polygon.GetFirst()) {
            const os::HGDIOBJ old = dc->SelectObject(os::GetStockObject(os::NULL_BRUSH));
            DrawSquareMark(dc, px, 5);
            dc->SelectObject(old);
        } else {
            DrSelectedObject brush(dc, os::CreateSolidBrush(window->HostOptions().measureTextColor));
            DrawSquareMark(dc, px, 2);
        }
    }
}

void CCmd_AREA::DrawComplete(os::HDC dc, const CGePolyline& polygon) {
    std::vector<os::Point> pixels;
    for (const CGeVertex* v = polygon.GetFirst(); v; v = v->Next()) pixels.push_back(window->ToPixel(v->x, v->y));
    {
        DrSelectedObject pen(dc, os::CreatePen(os::PS_SOLID, 1, window->HostOptions().measureLineColor));
        DrSelectedObject brush(dc, os::CreateHatchBrush(os::HS_DIAGCROSS, window->HostOptions().measureLineColor));
        dc->BeginPath();
        dc->Polyline(pixels.data(), int(pixels.size()));
        dc->CloseFigure();
        dc->EndPath();
        dc->StrokeAndFillPath();
    }
    CGePoint centre;
    polygon.GetCentroid(centre);
    const std::u16string label = MeasureText(PolygonArea(polygon), kLabelDecimals);
    const os::Point at = window->ToPixel(centre.x, centre.y);
    const int mode = dc->SetBkMode(os::OPAQUE);
    dc->TextOut(at.x, at.y, label.c_str(), int(label.size()));
    dc->SetBkMode(mode);
}

void CCmd_AREA::OnPaint(os::HDC dc, os::COLORREF) {
    if (polygons.Empty()) return;
    DrSelectedObject font(dc, CreateMeasureFont(*window, 0));
    const int mode = dc->SetBkMode(os::TRANSPARENT);
    const os::COLORREF textColor = dc->SetTextColor(window->HostOptions().measureTextColor);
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
