// Joining curves into polylines. JoinChains orders a set of lines, open
// polylines and arcs whose ends meet into one chain of vertex runs; SelJoin
// (the selection) and JoinBlockCurves (all curves of a block) turn that chain
// into one polyline. JoinAll grows chains from end to end over every curve of
// a block and turns each into a polyline, or into a circle when it is made
// of half or quarter circles.
//
// Ends meet within a tolerance t by a square box test: |dx| <= t and
// |dy| <= t. Curves take part when they are not erased, not hidden and not
// on a layer that is off. Every join erases the joined curves and writes one
// join record (CUndoJoin) per polyline made while the caller's undo group
// records; the new entities are announced to the host (event 132) but get no
// add record, as the join record describes them.
//
// These are operations of the block that belong to the editing layer, so
// they are free functions taking the block first.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbEntity;
class DrEntPtr;
class DrDbPolyline;

// One vertex of a run: the fields of a polyline vertex.
struct DrJoinVertex {
    double bulge = 0.0;
    uint8_t flags = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;

    CGePoint GetPoint() const { return {x, y}; }
};

// One run of a chain: the vertices of one source curve in chain order.
struct DrJoinChain {
    std::vector<DrJoinVertex> vertices;
    DrDbEntity* entity = nullptr;
    uint8_t free = 1;  // 1 while the run has not been placed in the chain

    int64_t count() const { return int64_t(vertices.size()); }
    CGePoint Start() const { return vertices.front().GetPoint(); }
    CGePoint End() const { return vertices.back().GetPoint(); }
    // Runs the other way; bulges and widths follow their segments, the new
    // last vertex gets bulge and widths 0.
    void Reverse();
};

// Ends closer than this box half-size meet.
bool PointsMeet(const CGePoint& p, const CGePoint& q, double tolerance);

// Whether the entity takes part in JoinChains: a line; an open polyline of
// fit kind 0 or 101; an arc with |bulge| <= 100. Erased, hidden and
// switched-off entities never do.
bool IsChainCurve(const DrDbEntity& e);

// Orders the curves of the list that starts at items into one chain, written to
// chains in chain order; count is the number of runs placed. closed is true
// when no run had a free end (the last run is not checked against the
// first). With arcsAsPoints an arc's run holds its points (at most 64 per
// turn) instead of a bulge. False when fewer than 2 curves take part.
bool JoinChains(const DrEntPtr* items, std::vector<DrJoinChain>& chains, int64_t& count, bool& closed,
                double tolerance, bool arcsAsPoints);

// Joins the selected curves into one polyline. Selected curves shorter than
// tolerance / 2 are erased first (recorded as ordinary erasures). When no
// two curves take part, each selected closed 4-vertex rectangular polyline
// of straight segments becomes a rectangle entity instead. True when a
// polyline (out) or a rectangle was made.
bool SelJoin(DrDbBlock& block, double tolerance, DrDbPolyline*& out);

// Joins the curves of the whole block (selected or not) into one polyline
// with all common properties of the first curve; the selection is kept.
bool JoinBlockCurves(DrDbBlock& block, double tolerance, DrDbPolyline*& out);

// Joins every chain of the block's curves into a polyline or circle, after
// erasing curves shorter than tolerance / 2. joined is the number of curves
// joined, made the number of polylines and circles. Always false: the
// counts carry the result.
bool JoinAll(DrDbBlock& block, double tolerance, int64_t& joined, int64_t& made);

// The tolerance the join commands pass: the diagonal of the block's extents
// (of a 100 x 100 square while they are all zero) divided by 200000.
double JoinAllTolerance(const DrDbBlock& block);

// JoinAll's work item: one curve with its current ends.
struct DrJoinItem {
    DrDbEntity* entity = nullptr;
    CGePoint start;
    CGePoint end;
    uint8_t reversed = 0;  // toggled each time the item is turned around
    uint8_t link = 0;      // 0 free, 1 start linked, 2 end linked, 3 both
    uint8_t removed = 0;   // part of a finished chain

    void TurnAround();
};

// The polyline (or circle) of one chain of JoinAll: n items of work in
// chain order. The sources are left as they are (erase them afterwards).
// joined grows by the number of curves used. Returns the new entity, or
// null when none could be made.
DrDbEntity* BuildJoinedPolyline(DrDbBlock& block, DrJoinItem* const* work, int64_t n, bool closed,
                                int64_t& joined);

// Installs the chaining of a hatch's boundary lines and arcs (JoinChains
// with arcs as points; curves that are no longer live are left out).
void RegisterHatchChaining();
