#include "entities/civil/DrDbRPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "support/CNumbers.h"
#include "support/IoFile.h"
#include "base/Win32Files.h"  // OpenReplacementOf for an engine path
#include "base/TextHelpers.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrEntityCreate.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "geometry/PolyOffset.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingSettings.h"

namespace {

constexpr double kStationTolerance = 0.001;
constexpr double kRoomMargin = 1e-5;
constexpr double kTangentInside = 0.01;

// The 27 doubles of a curve record in snapshot order.
template <class Curve, class Visit>
void ForCurveDoubles(Curve& c, Visit visit) {
    visit(c.deflection), visit(c.radius), visit(c.entryLength), visit(c.exitLength);
    visit(c.ts.x), visit(c.ts.y), visit(c.sc.x), visit(c.sc.y), visit(c.cs.x), visit(c.cs.y);
    visit(c.st.x), visit(c.st.y), visit(c.centre.x), visit(c.centre.y);
    visit(c.curveLength), visit(c.arcLength), visit(c.entryAngle), visit(c.exitAngle), visit(c.arcAngle);
    visit(c.t1), visit(c.t2), visit(c.k1), visit(c.k2), visit(c.p1), visit(c.p2);
    visit(c.external), visit(c.tangentExcess);
}

// Deflection at v between p and n: positive for a left turn.
double Deflection(const CGePoint& p, const CGePoint& v, const CGePoint& n) {
    double d = std::fmod(GetAngle(v, p) - GetAngle(v, n), kGeTwoPi);
    if (d < 0.0) d += kGeTwoPi;
    return kGePi - d;
}

CDispBuffer& ScratchBuffer() {
    static CDispBuffer* buffer = [] {
        auto* b = new CDispBuffer();
        b->Alloc(0, 0);
        return b;
    }();
    return *buffer;
}

int StepCount(double angle) { return std::max(3, int(std::lround(angle * kGeRadToDeg))); }

}  // namespace

// ---- Vertices ----

DrRPlanRec::DrRPlanRec(DrDbRPlan* owner, const CGePoint& p, double R, double L1, double L2)
    : CWvObject(0, 0, kRPlanRecTag), plan(owner), point(p), radius(R), entryLength(L1), exitLength(L2) {
    InitTransitionCurve(curve);
}

DrRPlanRec::DrRPlanRec(DrDbRPlan* owner, const DrRPlanRec& source)
    : CWvObject(0, 0, kRPlanRecTag),
      plan(owner),
      point(source.point),
      radius(source.radius),
      entryLength(source.entryLength),
      exitLength(source.exitLength),
      startStation(source.startStation),
      endStation(source.endStation),
      curve(source.curve) {}

bool DrRPlanRec::SetCurve(double R, double L1, double L2) {
    const DrRPlanRec* p = Prev();
    const DrRPlanRec* n = Next();
    if (!plan || !p || !n) return false;
    const double roomIn = PointDistance(p->point, point) - kRoomMargin - p->curve.t2;
    const double roomOut = PointDistance(point, n->point) - kRoomMargin - n->curve.t1;
    const double delta = Deflection(p->point, point, n->point);
    DrTransitionCurve trial;
    InitTransitionCurve(trial);
    if (!ComputeTransitionCurve(trial, delta >= 0.0, std::fabs(delta), R, L1, L2)) return false;
    if (!(trial.t1 < roomIn) || !(trial.t2 < roomOut)) return false;
    radius = R;
    entryLength = L1;
    exitLength = L2;
    bad = 0;
    InitTransitionCurve(curve);
    plan->Regen();
    return true;
}

// ---- The plan ----

static DrDbEntity* CreateRPlan(DrDbBlock* block) { return new DrDbRPlan(block, 0); }
void DrDbRPlan::Register() { RegisterEntityClass(kEntRoadPlan, &CreateRPlan); }

DrDbRPlan::DrDbRPlan(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntRoadPlan) {}

DrDbRPlan::~DrDbRPlan() { m_vertices.RemoveAll(); }

DrDbRPlan* AddRPlan(DrDbBlock* block) {
    DrCreateSetup setup(block, DrDbRPlan::Create(block));
    auto* plan = static_cast<DrDbRPlan*>(setup.Entity());
    if (!plan) return nullptr;
    setup.Finish();
    return plan;
}

void DrDbRPlan::ChainChanged() {
    m_totalLength = 0.0;
    MarkRegen();
}

DrRPlanRec* DrDbRPlan::GetVertex(int64_t index) const {
    if (index < 0) return nullptr;
    DrRPlanRec* v = GetFirstVertex();
    for (int64_t i = 0; v && i < index; ++i) v = v->Next();
    return v;
}

int64_t DrDbRPlan::IndexOf(const DrRPlanRec* vertex) const {
    int64_t i = 0;
    for (const DrRPlanRec* v = GetFirstVertex(); v; v = v->Next(), ++i) {
        if (v == vertex) return i;
    }
    return -1;
}

bool DrDbRPlan::SetCurrentVertex(int64_t index) {
    DrRPlanRec* v = GetVertex(index);
    if (!v) return false;
    m_current = v;
    return true;
}

DrRPlanRec* DrDbRPlan::AddVertex(const CGePoint& point, double R, double L1, double L2) {
    auto* v = new DrRPlanRec(this, point, R, L1, L2);
    m_vertices.Add(v);
    ++m_count;
    m_current = v;
    ChainChanged();
    return v;
}

DrRPlanRec* DrDbRPlan::InsertVertex(DrRPlanRec* before, const CGePoint& point) {
    if (!before || IndexOf(before) < 0) return AddVertex(point);
    auto* v = new DrRPlanRec(this, point, 0.0, 0.0, 0.0);
    m_vertices.InsertBefore(before, v);
    ++m_count;
    m_current = v;
    ChainChanged();
    return v;
}

DrRPlanRec* DrDbRPlan::InsertVertexAt(const CGePoint& pick, double tolerance) {
    CGePoint foot;
    DrRPlanRec* start = FindTangentAt(pick, tolerance, foot);
    if (!start) return nullptr;
    return InsertVertex(start->Next(), foot);
}

bool DrDbRPlan::DeleteVertex(DrRPlanRec* vertex) {
    if (!vertex || IndexOf(vertex) < 0) return false;
    if (vertex == m_current) {
        DrRPlanRec* next = vertex->Prev() ? vertex->Prev() : vertex->Next();
        if (!next) return false;
        m_current = next;
    }
    m_vertices.Delete(vertex);
    --m_count;
    m_totalLength = 0.0;
    Regen();
    if (!IsValid()) {
        for (DrRPlanRec* v = GetFirstVertex(); v; v = v->Next()) {
            if (!v->bad) continue;
            v->radius = v->entryLength = v->exitLength = 0.0;
            InitTransitionCurve(v->curve);
            v->bad = 0;
        }
    }
    MarkRegen();
    return true;
}

void DrDbRPlan::DeleteAllVertices() {
    m_vertices.RemoveAll();
    m_current = nullptr;
    m_count = 0;
    ChainChanged();
}

bool DrDbRPlan::MoveVertex(DrRPlanRec* vertex, const CGePoint& point) {
    if (!vertex || IndexOf(vertex) < 0) return false;
    const CGePoint old = vertex->point;
    vertex->point = point;
    Regen();
    if (IsValid()) return true;
    vertex->point = old;
    Regen();
    return false;
}

double DrDbRPlan::GetDeflection(const DrRPlanRec* v) const {
    if (!v || !v->Prev() || !v->Next()) return 0.0;
    return Deflection(v->Prev()->point, v->point, v->Next()->point);
}

bool DrDbRPlan::HasCurve(const DrRPlanRec* v) const {
    return v && v->Prev() && v->Next() && v->radius > 0.0 && v->curve.radius > 0.0;
}

// ---- Regeneration ----

double DrDbRPlan::Regen() {
    ClearRegenMark();
    m_totalLength = 0.0;
    m_valid = 1;
    CGeRect r;
    bool first = true;
    for (DrRPlanRec* v = GetFirstVertex(); v; v = v->Next()) {
        v->bad = 0;
        if (first) {
            r = {v->point.x, v->point.y, v->point.x, v->point.y};
            first = false;
        } else {
            r.xmin = std::min(r.xmin, v->point.x);
            r.ymin = std::min(r.ymin, v->point.y);
            r.xmax = std::max(r.xmax, v->point.x);
            r.ymax = std::max(r.ymax, v->point.y);
        }
    }

    // Curves: the ends of the chain never have one.
    for (DrRPlanRec* v = GetFirstVertex(); v; v = v->Next()) {
        if (!v->Prev() || !v->Next()) {
            InitTransitionCurve(v->curve);
            continue;
        }
        const double delta = GetDeflection(v);
        if (!ComputeTransitionCurve(v->curve, delta >= 0.0, std::fabs(delta), v->radius, v->entryLength,
                                    v->exitLength)) {
            m_valid = 0;
            v->bad = 1;
        }
    }

    // Stationing.
    double running = 0.0;
    if (DrRPlanRec* v0 = GetFirstVertex()) v0->startStation = v0->endStation = 0.0;
    for (DrRPlanRec* v = GetFirstVertex() ? GetFirstVertex()->Next() : nullptr; v; v = v->Next()) {
        DrRPlanRec* p = v->Prev();
        const double tangent = PointDistance(p->point, v->point) - p->curve.t2 - v->curve.t1;
        if (tangent < 0.0) {
            m_valid = 0;
            p->bad = v->bad = 1;
        }
        running += tangent;
        v->startStation = v->endStation = running;
        if (v->Next()) {
            running += v->curve.curveLength;
            v->endStation = running;
        }
    }
    m_totalLength = running;
    return SetExtents(r);
}

// ---- Queries ----

bool DrDbRPlan::GetPointAtStation(double x, CGePoint& point, double& direction, int& side) const {
    const DrRPlanRec* first = GetFirstVertex();
    if (!first) return false;
    CGePoint e = first->point;
    double a = first->endStation;
    for (const DrRPlanRec* v = first->Next(); v; v = v->Next()) {
        const double d = GetAngle(v->Prev()->point, v->point);
        const bool curved = HasCurve(v);
        const int turn = v->curve.leftTurn ? 1 : -1;
        if (curved) {
            double s = -2.0;
            if (std::fabs(x - v->startStation) <= kStationTolerance) s = 0.0;
            else if (std::fabs(x - v->endStation) <= kStationTolerance) s = -1.0;
            else if (x > v->startStation && x < v->endStation) s = x - v->startStation;
            if (s != -2.0 && GetTransitionPointAt(v->curve, v->point, d, s, point, &direction)) {
                side = turn;
                return true;
            }
        } else if (std::fabs(x - v->startStation) <= kStationTolerance) {
            point = v->point;
            direction = d;
            side = 0;
            return true;
        }
        CGePoint ts = v->point;
        if (curved) GetTransitionPointAt(v->curve, v->point, d, 0.0, ts, nullptr);
        if (a <= x && x <= v->startStation) {
            const double len = PointDistance(e, ts);
            const double f = len > 0.0 ? (x - a) / len : 0.0;
            point = {e.x + (ts.x - e.x) * f, e.y + (ts.y - e.y) * f};
            direction = d;
            side = 0;
            return true;
        }
        e = v->point;
        if (curved) GetTransitionPointAt(v->curve, v->point, d, -1.0, e, nullptr);
        a = v->endStation;
    }
    return false;
}

DrRPlanRec* DrDbRPlan::FindTangentAt(const CGePoint& point, double tolerance, CGePoint& foot) const {
    foot = {};
    for (DrRPlanRec* p = GetFirstVertex(); p && p->Next(); p = p->Next()) {
        const DrRPlanRec* n = p->Next();
        const double az = GetAngle(p->point, n->point);
        const CGePoint a = GetPolarPoint(p->point, az, p->curve.t2);
        const CGePoint b = GetPolarPoint(n->point, az, -n->curve.t1);
        const double len = PointDistance(a, b);
        if (!(len > 0.0)) continue;
        const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
        const double along = (point.x - a.x) * ux + (point.y - a.y) * uy;
        const double across = std::fabs((point.x - a.x) * uy - (point.y - a.y) * ux);
        if (across < tolerance && along > kTangentInside && along < len - kTangentInside) {
            foot = {a.x + ux * along, a.y + uy * along};
            return p;
        }
    }
    return nullptr;
}

void DrDbRPlan::GetCentreLine(CGePolyline& list) const {
    list.Clear();
    for (const DrRPlanRec* v = GetFirstVertex(); v; v = v->Next()) {
        if (!HasCurve(v)) {
            list.AddVertex(v->point, 0, 0.0, nullptr);
            continue;
        }
        const DrTransitionCurve& c = v->curve;
        const double alpha = GetAngle(v->Prev()->point, v->point);
        CGePoint p;
        if (GetTransitionPointAt(c, v->point, alpha, 0.0, p, nullptr)) list.AddVertex(p, 0, 0.0, nullptr);
        const double starts[3] = {0.0, c.entryLength, c.entryLength + c.arcLength};
        const double lengths[3] = {c.entryLength, c.arcLength, c.exitLength};
        const double angles[3] = {c.entryAngle, c.arcAngle, c.exitAngle};
        for (int part = 0; part < 3; ++part) {
            if (!(lengths[part] > 0.0)) continue;
            const int n = StepCount(angles[part]);
            for (int i = 1; i <= n; ++i) {
                const double s = part == 2 && i == n ? c.curveLength : starts[part] + lengths[part] * i / n;
                if (GetTransitionPointAt(c, v->point, alpha, s, p, nullptr)) list.AddVertex(p, 0, 0.0, nullptr);
            }
        }
    }
}

bool DrDbRPlan::GetStationOfPoint(const CGePoint& point, double& station) const {
    CGePolyline line;
    GetCentreLine(line);
    if (line.m_count < 2) return false;
    double along = 0.0;
    GetPolylineDistance(line, point, nullptr, &along);
    station = along;
    return true;
}

bool DrDbRPlan::WriteCSV(const char16_t* path) const {
    if (!path || !path[0]) return false;
    IoFile file;
    bool written = OpenReplacementOf(path, file, "w");
    for (const DrRPlanRec* v = GetFirstVertex(); v && written; v = v->Next()) {
        char line[2048];  // five of the longest numbers %f writes
        const int n = CFormat(line, sizeof line, "%0.3f, %0.3f, %0.3f, %0.3f, %0.3f\n", v->point.x, v->point.y,
                              v->radius, v->entryLength, v->exitLength);
        written = n > 0 && size_t(n) < sizeof line && file.Write(line, size_t(n));
    }
    return CommitReplacementOf(path, file, written);
}

// ---- File record ----

bool DrDbRPlan::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    s.WriteInt32(m_spare);
    s.WriteByte(m_showMarkers ? 1 : 0);
    s.WriteDouble(m_markerSize);
    s.WriteInt32(int32_t(m_count));
    for (const DrRPlanRec* v = GetFirstVertex(); v; v = v->Next()) {
        s.WriteDouble(v->point.x);
        s.WriteDouble(v->point.y);
        s.WriteDouble(v->radius);
        s.WriteDouble(v->entryLength);
        s.WriteDouble(v->exitLength);
    }
    return !s.HasError();
}

bool DrDbRPlan::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    DeleteAllVertices();
    m_spare = s.ReadInt32();
    m_showMarkers = s.ReadByte() ? 1 : 0;
    m_markerSize = s.ReadDouble();
    const int32_t n = s.ReadInt32();
    // Vertices are made one by one as they are read, so a damaged count
    // never allocates more than the stream holds.
    int64_t made = 0;
    while (!s.HasError() && made < n) {
        const double x = s.ReadDouble(), y = s.ReadDouble();
        const double R = s.ReadDouble(), L1 = s.ReadDouble(), L2 = s.ReadDouble();
        if (s.HasError()) break;
        AddVertex({x, y}, R, L1, L2);
        ++made;
    }
    if (made != n) s.SetError();
    m_totalLength = 0.0;
    MarkRegen();
    return !s.HasError();
}

DrDbEntity* DrDbRPlan::CloneInto(const DrCreateContext& at) {
    auto* copy = static_cast<DrDbRPlan*>(AddEntityToBlock(at.block, Create(at.block)));
    if (!copy) return nullptr;
    for (const DrRPlanRec* v = GetFirstVertex(); v; v = v->Next()) {
        auto* c = new DrRPlanRec(copy, *v);
        copy->m_vertices.Add(c);
        ++copy->m_count;
        copy->m_current = c;
    }
    copy->m_spare = m_spare;
    copy->m_showMarkers = m_showMarkers;
    copy->m_markerSize = m_markerSize;
    copy->m_totalLength = 0.0;
    copy->MarkRegen();
    return copy;
}

// ---- Display and picking ----

void DrDbRPlan::AddMarkers(CDispBuffer& buffer, const DrRPlanRec* v) const {
    const DrTransitionCurve& c = v->curve;
    const double s = m_markerSize;
    const double normal = c.leftTurn ? kGeHalfPi : -kGeHalfPi;
    const double alpha = GetAngle(v->Prev()->point, v->point);
    auto endTick = [&](const CGePoint& p, double t) {
        const double m = t + normal;
        const CGePoint q = GetPolarPoint(p, m, -s / 5.0);
        buffer.AddSegment(GetPolarPoint(p, m, s), q);
        buffer.AddSegment(GetPolarPoint(q, t, -s / 10.0), GetPolarPoint(q, t, s / 10.0));
    };
    auto innerTick = [&](double at) {
        CGePoint p;
        double t = 0.0;
        if (GetTransitionPointAt(c, v->point, alpha, at, p, &t)) buffer.AddSegment(GetPolarPoint(p, t + normal, s / 2.0), p);
    };
    CGePoint p;
    if (GetTransitionPointAt(c, v->point, alpha, 0.0, p, nullptr)) endTick(p, alpha);
    if (GetTransitionPointAt(c, v->point, alpha, -1.0, p, nullptr)) endTick(p, GetAngle(v->point, v->Next()->point));
    if (c.entryLength > 0.0) innerTick(c.entryLength);
    if (c.exitLength > 0.0) innerTick(c.curveLength - c.exitLength);
}

void DrDbRPlan::Tessellate(CDispBuffer& buffer) {
    buffer.Reset();
    CGePolyline line;
    GetCentreLine(line);
    if (line.m_count > 1) buffer.AddVertexList(line, 0);
    if (m_showMarkers) {
        for (const DrRPlanRec* v = GetFirstVertex(); v; v = v->Next()) {
            if (HasCurve(v) && v->curve.deflection > 0.0) AddMarkers(buffer, v);
        }
    }
    if (buffer.m_chain) buffer.ApplyInsXform(buffer.m_chain);
}

bool DrDbRPlan::HitRect(const CGeRect& rect, bool crossing, bool) {
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!crossing || !e.Overlaps(rect)) return false;
    CDispBuffer& b = ScratchBuffer();
    b.Clear();
    Tessellate(b);
    return b.m_partCount > 0 && b.IntersectsRect(rect);
}

// ---- Snapshots and grips ----

int DrDbRPlan::GetGeometrySize() const { return kSnapshotHeaderSize + int(m_count) * kSnapshotRecordSize; }

void DrDbRPlan::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    SnapPutUInt64(p, uint64_t(m_count));
    for (const DrRPlanRec* v = GetFirstVertex(); v; v = v->Next()) {
        for (double d : {v->point.x, v->point.y, v->radius, v->entryLength, v->exitLength, v->startStation,
                         v->endStation})
            SnapPutDouble(p, d);
        SnapPutByte(p, v->curve.leftTurn);
        ForCurveDoubles(v->curve, [&](const double& d) { SnapPutDouble(p, d); });
    }
}

void DrDbRPlan::SetGeometry(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    const uint64_t n = SnapGetUInt64(p);
    // A snapshot of another chain length belongs to another chain: it is
    // not applied.
    if (n != uint64_t(m_count)) return;
    for (DrRPlanRec* v = GetFirstVertex(); v; v = v->Next()) {
        SnapGetDoubles(p, {&v->point.x, &v->point.y, &v->radius, &v->entryLength, &v->exitLength, &v->startStation,
                           &v->endStation});
        v->curve.leftTurn = SnapGetByte(p);
        ForCurveDoubles(v->curve, [&](double& d) { d = SnapGetDouble(p); });
    }
    MarkRegen();
}

bool DrDbRPlan::GetGripPoint(int index, DrGrip& grip) {
    const DrRPlanRec* v = GetVertex(index);
    if (!v) return false;
    grip.kind = kGripSquare;
    grip.point = v->point;
    grip.refPoint = v->point;
    return true;
}

bool DrDbRPlan::MoveGrip(int index, const CGePoint& point, uint32_t) {
    DrRPlanRec* v = GetVertex(index);
    if (!v) return false;
    MoveVertex(v, point);
    return true;
}

// ---- Properties ----

bool DrDbRPlan::GetPropRow(int row, DrPropRowDef& def) {
    struct Row {
        int32_t id;
        const char16_t* key;
    };
    static const Row rows[26] = {
        {0, u"PROP_RPLAN"},           {6301, u"PROP_RPLAN_LEN"},      {6302, u"PROP_RPLAN_MARKARC"},
        {6303, u"PROP_RPLAN_MARKSIZE"}, {6311, u"PROP_RPLAN_NVERS"},  {0, u"PROP_RPLAN_VER"},
        {6312, u"PROP_RPLAN_IVER"},     {10041, u"PROP_RPLAN_X"},     {10042, u"PROP_RPLAN_Y"},
        {10043, u"PROP_RPLAN_ANGLE"},   {10044, u"PROP_RPLAN_DIRANG"}, {10045, u"PROP_RPLAN_R"},
        {10046, u"PROP_RPLAN_L1"},      {10053, u"PROP_RPLAN_ARCLEN"}, {10047, u"PROP_RPLAN_L2"},
        {10048, u"PROP_RPLAN_ANGL1"},   {10049, u"PROP_RPLAN_ANGARC"}, {10050, u"PROP_RPLAN_ANGL2"},
        {10051, u"PROP_RPLAN_BISEC"},   {10055, u"PROP_RPLAN_LINE1"}, {10056, u"PROP_RPLAN_T1"},
        {10057, u"PROP_RPLAN_T2"},      {10058, u"PROP_RPLAN_LINE2"}, {10059, u"PROP_RPLAN_DIST1"},
        {10054, u"PROP_RPLAN_CURVLEN"}, {10060, u"PROP_RPLAN_DIST2"},
    };
    if (row < 0 || row >= 26) return false;
    const Row& r = rows[row];
    if (r.id == 0) {
        def.SetHeading(LangTable().GetText(r.key), row == 0 ? 0 : 1);
        return true;
    }
    const bool editable = r.id == 6302 || r.id == 6303 || r.id == 6312;
    def.Set(r.id, r.id == 6302 ? DrPropRowDef::kChoice : DrPropRowDef::kEdit, r.key, editable ? 0 : 1);
    if (r.id == 6302) def.SetChoiceTexts(LangTable().GetText(u"PROP_NO"), LangTable().GetText(u"PROP_YES"), u"");
    return true;
}

namespace {

// The plan's rows. Undo keeps snapshots of the chain, so no row is restored
// from a property record.
const DrPropEntry<DrDbRPlan> kRPlanProps[] = {
    {6301, DrPropForm::kLength, [](DrDbRPlan& p) { return p.GetTotalLength(); }, nullptr},
    {6302, DrPropForm::kFlag, [](DrDbRPlan& p) { return p.GetShowMarkers() ? 1.0 : 0.0; },
     [](DrDbRPlan& p, double v) {
         p.SetShowMarkers(v != 0.0);
         return 1;
     },
     kPropRowNoParse},
    {6303, DrPropForm::kLength, [](DrDbRPlan& p) { return p.GetMarkerSize(); },
     [](DrDbRPlan& p, double v) {
         p.SetMarkerSize(v);
         return 1;
     }},
    {6311, DrPropForm::kInt, [](DrDbRPlan& p) { return double(p.GetVertexCount()); }, nullptr},
    {6312, DrPropForm::kInt,
     [](DrDbRPlan& p) { return p.GetCurrentVertex() ? double(p.IndexOf(p.GetCurrentVertex())) : -1.0; },
     [](DrDbRPlan& p, double v) { return p.SetCurrentVertex(int64_t(v)) ? 1 : 0; }},
};

// A vertex's rows (read-only). The deflection (10043) and the curve's angles
// (10048-10050) are shown as angles of their own (GetPropText).
const DrPropEntry<const DrRPlanRec> kRPlanVertexProps[] = {
    {10041, DrPropForm::kLength, [](const DrRPlanRec& v) { return v.point.x; }, nullptr},
    {10042, DrPropForm::kLength, [](const DrRPlanRec& v) { return v.point.y; }, nullptr},
    {10043, DrPropForm::kNumber, [](const DrRPlanRec& v) { return v.plan ? v.plan->GetDeflection(&v) : 0.0; }, nullptr},
    {10044, DrPropForm::kAngle, [](const DrRPlanRec& v) { return v.Next() ? GetAngle(v.point, v.Next()->point) : 0.0; },
     nullptr},
    {10045, DrPropForm::kLength, [](const DrRPlanRec& v) { return v.radius; }, nullptr},
    {10046, DrPropForm::kLength, [](const DrRPlanRec& v) { return v.entryLength; }, nullptr},
    {10047, DrPropForm::kLength, [](const DrRPlanRec& v) { return v.exitLength; }, nullptr},
    {10048, DrPropForm::kNumber, [](const DrRPlanRec& v) { return v.curve.entryAngle; }, nullptr},
    {10049, DrPropForm::kNumber, [](const DrRPlanRec& v) { return v.curve.arcAngle; }, nullptr},
    {10050, DrPropForm::kNumber, [](const DrRPlanRec& v) { return v.curve.exitAngle; }, nullptr},
    {10051, DrPropForm::kLength, [](const DrRPlanRec& v) { return v.curve.external; }, nullptr},
    {10052, DrPropForm::kLength, [](const DrRPlanRec& v) { return v.curve.tangentExcess; }, nullptr},
    {10053, DrPropForm::kLength, [](const DrRPlanRec& v) { return v.curve.arcLength; }, nullptr},
    {10054, DrPropForm::kLength, [](const DrRPlanRec& v) { return v.curve.curveLength; }, nullptr},
    {10055, DrPropForm::kLength,
     [](const DrRPlanRec& v) { return v.Prev() ? v.startStation - v.Prev()->endStation : 0.0; }, nullptr},
    {10056, DrPropForm::kLength, [](const DrRPlanRec& v) { return v.curve.t1; }, nullptr},
    {10057, DrPropForm::kLength, [](const DrRPlanRec& v) { return v.curve.t2; }, nullptr},
    {10058, DrPropForm::kLength,
     [](const DrRPlanRec& v) { return v.Next() ? v.Next()->startStation - v.endStation : 0.0; }, nullptr},
    {10059, DrPropForm::kLength, [](const DrRPlanRec& v) { return v.startStation; }, nullptr},
    {10060, DrPropForm::kLength, [](const DrRPlanRec& v) { return v.endStation; }, nullptr},
};

}  // namespace

// The deflection is taken from the vertex's own plan.
bool RPlanVertexValue(const DrDbRPlan&, const DrRPlanRec& vertex, int id, double& out) {
    DrPropValue v;
    if (!PropTableGet(vertex, kRPlanVertexProps, id, v)) return false;
    out = v.doubleValue;
    return true;
}

bool DrDbRPlan::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    if (id < kEntPropClassFirst) return GetBasePropText(id, out, capacity);
    if (EntTableText(*this, kRPlanProps, id, out, capacity)) return true;
    if (!m_current) return false;
    const DrRPlanRec& vertex = *m_current;
    const DrDrawingSettings& st = SettingsOf(*this);
    double value = 0.0;
    if (id == 10043 && RPlanVertexValue(*this, vertex, id, value)) {
        // The deflection's size, and the side the chain turns to.
        const int n = PropAngleRender(st, std::fabs(value), out, capacity);
        if (value != 0.0) {
            const char16_t* word = value > 0.0 ? u" Left" : u" Right";
            size_t i = size_t(n);
            for (; *word && i + 1 < capacity; ++word) out[i++] = *word;
            if (capacity > 0) out[std::min(i, capacity - 1)] = 0;
        }
        return true;
    }
    if (id >= 10048 && id <= 10050 && RPlanVertexValue(*this, vertex, id, value)) {
        PropAngleRender(st, value, out, capacity);
        return true;
    }
    return PropTableText(vertex, kRPlanVertexProps, id, st, out, capacity);
}

bool DrDbRPlan::SetPropText(int id, const char16_t* text) {
    if (id < kEntPropClassFirst) return SetBasePropText(id, text);
    if (id == 6302) {
        // Any number but 0 shows the markers.
        m_showMarkers = PropParseNumber(text) != 0.0 ? 1 : 0;
    } else if (!EntTableParse(*this, kRPlanProps, id, text)) {
        return false;
    }
    MarkRegen();
    return true;
}

bool DrDbRPlan::GetPropValue(int id, DrPropValue& s) {
    if (EntTableGetValue(*this, kRPlanProps, id, s)) return true;
    return id >= kEntPropClassFirst && m_current && PropTableGet(std::as_const(*m_current), kRPlanVertexProps, id, s);
}

int DrDbRPlan::SetPropValue(int id, const DrPropValue& s) { return EntTableSetValue(*this, kRPlanProps, id, s); }
