// The display buffer: filling with capacity checks, measures, transforms and
// the parts as polyline items.
#include "database/entity/CDispBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "base/DrPoison.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "geometry/CItemPline.h"

namespace {

// A point this close to a crossing of its scan line lies on the boundary.
constexpr double kBoundaryTolerance = 1e-7;

// Arrays of this size and more take a mapping of their own. The main arrays
// of the many display buffers the entities keep are mostly never filled
// whole: zeroed pages cost memory only where points are written, and go back
// to the system when freed.
constexpr size_t kMappedArrayBytes = size_t(64) << 10;
constexpr size_t kPageBytes = 4096;

// `count` zeroed elements (the element types are all-zero when zeroed).
template <class T>
std::unique_ptr<T[], CDispArrayFree> ZeroedArray(int64_t count) {
    const size_t bytes = static_cast<size_t>(count) * sizeof(T);
    if (bytes >= kMappedArrayBytes) {
        const size_t length = (bytes + kPageBytes - 1) & ~(kPageBytes - 1);
        void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            // The tail beyond the array is checked as the end of a heap block is.
            DrPoison(static_cast<char*>(p) + bytes, length - bytes);
            return std::unique_ptr<T[], CDispArrayFree>(static_cast<T*>(p), CDispArrayFree{length});
        }
    }
    void* p = std::calloc(static_cast<size_t>(count), sizeof(T));
    if (!p) throw std::bad_alloc();
    return std::unique_ptr<T[], CDispArrayFree>(static_cast<T*>(p), CDispArrayFree{});
}

}  // namespace

void CDispArrayFree::operator()(void* array) const {
    if (!array) return;
    if (mappedBytes == 0) {
        std::free(array);
        return;
    }
    DrUnpoison(array, static_cast<size_t>(mappedBytes));
    munmap(array, static_cast<size_t>(mappedBytes));
}

void CDispPartBuffer::AllocArrays(int64_t pointCapacity, int64_t partCapacity) {
    m_pointCapacity = pointCapacity;
    m_partCapacity = partCapacity;
    m_points = ZeroedArray<CGePoint>(pointCapacity + kSparePoints);
    m_partSizes = ZeroedArray<uint64_t>(partCapacity + kSpareParts);
    m_partKinds = ZeroedArray<uint8_t>(partCapacity + kSpareParts);
    Reset();
}

bool CDispPartBuffer::ReservePoints(int64_t points) {
    if (points <= m_pointCapacity) return m_points != nullptr;
    if (!m_points || points > kMaxReservedPoints) return false;
    auto grown = ZeroedArray<CGePoint>(points + kSparePoints);
    std::copy(m_points.get(), m_points.get() + m_pointCount, grown.get());
    m_points = std::move(grown);
    m_pointCapacity = points;
    return true;
}

void CDispPartBuffer::Free() {
    m_points.reset();
    m_partSizes.reset();
    m_partKinds.reset();
    Reset();
}

void CDispPartBuffer::Reset() {
    m_pointCount = 0;
    m_partCount = 0;
}

void CDispPartBuffer::ClearContent() {
    Reset();
    m_content = 0;
    m_spare = 0;
    m_noPattern = 0;
}

bool CDispPartBuffer::AddPoint(const CGePoint& p) {
    if (!m_points || m_pointCount >= m_pointCapacity || !HasFreePart()) return false;
    m_points[static_cast<size_t>(m_pointCount++)] = p;
    m_partSizes[static_cast<size_t>(m_partCount)] = 1;
    m_partKinds[static_cast<size_t>(m_partCount++)] = 0;
    return true;
}

bool CDispPartBuffer::AddSegment(const CGePoint& a, const CGePoint& b) {
    if (!m_points || m_pointCount >= m_pointCapacity || !HasFreePart()) return false;
    m_points[static_cast<size_t>(m_pointCount++)] = a;
    m_points[static_cast<size_t>(m_pointCount++)] = b;
    m_partSizes[static_cast<size_t>(m_partCount)] = 2;
    m_partKinds[static_cast<size_t>(m_partCount++)] = 0;
    return true;
}

bool CDispPartBuffer::AddPoints(const CGePoint* points, uint64_t n, uint8_t kind) {
    if (!m_points || !HasFreePart() || m_pointCount >= m_pointCapacity ||
        n >= static_cast<uint64_t>(m_pointCapacity - m_pointCount)) {
        return false;
    }
    std::copy(points, points + n, m_points.get() + m_pointCount);
    m_pointCount += static_cast<int64_t>(n);
    m_partSizes[static_cast<size_t>(m_partCount)] = n;
    m_partKinds[static_cast<size_t>(m_partCount++)] = kind;
    return true;
}

bool CDispPartBuffer::AddVertexList(const CGePolyline& list, uint8_t kind) {
    if (!m_points || !HasFreePart()) return false;
    uint64_t copied = 0;
    for (const CGeVertex* v = list.GetFirst(); v && m_pointCount < m_pointCapacity; v = v->Next()) {
        m_points[static_cast<size_t>(m_pointCount++)] = v->GetPoint();
        ++copied;
    }
    m_partSizes[static_cast<size_t>(m_partCount)] = copied;
    m_partKinds[static_cast<size_t>(m_partCount++)] = kind;
    return true;
}

uint64_t CDispPartBuffer::AddPolylines(const CWvList& list, uint8_t flags) {
    const bool group = (flags & kDispPartSolid) != 0;
    const uint8_t kind = group ? kDispSolidGroupKind : static_cast<uint8_t>(flags & kDispPartClosed);
    uint64_t added = 0;
    for (const CWvObject* item = list.GetHead(); item; item = item->m_next) {
        uint8_t partKind = kind;
        if (group && item == list.GetHead()) partKind |= kDispPartGroupFirst;
        if (group && !item->m_next) partKind |= kDispPartGroupLast;
        if (!AddVertexList(static_cast<const CItemPline*>(item)->m_pline, partKind)) break;
        ++added;
    }
    // A group cut short by the capacity still ends with its last part, so the
    // painter fills what was added.
    if (group && added > 0) m_partKinds[static_cast<size_t>(m_partCount - 1)] |= kDispPartGroupLast;
    return added;
}

bool CDispPartBuffer::Append(const CDispPartBuffer& other) {
    if (!m_points || other.m_pointCount > m_pointCapacity - m_pointCount - 1 ||
        other.m_partCount > m_partCapacity - m_partCount - 1) {
        return false;
    }
    std::copy(other.m_points.get(), other.m_points.get() + other.m_pointCount, m_points.get() + m_pointCount);
    std::copy(other.m_partSizes.get(), other.m_partSizes.get() + other.m_partCount, m_partSizes.get() + m_partCount);
    std::copy(other.m_partKinds.get(), other.m_partKinds.get() + other.m_partCount, m_partKinds.get() + m_partCount);
    m_pointCount += other.m_pointCount;
    m_partCount += other.m_partCount;
    return true;
}

template <class Visit>
void CDispPartBuffer::ForEachPart(Visit visit) const {
    const CGePoint* p = m_points.get();
    for (int64_t i = 0; i < m_partCount; ++i) {
        const uint64_t n = m_partSizes[static_cast<size_t>(i)];
        visit(p, n, m_partKinds[static_cast<size_t>(i)]);
        p += n;
    }
}

void CDispPartBuffer::GetExtents(CGeRect& out) const {
    out = CGeRect{};
    for (int64_t i = 0; i < m_pointCount; ++i) {
        const CGePoint& p = m_points[static_cast<size_t>(i)];
        if (i == 0) {
            out = {p.x, p.y, p.x, p.y};
            continue;
        }
        out.xmin = std::min(out.xmin, p.x);
        out.ymin = std::min(out.ymin, p.y);
        out.xmax = std::max(out.xmax, p.x);
        out.ymax = std::max(out.ymax, p.y);
    }
}

double CDispPartBuffer::GetLength() const {
    double length = 0.0;
    ForEachPart([&](const CGePoint* p, uint64_t n, uint8_t kind) {
        if (n < 2) return;
        for (uint64_t k = 1; k < n; ++k) length += PointDistance(p[k - 1], p[k]);
        if (kind & kDispPartClosed) length += PointDistance(p[n - 1], p[0]);
    });
    return length;
}

double CDispPartBuffer::GetArea() const {
    double twice = 0.0;
    ForEachPart([&](const CGePoint* p, uint64_t n, uint8_t) {
        if (n < 3) return;
        for (uint64_t k = 0; k < n; ++k) {
            const CGePoint& a = p[k];
            const CGePoint& b = p[k + 1 < n ? k + 1 : 0];
            twice += a.x * b.y - b.x * a.y;
        }
    });
    return std::fabs(twice) / 2.0;
}

int CDispPartBuffer::ContainsPoint(const CGePoint& q, bool evenOdd, bool reportBoundary) const {
    bool inside = false;
    int answer = -1;
    ForEachPart([&](const CGePoint* p, uint64_t n, uint8_t) {
        if (answer >= 0 || n < 3) return;
        uint64_t crossings = 0;
        const CGePoint* prev = &p[n - 1];
        for (uint64_t k = 0; k < n; prev = &p[k], ++k) {
            const CGePoint& cur = p[k];
            const bool spans = (prev->y <= q.y && q.y < cur.y) || (cur.y < q.y && q.y <= prev->y);
            if (!spans || q.x > std::max(prev->x, cur.x)) continue;
            const double x = prev->x + (q.y - prev->y) / (cur.y - prev->y) * (cur.x - prev->x);
            if (std::fabs(x - q.x) <= kBoundaryTolerance) {
                if (reportBoundary) answer = 2;
                return;  // a boundary point: this part says nothing more
            }
            if (x > q.x) ++crossings;
        }
        if (crossings % 2 == 0) return;
        if (!evenOdd) {
            answer = 1;
            return;
        }
        inside = !inside;
    });
    if (answer >= 0) return answer;
    return inside ? 1 : 0;
}

bool CDispPartBuffer::IntersectsRect(const CGeRect& rect) const {
    bool hit = false;
    ForEachPart([&](const CGePoint* p, uint64_t n, uint8_t kind) {
        if (hit || n < 2) return;
        for (uint64_t k = 1; k < n && !hit; ++k) {
            hit = rect.IntersectsSegment(CGeLine{p[k - 1].x, p[k - 1].y, p[k].x, p[k].y});
        }
        if (!hit && (kind & kDispPartClosed)) hit = rect.IntersectsSegment(CGeLine{p[n - 1].x, p[n - 1].y, p[0].x, p[0].y});
    });
    return hit;
}

void CDispPartBuffer::ApplyInsXform(const CGeInsXform* chain) {
    if (!chain) return;
    for (int64_t i = 0; i < m_pointCount; ++i) ::ApplyInsXform(m_points[static_cast<size_t>(i)], chain);
}

uint64_t CDispPartBuffer::GetPolylines(CWvList& out) const {
    ForEachPart([&](const CGePoint* p, uint64_t n, uint8_t kind) {
        auto* item = new CItemPline((kind & kDispPartMarked) ? 1 : 0);
        for (uint64_t k = 0; k < n; ++k) item->m_pline.AddVertex(p[k], 0, 0.0, nullptr);
        item->m_pline.m_closed = (kind & kDispPartClosed) != 0;
        out.Add(item);
    });
    return static_cast<uint64_t>(m_partCount);
}

CGePartsView CDispPartBuffer::GetParts() const {
    return {m_points.get(), m_partSizes.get(), m_partKinds.get(), static_cast<uint64_t>(m_partCount)};
}

CDispBuffer::CDispBuffer() : CDispPartBuffer(kPointCapacity, kPartCapacity) {}

void CDispBuffer::Init() {
    AllocArrays(kPointCapacity, kPartCapacity);
    m_subs = std::make_unique<CDispPartBuffer[]>(kSubBufferCount);
    m_subsTouched = 0;
    ClearContent();
    m_spareMore[0] = 0;
    m_spareMore[1] = 0;
    m_itemCount = 0;
    m_subBuffersUsed = 0;
    m_outlineParts = 0;
    ResetParameters();
}

void CDispBuffer::Alloc(int64_t pointCapacity, int64_t partCapacity) {
    AllocArrays(pointCapacity < 10 ? kPointCapacity : pointCapacity, partCapacity <= 0 ? kPartCapacity : partCapacity);
}

void CDispBuffer::Clear() {
    ClearContent();
    const int touched = std::min(m_subsTouched, SubBufferCount());
    for (int i = 0; i < touched; ++i) m_subs[static_cast<size_t>(i)].ClearContent();
    m_subsTouched = 0;
    m_itemCount = 0;
    m_subBuffersUsed = 0;
    m_outlineParts = 0;
    ResetParameters();
}

void CDispBuffer::ResetParameters() {
    m_chain = nullptr;
    m_viewScale = 0.0;
    m_viewRect.reset();
    m_curveResolution = -1;
    m_resolutionMode = 0;
    m_charFilter = -1;
    m_previewMark = 0;
}
