/*
 * Gives the drawing commands their common steps around a temporary entity, their popups and the
 * rules for ending a curve. An entity is hidden while it is drawn, then either committed, which
 * shows and reports it, or dropped from its block. The popups all run through TrackMenu, which
 * sets the window's swallowClick flag and leaves it set, so clearing it is up to the code that
 * acts on the choice. The curve helpers turn the pick box from pixels into drawing units to decide
 * whether a point closes or ends a curve.
 */
#include "commands/draw/DrDrawCommand.h"

#include <cmath>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrCommandText.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrWindowInput.h"
#include "core/window.h"
#include "database/aids/DrSelSettings.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/undo/DrUndoList.h"
#include "ui/menu.h"
#include "geometry/GeAngle.h"
#include "core/constants.h"
#include "ui/msgbox.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowPaintOptions.h"
#include "view/DrWindowView.h"
#include "view/DrWindowGuard.h"
#include "database/undo/DrEntReport.h"

DrDbEntity* HideTemp(DrDbEntity* entity) {
    if (entity) entity->SetFlag(kEntFlagHidden, true);
    return entity;
}

void CommitTempEntity(DrWindow& w, DrDbEntity* entity) {
    if (!entity) return;
    entity->SetFlag(kEntFlagHidden, false);
    // Regenerated before the extents are updated, so that they are taken from the final geometry.
    entity->Regen();
    DrDbBlock* block = entity->GetBlock();
    if (block) block->UpdateExtents(entity);
    ReportEntityAdded(*entity, {.ownGroup = true});
    const DrCommandContext c(w);
    c.ApplyBlockSettings();
    c.Invalidate();
}

void DropTempEntityOf(DrWindow& w, DrDbEntity* entity) {
    // An entity that has no block is looked for in the window's current block. Callers go through
    // DropTemp, which also clears their pointer.
    if (entity) DropTempEntity(entity->GetBlock() ? entity->GetBlock() : DrCommandContext(w).GetBlock(), entity);
}

// Each call with true needs a later one with false, or the block's events stay suppressed after
// the command. Without a block nothing happens.
void SetConstruction(DrWindow& w, bool on) {
    if (DrDbBlock* block = DrCommandContext(w).GetBlock()) block->SetEventsSuppressed(on);
}

void SetCommandTitle(DrWindow& w, const char16_t* titleKey, const char16_t* modeKey) {
    char16_t title[kDrWindowTextCapacity];
    if (modeKey)
        FormatText(title, kDrWindowTextCapacity, u"%s (%s)", LangTable().GetText(titleKey),
                   LangTable().GetText(modeKey));
    else
        FormatText(title, kDrWindowTextCapacity, u"%s", LangTable().GetText(titleKey));
    DrCommandContext(w).SetPromptTitle(title);
}

bool SingleEntity(DrWindow& w) { return DrCommandContext(w).PaintOptions().switch359; }

void SetSegmentEnd(DrWindow& w, const CGePoint& end, double direction) {
    InputOf(w).segmentEnd = end;
    InputOf(w).segmentAngle = direction;
}

void SetCurveEnd(DrWindow& w, const CGePoint* before, const CGePoint& last) {
    // For example, (0, 0) followed by (0, 5) gives a direction of a quarter turn, pi/2.
    SetSegmentEnd(w, last, before ? GetAngle(*before, last) : 0.0);
}

uint32_t TrackCommandMenu(DrWindow& w, std::initializer_list<DrMenuItem> items) {
    os::HMENU menu = os::CreatePopupMenu();
    // A popup that could not be created looks like a dismissed one to the caller, but with the
    // flag cleared, as no menu was open.
    if (!menu) {
        InputOf(w).swallowClick = false;
        return 0;
    }
    for (const DrMenuItem& item : items) {
        // Id 0 can serve as the separator because TrackPopupMenu also returns 0 when nothing is
        // chosen, so no real item may use it.
        if (item.id == 0)
            os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
        else
            os::AppendMenu(menu, os::MF_STRING | (item.checked ? os::MF_CHECKED : 0), item.id,
                           LangTable().GetText(item.key));
    }
    return TrackMenu(w, menu);
}

uint32_t TrackMenu(DrWindow& w, os::HMENU menu) {
    const DrCommandContext c(w);
    os::Point p{c.View().cursorPx, c.View().cursorPy};
    // The cursor is kept in client pixels, while TrackPopupMenu expects screen coordinates.
    os::ClientToScreen(c.Hwnd(), &p);
    InputOf(w).swallowClick = true;
    // The menu runs its own message loop, in which the window may be destroyed; the guard tells
    // whether it can still be used afterwards.
    const DrWindowGuard guard(w);
    const auto chosen = uint32_t(os::TrackPopupMenu(menu, os::TPM_LEFTALIGN | os::TPM_RETURNCMD | os::TPM_NONOTIFY, p.x,
                                                    p.y, 0, c.Hwnd(), nullptr));
    // A popup that is not attached to a window is not freed by the system, so it is destroyed here
    // and callers must not use it again.
    os::DestroyMenu(menu);
    if (guard.Alive()) c.Invalidate();
    return chosen;
}

// firstItem must be above 1, as item 1 is Exit and is tested first. With firstItem 10 and three
// modes the ids are 10 to 12, and choosing 12 returns 2.
int TrackModeMenu(DrWindow& w, const char16_t* const* keys, int count, uint32_t firstItem, int current) {
    os::HMENU menu = os::CreatePopupMenu();
    if (!menu) {
        InputOf(w).swallowClick = false;
        return -1;
    }
    for (int i = 0; i < count; ++i)
        os::AppendMenu(menu, os::MF_STRING | (i == current ? os::MF_CHECKED : 0), firstItem + uint32_t(i),
                       LangTable().GetText(keys[i]));
    os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
    os::AppendMenu(menu, os::MF_STRING, 1, LangTable().GetText(u"CMD_MENU_EXIT"));
    // A second guard is needed because the one in TrackMenu is gone by the time the flag is
    // cleared below.
    const DrWindowGuard guard(w);
    const uint32_t chosen = TrackMenu(w, menu);
    if (!guard.Alive()) return -1;
    if (chosen == 1) return -2;
    if (chosen >= firstItem && chosen < firstItem + uint32_t(count)) {
        InputOf(w).swallowClick = false;
        return int(chosen - firstItem);
    }
    return -1;
}

uint32_t TrackCurveMenu(DrWindow& w, bool vertexItems, DrCurveMenuIds ids, uint32_t continueId, uint32_t exitId,
                        bool separateEach) {
    os::HMENU menu = os::CreatePopupMenu();
    if (!menu) return 0;
    const auto add = [&](uint32_t id, const char16_t* key) {
        os::AppendMenu(menu, os::MF_STRING, id, LangTable().GetText(key));
    };
    const auto separator = [&] { os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr); };
    if (vertexItems) {
        add(ids.enter, u"PLINE_MENU_ENTER");
        add(ids.close, u"PLINE_MENU_CLOSE");
        separator();
        add(ids.undo, u"PLINE_MENU_UNDO");
        if (separateEach) separator();
    }
    if (continueId) {
        add(continueId, u"PLINE_MENU_CONT");
        if (separateEach) separator();
    }
    if (!separateEach) separator();
    add(exitId, u"CMD_MENU_EXIT");
    const DrWindowGuard guard(w);
    const uint32_t chosen = TrackMenu(w, menu);
    // A dismissed menu returns before the flag is cleared, so the flag stays set in that case.
    if (!guard.Alive() || !chosen) return 0;
    InputOf(w).swallowClick = false;
    return chosen;
}

void CommitContinuedEntity(DrWindow& w, DrDbEntity* entity, uint32_t firstIndex,
                           const std::vector<CGePoint>& appended) {
    if (!entity) return;
    entity->SetFlag(kEntFlagHidden, false);
    DrDbBlock* block = entity->GetBlock();
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (DrUndoList* undo = drawing ? drawing->GetUndoList() : nullptr) {
        undo->BeginGroup();
        if (undo->WantsRecords())
            for (size_t i = 0; i < appended.size(); ++i)
                undo->RecordPlineVertex(entity, int32_t(firstIndex + i), appended[i]);
        undo->EndGroup();
    }
    // A continuation that added nothing does not mark the drawing as modified.
    if (drawing && !appended.empty()) drawing->SetModified(true);
    entity->Regen();
    if (block) block->UpdateExtents(entity);
    const DrCommandContext c(w);
    c.ApplyBlockSettings();
    c.Invalidate();
}

bool AskKeepCurve(CBaseCmd& cmd) {
    // The question is whether to delete, so No is the answer that keeps the curve.
    return cmd.Message(u"PLINE_ASKDEL", os::MB_YESNO | os::MB_ICONQUESTION) == os::IDNO;
}

// With a pick box of 5 pixels and 0.1 units per pixel this gives 0.5 units, so the box keeps its
// size on screen at any zoom.
double PickBoxSize(DrWindow& w) { return SelSettings().pickBoxSize * DrCommandContext(w).Space().ScaleX(); }

bool SnapToFirstVertex(DrWindow& w, uint32_t count, const CGePoint& first, const CGePoint& point, CGePoint& out) {
    if (count < 2) return false;
    // One pixel wider than the pick box: with 5 pixels at 0.1 units each the limit is 0.6, so a
    // point 0.55 away snaps here but fails WithinPickBox. The out point is written only on
    // success.
    const double t = (SelSettings().pickBoxSize + 1) * DrCommandContext(w).Space().ScaleX();
    if (!(std::fabs(point.x - first.x) < t && std::fabs(point.y - first.y) < t)) return false;
    out = first;
    return true;
}

bool WithinPickBox(DrWindow& w, const CGePoint& first, const CGePoint& point) {
    const double t = PickBoxSize(w);
    return std::fabs(point.x - first.x) <= t && std::fabs(point.y - first.y) <= t;
}

void DrawCloseSquare(DrWindow& w, os::HDC dc, const CGePoint& first) {
    const double h = PickBoxSize(w);
    DrCommandContext(w).Space().DrawRect(dc, first.x - h, first.y - h, first.x + h, first.y + h);
}

void SetVertexCursorText(DrWindow& w, uint32_t count, const CGePoint* last, const CGePoint& p) {
    const DrDrawingSettings& s = TextSettings(w);
    if (!last) {
        SetCursorText(w, u"1: %s, %s", NumberText(s, p.x), NumberText(s, p.y));
        return;
    }
    // The vertex number is turned into text first and passed like the other values; 16 characters
    // hold any 32-bit number.
    char16_t number[16];
    FormatText(number, 16, u"%u", unsigned(count + 1));
    SetCursorText(w, u"%s: %s, %s [ L=%s  A=%s ]", number, NumberText(s, p.x), NumberText(s, p.y),
                  NumberText(s, PointDistance(*last, p)), AngleText(s, DirectionToUser(s, GetAngle(*last, p))));
}

// The order of the tests matters. Escape is handled before the continued case, so a continued
// curve with 4 vertices in all is given up without a question, while with 5 the user is asked. The
// count covers the whole curve, not only the vertices added in this run.
bool KeepCurveOnFinish(CBaseCmd& cmd, bool continuing, uint32_t count) {
    const bool ask = count >= kAskKeepVertices;
    if (cmd.IsInterrupted() && cmd.EndCode() == 1) return ask && AskKeepCurve(cmd);
    if (continuing) return true;
    if (cmd.IsInterrupted()) return false;
    return ask && AskKeepCurve(cmd);
}

// On false the command has not been touched, so the caller may read the same text as something
// else, such as an angle. On true the click has already been handed over and the step may have
// changed.
bool TypedPointAsClick(CBaseCmd& cmd, const char16_t* text) {
    CGePoint point;
    if (!ParseTypedPoint(*cmd.Window(), text, point, true, false)) return false;
    cmd.SimulatePoint(point);
    return true;
}
