#include "commands/draw/CCmd_POINT.h"

#include <algorithm>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrNumberText.h"
#include "commands/input/DrWindowInput.h"
#include "core/constants.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/civil/DrDbFace.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrViewCreate.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/viewport/DrDbViewport.h"
#include "geometry/CGeRect.h"
#include "view/DrWindow.h"

namespace {

constexpr uint8_t kPaperLayout = 2;
constexpr double kViewportMargin = 1.02;

// Reports an entity made whole: regenerated, in the block's extents, added
// for undo and the host; the window's block settings reloaded.
void ReportEntity(DrWindow& w, DrDbEntity* entity) { CommitTempEntity(w, entity); }

// Ends the run after one entity when the window asks for that.
void SingleEntityEnd(CBaseCmd& cmd) {
    if (SingleEntity(*cmd.Window())) cmd.Exit();
}

void CoordCursorText(DrWindow& w, const char16_t* format, const CGePoint& p) {
    const DrDrawingSettings& s = TextSettings(w);
    SetCursorText(w, format, NumberText(s, p.x), NumberText(s, p.y));
}

}  // namespace

// ---- POINT ----

bool CCmd_POINT::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    step = 1;
    SetCommandTitle(*window, u"CMD_POINT");
    return true;
}

void CCmd_POINT::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_POINT::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    DrDbPoint* entity = NewPoint(window->GetBlock(), true);
    if (!entity) return;
    entity->SetPosition(point);
    ReportEntity(*window, entity);
    SetLastPoint(*window, &point);
    SingleEntityEnd(*this);
}

void CCmd_POINT::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (SingleEntity(*window)) Exit();
    const uint32_t chosen = TrackCommandMenu(
        *window, {{2, u"CMD_MENU_RESUME", false}, {0, nullptr, false}, {1, u"CMD_MENU_EXIT", false}});
    if (chosen == 1) Exit();
    else if (chosen == 2)
        InputOf(*window).swallowClick = false;
}

void CCmd_POINT::OnMouseMove(os::HDC, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (step == 1) CoordCursorText(*window, u"%s, %s", point);
}

// ---- FACE ----

bool CCmd_FACE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    if (mode == 1) faceMode = kThreeCorners;
    else if (mode == 2) faceMode = kFourCorners;
    InputOf(*window).swallowClick = false;
    SetCommandTitle(*window, u"CMD_FACE", faceMode == kThreeCorners ? u"FACE_3P" : u"FACE_4P");
    step = 1;
    SetLastPoint(*window, nullptr);
    return true;
}

void CCmd_FACE::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_FACE::CreateFace() {
    DrDbBlock* block = window->GetBlock();
    DrDbFace* face = block ? static_cast<DrDbFace*>(block->AddEntity(DrDbFace::Create(block))) : nullptr;
    if (!face) return;
    const int count = faceMode == kThreeCorners ? 3 : 4;
    DrFaceCorner c[4];
    for (int i = 0; i < 4; ++i) {
        const CGePoint& p = corners[i < count ? i : 2];
        c[i] = {p.x, p.y, 0.0};
    }
    face->SetEdgeFlags(0);
    face->SetCorners(c, count);
    ReportEntity(*window, face);
    SingleEntityEnd(*this);
    step = 1;
}

void CCmd_FACE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (step < 1 || step > 4) return;
    corners[step - 1] = point;
    SetLastPoint(*window, &point);
    if (step == 4 || (step == 3 && faceMode == kThreeCorners)) {
        CreateFace();
        return;
    }
    ++step;
}

void CCmd_FACE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*window);
    char16_t number[16];
    FormatText(number, 16, u"%d", int(step));
    SetCursorText(*window, u"%s: %s, %s", number, NumberText(s, point.x), NumberText(s, point.y));
    if (step < 2 || step > 4) return;
    corners[step - 1] = point;
    const bool closed = step == 4 || (step == 3 && faceMode == kThreeCorners);
    window->DrawPolyline(dc, corners, int(step), closed);
    for (int i = 0; i < step - 1; ++i) window->DrawCross(dc, corners[i], 2);
}

void CCmd_FACE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const uint32_t chosen = TrackCommandMenu(*window, {{3, u"FACE_3P", faceMode == kThreeCorners},
                                                       {4, u"FACE_4P", faceMode == kFourCorners},
                                                       {0, nullptr, false},
                                                       {1, u"CMD_MENU_EXIT", false}});
    if (chosen == 1) {
        Exit();
    } else if ((chosen == 3 && faceMode != kThreeCorners) || (chosen == 4 && faceMode != kFourCorners)) {
        faceMode = chosen == 3 ? kThreeCorners : kFourCorners;
        Start(0);
    }
}

// ---- VPORT ----

bool CCmd_VPORT::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    DrDbBlock* block = window->GetBlock();
    if (!block || block->GetKind() != kPaperLayout) {
        window->MessageBox(LangTable().GetText(u"VPORT_NOPAPER"), os::MB_OK | os::MB_ICONERROR);
        return false;
    }
    window->SetHintText(u"CMD_VPORT");
    step = 1;
    SetConstruction(*window, true);
    return true;
}

void CCmd_VPORT::Finish() { SetConstruction(*window, false); }

void CCmd_VPORT::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_VPORT::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (step == 1) {
        firstCorner = point;
        SetLastPoint(*window, &point);
        window->ShowBackBuffer();
        step = 2;
        return;
    }
    if (step != 2) return;
    CGeRect paper;
    paper.SetFromCorners(firstCorner.x, firstCorner.y, point.x, point.y);
    // A rectangle without width or height would need an infinite scale:
    // that corner is not taken, another is awaited.
    if (!(paper.GetWidth() > 0.0) || !(paper.GetHeight() > 0.0)) return;
    DrDbBlock* block = window->GetBlock();
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    DrDbBlock* model = drawing ? drawing->GetModelSpace() : nullptr;
    CGeRect extents = model ? model->GetExtents() : CGeRect{};
    if (extents.xmin == 0.0 && extents.ymin == 0.0 && extents.xmax == 0.0 && extents.ymax == 0.0)
        extents = {0.0, 0.0, 100.0, 100.0};
    const CGePoint centre{(extents.xmin + extents.xmax) / 2.0, (extents.ymin + extents.ymax) / 2.0};
    const double scale =
        kViewportMargin * std::max(extents.GetWidth() / paper.GetWidth(), extents.GetHeight() / paper.GetHeight());
    InputOf(*window).lastViewportCentre = centre;
    InputOf(*window).lastViewportScale = scale;
    ReportEntity(*window, AddViewport(block, paper, centre, scale, 0.0));
    SingleEntityEnd(*this);
    step = 1;
}

void CCmd_VPORT::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (step == 1) {
        CoordCursorText(*window, u"%s, %s", point);
    } else if (step == 2) {
        window->DrawRect(dc, firstCorner.x, firstCorner.y, point.x, point.y);
        CoordCursorText(*window, u"@ %s, %s", {point.x - firstCorner.x, point.y - firstCorner.y});
    }
}
