/*
 * Carries out the choices of the context menu on the entity it was opened for. OnPopupCommand maps
 * a menu id to an action, which takes its entity, grip, vertex or point from MenuTarget(). Actions
 * that edit geometry run inside a DrUndoGroup, record or report what changed, and after the group
 * has ended regenerate the entity and refresh the window; when nothing changed, most just take the
 * focus back. Actions that continue an entity instead leave an end point and angle, or a polyline
 * id, in InputOf(w) and then start the drawing command.
 */
#include "commands/input/DrDirectActions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrUndoGroup.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrPlainCommands.h"
#include "commands/input/DrWindowInput.h"
#include "commands/tools/DrContextMenus.h"
#include "commands/tools/DrEditTools.h"
#include "commands/tools/DrPointsFilePolyline.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/undo/DrEntReport.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/civil/DrDbRPlan.h"
#include "entities/curves/DrDbArc.h"
#include "entities/shapes/DrDbMline.h"
#include "entities/shapes/DrDbShape.h"
#include "geometry/GeAngle.h"
#include "geometry/GeFillet.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowBlockEdit.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowGuard.h"
#include "database/undo/DrRecordedChange.h"

namespace {

constexpr int32_t kCmdArc = 210;
constexpr int32_t kCmdLine = 202;
constexpr int32_t kCmdPolyline = 205;
constexpr int32_t kCmdSpline = 206;
constexpr uint32_t kArcContinueMode = 6;
constexpr uint32_t kLineContinueMode = 3;
// The spline command is started with this mode too.
constexpr uint32_t kPolylineContinueMode = 2;

// Does nothing unless there is both a property window and a host hook to update it.
void RefreshPropWnd(DrWindow& w) {
    const DrCommandContext c(w);
    if (c.PropWnd() && WindowHostHooks().updatePropWnd) WindowHostHooks().updatePropWnd(c.PropWnd(), true);
}

// Property window refreshed, grips rebuilt, focus taken.
void Refresh(DrWindow& w) {
    const DrCommandContext c(w);
    RefreshPropWnd(w);
    if (DrDbBlock* block = c.GetBlock()) block->GetSelSet().BuildGrips(false);
    c.Invalidate();
    c.TakeFocus();
}

// The entity is regenerated first, so that the block's extents and the grips follow its changed
// shape. Callers come here after their undo group has ended.
void RegenAndRefresh(DrWindow& w, DrDbEntity& e) {
    const DrCommandContext c(w);
    e.Regen();
    if (DrDbBlock* block = c.GetBlock()) block->UpdateExtents(&e);
    Refresh(w);
}

// Null when the menu has no target or the target is of another type, so an action chosen for the
// wrong kind of entity has nothing to work on.
template <class T>
T* TargetAs(DrWindow& w) {
    return dynamic_cast<T*>(GetMenuTargetEntity(w));
}

// A copy of the entity's geometry as bytes, taken before a change so that RecordGeometry can store
// it as the old state. A negative size counts as 0.
std::vector<uint8_t> GeometryOf(const DrDbEntity& e) {
    std::vector<uint8_t> bytes(size_t(std::max(e.GetGeometrySize(), 0)));
    e.GetGeometry(bytes.data());
    return bytes;
}

// After a change made by operations that record nothing themselves: the
// entity's geometry before and after it (regenerated first).
void RecordGeometry(const DrUndoGroup& group, DrDbEntity& e, std::vector<uint8_t> before) {
    // Null without a drawing or while recording is off; the change itself stays, just without a
    // record.
    DrUndoList* undo = group.Recording();
    if (!undo) return;
    e.Regen();
    undo->RecordEntGeometry(&e, std::move(before));
}

// ---- Lines ----

// The line's grip of the menu (0 start, 1 middle, 2 end).
CGePoint LineGripPoint(const DrDbLine& line, int32_t grip) {
    // Any grip other than 0 and 2 counts as the middle: for a line from (0,0) to (10,4) that is
    // (5,2).
    if (grip == 0) return line.Start();
    if (grip == 2) return line.End();
    return {(line.x1 + line.x2) / 2.0, (line.y1 + line.y2) / 2.0};
}

void RotateLine(DrWindow& w, double angle) {
    const DrCommandContext c(w);
    auto* line = TargetAs<DrDbLine>(w);
    if (!line) return;
    {
        DrUndoGroup group(c.GetDrawing());
        // The pivot is a copy, so it stays fixed while Rotate moves the line's ends; from the
        // middle grip the line turns in place.
        const CGePoint pivot = LineGripPoint(*line, MenuTarget().grip);
        line->Rotate(&pivot, angle);
    }
    RegenAndRefresh(w, *line);
}

// From the line's end grip: the end and the line's direction (reversed at
// the start) continue an arc.
void ContinueFromLine(DrWindow& w, double turn) {
    // turn is added to the outgoing direction: 0 goes straight on, a quarter turn starts square to
    // the line. The middle grip has no outgoing direction and does nothing.
    auto* line = TargetAs<DrDbLine>(w);
    const int32_t grip = MenuTarget().grip;
    if (!line || grip == 1) return;
    const bool atStart = grip == 0;
    InputOf(w).segmentEnd = atStart ? line->Start() : line->End();
    // The angle points away from the line. For a line from (0,0) to (10,0) with turn 0, the end
    // grip gives 0 and the start grip pi.
    InputOf(w).segmentAngle = NormalizeAngle(GetAngle(line->Start(), line->End()) + (atStart ? kGePi : 0.0) + turn);
    ExecuteCommand(w, kCmdArc, kArcContinueMode);
}

// ---- Arcs ----

// Changes the arc and records every defining value that differs.
template <class Change>
void ChangeArc(DrWindow& w, Change change) {
    const DrCommandContext c(w);
    auto* arc = TargetAs<DrDbArc>(w);
    if (!arc) return;
    // Made before change runs, because the arc's old values are gone afterwards.
    DrRecordedChange recorded(*arc);
    bool changed = false;
    {
        // The braces keep the record inside the group and end the group before the arc is
        // regenerated.
        DrUndoGroup group(c.GetDrawing());
        changed = change(*arc);
        // Every path settles the recorded change: it is either recorded or cancelled, also when
        // the change was refused or recording is off.
        if (changed && group.Recording())
            recorded.Record();
        else
            recorded.Cancel();
    }
    if (changed) RegenAndRefresh(w, *arc);
    else
        c.TakeFocus();
}

// The same curve run the other way: start 0 with included pi/2 becomes start pi/2 with included
// -pi/2.
bool ReverseArc(DrDbArc& arc) {
    arc.start = NormalizeAngle(arc.start + arc.included);
    arc.included = -arc.included;
    return true;
}

// The rest of the circle, in the same direction of run: start 0 with included pi/2 becomes start
// pi/2 with included 3pi/2. For a clockwise arc, start 0 with included -pi/2 becomes start 3pi/2
// with included -3pi/2. fmod keeps the sign of its argument, so a negative start is lifted by a
// full turn.
bool InverseArc(DrDbArc& arc) {
    double start = std::fmod(arc.start + arc.included, kGeTwoPi);
    if (start < 0.0) start += kGeTwoPi;
    arc.start = start;
    arc.included = arc.included > 0.0 ? kGeTwoPi - arc.included : -arc.included - kGeTwoPi;
    return true;
}

// For centre (0,0), radius 10, start 0 and included pi/2, the end grip gives the point (0,10) with
// angle pi, and the start grip gives (10,0) with angle 3pi/2. Both angles lead away from the arc.
// The middle grip does nothing.
void ContinueFromArc(DrWindow& w, int32_t command, uint32_t mode) {
    auto* arc = TargetAs<DrDbArc>(w);
    const int32_t grip = MenuTarget().grip;
    if (!arc || grip == 1) return;
    const bool atStart = grip == 0;
    const double angle = atStart ? arc->start : arc->start + arc->included;
    InputOf(w).segmentEnd = {arc->cx + arc->radius * std::cos(angle), arc->cy + arc->radius * std::sin(angle)};
    // The tangent along the arc's run at the end, against it at the start.
    const double run = arc->included >= 0.0 ? kGeHalfPi : -kGeHalfPi;
    InputOf(w).segmentAngle = NormalizeAngle(angle + run + (atStart ? kGePi : 0.0));
    ExecuteCommand(w, command, mode);
}

// ---- Polylines ----

DrVertex* TargetVertex(DrDbPolyline& pline) { return pline.GetVertex(MenuTarget().vertex); }

// The vertex value (bulge, corner radius or fixed mark by the fit kind),
// reported as the vertex's property.
bool SetVertexValue(DrDbPolyline& pline, DrVertex& v, double value) {
    // The old value must be read before it is overwritten, since the report carries both. The
    // result is true even for an equal value, so the caller regenerates anyway. Callers have the
    // undo group open already.
    const double old = v.arc;
    v.arc = value;
    if (!EntRecordsNothing(pline)) ReportPropDouble(pline, kPropVertexBulge, old, value, pline.IndexOf(&v));
    return true;
}

// Every vertex of a rounded polyline takes the radius. Each vertex value
// that changes is reported, then the common value, so one undo gives every
// vertex its own value back.
bool SetAllRadii(DrDbPolyline& pline, double radius) {
    constexpr int32_t kPropCommonRadius = 5314;
    if (pline.GetFitKind() != kPlineFitRound) return false;
    const double oldCommon = pline.GetCommonRadius();
    // The walk after SetCommonRadius pairs these values with the vertices by position, so that
    // call must keep the number and order of the vertices.
    std::vector<double> old;
    for (DrVertex* v = pline.GetFirstVertex(); v; v = v->Next()) old.push_back(v->arc);
    pline.SetCommonRadius(radius);
    // The radius is already set at this point; an entity that records nothing keeps the change
    // without reports.
    if (EntRecordsNothing(pline)) return true;
    int32_t i = 0;
    for (DrVertex* v = pline.GetFirstVertex(); v; v = v->Next(), ++i)
        if (old[size_t(i)] != v->arc) ReportPropDouble(pline, kPropVertexBulge, old[size_t(i)], v->arc, i);
    // Reported last because undo runs backwards: the common radius returns first, and the
    // vertices' own values are then put back over it.
    if (oldCommon != radius) ReportPropDouble(pline, kPropCommonRadius, oldCommon, radius);
    return true;
}

// Runs change on the menu's polyline and vertex inside one undo group. change does its own
// reporting and returns whether anything was modified; a prompt inside it is open while the group
// is. A target vertex is required even by actions on the whole polyline, such as reversing it;
// without one the focus is taken and nothing else happens.
template <class Change>
void ChangePolyline(DrWindow& w, Change change) {
    const DrCommandContext c(w);
    auto* pline = TargetAs<DrDbPolyline>(w);
    DrVertex* v = pline ? TargetVertex(*pline) : nullptr;
    if (!v) {
        c.TakeFocus();
        return;
    }
    bool changed = false;
    {
        DrUndoGroup group(c.GetDrawing());
        changed = change(*pline, *v);
    }
    if (changed) RegenAndRefresh(w, *pline);
    else
        c.TakeFocus();
}

// A polyline vertex value through the prompt; the value is reported as
// the vertex's property.
void PromptVertexValue(DrWindow& w, bool fillet) {
    ChangePolyline(w, [&](DrDbPolyline& pline, DrVertex& v) {
        if (fillet) {
            double maximum = 0.0;
            // A failed call may have left something in maximum; 0 is also what the prompts without
            // a limit pass.
            if (!pline.GetMaxFilletRadius(&v, maximum)) maximum = 0.0;
            // The remembered radius is handed over by reference, so an accepted entry becomes the
            // next proposal, even if the fillet then fails.
            if (!PromptRadius(w, RememberedFilletRadius(), true, maximum)) return false;
            return pline.FilletVertex(&v, RememberedFilletRadius());
        }
        // A local copy, so a cancelled prompt leaves the vertex as it was.
        double value = v.arc;
        return PromptRadius(w, value, false, 0.0) && SetVertexValue(pline, v, value);
    });
}

// The vertices from a points file, one undo step; on success editing ends.
void PolylineFromFile(DrWindow& w) {
    const DrCommandContext c(w);
    auto* pline = TargetAs<DrDbPolyline>(w);
    if (!pline) return;
    // Loading can let the window go away; the guard tells whether the window and the polyline may
    // still be used afterwards.
    const DrWindowGuard guard(w);
    bool loaded = false;
    {
        DrUndoGroup group(c.GetDrawing());
        loaded = PolylineFromPointsFile(w, *pline);
    }
    if (!loaded || !guard.Alive()) return;
    pline->Regen();
    if (DrDbBlock* block = c.GetBlock()) block->UpdateExtents(pline);
    // Editing ends here through Escape, in place of the grip and property refresh that finishes
    // the other edits.
    c.Escape(0, true);
    c.Invalidate();
}

// Closing or opening can change vertices too (a spline gains its closing
// vertex, an opened bulge polyline loses its last bulge): the geometry is
// recorded, then the flag, so undo turns the flag back first.
void ToggleClosed(DrWindow& w) {
    const DrCommandContext c(w);
    constexpr int32_t kPropClosed = 5302;
    auto* pline = TargetAs<DrDbPolyline>(w);
    if (!pline || !TargetVertex(*pline)) {
        c.TakeFocus();
        return;
    }
    {
        DrUndoGroup group(c.GetDrawing());
        // Must be copied before SetClosed, which may already add or change vertices.
        std::vector<uint8_t> before = GeometryOf(*pline);
        const bool closed = pline->IsClosed();
        pline->SetClosed(!closed);
        RecordGeometry(group, *pline, std::move(before));
        if (!EntRecordsNothing(pline)) ReportPropBool(*pline, kPropClosed, closed, !closed);
    }
    RegenAndRefresh(w, *pline);
}

// Continuing from the first vertex reverses the polyline first, so that the chosen end becomes its
// last: A, B, C picked at A turns into C, B, A. The reversal has its own undo group, ended before
// the command starts, and the polyline is passed on by id.
void ContinuePolyline(DrWindow& w) {
    const DrCommandContext c(w);
    auto* pline = TargetAs<DrDbPolyline>(w);
    DrVertex* v = pline ? TargetVertex(*pline) : nullptr;
    if (!v) return;
    if (v == pline->GetFirstVertex()) {
        DrUndoGroup group(c.GetDrawing());
        pline->Reverse();
    }
    InputOf(w).contextPolyline = pline->GetId();
    ExecuteCommand(w, pline->GetFitKind() == kPlineFitSpline ? kCmdSpline : kCmdPolyline, kPolylineContinueMode);
}

// ---- Multilines and road plans ----

DrVertex* MlineVertex(DrDbMline& mline) {
    // Vertices are counted from the first; an index outside the multiline gives null.
    int i = 0;
    for (DrVertex* v = mline.GetFirstVertex(); v; v = v->Next(), ++i)
        if (i == MenuTarget().vertex) return v;
    return nullptr;
}

// 32148 deletes the vertex, 32149 and 32150 insert one near it, differing in the last argument of
// InsertVertexNear. The undo group is opened once a vertex is found, and the geometry is recorded
// only if the edit succeeded.
void ChangeMline(DrWindow& w, int32_t id) {
    const DrCommandContext c(w);
    auto* mline = TargetAs<DrDbMline>(w);
    DrVertex* v = mline ? MlineVertex(*mline) : nullptr;
    bool changed = false;
    if (v) {
        DrUndoGroup group(c.GetDrawing());
        std::vector<uint8_t> before = GeometryOf(*mline);
        // At least three vertices are needed, so that two remain after the deletion.
        if (id == 32148) changed = mline->GetVertexCount() >= 3 && mline->DeleteVertex(v);
        else
            changed = mline->InsertVertexNear(v, c.Space().ScaleX(), id == 32150) != nullptr;
        if (changed) RecordGeometry(group, *mline, std::move(before));
    }
    if (changed) RegenAndRefresh(w, *mline);
    else
        c.TakeFocus();
}

// 32143 inserts a vertex at the menu's point, 32144 deletes one, and the remaining id opens the
// vertex dialog.
void ChangeRoadPlan(DrWindow& w, int32_t id) {
    const DrCommandContext c(w);
    auto* plan = TargetAs<DrDbRPlan>(w);
    if (!plan) return;
    const DrMenuTarget& t = MenuTarget();
    bool changed = false;
    {
        DrUndoGroup group(c.GetDrawing());
        // Copied before any of the branches, because the dialog also edits the plan in place and
        // reports just whether it changed something.
        std::vector<uint8_t> before = GeometryOf(*plan);
        if (id == 32143) {
            DrRPlanRec* end = plan->GetVertex(t.segment);
            if (DrRPlanRec* made = end ? plan->InsertVertex(end, t.point) : nullptr) {
                // The new vertex becomes the current one; its index is looked up after the
                // insertion, when the numbering is final.
                plan->SetCurrentVertex(plan->IndexOf(made));
                changed = true;
            }
        } else if (id == 32144) {
            DrRPlanRec* v = plan->GetVertex(t.vertex);
            // Two vertices must remain, as with multilines.
            changed = v && plan->GetVertexCount() >= 3 && plan->DeleteVertex(v);
        } else {
            changed = RunVertexParamsDialog(c.Hwnd(), plan);
        }
        if (changed) RecordGeometry(group, *plan, std::move(before));
    }
    if (changed) RegenAndRefresh(w, *plan);
    else
        c.TakeFocus();
}

// A polyline takes its current vertex as a pointer, a road plan as an index. For other entities
// just the property window is refreshed. The choice is no edit, so no undo group is opened.
void SetCurrentVertex(DrWindow& w) {
    DrDbEntity* e = GetMenuTargetEntity(w);
    if (auto* pline = dynamic_cast<DrDbPolyline*>(e)) pline->SetCurrentVertex(TargetVertex(*pline));
    else if (auto* plan = dynamic_cast<DrDbRPlan*>(e)) plan->SetCurrentVertex(MenuTarget().vertex);
    RefreshPropWnd(w);
}

}  // namespace

// Shared by all windows of the process and separate from the radius for whole polylines; the
// reference lets the prompt overwrite it.
double& RememberedFilletRadius() {
    static double radius = 0.0;
    return radius;
}

double& RememberedTotalRadius() {
    static double radius = 0.0;
    return radius;
}

// Returns false for every id, handled or not; an unknown id does nothing beyond clearing
// swallowClick.
bool OnPopupCommand(DrWindow& w, int32_t id) {
    const DrCommandContext c(w);
    InputOf(w).swallowClick = false;
    switch (id) {
    case 32121: case 32141: case 32147: SetCurrentVertex(w); break;
    case 32122: case 32123:
        ChangePolyline(w, [&](DrDbPolyline& p, DrVertex& v) {
            return p.InsertVertexNear(&v, c.Space().ScaleX(), id == 32123) != nullptr;
        });
        break;
    case 32124: ContinuePolyline(w); break;
    case 32125: ChangePolyline(w, [](DrDbPolyline& p, DrVertex& v) { return p.SetStartVertex(&v); }); break;
    case 32126:
        // Refused below three vertices, so a polyline keeps at least two.
        ChangePolyline(w, [](DrDbPolyline& p, DrVertex& v) { return p.GetVertexCount() >= 3 && p.DeleteVertex(&v); });
        break;
    case 32127: PromptVertexValue(w, true); break;
    // As with the radius prompt, the bulge is edited in a copy and written on acceptance.
    case 32128:
        ChangePolyline(w, [&](DrDbPolyline& p, DrVertex& v) {
            double bulge = v.arc;
            return PromptBulge(w, bulge) && SetVertexValue(p, v, bulge);
        });
        break;
    case 32129:
        ChangePolyline(w, [](DrDbPolyline& p, DrVertex&) {
            p.Reverse();
            return true;
        });
        break;
    // 32131 writes 0 and 32132 writes 1 as the vertex value.
    case 32131: case 32132:
        ChangePolyline(w, [id](DrDbPolyline& p, DrVertex& v) { return SetVertexValue(p, v, id == 32131 ? 0.0 : 1.0); });
        break;
    case 32133: PromptVertexValue(w, false); break;
    case 32137: PolylineFromFile(w); break;
    // The entered radius is remembered even when SetAllRadii then refuses a polyline that is not
    // rounded.
    case 32134:
        ChangePolyline(w, [&](DrDbPolyline& p, DrVertex&) {
            return PromptRadius(w, RememberedTotalRadius(), false, 0.0) && SetAllRadii(p, RememberedTotalRadius());
        });
        break;
    // Both ids flip the present state, so the result depends on the polyline and not on which of
    // them came.
    case 32135: case 32136: ToggleClosed(w); break;
    case 32143: case 32144: case 32146: ChangeRoadPlan(w, id); break;
    case 32148: case 32149: case 32150: ChangeMline(w, id); break;
    // The menu id itself is passed on as the mode, so the grip command can tell the two apart.
    case 32151: case 32152:
        if (GetMenuTargetEntity(w)) ExecuteCommand(w, kCmdGripEdit, uint32_t(id));
        break;
    case 32153: RotateLine(w, kGePi); break;
    case 32154: RotateLine(w, kGeHalfPi); break;
    case 32155: RotateLine(w, kGePi / 4.0); break;
    case 32156: ContinueFromLine(w, 0.0); break;
    case 32157: ContinueFromLine(w, kGeHalfPi); break;
    case 32160: ChangeArc(w, &ReverseArc); break;
    case 32161: ChangeArc(w, &InverseArc); break;
    case 32162: ContinueFromArc(w, kCmdArc, kArcContinueMode); break;
    case 32163: ContinueFromArc(w, kCmdLine, kLineContinueMode); break;
    // The radius is asked for while the undo group is open; a false answer cancels the recorded
    // change.
    case 32164: ChangeArc(w, [&w](DrDbArc& arc) { return AskArcRadius(&w, &arc); }); break;
    // The ids map by offset, 32182 giving 32182 - 32180 + 266 = 268, so both ranges must keep the
    // same order.
    case 32180: case 32181: case 32182: case 32183: case 32184:
        // Triangulate, the boundary's deletions and removal, the save: the
        // terrain layer's plain commands 266-270.
        RunTerrainCommand(w, id - 32180 + 266);
        c.Invalidate();
        break;
    // Does nothing without a drawing or when the current record of the block table is not a block.
    case 32191:
        if (DrDrawing* drawing = c.GetDrawing())
            if (auto* block = dynamic_cast<DrDbBlock*>(drawing->GetBlockTable()->GetCurrentRecord()))
                c.BlockEdit().BeginBlockEdit(block);
        break;
    // The shape is edited only in the window its menu was opened in.
    case 32193:
        if (DrDbShape* shape = MenuTarget().shape; shape && MenuTarget().window == &w)
            c.BlockEdit().BeginShapeEdit(shape);
        break;
    default: break;
    }
    return false;
}
