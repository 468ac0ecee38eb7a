// Isolines of the terrain model: the engine-wide height-label table that
// MakeIsoLabels fills for one isoline at a time, and the indexed segment
// joiner the generation uses.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/CGeLine.h"

class CGePolyline;
class CTinModel;
class CWvList;

// Kinds of a label: where its text stands against (x, y).
enum TinLabelKind : int32_t {
    kTinLabelStarts = 0,
    kTinLabelCentred = 1,
    kTinLabelEnds = 2,
};

struct TinIsoLabel {
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
    int32_t kind = 0;
};

struct TinIsoLabels {
    TinIsoLabel labels[5];
    int64_t count = 0;
};

// The one label table (GUI thread only).
TinIsoLabels& IsoLabels();
// Places the height labels of one isoline into the table; returns their
// number.
int64_t MakeIsoLabels(const CGePolyline& list);

// Appends one DrExportPline (entities/ops/BlockShapes.h) per isoline of the
// model, in list order: its vertices, closed flag and height as elevation.
// The API's isoline command turns them into polylines.
void ExportIsolines(const CTinModel& model, CWvList& out);

// Joins segments end to end within tolerance into chains, as the kernel's
// chaining does (first remaining segment starts a chain, the first segment
// in order whose start or end meets the chain's end extends it, the chain is
// reversed once, a chain whose ends meet is closed), but finds the next
// segment through a hash of end points. Each chain is appended to out as a
// CItemPline.
void TinJoinSegments(const std::vector<CGeLine>& segments, double tolerance, CWvList& out);

// The same joining with the work arrays kept from call to call, for joining
// the segments of many levels. Where several segments meet the chain's end
// within the tolerance, `nearest` takes the one whose end lies nearest (the
// first in order among equals) instead of the first in order: the cut of a
// sliver triangle is shorter than the tolerance, and the first in order may
// be the segment beyond it, leaving the sliver's cut a chain of its own.
class TinSegmentJoiner {
public:
    void Join(const std::vector<CGeLine>& segments, double tolerance, CWvList& out, bool nearest = false);

private:
    using Key = std::pair<int64_t, int64_t>;
    std::vector<int64_t> m_table;
    std::vector<Key> m_cells;
    std::vector<std::pair<size_t, size_t>> m_ends;  // cell, segment
    std::vector<size_t> m_runStart, m_runCount, m_members;
    std::vector<uint8_t> m_alive;
};
