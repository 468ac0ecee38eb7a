/*
 * Keeps a terrain surface as a point store plus an array of triangle records that hold raw
 * pointers to their corner points, and edits, searches and colours it. Outside callers hold
 * triangles through handles made on demand, while the code here works on slots of the array.
 * Deleting a triangle only flags its record; a later compaction closes the gaps, moves slots and
 * points the handles at their new places. The search grid and the fill ranges are derived data:
 * triangle edits drop them, and BuildTrianGrid and SetFillStep make them again. The extents are
 * cached too, and adding or deleting points does not refresh them, so Update has to run before
 * anything that depends on them.
 */
#include "tin/CTinModel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "base/DrLiveHandles.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CItemPline.h"
#include "tin/TinMemory.h"

namespace {

// Knots of the fill palette ramp (index, value); linear in between.
struct Knot {
    int i;
    int v;
};
constexpr Knot kRed[] = {{0, 0}, {81, 0}, {96, 5}, {128, 43}, {160, 129}, {192, 213}, {224, 250}, {255, 255}};
constexpr Knot kGreen[] = {{0, 0},     {32, 76},    {64, 151},   {96, 220},  {122, 254},
                           {133, 254}, {160, 218},  {192, 149},  {224, 74},  {255, 0}};
constexpr Knot kBlue[] = {{0, 255}, {32, 250}, {64, 211}, {96, 126}, {128, 41}, {160, 5}, {174, 0}, {255, 0}};

// Takes the first knot at or beyond i and interpolates from the knot before it. Red at 100 lies
// between (96, 5) and (128, 43): f is 4/32, so 5 + 0.125 * 38 = 9.75, rounded to 10. Knot indices
// must rise strictly, or the division is by zero.
template <size_t N>
uint8_t Ramp(const Knot (&knots)[N], int i) {
    for (size_t k = 1; k < N; ++k) {
        if (i <= knots[k].i) {
            const Knot& a = knots[k - 1];
            const Knot& b = knots[k];
            const double f = static_cast<double>(i - a.i) / static_cast<double>(b.i - a.i);
            return static_cast<uint8_t>(std::lround(a.v + f * (b.v - a.v)));
        }
    }
    // Reached only for an index past the last knot; the three tables end at 255, so the palette
    // loop over 0 to 255 does not get here.
    return static_cast<uint8_t>(knots[N - 1].v);
}

// Indexed by TinText, in UTF-16 units. The eighth place belongs to the point folder, which has a
// field of its own and no default text, hence seven defaults below.
constexpr size_t kTextCapacity[8] = {255, 255, 255, 255, 31, 127, 31, 255};
constexpr const char16_t* kTextDefaults[7] = {u"PrjName", u"AppName", u"Descr", u"Manuf", u"Ver", u"URL", u"Time"};

std::unique_ptr<CTinModel>& ModelSlot() {
    static std::unique_ptr<CTinModel> model;
    return model;
}

// Upper bound of fill ranges one step may make.
constexpr double kMaxFillRanges = 1e6;

// The test of both ends accepts a segment lying wholly inside, borders included, without relying
// on a crossing with the rectangle's sides.
bool SegmentInRect(const CGeRect& r, const CGeLine& s) {
    auto inside = [&](double x, double y) { return x >= r.xmin && x <= r.xmax && y >= r.ymin && y <= r.ymax; };
    return (inside(s.x1, s.y1) && inside(s.x2, s.y2)) || r.IntersectsSegment(s);
}

}  // namespace

// The first call builds the model and registers its address, which is what lets FromHandle accept
// it. m_publishes tells the destructor to take that registration back; models constructed
// elsewhere leave it false and are not registered here.
CTinModel& TinModel() {
    auto& slot = ModelSlot();
    if (!slot) {
        slot = std::make_unique<CTinModel>();
        slot->m_publishes = true;
        DrLiveHandles::Add(slot.get(), DrLiveKind::TinModel);
    }
    return *slot;
}

// The palette rows run red, green, blue and the entries run the other way round. Index 0 has red
// 0, green 0 and blue 255, so its entry becomes 255, 0, 0, 0.
void CTinModel::BuildFillColourTable() {
    for (int i = 0; i < 256; ++i) {
        m_fillColours[i][0] = m_palette[2][i];
        m_fillColours[i][1] = m_palette[1][i];
        m_fillColours[i][2] = m_palette[0][i];
        m_fillColours[i][3] = 0;
    }
}

// The address is looked up in the live set before anything is read through it; only a registered
// address has its check word read.
CTinModel* CTinModel::FromHandle(const void* handle) {
    if (!DrLiveHandles::Contains(handle, DrLiveKind::TinModel)) return nullptr;
    auto* model = static_cast<CTinModel*>(const_cast<void*>(handle));
    return model->m_magic == kTinMagic ? model : nullptr;
}

// Destroying the old model ends all its points and triangle handles, so pointers kept from before
// must not be used. The colour slot lives outside the model and has to be reset separately.
void ResetTinModel() {
    ModelSlot().reset();
    TinModel();
    TinCurrentColourSlot() = 0;
}

int32_t& TinCurrentColourSlot() {
    static int32_t slot = 0;
    return slot;
}

int32_t& TinFileType() {
    static int32_t type = 0;
    return type;
}

// The height travels as its bit pattern in an integer field, not as a converted number: 1.0 is
// held as 0x3FF0000000000000. Reading m_value as an integer height gives nonsense.
double TinIsoHeight(const CItemPline& item) { return std::bit_cast<double>(item.m_pline.m_value); }
bool TinIsoBold(const CItemPline& item) { return item.m_pline.m_valueFlag != 0; }
void TinSetIsoHeight(CItemPline& item, double height, bool bold) {
    item.m_pline.m_value = std::bit_cast<uint64_t>(height);
    item.m_pline.m_valueFlag = bold ? 1 : 0;
}

CTinModel::CTinModel() {
    for (int i = 0; i < 7; ++i) m_texts[i] = kTextDefaults[i];
    for (auto& c : m_pointColours) c = 255;
    for (int i = 0; i < 256; ++i) {
        m_palette[0][i] = Ramp(kRed, i);
        m_palette[1][i] = Ramp(kGreen, i);
        m_palette[2][i] = Ramp(kBlue, i);
    }
    // Must follow the palette loop, since it copies the finished ramps.
    BuildFillColourTable();
    // Places follow TinSwitch, so adding or moving a switch there means changing this row too.
    // Fill, for instance, is place 7 and starts off.
    static constexpr uint8_t kSwitches[kTinSwitchCount] = {1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0};
    std::copy(std::begin(kSwitches), std::end(kSwitches), m_switches);
    static constexpr uint32_t kColours[kTinColourCount] = {0xFF0000, 0x646464, 0xFF0000, 0xFF0000, 0x009B00,
                                                           0x00FF00, 0x00FFFF, 0x32C8C8, 0xFF00FF, 0x0000FF};
    std::copy(std::begin(kColours), std::end(kColours), m_colours);
    m_bnd.reserve(kMaxBoundary + 3);
}

// The registration goes first, so the address stops being accepted before its contents go.
// Triangles point into the point store, so the points are cleared last.
CTinModel::~CTinModel() {
    if (m_publishes) DrLiveHandles::Remove(this, DrLiveKind::TinModel);
    ClearIsolines();
    m_stepTri.Free();
    ClearTrianArray();
    m_points.Clear();
}

// The grid names triangles by slot and the fill ranges are cut from the z extents, so neither
// survives a change of the surface. m_fillStep stays, so the ranges can be made again with the
// same step.
void CTinModel::DropDerived() {
    DropTrianGrid();
    m_fillRanges.RemoveAll();
}

void CTinModel::AbortStep() {
    if (!m_stepMode) return;
    m_stepTri.Free();
    m_stepMode = 0;
}

// ---- points ----

CTinPoint* CTinModel::NewPoint(double x, double y, double z) {
    CTinPoint* p = m_points.Append(x, y, z);
    ++m_pointCount;
    return p;
}

// The index comes from a running counter and not from the list position, so deletions leave gaps
// until RenumPoints. The extents are not widened here.
CTinPoint* CTinModel::AddPoint(double x, double y, double z) {
    CTinPoint* p = NewPoint(x, y, z);
    p->m_index = m_nextPoint++;
    return p;
}

CTinPoint* CTinModel::AddPoint2(std::u16string_view name, double x, double y, double z, int colour,
                                std::u16string_view description) {
    CTinPoint* p = AddPoint(x, y, z);
    p->SetName(name);
    p->m_colour = static_cast<uint8_t>(colour);
    if (!description.empty()) p->SetDescription(description);
    return p;
}

// Walks the whole list, so a lookup costs time in proportion to the points. If two points carry
// the same index, the earlier one is returned.
CTinPoint* CTinModel::GetPointI(int64_t index) const {
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) {
        if (p->m_index == index) return p;
    }
    return nullptr;
}

// Distance is the sum of the axis differences, not the straight line: a point 3 and 3 away counts
// 6 and loses to one 5 and 0 away. Points 1e12 or more away are not found, and the result can be
// null.
CTinPoint* CTinModel::GetNearPoint(double x, double y) const {
    CTinPoint* best = nullptr;
    double bestD = 1e12;
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) {
        const double d = std::fabs(p->x - x) + std::fabs(p->y - y);
        if (d < bestD) {
            bestD = d;
            best = p;
        }
    }
    return best;
}

// Returns the first match in list order, which need not be the nearest. The comparison is strict,
// so d = 0 finds nothing.
CTinPoint* CTinModel::FindPointNear(double x, double y, double d) const {
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) {
        if (std::fabs(p->x - x) < d && std::fabs(p->y - y) < d) return p;
    }
    return nullptr;
}

// Points exactly on the border do not count, so a rectangle without width or height finds nothing.
CTinPoint* CTinModel::FindPointInRect(const CGeRect& r) const {
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) {
        if (p->x > r.xmin && p->x < r.xmax && p->y > r.ymin && p->y < r.ymax) return p;
    }
    return nullptr;
}

// The address is checked against the store before the point is used. Then everything that refers
// to the point goes before the point itself: the stepwise triangulation, the boundary if it is a
// corner, and its triangles.
bool CTinModel::DelPoint(CTinPoint* point) {
    if (!point || !m_points.Find(point)) return false;
    AbortStep();
    if (IsBndPoint(point)) BndClear();
    DelTriansOfPoint(point);
    m_points.Remove(point);
    --m_pointCount;
    return true;
}

// The boundary holds raw point pointers, so one marked corner drops the whole boundary. Every
// point carrying the mark is removed, whoever set it, so callers must make sure no stale marks of
// that value remain.
int64_t CTinModel::RemoveMarkedPoints(uint8_t mark) {
    bool bndHit = false;
    for (CTinPoint* b : m_bnd) bndHit = bndHit || b->m_dropMark == mark;
    if (bndHit) BndClear();
    // Triangles over any removed point go first.
    DeleteTriansWhere([mark](const TinTriangle& t) {
        return t.p[0]->m_dropMark == mark || t.p[1]->m_dropMark == mark || t.p[2]->m_dropMark == mark;
    });
    const int64_t n = m_points.RemoveIf([mark](const CTinPoint& p) { return p.m_dropMark == mark; });
    m_pointCount -= n;
    return n;
}

// Only kept points are compared against, so duplicates do not chain. With delta 1 and points at x
// = 0, 0.9 and 1.8 on one y, 0.9 falls to 0, but 1.8 is 1.8 away from the kept point and stays.
int64_t CTinModel::DelDupPoints(double delta) {
    // A point is a duplicate when an earlier point that is no duplicate
    // itself lies within delta on both axes; the kept points sit in a hash of
    // cells no smaller than delta.
    double mag = 0.0;
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) {
        if (std::isfinite(p->x) && std::isfinite(p->y)) mag = std::max({mag, std::fabs(p->x), std::fabs(p->y)});
    }
    // A cell at least delta wide means a match is at most one cell away, so nine cells are enough.
    // The second term keeps cell numbers within 2^50, where a double still tells neighbours apart;
    // the last avoids dividing by zero when delta and all coordinates are 0.
    const double cell = std::max({delta, mag * 0x1p-50, 1e-300});
    struct KeyHash {
        size_t operator()(const std::pair<double, double>& k) const {
            return std::hash<double>()(k.first) * 0x9E3779B97F4A7C15ull ^ std::hash<double>()(k.second);
        }
    };
    std::unordered_map<std::pair<double, double>, std::vector<CTinPoint*>, KeyHash> kept;
    int64_t dups = 0;
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) {
        // Infinite or NaN coordinates have no cell, so such points are neither dropped nor
        // compared against.
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) continue;
        const double cx = std::floor(p->x / cell);
        const double cy = std::floor(p->y / cell);
        bool dup = false;
        for (double i = -1; i <= 1 && !dup; ++i) {
            for (double j = -1; j <= 1 && !dup; ++j) {
                auto it = kept.find({cx + i, cy + j});
                if (it == kept.end()) continue;
                for (CTinPoint* k : it->second) {
                    if (std::fabs(k->x - p->x) <= delta && std::fabs(k->y - p->y) <= delta) {
                        dup = true;
                        break;
                    }
                }
            }
        }
        if (dup) {
            p->m_dropMark = kTinDuplicateMark;
            ++dups;
        } else {
            // A mark left from before would make RemoveMarkedPoints delete a point that was just
            // kept.
            if (p->m_dropMark == kTinDuplicateMark) p->m_dropMark = 0;
            kept[{cx, cy}].push_back(p);
        }
    }
    if (dups == 0) return 0;
    AbortStep();
    return RemoveMarkedPoints(kTinDuplicateMark);
}

// ---- triangles ----

int64_t CTinModel::AppendTrian(CTinPoint* a, CTinPoint* b, CTinPoint* c) {
    // Growing the array can move it, so references to records do not outlive this call, while
    // slots do. The derived data is left alone here; the caller has to drop it.
    TinTriangle& t = m_tris.emplace_back();
    t.p[0] = a;
    t.p[1] = b;
    t.p[2] = c;
    t.index = m_nextTrian++;
    ++m_trianCount;
    return static_cast<int64_t>(m_tris.size()) - 1;
}

void CTinModel::ReserveTrians(int64_t more) {
    if (more > 0) m_tris.reserve(m_tris.size() + static_cast<size_t>(more));
}

// Handles are made only when asked for, so triangles nobody names cost none. Slot -1 gives null,
// which lets FindTrian pass on a failed search directly.
CTinTrian* CTinModel::HandleAt(int64_t slot) const {
    if (slot < 0 || slot >= static_cast<int64_t>(m_tris.size())) return nullptr;
    const TinTriangle& t = m_tris[static_cast<size_t>(slot)];
    if (!t.live) return nullptr;
    if (t.handle < 0) t.handle = m_handles.Make(slot);
    return &m_handles.At(t.handle);
}

CTinTrian* CTinModel::HandleAfter(int64_t slot) const {
    const int64_t n = static_cast<int64_t>(m_tris.size());
    for (int64_t s = slot + 1; s < n; ++s) {
        if (m_tris[static_cast<size_t>(s)].live) return HandleAt(s);
    }
    return nullptr;
}

CTinTrian* CTinModel::TrianOf(const void* handle) const {
    CTinTrian* entry = m_handles.Find(handle);
    if (!entry || entry->m_slot >= static_cast<int64_t>(m_tris.size())) return nullptr;
    const TinTriangle& t = m_tris[static_cast<size_t>(entry->m_slot)];
    // Both directions must agree: the entry names the slot and the record names the entry. An
    // entry whose slot now belongs to another triangle fails here.
    return t.live && t.handle == m_handles.PlaceOf(*entry) ? entry : nullptr;
}

bool CTinModel::IsLiveHandle(const CTinTrian* trian) const { return trian && TrianOf(trian) == trian; }

// Only flags the record, so other slots keep their places and DeleteTriansWhere can call this
// while it walks the array. The array size stays the sum of live and dead counts.
void CTinModel::KillTrian(TinTriangle& t) {
    if (!t.live) return;
    t.live = 0;
    ++m_deadTrians;
    --m_trianCount;
    if (t.handle >= 0) {
        m_handles.Free(t.handle);
        t.handle = -1;
    }
}

// Live records slide down in order: with slots 0 to 3 and slot 1 dead, 2 moves to 1 and 3 to 2.
// Handles keep their address and get the new slot, but a grid built earlier would name wrong
// triangles, so it must be dropped as well.
void CTinModel::CompactTrians() {
    if (m_deadTrians == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < m_tris.size(); ++r) {
        if (!m_tris[r].live) continue;
        if (m_tris[r].handle >= 0) m_handles.At(m_tris[r].handle).m_slot = static_cast<int64_t>(w);
        m_tris[w++] = m_tris[r];
    }
    m_tris.resize(w);
    m_deadTrians = 0;
}

void CTinModel::DropTrianHandles() {
    m_handles.Clear();
    for (TinTriangle& t : m_tris) t.handle = -1;
}

void CTinModel::ClearTrianArray() {
    DropTrianHandles();
    // Swapping with an empty array gives the memory back, which clearing alone need not do.
    TinBigVector<TinTriangle>().swap(m_tris);
    m_deadTrians = 0;
    m_trianCount = 0;
}

CTinTrian* CTinModel::AddTrian(CTinPoint* a, CTinPoint* b, CTinPoint* c) {
    if (!a || !b || !c || a == b || b == c || a == c) return nullptr;
    const int64_t slot = AppendTrian(a, b, c);
    DropDerived();
    return HandleAt(slot);
}

// Finds all three points in one pass over the list. Without check, repeated indices are let
// through and make a triangle with coinciding corners; AddTrian refuses those in every case.
CTinTrian* CTinModel::AddTrianI(int64_t i1, int64_t i2, int64_t i3, bool check) {
    CTinPoint* found[3] = {};
    const int64_t idx[3] = {i1, i2, i3};
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) {
        for (int k = 0; k < 3; ++k) {
            if (!found[k] && p->m_index == idx[k]) found[k] = p;
        }
        if (found[0] && found[1] && found[2]) break;
    }
    if (!found[0] || !found[1] || !found[2]) return nullptr;
    if (check && (found[0] == found[1] || found[1] == found[2] || found[0] == found[2])) return nullptr;
    const int64_t slot = AppendTrian(found[0], found[1], found[2]);
    DropDerived();
    return HandleAt(slot);
}

// Of ten triangles, the first five deletions only flag records; the sixth leaves 6 dead against 4
// live and compacts. The handle passed in is dead once this returns true.
bool CTinModel::DelTrian(CTinTrian* trian) {
    if (!IsLiveHandle(trian)) return false;
    KillTrian(m_tris[static_cast<size_t>(trian->m_slot)]);
    // Deleted records wait until they are as many as the live ones, so
    // deleting one at a time stays cheap.
    if (m_deadTrians > m_trianCount) CompactTrians();
    DropDerived();
    return true;
}

int64_t CTinModel::DelTriansOfPoint(CTinPoint* point) {
    return DeleteTriansWhere([point](const TinTriangle& t) { return t.HasPoint(point); });
}

int64_t CTinModel::DelMarkedTrians() {
    const int64_t n = DeleteTriansWhere([](const TinTriangle& t) { return (t.marks & 1) != 0; });
    DropDerived();
    return n;
}

// Clears bit 0 alone, the one DelMarkedTrians reads; the other bits of marks keep their values.
void CTinModel::ClearTrianMarks() {
    for (TinTriangle& t : Trians()) t.marks &= static_cast<uint8_t>(~1u);
}

// With a grid, only the triangles of one cell are tested; without one, the whole list is. Cells
// are filled in list order, so among several hits the earlier triangle wins either way.
int64_t CTinModel::FindTrianSlot(double x, double y) const {
    if (!m_grid.empty()) {
        const double c = std::floor((x - m_xmin) / m_gridSize);
        const double r = std::floor((y - m_ymin) / m_gridSize);
        // Written as a negated test so that NaN coordinates also end here, before the casts to
        // integers.
        if (!(c >= 0.0 && c < static_cast<double>(m_gridCols) && r >= 0.0 && r < static_cast<double>(m_gridRows))) {
            return -1;
        }
        // Cells are stored row by row: with m_xmin 100, cell size 10 and 5 columns, x = 125 is
        // column 2, and in row 1 that is cell 7.
        const CTinGridCell& cell = m_grid[static_cast<size_t>(static_cast<int64_t>(r) * m_gridCols + static_cast<int64_t>(c))];
        for (int32_t slot : cell.trians) {
            const TinTriangle& t = m_tris[static_cast<size_t>(slot)];
            if (t.live && t.BoxMeets(x, y, x, y) && t.Contains(x, y)) return slot;
        }
        return -1;
    }
    for (const TinTriangle& t : Trians()) {
        if (t.BoxMeets(x, y, x, y) && t.Contains(x, y)) return SlotOf(t);
    }
    return -1;
}

CTinTrian* CTinModel::FindTrian(double x, double y) const { return HandleAt(FindTrianSlot(x, y)); }

// z may be null when only the hit matters, and it is left untouched when no triangle holds the
// point.
bool CTinModel::GetZ(double x, double y, double* z) const {
    const int64_t slot = FindTrianSlot(x, y);
    if (slot < 0) return false;
    if (z) *z = m_tris[static_cast<size_t>(slot)].ZAt(x, y);
    return true;
}

// Each call replaces the stored crossings, which InterGetPoint then reads in order of distance
// from (x1, y1). The crossings keep pointers to the edge's end points.
int64_t CTinModel::InterLine(double x1, double y1, double x2, double y2) {
    m_inter.RemoveAll();
    m_interCount = 0;
    const CGeLine line{x1, y1, x2, y2};
    struct PairHash {
        size_t operator()(const std::pair<const void*, const void*>& k) const {
            return std::hash<const void*>()(k.first) * 31u ^ std::hash<const void*>()(k.second);
        }
    };
    std::unordered_set<std::pair<const void*, const void*>, PairHash> done;
    std::vector<CInterPnt*> found;
    for (const TinTriangle& t : Trians()) {
        for (int i = 0; i < 3; ++i) {
            CTinPoint* a = t.p[i];
            CTinPoint* b = t.p[(i + 1) % 3];
            // Neighbouring triangles may run along a shared edge in opposite directions; ordering
            // the pair by address gives both the same key, so a crossing is recorded once.
            const std::pair<const void*, const void*> key = a < b ? std::make_pair<const void*, const void*>(a, b)
                                                                  : std::make_pair<const void*, const void*>(b, a);
            if (done.count(key)) continue;
            CGePoint cut;
            if (!IntersectSegments(CGeLine{a->x, a->y, b->x, b->y}, line, cut, kGeBothLimited)) continue;
            done.insert(key);
            auto* ip = new CInterPnt;
            ip->m_a = a;
            ip->m_b = b;
            ip->x = cut.x;
            ip->y = cut.y;
            const double len = std::hypot(b->x - a->x, b->y - a->y);
            // Height follows the share of the edge length: from z 10 to z 20 over length 8, a cut
            // 2 from a gives 12.5. An edge without length takes the height of a instead of
            // dividing by zero.
            ip->z = len > 0.0 ? a->z + (b->z - a->z) * std::hypot(cut.x - a->x, cut.y - a->y) / len : a->z;
            ip->m_dist = std::hypot(cut.x - x1, cut.y - y1);
            found.push_back(ip);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const CInterPnt* a, const CInterPnt* b) { return a->m_dist < b->m_dist; });
    for (CInterPnt* ip : found) m_inter.Add(ip);
    m_interCount = static_cast<int64_t>(found.size());
    return m_interCount;
}

// Walks from the head each time, so fetching late crossings costs more. The outputs are zero
// whenever the result is false.
bool CTinModel::InterGetPoint(int64_t i, double& x, double& y, double& z) const {
    x = y = z = 0.0;
    if (i < 0 || i >= m_interCount) return false;
    auto* ip = static_cast<CInterPnt*>(m_inter.GetHead());
    for (int64_t k = 0; k < i && ip; ++k) ip = ip->Next();
    if (!ip) return false;
    x = ip->x;
    y = ip->y;
    z = ip->z;
    return true;
}

// Replaces the edge two triangles share by the other diagonal of their quadrilateral. The records
// are rewritten in place, so both handles stay valid; a refusal changes nothing.
bool CTinModel::SwapEdge(CTinTrian* h1, CTinTrian* h2) {
    if (!IsLiveHandle(h1) || !IsLiveHandle(h2) || h1 == h2) return false;
    TinTriangle& t1 = h1->Rec();
    TinTriangle& t2 = h2->Rec();
    for (int i = 0; i < 3; ++i) {
        CTinPoint* a = t1.p[i];
        CTinPoint* b = t1.p[(i + 1) % 3];
        CTinPoint* c = t1.p[(i + 2) % 3];
        if (!t2.HasEdge(a, b) || t2.HasPoint(c)) continue;
        CTinPoint* d = nullptr;
        for (CTinPoint* q : t2.p) {
            if (q != a && q != b) d = q;
        }
        if (!d) return false;
        // The current edge a-b and the new diagonal c-d must cross well
        // inside both.
        const double ex = b->x - a->x, ey = b->y - a->y;
        const double fx = d->x - c->x, fy = d->y - c->y;
        // s is the crossing's share along a-b and u its share along c-d. For a (0,0), b (2,0), c
        // (1,1), d (1,-1), det is -4 and both come out as 0.5.
        const double det = ex * fy - ey * fx;
        if (std::fabs(det) <= 1e-7) return false;
        const double gx = c->x - a->x, gy = c->y - a->y;
        const double s = (gx * fy - gy * fx) / det;
        const double u = (gx * ey - gy * ex) / det;
        // A crossing outside an edge means a concave quadrilateral, where swapping would make
        // overlapping triangles; one close to an end would leave a very thin one.
        if (!(s > 0.08 && s < 0.92 && u > 0.08 && u < 0.92)) return false;
        // This corner order gives both triangles the winding t1 had.
        t1.p[0] = a;
        t1.p[1] = d;
        t1.p[2] = c;
        t2.p[0] = d;
        t2.p[1] = b;
        t2.p[2] = c;
        DropDerived();
        return true;
    }
    return false;
}

// Reports the first matching edge in list order. t2 stays null for an edge no other triangle
// shares, so callers must expect that even when the result is true.
bool CTinModel::FindEdgeInRect(const CGeRect& rect, CTinPoint*& pa, CTinPoint*& pb, CTinTrian*& t1,
                               CTinTrian*& t2) const {
    pa = pb = nullptr;
    t1 = t2 = nullptr;
    for (const TinTriangle& t : Trians()) {
        if (!t.BoxMeets(rect.xmin, rect.ymin, rect.xmax, rect.ymax)) continue;
        for (int i = 0; i < 3; ++i) {
            CTinPoint* a = t.p[i];
            CTinPoint* b = t.p[(i + 1) % 3];
            if (!SegmentInRect(rect, CGeLine{a->x, a->y, b->x, b->y})) continue;
            pa = a;
            pb = b;
            t1 = HandleAt(SlotOf(t));
            for (const TinTriangle& o : Trians()) {
                if (&o != &t && o.HasPoint(a) && o.HasPoint(b)) {
                    t2 = HandleAt(SlotOf(o));
                    break;
                }
            }
            return true;
        }
    }
    return false;
}

// Afterwards no live triangle has a positive signed area; those of zero area are left as they are.
void CTinModel::NormTrians() {
    bool changed = false;
    for (TinTriangle& t : Trians()) {
        if (t.SignedArea() > 0.0) {
            t.Flip();
            changed = true;
        }
    }
    if (changed) DropDerived();
}

void CTinModel::Update() {
    UpdateExtents();
    DropDerived();
}

// Meant for after a point was moved. The result is the number of triangles using it; at 0, neither
// extents nor derived data are touched.
int64_t CTinModel::UpdatePoint(CTinPoint* point) {
    int64_t n = 0;
    for (const TinTriangle& t : Trians()) n += t.HasPoint(point) ? 1 : 0;
    if (n > 0) {
        UpdateExtents();
        DropDerived();
    }
    return n;
}

void CTinModel::UpdateExtents() {
    CTinPoint* p = FirstPoint();
    if (!p) {
        m_xmin = m_ymin = m_xmax = m_ymax = m_zmin = m_zmax = 0.0;
        return;
    }
    // Starting from the first point keeps the origin out of the extents: points with x from 500 to
    // 700 give exactly that range, not 0 to 700.
    m_xmin = m_xmax = p->x;
    m_ymin = m_ymax = p->y;
    m_zmin = m_zmax = p->z;
    for (p = p->Next(); p; p = p->Next()) {
        m_xmin = std::min(m_xmin, p->x);
        m_xmax = std::max(m_xmax, p->x);
        m_ymin = std::min(m_ymin, p->y);
        m_ymax = std::max(m_ymax, p->y);
        m_zmin = std::min(m_zmin, p->z);
        m_zmax = std::max(m_zmax, p->z);
    }
}

// Closes index gaps, so indices noted earlier may now name other points. The counter continues
// after the last one given.
void CTinModel::RenumPoints() {
    int64_t i = 0;
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) p->m_index = i++;
    m_nextPoint = i;
}

void CTinModel::RenumTrians() {
    int64_t i = 0;
    for (TinTriangle& t : Trians()) t.index = i++;
    m_nextTrian = i;
}

// Triangles and boundary refer to points, so they are emptied before the point store.
void CTinModel::Clear() {
    AbortStep();
    ClearTrianArray();
    m_bnd.clear();
    m_points.Clear();
    m_pointCount = m_trianCount = 0;
    DropDerived();
    m_xmin = m_ymin = m_xmax = m_ymax = m_zmin = m_zmax = 0.0;
    m_nextPoint = m_nextTrian = 0;
    BndClear();
}

void CTinModel::ClearTrians() {
    ClearTrianArray();
    m_nextTrian = 0;
    DropDerived();
}

// ---- fill ranges ----

bool CTinModel::SetFillStep(double dz) {
    // The negated form refuses NaN along with negative steps.
    if (!(dz >= 0.0)) return false;
    // Checked before any change, so a refused step leaves the old ranges and step in place.
    if (dz > 0.0 && m_zmin < m_zmax && !((m_zmax - m_zmin) / dz <= kMaxFillRanges)) return false;
    m_fillStep = dz;
    m_fillRanges.RemoveAll();
    if (dz == 0.0 || !(m_zmin < m_zmax)) return true;
    const double span = m_zmax - m_zmin;
    // Ranges break at multiples of dz, not at steps from the lowest point. For heights 12 to 31
    // and dz 10, k starts at 1; level 10 is below the surface and skipped, giving 12-20, 20-30
    // and, after the loop, 30-31. The first range's relative height is (16 - 12) / 19, about 0.21.
    const double first = std::floor(m_zmin / dz);
    double prev = m_zmin;
    for (double k = first;; ++k) {
        // Multiplying each time, instead of adding dz repeatedly, keeps rounding errors from
        // piling up.
        const double level = k * dz;
        if (level >= m_zmax) break;
        if (level > m_zmin) {
            m_fillRanges.Add(new CFillRange(prev, level, ((prev + level) / 2.0 - m_zmin) / span));
            prev = level;
        }
    }
    m_fillRanges.Add(new CFillRange(prev, m_zmax, ((prev + m_zmax) / 2.0 - m_zmin) / span));
    return true;
}

// Ranges include their lower end only, except that the last also takes its upper end, or the
// highest point would have no colour. With 12-20, 20-30 and 30-31, z = 20 falls in the second, 31
// in the last, and 32 gives null.
const CFillRange* CTinModel::FindFillRange(double z) const {
    const CFillRange* last = nullptr;
    for (auto* r = static_cast<CFillRange*>(m_fillRanges.GetHead()); r; r = r->Next()) {
        if (r->m_from <= z && z < r->m_to) return r;
        last = r;
    }
    return (last && z <= last->m_to) ? last : nullptr;
}

// ---- settings ----

bool CTinModel::SetIsoStep(double s) {
    if (!(s > 0.0)) return false;
    m_isoStep = s;
    return true;
}

bool CTinModel::SetBoldStep(int32_t n) {
    if (n < 2 || n > 10) return false;
    m_boldStep = n;
    return true;
}

// Changes only how many colours are visible; those beyond the count keep their values and return
// when it is raised.
bool CTinModel::SetColourCount(int64_t n) {
    if (n < 0 || n > kMaxColours) return false;
    m_colourCount = n;
    return true;
}

bool CTinModel::GetColour(int64_t i, uint32_t& colour) const {
    if (i < 0 || i >= m_colourCount) {
        colour = 255;
        return false;
    }
    colour = m_pointColours[i];
    return true;
}

bool CTinModel::SetColour(int64_t i, uint32_t colour) {
    if (i < 0 || i >= m_colourCount) return false;
    m_pointColours[i] = colour;
    return true;
}

// Text that is too long is cut, not refused: a version text of 40 units keeps its first 31. A
// number outside TinText is ignored.
void CTinModel::SetProjectText(int which, std::u16string_view text) {
    if (which < 0 || which > kTinPointFolder) return;
    std::u16string& field = which == kTinPointFolder ? m_pointFolder : m_texts[which];
    field.assign(text.substr(0, std::min(text.size(), kTextCapacity[which])));
}

const std::u16string& CTinModel::GetProjectText(int which) const {
    // The result is a reference, so an unknown number needs an empty string that outlives the
    // call.
    static const std::u16string kEmpty;
    if (which == kTinPointFolder) return m_pointFolder;
    if (which < 0 || which > kTinTime) return kEmpty;
    return m_texts[which];
}

// ---- triangle grid ----

void CTinModel::DropTrianGrid() {
    m_grid.clear();
    m_grid.shrink_to_fit();
    m_gridSize = 0.0;
    m_gridCols = m_gridRows = 0;
}

const CTinGridCell* CTinModel::GetGridCell(int64_t i) const {
    if (i < 0 || i >= static_cast<int64_t>(m_grid.size())) return nullptr;
    return &m_grid[static_cast<size_t>(i)];
}

// Relies on current extents, so Update belongs before it. The old grid goes first and the new one
// is built aside, so a false result leaves no grid and searches scan the list.
bool CTinModel::BuildTrianGrid(GridProgress progress, void* user) {
    DropTrianGrid();
    if (m_trianCount < 3000) return false;
    // The grid names triangles by list position: no deleted records between.
    CompactTrians();
    double diag = 0.0;
    for (const TinTriangle& t : Trians()) {
        double x0, y0, x1, y1;
        t.Box(x0, y0, x1, y1);
        diag += std::hypot(x1 - x0, y1 - y0);
    }
    // Cells are 15 mean box diagonals wide. A mean of 2 gives size 30, and extents of 1000 by 600
    // then make 34 by 20 cells.
    const double size = 15.0 * diag / static_cast<double>(m_trianCount);
    if (!(size > 0.0) || !std::isfinite(size)) return false;
    const double cols = std::ceil((m_xmax - m_xmin) / size);
    const double rows = std::ceil((m_ymax - m_ymin) / size);
    // The product is tested as a double, before the casts, so huge counts cannot overflow the
    // integers.
    if (!(cols >= 1.0 && rows >= 1.0) || cols * rows > static_cast<double>(kMaxGridCells)) return false;
    const int64_t nc = static_cast<int64_t>(cols);
    const int64_t nr = static_cast<int64_t>(rows);
    std::vector<CTinGridCell> grid(static_cast<size_t>(nc * nr));
    // Each cell is widened by a thousandth of its size on every side, so a triangle touching a
    // cell border is listed on both sides despite rounding.
    const double w = size / 1000.0;
    for (int64_t r = 0; r < nr; ++r) {
        for (int64_t c = 0; c < nc; ++c) {
            CTinGridCell& cell = grid[static_cast<size_t>(r * nc + c)];
            const double x0 = m_xmin + static_cast<double>(c) * size;
            const double y0 = m_ymin + static_cast<double>(r) * size;
            cell.xmin = x0 - w;
            cell.ymin = y0 - w;
            cell.xmax = x0 + size + w;
            cell.ymax = y0 + size + w;
        }
    }
    // Progress reports the total first and then each cell number; the numbers come only after all
    // triangles are placed.
    if (progress) progress(nc * nr, true, user);
    // Each triangle goes, in list order, into the cells it meets in fill
    // order, up to the first cell that holds it whole.
    for (TinTriangle& t : Trians()) {
        double xmin, ymin, xmax, ymax;
        t.Box(xmin, ymin, xmax, ymax);
        const int32_t slot = static_cast<int32_t>(SlotOf(t));
        // Stays 1 while no cell holds the whole triangle; clearing it ends the outer loop as well.
        t.gridMark = 1;
        // One spare cell on each side allows for the widened rectangles and rounding; the
        // rectangle test below drops the cells not really met.
        const int64_t c0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor((xmin - m_xmin) / size)) - 1);
        const int64_t c1 = std::min<int64_t>(nc - 1, static_cast<int64_t>(std::floor((xmax - m_xmin) / size)) + 1);
        const int64_t r0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor((ymin - m_ymin) / size)) - 1);
        const int64_t r1 = std::min<int64_t>(nr - 1, static_cast<int64_t>(std::floor((ymax - m_ymin) / size)) + 1);
        for (int64_t r = r0; r <= r1 && t.gridMark; ++r) {
            for (int64_t c = c0; c <= c1; ++c) {
                CTinGridCell& cell = grid[static_cast<size_t>(r * nc + c)];
                if (xmax < cell.xmin || xmin > cell.xmax || ymax < cell.ymin || ymin > cell.ymax) continue;
                if (static_cast<int64_t>(cell.trians.size()) >= kMaxCellTrians) return false;
                cell.trians.push_back(slot);
                // Taking off twice the margin leaves the true cell shrunk by w. At size 30, w is
                // 0.03 and a cell starting at 60 has the inner span 60.03 to 89.97. A triangle
                // within that span does not reach into the neighbours' widened area, so no other
                // cell needs it.
                const double ix0 = cell.xmin + 2.0 * w, iy0 = cell.ymin + 2.0 * w;
                const double ix1 = cell.xmax - 2.0 * w, iy1 = cell.ymax - 2.0 * w;
                if (xmin >= ix0 && xmax <= ix1 && ymin >= iy0 && ymax <= iy1) {
                    t.gridMark = 0;
                    break;
                }
            }
        }
    }
    if (progress) {
        for (int64_t i = 0; i < nc * nr; ++i) progress(i, false, user);
    }
    m_grid = std::move(grid);
    m_gridSize = size;
    m_gridCols = nc;
    m_gridRows = nr;
    return true;
}
