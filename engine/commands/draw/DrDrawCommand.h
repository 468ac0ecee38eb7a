// What the drawing commands share: the hidden temporary entity and its
// commit, the block's construction flag, the title in the window's corner,
// the mode popups and typed points handed on as clicks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/types.h"
#include "geometry/CGePoint.h"

class CBaseCmd;
class DrDbBlock;
class DrDbEntity;
class DrWindow;

// Hides a new temporary entity from ordinary painting; null stays null.
DrDbEntity* HideTemp(DrDbEntity* entity);
// Makes a temporary entity permanent: visible, regenerated, in the block's
// extents, reported as added (host event 132 and its undo record) and the
// window's block settings reloaded.
void CommitTempEntity(DrWindow& window, DrDbEntity* entity);
// Takes an uncommitted temporary entity out of its block (by identity) and
// forgets it.
template <class Entity>
void DropTemp(DrWindow& window, Entity*& entity);
void DropTempEntityOf(DrWindow& window, DrDbEntity* entity);

// The block's construction flag: its entities' setters record no undo and
// raise no events while the rubber band moves them.
void SetConstruction(DrWindow& window, bool on);

// The title in the window's corner: " title " or " title (mode) " from the
// texts of the keys (at most 254 characters).
void SetCommandTitle(DrWindow& window, const char16_t* titleKey, const char16_t* modeKey = nullptr);
// The window's single-entity property.
bool SingleEntity(DrWindow& window);
// The window's end point and direction of the last drawn segment.
void SetSegmentEnd(DrWindow& window, const CGePoint& end, double direction);
// The same from a curve's last vertex and the one before it (direction 0
// without one).
void SetCurveEnd(DrWindow& window, const CGePoint* before, const CGePoint& last);

// One item of a command popup: id, text key, checked; id 0 is a separator.
struct DrMenuItem {
    uint32_t id;
    const char16_t* key;
    bool checked;
};
// Shows a popup at the cursor with the swallow-next-click flag set while it
// is open; the chosen id (0 when dismissed). The window is invalidated.
uint32_t TrackCommandMenu(DrWindow& window, std::initializer_list<DrMenuItem> items);
// The same for a menu the command built (it is destroyed afterwards).
uint32_t TrackMenu(DrWindow& window, os::HMENU menu);
// The mode popup: the modes' keys as items firstItem, firstItem + 1, ...
// (a check mark at the current one), a separator and Exit (item 1). The
// chosen mode's index, with the swallow-next-click flag cleared; -1 when
// dismissed (the flag stays), -2 for Exit.
int TrackModeMenu(DrWindow& window, const char16_t* const* keys, int count, uint32_t firstItem, int current);

// A continued curve (polyline, multiline, Bezier) made visible and
// regenerated without being reported as added again: the vertices the run
// appended, from index firstIndex on, are recorded in one undo group, so
// undo takes them off and the curve stays.
void CommitContinuedEntity(DrWindow& window, DrDbEntity* entity, uint32_t firstIndex,
                           const std::vector<CGePoint>& appended);
// The positions of a vertex list from index `from` on (the vertices a
// continuation appended).
template <class Vertex, class Position>
std::vector<CGePoint> VertexPointsFrom(const Vertex* first, uint32_t from, Position position) {
    std::vector<CGePoint> out;
    uint32_t index = 0;
    for (const Vertex* v = first; v; v = v->Next(), ++index)
        if (index >= from) out.push_back(position(*v));
    return out;
}
// The question before an unfinished curve of more than a few vertices is
// dropped ("PLINE_ASKDEL", Yes and No, captioned with the command's title):
// true when the user keeps it (No).
bool AskKeepCurve(CBaseCmd& command);

// ---- Curves drawn point by point (polyline, spline, Bezier, multiline) ----
// The pick-box half size in drawing units.
double PickBoxSize(DrWindow& window);
// The closing snap: with at least two vertices, a point strictly within
// (pick-box half size + 1) pixels of the first vertex on both axes becomes
// that vertex.
bool SnapToFirstVertex(DrWindow& window, uint32_t vertexCount, const CGePoint& firstVertex, const CGePoint& point,
                       CGePoint& out);
// A point within the pick box of the first point on both axes, bounds
// included (a typed point there ends the curve open).
bool WithinPickBox(DrWindow& window, const CGePoint& firstPoint, const CGePoint& point);
// The square around the first vertex that closes the curve when clicked.
void DrawCloseSquare(DrWindow& window, os::HDC dc, const CGePoint& firstVertex);
// "n: x, y [ L=length  A=direction ]" for the vertex being placed (the
// vertex count + 1), measured from the last vertex; "1: x, y" without one.
void SetVertexCursorText(DrWindow& window, uint32_t vertexCount, const CGePoint* lastVertex, const CGePoint& cursor);
// The popup of a curve drawn point by point: with vertexItems "Enter",
// "Enter closed", a separator and "Undo vertex"; "Continue" when continueId
// is not 0; then Exit. With separateEach a separator follows the undo item
// and "Continue" and none comes before Exit, else one comes before Exit
// only. The chosen id with the swallow-next-click flag cleared, 0 for none.
struct DrCurveMenuIds {
    uint32_t enter;
    uint32_t close;
    uint32_t undo;
};
uint32_t TrackCurveMenu(DrWindow& window, bool vertexItems, DrCurveMenuIds ids, uint32_t continueId, uint32_t exitId,
                        bool separateEach);
// Vertices from which an unfinished curve is not dropped without asking.
constexpr uint32_t kAskKeepVertices = 5;
// Whether a curve still held when its run ends is committed: Escape asks
// from 5 vertices (No keeps it); another command or a cancel keeps only a
// continued curve; an end of the run's own keeps a continued curve and asks
// for a new one from 5 vertices.
bool KeepCurveOnFinish(CBaseCmd& command, bool continuing, uint32_t vertexCount);

// A typed point (valueOnly) handed to the command as a click; false when
// the text is no point.
bool TypedPointAsClick(CBaseCmd& command, const char16_t* text);

template <class Entity>
void DropTemp(DrWindow& window, Entity*& entity) {
    DropTempEntityOf(window, entity);
    entity = nullptr;
}
