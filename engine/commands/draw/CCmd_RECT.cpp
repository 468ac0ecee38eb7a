/*
 * Draws rectangles and regular polygons by reshaping a temporary entity on each mouse move and
 * committing it when the last value is known. The rectangle's mode selects a path through the
 * steps, and SetRect is the one place where centre, size, angle and corner style reach the entity.
 * The polygon is driven by a dialog that fills params and says which values are to be picked on
 * screen; the pending flags track what is still to be picked. After a commit both go on with a new
 * temporary entity, unless the window wants a single one.
 */
#include "commands/draw/CCmd_RECT.h"

#include <cmath>

#include "base/CWvLangTable.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrWindowInput.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/shapes/DrDbRect.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "geometry/CGeCircle.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowGuard.h"

namespace {

// Indexed by mode, so the order must match the mode values, which Start derives as startMode minus
// 1.
constexpr const char16_t* kRectModeKeys[] = {u"RECT_MODE_2P", u"RECT_MODE_3P", u"RECT_MODE_CSA"};
// Given to TrackModeMenu as an item number, but the choice comes back as a mode index, which
// OnRButton assigns to mode directly.
constexpr uint32_t kFirstModeItem = 4;
// Points of the dotted circle around a polygon's centre.
constexpr int kCirclePoints = 64;

CGePoint Midpoint(const CGePoint& a, const CGePoint& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

}  // namespace

// ---- RECT ----

bool CCmd_RECT::Start(uint32_t startMode) {
    if (!CheckActiveLayer()) return false;
    // Values 1 to 3 become modes 0 to 2. Any other value keeps the current mode, which lets
    // OnRButton set mode itself and call Start(0).
    if (startMode >= 1 && startMode <= 3) mode = int32_t(startMode) - 1;
    InputOf(*Window()).swallowClick = false;
    // A restart after a mode change still holds its temporary rectangle and goes on using it.
    if (!tempRect) tempRect = static_cast<DrDbRect*>(HideTemp(NewRect(Context().GetBlock())));
    SetCommandTitle(*Window(), u"CMD_RECT", kRectModeKeys[mode]);
    GoTo(Step::FirstPoint);
    SetConstruction(*Window(), true);
    return true;
}

void CCmd_RECT::Finish() {
    DropTemp(*Window(), tempRect);
    SetConstruction(*Window(), false);
}

// Corner size and chamfer go along with each call, so the preview and the committed rectangle get
// the same corners.
void CCmd_RECT::SetRect(const CGePoint& centre, double w, double h, double angle) {
    if (tempRect) tempRect->SetParams(centre, w, h, cornerSize, angle, chamfer != 0, true);
}

// Finds the corner diagonally opposite the first point by going from the base's end at a right
// angle; the centre is halfway between the two. With a base from (0,0) to (4,0) and h = 2, far is
// (4,-2), the centre (2,-1) and the size 4 by 2. A zero height changes nothing and returns false.
bool CCmd_RECT::SetOnBase(double h) {
    if (h == 0.0) return false;
    const double a = GetAngle(baseStart, baseEnd);
    const CGePoint far = GetPolarPoint(baseEnd, h < 0.0 ? a + kGePi / 2.0 : a - kGePi / 2.0, std::fabs(h));
    SetRect(Midpoint(far, first), PointDistance(baseStart, baseEnd), std::fabs(h), a);
    return true;
}

void CCmd_RECT::Commit() {
    CommitTempEntity(*Window(), tempRect);
    // Cleared before Exit, so that Finish finds no rectangle to drop and the committed one stays.
    tempRect = nullptr;
    if (SingleEntity(*Window())) {
        Exit();
        return;
    }
    tempRect = static_cast<DrDbRect*>(HideTemp(NewRect(Context().GetBlock())));
    GoTo(Step::FirstPoint);
}

void CCmd_RECT::OnText(const char16_t* text) {
    if (!tempRect) return;
    if (At(Step::Height)) {
        // A positive height puts the rectangle on the right of the base
        // direction, a negative one on the left.
        if (SetOnBase(ReadTypedNumber(text))) Commit();
        return;
    }
    if (At(Step::Angle)) {
        // The typed angle takes the place of the last click and is read by the drawing's settings.
        // Width and height were fixed in the Size step.
        SetRect(first, width, height, ParseTypedAngle(Context().GetDrawingSettings(), text));
        Commit();
        return;
    }
    // At the other steps the text stands for a point and is handled like a click.
    TypedPointAsClick(*this, text);
}

void CCmd_RECT::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempRect) return;
    switch (StepAs<Step>()) {
    case Step::FirstPoint:
        first = point;
        SetLastPoint(*Window(), &point);
        // The mode decides the path: two points go on to the opposite corner, three points to the
        // base's end and then the height, and the remaining mode to the size and then the angle.
        GoTo(mode == kTwoPoints ? Step::OppositeCorner : mode == kThreePoints ? Step::BaseEnd : Step::Size);
        Context().ShowBackBuffer();
        return;
    case Step::OppositeCorner:
        // The corners may come in either order: (10,2) and then (4,6) give the centre (7,4) and a
        // size of 6 by 4.
        SetRect(Midpoint(first, point), std::fabs(point.x - first.x), std::fabs(point.y - first.y), 0.0);
        Commit();
        return;
    case Step::BaseEnd:
        baseStart = first;
        baseEnd = second = point;
        SetLastPoint(*Window(), &point);
        GoTo(Step::Height);
        Context().ShowBackBuffer();
        return;
    case Step::Height: {
        // The sign of the distance tells SetOnBase on which side of the base the rectangle goes.
        const CGeLine base{baseStart.x, baseStart.y, baseEnd.x, baseEnd.y};
        // A point on the base line makes no rectangle: the run waits.
        if (SetOnBase(base.SignedDistance(point))) Commit();
        return;
    }
    case Step::Size:
        // In this mode the first point is the centre, so the click gives half the size: from
        // (0,0), a click at (3,2) makes 6 by 4.
        width = 2.0 * std::fabs(point.x - first.x);
        height = 2.0 * std::fabs(point.y - first.y);
        second = point;
        GoTo(Step::Angle);
        Context().Invalidate();
        return;
    case Step::Angle:
        SetRect(first, width, height, GetAngle(first, point));
        Commit();
        return;
    default: return;
    }
}

void CCmd_RECT::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (!tempRect) return;
    const DrDrawingSettings& s = TextSettings(*Window());
    // Cases that break go on to draw the temporary rectangle at the end; those that return have no
    // rectangle to show yet.
    switch (StepAs<Step>()) {
    case Step::FirstPoint: SetCursorText(*Window(), u"%s, %s", NumberText(s, point.x), NumberText(s, point.y)); return;
    case Step::OppositeCorner: {
        const double dx = point.x - first.x, dy = point.y - first.y;
        SetRect(Midpoint(first, point), std::fabs(dx), std::fabs(dy), 0.0);
        SetCursorText(*Window(), u"@ %s, %s", NumberText(s, dx), NumberText(s, dy));
        break;
    }
    case Step::BaseEnd:
        Context().Space().DrawLine(dc, first, point);
        SetCursorText(*Window(), u"L=%s  A=%s", NumberText(s, PointDistance(first, point)),
                      AngleText(s, DirectionToUser(s, GetAngle(first, point))));
        return;
    case Step::Height: {
        const CGeLine base{baseStart.x, baseStart.y, baseEnd.x, baseEnd.y};
        const double h = base.SignedDistance(point);
        if (!SetOnBase(h)) return;
        SetCursorText(*Window(), u"L=%s", NumberText(s, std::fabs(h)));
        break;
    }
    case Step::Size: {
        const double w = 2.0 * std::fabs(point.x - first.x), h = 2.0 * std::fabs(point.y - first.y);
        // Width and height are taken over only when both are positive, so a flat rectangle is not
        // previewed.
        if (!(w > 0.0 && h > 0.0)) return;
        width = w;
        height = h;
        SetRect(first, w, h, 0.0);
        Context().Space().DrawLine(dc, first, point);
        SetCursorText(*Window(), u"@ %s, %s", NumberText(s, w), NumberText(s, h));
        break;
    }
    case Step::Angle: {
        Context().Space().DrawLine(dc, first, point);
        const double a = GetAngle(first, point);
        SetRect(first, width, height, a);
        SetCursorText(*Window(), u"A = %s", AngleText(s, DirectionToUser(s, a)));
        break;
    }
    default: return;
    }
    DrawTempEntity(*Window(), dc, tempRect);
}

void CCmd_RECT::OnRButton(const CGePoint&, os::Point, bool, bool) {
    // With a corner size of zero neither item is ticked, whatever chamfer holds.
    const bool rounded = cornerSize != 0.0 && !chamfer;
    const bool chamfered = cornerSize != 0.0 && chamfer;
    const DrWindowGuard guard = Context().Guard();
    uint32_t chosen = 0;
    if (At(Step::Height)) {
        chosen = TrackCommandMenu(*Window(), {{0, nullptr, false},
                                              {10, u"RECT_MENU_HEIGHT", false},
                                              {0, nullptr, false},
                                              {7, u"RECT_MENU_FILLET", rounded},
                                              {8, u"RECT_MENU_CHAMFER", chamfered},
                                              {0, nullptr, false},
                                              {1, u"CMD_MENU_EXIT", false}});
    } else if (At(Step::Angle)) {
        chosen = TrackCommandMenu(*Window(), {{0, nullptr, false},
                                              {9, u"RECT_MENU_DIMS", false},
                                              {0, nullptr, false},
                                              {7, u"RECT_MENU_FILLET", rounded},
                                              {8, u"RECT_MENU_CHAMFER", chamfered},
                                              {0, nullptr, false},
                                              {1, u"CMD_MENU_EXIT", false}});
    } else {
        const int picked = TrackModeMenu(*Window(), kRectModeKeys, 3, kFirstModeItem, mode);
        if (!guard.Alive()) return;
        // The value -2 stands for the exit item, and other negative results leave the run alone.
        // Picking the current mode again keeps the points placed so far, while a new mode starts
        // over at the first point.
        if (picked == -2) {
            Exit();
        } else if (picked >= 0 && picked != mode) {
            mode = picked;
            Start(0);
        }
        return;
    }
    // The guard comes first, because the window may have gone while the menu was open and nothing
    // of the command may be touched then.
    if (!guard.Alive() || chosen == 0) return;
    InputOf(*Window()).swallowClick = false;
    // The height, dimensions, fillet and chamfer items have no effect.
    if (chosen == 1) Exit();
}

// ---- RPOLYGON ----

void CCmd_RPOLYGON::NewTemp() {
    DrDbBlock* block = Context().GetBlock();
    tempPline = block ? static_cast<DrDbPolyline*>(HideTemp(block->AddEntity(new DrDbPolyline(block, 0)))) : nullptr;
}

// Shapes the polyline from params alone, so whoever changes params has to call this before drawing
// or committing.
void CCmd_RPOLYGON::Rebuild() {
    if (tempPline)
        tempPline->MakeRegularPolygon(params.centre, params.vertices, params.radius, params.angle, params.inscribed);
}

// Returns whether the run may go on. On false there is no temporary polyline left, so Finish has
// nothing to drop.
bool CCmd_RPOLYGON::CommitPolygon() {
    // A click may have changed params since the last preview, as the one for the centre does.
    Rebuild();
    CommitTempEntity(*Window(), tempPline);
    tempPline = nullptr;
    if (SingleEntity(*Window())) return false;
    NewTemp();
    return true;
}

// Repeats the dialog for as long as it leaves nothing to pick, committing one polygon per round.
// Returns true once picks are awaited, and false when the dialog is cancelled, the window is gone
// or a single entity was wanted.
bool CCmd_RPOLYGON::AskNextPolygon() {
    for (;;) {
        const DrWindowGuard guard = Context().Guard();
        // The dialog is evaluated before the guard, since the window can be destroyed while the
        // dialog is open.
        if (!RunPolygonDialog(Window(), &params) || !guard.Alive()) return false;
        Rebuild();
        if (params.centreOnScreen || params.radiusOnScreen || params.angleOnScreen) break;
        // Nothing to pick: the polygon is complete as the dialog gave it.
        if (!CommitPolygon()) return false;
    }
    // The flags in params record what the dialog asked for, while these copies are cleared as the
    // clicks arrive.
    centrePending = params.centreOnScreen;
    radiusPending = params.radiusOnScreen;
    anglePending = params.angleOnScreen;
    GoTo(Step::Picks);
    // A centre given in the dialog takes the place of the click that would have set the last
    // point.
    if (!centrePending) SetLastPoint(*Window(), &params.centre);
    Context().Invalidate();
    Context().TakeFocus();
    return true;
}

bool CCmd_RPOLYGON::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    NewTemp();
    SetCommandTitle(*Window(), u"CMD_RPOLYGON");
    SetConstruction(*Window(), true);
    // A cancelled dialog leaves nothing behind: Finish drops the polyline.
    return AskNextPolygon();
}

void CCmd_RPOLYGON::Finish() {
    DropTemp(*Window(), tempPline);
    SetConstruction(*Window(), false);
    Context().TakeFocus();
}

void CCmd_RPOLYGON::Commit() {
    // The order matters: if the first call returns false the run is over and the dialog is not
    // opened again.
    if (!CommitPolygon() || !AskNextPolygon()) Exit();
}

void CCmd_RPOLYGON::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempPline || !At(Step::Picks)) return;
    if (centrePending) {
        params.centre = point;
        centrePending = false;
        // With radius and angle already given by the dialog, the centre click completes the
        // polygon. Otherwise one more click settles whatever is pending, both values at once if
        // need be.
        if (!radiusPending && !anglePending) {
            Commit();
            return;
        }
        SetLastPoint(*Window(), &point);
        Context().ShowBackBuffer();
        return;
    }
    if (radiusPending || anglePending) {
        // The radius and rotation of the last mouse move, not the click's.
        radiusPending = anglePending = false;
        Commit();
    }
}

void CCmd_RPOLYGON::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF color) {
    if (!tempPline || !At(Step::Picks)) return;
    const DrDrawingSettings& s = TextSettings(*Window());
    // Until the centre is clicked the shape follows the cursor in params but is not drawn; only
    // the coordinates are shown.
    if (centrePending) {
        params.centre = point;
        SetCursorText(*Window(), u"C: %s, %s", NumberText(s, point.x), NumberText(s, point.y));
        Rebuild();
        return;
    }
    // Only pending values follow the cursor, so a radius or angle given in the dialog stays fixed.
    // With the centre at (0,0), a cursor at (3,4) gives a radius of 5.
    if (radiusPending) params.radius = PointDistance(params.centre, point);
    if (anglePending) params.angle = GetAngle(params.centre, point);
    if (radiusPending || anglePending) {
        Context().Space().DrawLine(dc, params.centre, point);
        if (radiusPending && anglePending)
            SetCursorText(*Window(), u"R=%s  A=%s", NumberText(s, params.radius), NumberText(s, params.angle));
        else if (radiusPending)
            SetCursorText(*Window(), u"R=%s", NumberText(s, params.radius));
        else
            SetCursorText(*Window(), u"A=%s", NumberText(s, params.angle));
    }
    Rebuild();
    DrawTempEntity(*Window(), dc, tempPline);
    os::HPEN pen = os::CreatePen(os::PS_DOT, 1, color);
    os::HPEN old = dc->SelectObject(pen);
    Context().Space().DrawCircle(
        dc, CGeCircle{params.radius > 0.0 ? params.radius : 0.0, params.centre.x, params.centre.y}, kCirclePoints);
    // The old pen goes back first, because GDI objects must not be deleted while they are selected
    // into a device context.
    dc->SelectObject(old);
    os::DeleteObject(pen);
}

void CCmd_RPOLYGON::OnRButton(const CGePoint&, os::Point, bool, bool) {
    // The dialog offers on-screen picking only for what is still missing.
    params.centreOnScreen = centrePending;
    // After the centre click, for example, the dialog reopens with the centre as a fixed value and
    // the radius still marked for picking. Its answer then sets the pending flags anew, and
    // cancelling it ends the command.
    params.radiusOnScreen = radiusPending;
    params.angleOnScreen = anglePending;
    if (!AskNextPolygon()) Exit();
}
