/*
 * Computes the plane, normal, box and level cut of a triangle from its three points at each call,
 * with nothing cached, and manages the handles by which callers name a triangle. A handle lies in
 * a page aligned to its own size: clearing the low bits of its address gives the page, the page
 * gives the model, and m_slot gives the record. TinTrianHandles numbers entries by place, reuses
 * freed places before making new ones and maps another page when the last is full. A handle is
 * good only while m_slot follows its record through the model's array.
 */
#include "tin/CTinTrian.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "geometry/CGeLine.h"
#include "tin/CTinModel.h"
#include "tin/TinMemory.h"

// The plane is solved from the two edges leaving p0; m is twice the signed area. Points (0,0,0),
// (1,0,2), (0,1,3) give m = 1, A = 3, B = -2, so z = 3y + 2x. With m = 0 the slopes stay 0.
TinTriGeometry TinTriangle::Geometry() const {
    TinTriGeometry g;
    const CTinPoint& p0 = *p[0];
    const CTinPoint& p1 = *p[1];
    const CTinPoint& p2 = *p[2];
    g.x0 = p0.x;
    g.y0 = p0.y;
    g.z0 = p0.z;
    const double dx1 = p1.x - p0.x, dy1 = p1.y - p0.y, dz1 = p1.z - p0.z;
    const double dx2 = p2.x - p0.x, dy2 = p2.y - p0.y, dz2 = p2.z - p0.z;
    const double m = dx1 * dy2 - dy1 * dx2;
    if (m != 0.0) {
        g.A = (dx1 * dz2 - dx2 * dz1) / m;
        g.B = (dy1 * dz2 - dy2 * dz1) / m;
    }
    // Cross product of the edges, so nz is positive for counter-clockwise points. The points above
    // give (-2, -3, 1) before scaling; a triangle without area in space keeps a zero normal.
    const double r = p0.y * (p1.z - p2.z) + p1.y * (p2.z - p0.z) + p2.y * (p0.z - p1.z);
    const double o = p0.z * (p1.x - p2.x) + p1.z * (p2.x - p0.x) + p2.z * (p0.x - p1.x);
    const double t = p0.x * (p1.y - p2.y) + p1.x * (p2.y - p0.y) + p2.x * (p0.y - p1.y);
    const double len = std::sqrt(r * r + o * o + t * t);
    if (len > 0.0) {
        g.nx = r / len;
        g.ny = o / len;
        g.nz = t / len;
    }
    Box(g.xmin, g.ymin, g.xmax, g.ymax);
    g.zmin = std::min({p0.z, p1.z, p2.z});
    g.zmax = std::max({p0.z, p1.z, p2.z});
    g.cx = (p0.x + p1.x + p2.x) / 3.0;
    g.cy = (p0.y + p1.y + p2.y) / 3.0;
    g.cz = (p0.z + p1.z + p2.z) / 3.0;
    g.flat = p0.z == p1.z && p1.z == p2.z;
    return g;
}

void TinTriangle::Box(double& xmin, double& ymin, double& xmax, double& ymax) const {
    xmin = std::min({p[0]->x, p[1]->x, p[2]->x});
    xmax = std::max({p[0]->x, p[1]->x, p[2]->x});
    ymin = std::min({p[0]->y, p[1]->y, p[2]->y});
    ymax = std::max({p[0]->y, p[1]->y, p[2]->y});
}

bool TinTriangle::BoxMeets(double xmin, double ymin, double xmax, double ymax) const {
    double x0, y0, x1, y1;
    Box(x0, y0, x1, y1);
    return x1 >= xmin && x0 <= xmax && y1 >= ymin && y0 <= ymax;
}

// Works out the full geometry at each call; for many positions on one triangle, take Geometry()
// once and evaluate the plane from it.
double TinTriangle::ZAt(double x, double y) const {
    const TinTriGeometry g = Geometry();
    return g.z0 + g.A * (y - g.y0) - g.B * (x - g.x0);
}

static int CrossSign(const CTinPoint& a, const CTinPoint& b, double x, double y) {
    const double c = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    return (c > 0.0) - (c < 0.0);
}

// The three signs are compared with each other, not with a fixed one, so both windings work.
bool TinTriangle::Contains(double x, double y) const {
    const int s1 = CrossSign(*p[0], *p[1], x, y);
    if (s1 == 0) return false;
    return CrossSign(*p[1], *p[2], x, y) == s1 && CrossSign(*p[2], *p[0], x, y) == s1;
}

double TinTriangle::SignedArea() const {
    const CTinPoint& a = *p[0];
    const CTinPoint& b = *p[1];
    const CTinPoint& c = *p[2];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Reverses the winding and so the sign of SignedArea; p[0], the base of the plane, stays.
void TinTriangle::Flip() { std::swap(p[1], p[2]); }

bool TinCutAtLevel(const TinXyz (&v)[3], double level, CGeLine& segment) {
    segment = CGeLine{};
    bool haveStart = false;
    for (int i = 0; i < 3; ++i) {
        const TinXyz& a = v[i];
        const TinXyz& b = v[(i + 1) % 3];
        const double lo = std::min(a.z, b.z);
        const double hi = std::max(a.z, b.z);
        if (!(level >= lo && level <= hi)) continue;
        // Replaces a start already found: with elevations 0, 5, 5 and level 5, edge v0-v1 stores
        // v1, then v1-v2 is returned whole. It also keeps the division below from a zero divisor.
        if (a.z == b.z) {
            segment = {a.x, a.y, b.x, b.y};
            return true;
        }
        const double f = (level - a.z) / (b.z - a.z);
        const double px = a.x + f * (b.x - a.x);
        const double py = a.y + f * (b.y - a.y);
        if (!haveStart) {
            segment.x1 = px;
            segment.y1 = py;
            // A level through a corner meets two edges there. With elevations 0, 5, 10 and level
            // 5, v1 is found twice, the repeat is passed over and the middle of v2-v0 ends the
            // segment.
            haveStart = true;
        } else if (px != segment.x1 || py != segment.y1) {
            segment.x2 = px;
            segment.y2 = py;
            return true;
        }
    }
    // A level that only touches one corner has a start but no second point, and counts as no cut.
    segment = CGeLine{};
    return false;
}

bool TinTriangle::CutAtLevel(double level, CGeLine& segment) const {
    const TinXyz v[3] = {{p[0]->x, p[0]->y, p[0]->z}, {p[1]->x, p[1]->y, p[1]->z}, {p[2]->x, p[2]->y, p[2]->z}};
    return TinCutAtLevel(v, level, segment);
}

// The head of one page of handle entries; the entries follow it.
struct TinTrianHandlePage {
    // Must be a power of two and equal the alignment of the mapping, or Of() would miss the page
    // head.
    static constexpr size_t kBytes = size_t(256) * 1024;
    const CTinModel* owner;
    int64_t first;  // the place of the first entry

    CTinTrian* Entries() { return reinterpret_cast<CTinTrian*>(this + 1); }
    // Pure arithmetic on the address, nothing is read: 0x365678 gives 0x340000.
    static TinTrianHandlePage* Of(const void* address) {
        return reinterpret_cast<TinTrianHandlePage*>(reinterpret_cast<uintptr_t>(address) & ~uintptr_t(kBytes - 1));
    }
};

namespace {

// With 8-byte pointers this is (262144 - 16) / 8 = 32766 entries.
constexpr int64_t kPageEntries =
    static_cast<int64_t>((TinTrianHandlePage::kBytes - sizeof(TinTrianHandlePage)) / sizeof(CTinTrian));
static_assert(sizeof(TinTrianHandlePage) % alignof(CTinTrian) == 0);

}  // namespace

const CTinModel* CTinTrian::Owner() const { return TinTrianHandlePage::Of(this)->owner; }

CTinTrian* CTinTrian::Next() const { return Owner()->HandleAfter(m_slot); }

TinTriangle& CTinTrian::Rec() const { return const_cast<CTinModel*>(Owner())->TrianRecord(m_slot); }

int32_t TinTrianHandles::Make(int64_t slot) {
    if (!m_free.empty()) {
        const int32_t place = m_free.back();
        m_free.pop_back();
        At(place).m_slot = slot;
        return place;
    }
    if (m_made >= INT32_MAX) throw std::bad_alloc();
    if (m_made == static_cast<int64_t>(m_pages.size()) * kPageEntries) {
        // Room in the lists first, so that the page is never lost, and room
        // for every place of it among the free ones.
        m_pages.reserve(m_pages.size() + 1);
        m_byAddress.reserve(m_pages.size() + 1);
        const size_t places = (m_pages.size() + 1) * static_cast<size_t>(kPageEntries);
        if (m_free.capacity() < places) m_free.reserve(std::max(places, 2 * m_free.capacity()));
        void* memory = TinMapAligned(TinTrianHandlePage::kBytes);
        auto* page = new (memory) TinTrianHandlePage{m_owner, m_made};
        // The reserves above keep these two insertions from allocating, so they cannot throw once
        // the page is mapped.
        m_pages.push_back(page);
        const uintptr_t at = reinterpret_cast<uintptr_t>(page);
        m_byAddress.insert(std::upper_bound(m_byAddress.begin(), m_byAddress.end(), at), at);
    }
    TinTrianHandlePage* page = m_pages.back();
    CTinTrian* entry = new (page->Entries() + (m_made - page->first)) CTinTrian;
    entry->m_slot = slot;
    return static_cast<int32_t>(m_made++);
}

// No range check. Place 40000 is entry 7234 of the second page.
CTinTrian& TinTrianHandles::At(int32_t place) const {
    return m_pages[static_cast<size_t>(place / kPageEntries)]->Entries()[place % kPageEntries];
}

// The place must be in use: freed twice, it would be listed twice and handed to two triangles.
void TinTrianHandles::Free(int32_t place) noexcept {
    At(place).m_slot = -1;
    m_free.push_back(place);
}

CTinTrian* TinTrianHandles::Find(const void* address) const {
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    const uintptr_t base = reinterpret_cast<uintptr_t>(TinTrianHandlePage::Of(address));
    // The page head may be read only after its address is found in the list.
    if (!std::binary_search(m_byAddress.begin(), m_byAddress.end(), base)) return nullptr;
    TinTrianHandlePage* page = TinTrianHandlePage::Of(address);
    const uintptr_t first = reinterpret_cast<uintptr_t>(page->Entries());
    if (a < first || (a - first) % sizeof(CTinTrian) != 0) return nullptr;
    const int64_t index = static_cast<int64_t>((a - first) / sizeof(CTinTrian));
    // Entries from m_made on have not been constructed yet and must not be read.
    if (index >= kPageEntries || page->first + index >= m_made) return nullptr;
    CTinTrian* entry = page->Entries() + index;
    return entry->m_slot >= 0 ? entry : nullptr;
}

int32_t TinTrianHandles::PlaceOf(const CTinTrian& entry) const {
    TinTrianHandlePage* page = TinTrianHandlePage::Of(&entry);
    return static_cast<int32_t>(page->first + (&entry - page->Entries()));
}

// Unmaps the memory of handles still held outside, so none of them may be used afterwards.
void TinTrianHandles::Clear() noexcept {
    for (TinTrianHandlePage* page : m_pages) TinUnmapBlock(page, TinTrianHandlePage::kBytes);
    TinRelease(m_pages);
    TinRelease(m_byAddress);
    TinRelease(m_free);
    m_made = 0;
}
