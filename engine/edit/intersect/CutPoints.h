// What the curve edits (trim, extend, break) share: the cut points where the
// worked entity meets the other selected entities, and the replacement of
// the worked entity by new pieces with its common properties, recorded as
// one explode-kind undo record.
//
// A replacing operation runs inside the undo group its entry point opens:
//   DrReplacement swap(worked);          // decides recording first
//   ... create each piece, set its geometry, then swap.AddPiece(*piece);
//   swap.Commit();                       // erase the worked entity, record
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbEntity;

// A point on the worked entity (or its continuation beyond an end) with its
// place along the entity in the caller's measure; only the order of keys of
// one list matters.
struct CutPoint {
    double x = 0.0;
    double y = 0.0;
    double key = 0.0;
};

// The fixed cut-point list of trim and extend.
struct CutPointList {
    static constexpr int kCapacity = 50;
    CutPoint points[kCapacity];
    int count = 0;

    bool IsFull() const { return count >= kCapacity; }
    // False (nothing stored) when full.
    bool Add(const CutPoint& p);
    // Ascending keys; equal keys keep their order.
    void SortByKey();
};

using CutKeyFunction = std::function<double(const CGePoint& point)>;
using CutAcceptTest = std::function<bool(double key)>;

// Walks the block's selection set from its head; every selected entity but
// the worked one is an edge, intersected with the worked entity through
// DrDbEntity::Intersect (worked first, mode extend: 0 the entity itself, 1
// its continuation too). Each point found gets its key; accepted points are
// kept in the order found until 50 are held (later points and edges are
// ignored), then sorted by key. Returns the count.
int CollectCutPoints(DrDbBlock& block, const DrDbEntity& worked, int extend, const CutKeyFunction& key,
                     const CutAcceptTest& accept, CutPointList& out);

// The common properties a piece takes from the worked entity: key 0, layer,
// linetype and its scale, width, colours, filling, fill alpha, elevation,
// the flags without the selected and picked marks, and its own copy of the
// extended data (none when the worked entity has none); then the piece is
// regenerated. Call it once the piece's geometry is complete.
void TransferPieceProps(DrDbEntity& piece, const DrDbEntity& worked);

// True when the worked entity's drawing has an undo group open with
// recording on: the replacement will be recorded.
bool IsReplacementRecorded(const DrDbEntity& worked);

// Erases the worked entity (a not-erasable one stays, the swap still counts)
// and, when record is set, appends one explode record {worked id, N, piece
// ids in creation order} to the drawing's undo list.
void CommitReplacement(DrDbEntity& worked, const std::vector<DrDbEntity*>& pieces, bool record);

// One replacement: recording is decided on construction, before anything
// changes; pieces are collected in creation order.
class DrReplacement {
public:
    explicit DrReplacement(DrDbEntity& worked);

    // Transfers the worked entity's properties to the piece and keeps it.
    void AddPiece(DrDbEntity& piece);
    // Erases the worked entity and writes the record (when recording).
    void Commit();

    bool IsRecorded() const { return m_record; }
    const std::vector<DrDbEntity*>& GetPieces() const { return m_pieces; }

private:
    DrDbEntity& m_worked;
    bool m_record;
    std::vector<DrDbEntity*> m_pieces;
};
