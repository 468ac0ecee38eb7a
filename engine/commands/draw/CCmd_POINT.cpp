/*
 * Creates points, 3D faces and paper viewports directly from clicked or typed points, with no
 * temporary entity to drop if the run is abandoned. Each command keeps its picked points in its
 * own members, uses the step to tell which one comes next, and builds the entity once the last has
 * arrived. ReportEntity then commits it and SingleEntityEnd ends the run if the window wants one
 * entity only. Previews are drawn straight to the device context from the stored points.
 */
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
#include "view/CCoordSpace.h"

namespace {

// The block kind CCmd_VPORT::Start insists on.
constexpr uint8_t kPaperLayout = 2;
// Shows 2 percent more of the model than the tightest fit, so its extents do not touch the
// viewport's edge.
constexpr double kViewportMargin = 1.02;

// Reports an entity made whole: regenerated, in the block's extents, added
// for undo and the host; the window's block settings reloaded.
void ReportEntity(DrWindow& w, DrDbEntity* entity) { CommitTempEntity(w, entity); }

// Ends the run after one entity when the window asks for that.
void SingleEntityEnd(CBaseCmd& cmd) {
    if (SingleEntity(*cmd.Window())) cmd.Exit();
}

// The format needs exactly two %s, filled with x and then y. The pair may also be an offset, as
// the viewport's second corner passes.
void CoordCursorText(DrWindow& w, const char16_t* format, const CGePoint& p) {
    const DrDrawingSettings& s = TextSettings(w);
    SetCursorText(w, format, NumberText(s, p.x), NumberText(s, p.y));
}

}  // namespace

// ---- POINT ----

bool CCmd_POINT::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    GoTo(Step::Position);
    SetCommandTitle(*Window(), u"CMD_POINT");
    return true;
}

void CCmd_POINT::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_POINT::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    DrDbPoint* entity = NewPoint(Context().GetBlock(), true);
    // If no entity could be made the click is dropped. The step does not change either way, so the
    // next click tries again or adds another point.
    if (!entity) return;
    entity->SetPosition(point);
    ReportEntity(*Window(), entity);
    SetLastPoint(*Window(), &point);
    SingleEntityEnd(*this);
}

void CCmd_POINT::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (SingleEntity(*Window())) Exit();
    const uint32_t chosen = TrackCommandMenu(
        *Window(), {{2, u"CMD_MENU_RESUME", false}, {0, nullptr, false}, {1, u"CMD_MENU_EXIT", false}});
    if (chosen == 1) Exit();
    else if (chosen == 2)
        InputOf(*Window()).swallowClick = false;
}

void CCmd_POINT::OnMouseMove(os::HDC, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (At(Step::Position)) CoordCursorText(*Window(), u"%s, %s", point);
}

// ---- FACE ----

bool CCmd_FACE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    // Mode 0 matches neither case and keeps faceMode, which OnRButton relies on when it switches
    // the mode and calls Start(0).
    if (mode == 1) faceMode = kThreeCorners;
    else if (mode == 2) faceMode = kFourCorners;
    InputOf(*Window()).swallowClick = false;
    SetCommandTitle(*Window(), u"CMD_FACE", faceMode == kThreeCorners ? u"FACE_3P" : u"FACE_4P");
    GoTo(Step::FirstCorner);
    SetLastPoint(*Window(), nullptr);
    return true;
}

void CCmd_FACE::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_FACE::CreateFace() {
    DrDbBlock* block = Context().GetBlock();
    DrDbFace* face = block ? static_cast<DrDbFace*>(block->AddEntity(DrDbFace::Create(block))) : nullptr;
    if (!face) return;
    const int count = faceMode == kThreeCorners ? 3 : 4;
    DrFaceCorner c[4];
    for (int i = 0; i < 4; ++i) {
        // With three corners the fourth slot repeats the third: i = 3 reads corners[2], so an old
        // value in corners[3] is not used.
        const CGePoint& p = corners[i < count ? i : 2];
        c[i] = {p.x, p.y, 0.0};
    }
    face->SetEdgeFlags(0);
    face->SetCorners(c, count);
    ReportEntity(*Window(), face);
    SingleEntityEnd(*this);
    GoTo(Step::FirstCorner);
}

bool CCmd_FACE::AtLastCorner() const {
    // A three-corner face is complete at step 3 and does not reach step 4, because OnPoint then
    // calls CreateFace and not GoTo.
    return At(Step::FourthCorner) || (At(Step::ThirdCorner) && faceMode == kThreeCorners);
}

void CCmd_FACE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    const int32_t corner = CornerNumber();
    // The step's value serves as an array index below, so Step::None, which is 0, must be turned
    // away here.
    if (corner < 1 || corner > 4) return;
    corners[corner - 1] = point;
    SetLastPoint(*Window(), &point);
    if (AtLastCorner()) {
        CreateFace();
        return;
    }
    // Works only while the Step values of the corners stay consecutive.
    GoTo(static_cast<Step>(corner + 1));
}

void CCmd_FACE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*Window());
    char16_t number[16];
    const int32_t corner = CornerNumber();
    FormatText(number, 16, u"%d", int(corner));
    SetCursorText(*Window(), u"%s: %s, %s", number, NumberText(s, point.x), NumberText(s, point.y));
    if (corner < 2 || corner > 4) return;
    // The slot of the awaited corner doubles as scratch space for the cursor; the click overwrites
    // it. While the third corner is awaited, three points are joined, the outline is closed only
    // if that corner is the last, and crosses mark the two already placed.
    corners[corner - 1] = point;
    Context().Space().DrawPolyline(dc, corners, int(corner), AtLastCorner());
    for (int i = 0; i < corner - 1; ++i) Context().Space().DrawCross(dc, corners[i], 2);
}

void CCmd_FACE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const uint32_t chosen = TrackCommandMenu(*Window(), {{3, u"FACE_3P", faceMode == kThreeCorners},
                                                         {4, u"FACE_4P", faceMode == kFourCorners},
                                                         {0, nullptr, false},
                                                         {1, u"CMD_MENU_EXIT", false}});
    if (chosen == 1) {
        Exit();
    } else if ((chosen == 3 && faceMode != kThreeCorners) || (chosen == 4 && faceMode != kFourCorners)) {
        // Changing the mode restarts at the first corner and gives up those already placed;
        // picking the mode in force changes nothing and keeps them.
        faceMode = chosen == 3 ? kThreeCorners : kFourCorners;
        Start(0);
    }
}

// ---- VPORT ----

bool CCmd_VPORT::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    DrDbBlock* block = Context().GetBlock();
    // The scale below relates paper size to model extents, so any other kind of block is refused
    // with a message before a step is set.
    if (!block || block->GetKind() != kPaperLayout) {
        Context().MessageBox(LangTable().GetText(u"VPORT_NOPAPER"), os::MB_OK | os::MB_ICONERROR);
        return false;
    }
    Context().SetHintText(u"CMD_VPORT");
    GoTo(Step::FirstCorner);
    SetConstruction(*Window(), true);
    return true;
}

void CCmd_VPORT::Finish() { SetConstruction(*Window(), false); }

void CCmd_VPORT::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_VPORT::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (At(Step::FirstCorner)) {
        firstCorner = point;
        SetLastPoint(*Window(), &point);
        Context().ShowBackBuffer();
        GoTo(Step::SecondCorner);
        return;
    }
    if (!At(Step::SecondCorner)) return;
    CGeRect paper;
    paper.SetFromCorners(firstCorner.x, firstCorner.y, point.x, point.y);
    // A rectangle without width or height would need an infinite scale:
    // that corner is not taken, another is awaited.
    if (!(paper.GetWidth() > 0.0) || !(paper.GetHeight() > 0.0)) return;
    DrDbBlock* block = Context().GetBlock();
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    DrDbBlock* model = drawing ? drawing->GetModelSpace() : nullptr;
    CGeRect extents = model ? model->GetExtents() : CGeRect{};
    // Extents of all zeros are taken as an empty model, and a 100 by 100 square centred on (50,50)
    // stands in so that the scale does not become zero.
    if (extents.xmin == 0.0 && extents.ymin == 0.0 && extents.xmax == 0.0 && extents.ymax == 0.0)
        extents = {0.0, 0.0, 100.0, 100.0};
    const CGePoint centre{(extents.xmin + extents.xmax) / 2.0, (extents.ymin + extents.ymax) / 2.0};
    // The scale is model units per paper unit, and the larger ratio makes both directions fit.
    // Extents of 100 by 100 on paper 200 by 50 give ratios 0.5 and 2, so the scale is 2.04 and the
    // height of 50 shows 102 model units.
    const double scale =
        kViewportMargin * std::max(extents.GetWidth() / paper.GetWidth(), extents.GetHeight() / paper.GetHeight());
    InputOf(*Window()).lastViewportCentre = centre;
    InputOf(*Window()).lastViewportScale = scale;
    ReportEntity(*Window(), AddViewport(block, paper, centre, scale, 0.0));
    SingleEntityEnd(*this);
    GoTo(Step::FirstCorner);
}

void CCmd_VPORT::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (At(Step::FirstCorner)) {
        CoordCursorText(*Window(), u"%s, %s", point);
    } else if (At(Step::SecondCorner)) {
        // Only an outline is drawn, as the viewport does not exist yet. The text gives signed
        // offsets from the first corner, negative to the left or below.
        Context().Space().DrawRect(dc, firstCorner.x, firstCorner.y, point.x, point.y);
        CoordCursorText(*Window(), u"@ %s, %s", {point.x - firstCorner.x, point.y - firstCorner.y});
    }
}
