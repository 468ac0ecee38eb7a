// Polyline lists: CWvLists whose items are CItemPline, and the operations on
// them, among them the reader of the clipboard polyline format.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/CWvList.h"
#include "geometry/CGePoint.h"
#include "geometry/CItemPline.h"

struct CGeRect;

// A polyline list with the header values of the clipboard polyline format.
// Nothing in the engine interprets the header; it is kept as read.
class CPlineList : public CWvList {
public:
    int64_t m_totalVertices = 0;
    int64_t m_headerValue = 0;
    double m_headerDoubles[5] = {};
};

CItemPline* AddEmptyPolylineItem(CWvList& list, uint64_t user);
// Appends an item holding the two points (the second subject to duplicate
// suppression).
CItemPline* AddSegmentPolylineItem(CWvList& list, const CGePoint& p1, const CGePoint& p2);
// Makes destination a list of copies of source's vertex lists (user value
// and flag 0); returns the number of items.
uint64_t CopyPolylineList(CWvList& destination, const CWvList& source);
void RotatePolylineList(CWvList& list, const CGePoint& centre, double angle);
// Union of the extents of all items with vertices; all zeros when none has.
void GetPolylineListExtents(const CWvList& list, CGeRect& out);
// Sum of the items' vertex counts, also stored in the engine-wide vertex
// counter.
uint64_t CountPolylineListVertices(const CWvList& list);
// Clears out, then appends a CItemLine for every pair of consecutive
// distinct vertices of every item, and a closing segment unless the item's
// ends are equal (whatever its closed flag); returns the number appended.
uint64_t PolylineListToSegments(const CWvList& list, CWvList& out);
// True when any segment of any item (closing segments of closed items
// included) touches the rectangle.
bool PolylineListIntersectsRect(const CWvList& list, const CGeRect& rect);

// Clipboard polyline format ("CF_DRPLINES"), little-endian, no tag:
//   int64 N, int64 total vertex count, int64 value, 5 doubles;
//   N times: int64 tag, int64 n, n times (double x, double y).
constexpr uint64_t kPlineClipHeaderBytes = 3 * 8 + 5 * 8;
constexpr uint64_t kPlineClipItemHeaderBytes = 2 * 8;
constexpr uint64_t kPlineClipPointBytes = 2 * 8;

// Reads a clipboard polyline block of size bytes into list (cleared first).
// Every count is checked against the bytes left before anything is read for
// it. True when all N polylines were read; on a short or inconsistent block
// false, with the items read so far left in the list.
bool LoadPolylineListFromMemory(CPlineList& list, const void* block, uint64_t size);
