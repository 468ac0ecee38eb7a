// Polyline lists and the clipboard polyline reader.
#include "geometry/PolylineList.h"

#include <algorithm>
#include <new>

#include "base/CWvStream.h"
#include "geometry/CGeLine.h"
#include "geometry/CGeRect.h"

CItemPline* AddEmptyPolylineItem(CWvList& list, uint64_t user) {
    auto* item = new (std::nothrow) CItemPline(user);
    if (item) list.Add(item);
    return item;
}

CItemPline* AddSegmentPolylineItem(CWvList& list, const CGePoint& p1, const CGePoint& p2) {
    CItemPline* item = AddEmptyPolylineItem(list, 0);
    if (!item) return nullptr;
    item->m_pline.AddVertex(p1, 0, 0.0, nullptr);
    item->m_pline.AddVertex(p2, 0, 0.0, nullptr);
    return item;
}

uint64_t CopyPolylineList(CWvList& destination, const CWvList& source) {
    destination.RemoveAll();
    uint64_t count = 0;
    for (auto* item = static_cast<const CItemPline*>(source.GetHead()); item; item = item->Next()) {
        auto* copy = new (std::nothrow) CItemPline(item->m_pline, 0);
        if (!copy) break;
        destination.Add(copy);
        ++count;
    }
    return count;
}

void RotatePolylineList(CWvList& list, const CGePoint& centre, double angle) {
    for (auto* item = static_cast<CItemPline*>(list.GetHead()); item; item = item->Next()) {
        item->m_pline.Rotate(centre, angle);
    }
}

void GetPolylineListExtents(const CWvList& list, CGeRect& out) {
    out = CGeRect{};
    bool any = false;
    for (auto* item = static_cast<const CItemPline*>(list.GetHead()); item; item = item->Next()) {
        if (!item->m_pline.GetFirst()) continue;
        CGeRect r;
        item->m_pline.GetExtents(r);
        if (!any) {
            out = r;
            any = true;
            continue;
        }
        out.xmin = std::min(out.xmin, r.xmin);
        out.ymin = std::min(out.ymin, r.ymin);
        out.xmax = std::max(out.xmax, r.xmax);
        out.ymax = std::max(out.ymax, r.ymax);
    }
}

uint64_t CountPolylineListVertices(const CWvList& list) {
    uint64_t& counter = VertexListSettings().vertexCounter;
    counter = 0;
    for (auto* item = static_cast<const CItemPline*>(list.GetHead()); item; item = item->Next()) {
        counter += item->m_pline.m_count;
    }
    return counter;
}

uint64_t PolylineListToSegments(const CWvList& list, CWvList& out) {
    out.RemoveAll();
    uint64_t added = 0;
    for (auto* item = static_cast<const CItemPline*>(list.GetHead()); item; item = item->Next()) {
        const CGeVertex* first = item->m_pline.GetFirst();
        if (!first) continue;
        for (const CGeVertex* v = first; v->Next(); v = v->Next()) {
            const CGeVertex* w = v->Next();
            if (VertexPointsEqual(v->GetPoint(), w->GetPoint())) continue;
            out.Add(new CItemLine({v->x, v->y, w->x, w->y}));
            ++added;
        }
        const CGeVertex* last = item->m_pline.GetLast();
        if (!VertexPointsEqual(last->GetPoint(), first->GetPoint())) {
            out.Add(new CItemLine({last->x, last->y, first->x, first->y}));
            ++added;
        }
    }
    return added;
}

bool PolylineListIntersectsRect(const CWvList& list, const CGeRect& rect) {
    for (auto* item = static_cast<const CItemPline*>(list.GetHead()); item; item = item->Next()) {
        if (rect.IntersectsPolyline(item->m_pline)) return true;
    }
    return false;
}

bool LoadPolylineListFromMemory(CPlineList& list, const void* block, uint64_t size) {
    list.RemoveAll();
    if (!block || size == 0) return false;
    CWvStream stream;
    // The stream only reads from the block.
    stream.OpenMemory(const_cast<void*>(block), size);
    auto bytesLeft = [&] { return size - stream.GetByteCount(); };

    const int64_t n = stream.ReadInt64();
    list.m_totalVertices = stream.ReadInt64();
    list.m_headerValue = stream.ReadInt64();
    for (double& value : list.m_headerDoubles) value = stream.ReadDouble();
    // Each polyline takes at least its tag and count: a larger N cannot be
    // in the block.
    if (stream.HasError() || n < 0 || static_cast<uint64_t>(n) > bytesLeft() / kPlineClipItemHeaderBytes) {
        stream.Close();
        return false;
    }

    bool complete = true;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t tag = stream.ReadInt64();
        const int64_t points = stream.ReadInt64();
        if (stream.HasError()) {
            complete = false;
            break;
        }
        CItemPline* item = AddEmptyPolylineItem(list, static_cast<uint64_t>(tag));
        if (!item) {
            complete = false;
            break;
        }
        if (points < 0 || static_cast<uint64_t>(points) > bytesLeft() / kPlineClipPointBytes) {
            complete = false;
            break;
        }
        for (int64_t k = 0; k < points; ++k) {
            const double x = stream.ReadDouble();
            const double y = stream.ReadDouble();
            item->m_pline.AddPoint(x, y, 0.0);
        }
    }
    if (stream.HasError()) complete = false;
    stream.Close();
    return complete;
}
