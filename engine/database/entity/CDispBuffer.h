// CDispBuffer: the fixed-capacity buffer of points and parts into which
// every entity turns its geometry. The painter draws it, hit tests, snaps and
// exports measure it, and its parts can be handed back as polyline items.
// Its arrays are allocated once (Init or Alloc); filling never allocates and
// what does not fit is dropped without an error.
//
// A buffer holds 500 sub-buffers of the same form (CDispPartBuffer) for the
// members of composite entities.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/CWvList.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"
#include "geometry/GeParts.h"

struct CGeInsXform;
class CGePolyline;

// Part kind bits as the painter reads them.
constexpr uint8_t kDispPartClosed = 0x1;      // a closing segment joins last to first
constexpr uint8_t kDispPartGroupFirst = 0x2;  // first part of a fill group
constexpr uint8_t kDispPartGroupLast = 0x4;   // last part: the group is filled here
constexpr uint8_t kDispPartOutline = 0x8;     // draw the group's outlines after filling
constexpr uint8_t kDispPartSolid = 0x10;      // fill with the painter's solid brush
constexpr uint8_t kDispPartMarked = 0x80;     // handed on to the polyline items

// Kind of a closed part in a solid fill group (AddPolylines with 0x10).
constexpr uint8_t kDispSolidGroupKind = 17;

// Frees an array of a display buffer: large arrays are mappings of their own
// (zeroed pages, resident only once written), small ones heap blocks.
struct CDispArrayFree {
    uint64_t mappedBytes = 0;  // the mapping's length; 0 for a heap block
    void operator()(void* array) const;
};

// Points and parts with their capacities: the form of the buffer and of each
// of its sub-buffers.
class CDispPartBuffer : public CGePartSink {
public:
    // Room beyond the capacities: a segment added at the last free point
    // overshoots into it.
    static constexpr int64_t kSparePoints = 10;
    static constexpr int64_t kSpareParts = 2;

    CDispPartBuffer() = default;
    CDispPartBuffer(int64_t pointCapacity, int64_t partCapacity)
        : m_pointCapacity(pointCapacity), m_partCapacity(partCapacity) {}
    virtual ~CDispPartBuffer() = default;
    CDispPartBuffer(const CDispPartBuffer&) = delete;
    CDispPartBuffer& operator=(const CDispPartBuffer&) = delete;

    // Allocates the arrays for the given capacities (plus the spare room),
    // zeroed, and empties the buffer.
    void AllocArrays(int64_t pointCapacity, int64_t partCapacity);
    // Frees the arrays; adds are refused until the next allocation.
    void Free();
    // Point and part counts to 0.
    void Reset();

    // Room for at least this many points, the points held kept: for the one
    // part of a curve longer than the usual capacity, asked for before it is
    // added. False (nothing changed) past kMaxReservedPoints.
    static constexpr int64_t kMaxReservedPoints = int64_t(1) << 23;
    bool ReservePoints(int64_t points);
    // A one-point part of kind 0; needs a free point and a free part.
    bool AddPoint(const CGePoint& p);
    // A two-point part of kind 0; needs a free point and a free part.
    bool AddSegment(const CGePoint& a, const CGePoint& b);
    // One part of n points; needs count + n below the point capacity and a
    // free part.
    bool AddPoints(const CGePoint* points, uint64_t n, uint8_t kind);
    // One part with the list's points, cut at the point capacity; needs a
    // free part.
    bool AddVertexList(const CGePolyline& list, uint8_t kind);
    // One part per CItemPline of list: kind flags & 0x1, or with 0x10 a solid
    // fill group over the whole list (kind 17, the first part also 0x2 and
    // the last 0x4). Returns the number of parts added.
    uint64_t AddPolylines(const CWvList& list, uint8_t flags);
    // Appends the other buffer's points and parts when both totals stay below
    // the capacities; otherwise leaves this buffer as it was.
    bool Append(const CDispPartBuffer& other);

    // Bounding rectangle of all points; all zeros when empty.
    void GetExtents(CGeRect& out) const;
    // Sum of the segment lengths of all parts, closing segments included.
    double GetLength() const;
    // Absolute value of the summed signed areas of the parts of 3 or more
    // points (parts of opposite orientation subtract).
    double GetArea() const;
    // 0 outside, 1 inside, 2 on a boundary (only with reportBoundary). With
    // evenOdd every containing part toggles the answer, so inner parts cut
    // holes; without, the first containing part answers 1.
    int ContainsPoint(const CGePoint& p, bool evenOdd, bool reportBoundary) const;
    // True when a segment of any part (closing segments included) touches the
    // rectangle.
    bool IntersectsRect(const CGeRect& rect) const;
    // Carries every point through the insertion chain.
    void ApplyInsXform(const CGeInsXform* chain);
    // Appends one CItemPline per part (closed when the kind has 0x1, user
    // value 1 when it has 0x80); returns the part count.
    uint64_t GetPolylines(CWvList& out) const;

    // The parts as the geometry kernel reads them.
    CGePartsView GetParts() const;

    // The kernel's part writer: restarts at the first part, and adds whole
    // parts as AddPoints does.
    void RestartParts() override { Reset(); }
    bool AddPart(const CGePoint* points, uint64_t n, uint8_t kind) override { return AddPoints(points, n, kind); }

    int64_t m_pointCapacity = 0;
    int64_t m_partCapacity = 0;
    std::unique_ptr<CGePoint[], CDispArrayFree> m_points;
    int64_t m_pointCount = 0;
    std::unique_ptr<uint64_t[], CDispArrayFree> m_partSizes;
    std::unique_ptr<uint8_t[], CDispArrayFree> m_partKinds;
    int64_t m_partCount = 0;
    uint8_t m_content = 0;  // set by some entities (wide lines, point labels), read by the painter
    int64_t m_spare = 0;
    uint8_t m_noPattern = 0;  // the painter draws this list without the entity's linetype pattern

    // Empties points, parts, the content flag, the spare value and the
    // no-pattern mark.
    void ClearContent();

private:
    bool HasFreePart() const { return m_partKinds && m_partCount < m_partCapacity; }
    template <class Visit>
    void ForEachPart(Visit visit) const;
};

class CDispBuffer : public CDispPartBuffer {
public:
    static constexpr int64_t kPointCapacity = 64000;
    static constexpr int64_t kPartCapacity = 30000;
    static constexpr int kSubBufferCount = 500;
    static constexpr int64_t kSubPointCapacity = 2000;
    static constexpr int64_t kSubPartCapacity = 100;

    // Capacities set, nothing allocated: call Init or Alloc first.
    CDispBuffer();

    // Allocates the main arrays and makes the 500 sub-buffers and zeroes all
    // counts and parameters.
    void Init();
    // Allocates the main arrays: a point capacity below 10 means 64000, a
    // part capacity of 0 (or below) means 30000.
    void Alloc(int64_t pointCapacity, int64_t partCapacity);
    // Empties the buffer and its sub-buffers and puts the tessellation
    // parameters back to their start.
    void Clear();

    int SubBufferCount() const { return m_subs ? kSubBufferCount : 0; }
    // A sub-buffer gets its arrays when it is first handed out; Clear empties
    // only those handed out since the last Clear.
    CDispPartBuffer& SubBuffer(int i) {
        if (i >= m_subsTouched) m_subsTouched = i + 1;
        CDispPartBuffer& sub = m_subs[static_cast<size_t>(i)];
        if (!sub.m_points) sub.AllocArrays(kSubPointCapacity, kSubPartCapacity);
        return sub;
    }

    int64_t m_spareMore[2] = {0, 0};  // the second and third spare values, cleared by Init
    int64_t m_itemCount = 0;          // items (for example characters) the entity delivered
    int64_t m_subBuffersUsed = 0;     // 0: the main list holds everything; n: sub-buffers 0..n-1 do
    int32_t m_previewMark = 0;        // set while the entity is drawn as a preview
    int64_t m_charFilter = -1;        // -1 all characters of a text, else only that index
    int64_t m_outlineParts = 0;       // parts that form the entity's outline
    const CGeInsXform* m_chain = nullptr;  // insertion chain the entity is drawn through
    double m_viewScale = 0.0;         // pixel size of the target view; 0 = no view
    // The culling rectangle of the picture being painted, set by the painter:
    // bulge arcs wholly outside it are tessellated as their chords.
    std::optional<CGeRect> m_viewRect;
    int32_t m_curveResolution = -1;   // -1 automatic, 0 the drawing's default, n fixed
    int32_t m_resolutionMode = 0;     // 1 ignores the view: the drawing's default

private:
    std::unique_ptr<CDispPartBuffer[]> m_subs;
    int m_subsTouched = 0;
    void ResetParameters();
};
