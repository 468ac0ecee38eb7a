// The linear dimension: geometry, drawing, record and property rows.
#include "entities/dims/DrDbDimLin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/CWvStream.h"
#include "database/CDispBuffer.h"
#include "database/DrDbBlock.h"
#include "database/DrDbDimStyle.h"
#include "database/DrPropRowDef.h"
#include "database/DrPropSlots.h"
#include "database/DrSelSet.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrEntChange.h"
#include "entities/basic/DrPropText.h"
#include "entities/curves/CurveSupport.h"
#include "entities/dims/DrDbLeader.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kOutsideFactor = 1.15;
constexpr double kCutGrowth = 0.003;
constexpr double kSameCut = 1e-7;
constexpr int kMaxCuts = 1000;
constexpr uint8_t kArrowFilledKind = 22;

void PutD(uint8_t* p, double v) { std::memcpy(p, &v, 8); }
double GetD(const uint8_t* p) { double v; std::memcpy(&v, p, 8); return v; }
void PutP(uint8_t* p, const CGePoint& q) { PutD(p, q.x); PutD(p + 8, q.y); }
CGePoint GetP(const uint8_t* p) { return {GetD(p), GetD(p + 8)}; }

CGePoint Unit(const CGePoint& from, const CGePoint& to) {
    const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
    return len > 0.0 ? CGePoint{dx / len, dy / len} : CGePoint{0.0, 0.0};
}

// Inside the closed polygon by the even-odd rule; a point on an edge counts
// as inside.
bool InsidePolygon(const CGePoint* poly, int n, const CGePoint& p) {
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const CGePoint& a = poly[j];
        const CGePoint& b = poly[i];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (std::fabs(cross) <= 1e-9 * std::max(1.0, len) && p.x >= std::min(a.x, b.x) - 1e-12 &&
            p.x <= std::max(a.x, b.x) + 1e-12 && p.y >= std::min(a.y, b.y) - 1e-12 && p.y <= std::max(a.y, b.y) + 1e-12)
            return true;
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Draws the piece a-b less what lies inside the text box.
void AddCutPiece(CDispBuffer& buffer, const CGePoint& a, const CGePoint& b, const CGePoint* box) {
    std::vector<CGePoint> cuts;
    for (int i = 0; i < 4 && int(cuts.size()) < kMaxCuts; ++i) {
        const CGePoint& p = box[i];
        const CGePoint& q = box[(i + 1) % 4];
        const double rx = b.x - a.x, ry = b.y - a.y, ex = q.x - p.x, ey = q.y - p.y;
        const double d = rx * ey - ry * ex;
        if (d == 0.0) continue;
        const double wx = p.x - a.x, wy = p.y - a.y;
        const double t = (wx * ey - wy * ex) / d, u = (wx * ry - wy * rx) / d;
        if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) continue;
        const CGePoint c{a.x + t * rx, a.y + t * ry};
        bool seen = false;
        for (const CGePoint& k : cuts) seen = seen || (std::fabs(k.x - c.x) <= kSameCut && std::fabs(k.y - c.y) <= kSameCut);
        if (!seen) cuts.push_back(c);
    }
    if (cuts.empty()) {
        buffer.AddSegment(a, b);
    } else if (cuts.size() == 1) {
        if (!InsidePolygon(box, 4, a)) buffer.AddSegment(a, cuts[0]);
        else buffer.AddSegment(cuts[0], b);
    } else {
        const double d0 = std::hypot(cuts[0].x - a.x, cuts[0].y - a.y);
        const double d1 = std::hypot(cuts[1].x - a.x, cuts[1].y - a.y);
        const CGePoint& nearer = d0 <= d1 ? cuts[0] : cuts[1];
        const CGePoint& farther = d0 <= d1 ? cuts[1] : cuts[0];
        buffer.AddSegment(a, nearer);
        buffer.AddSegment(farther, b);
    }
}

// The text box grown by g with mitred corners.
void GrowBox(const CGePoint* box, double g, CGePoint* out) {
    for (int i = 0; i < 4; ++i) {
        const CGePoint u = Unit(box[(i + 3) % 4], box[i]);
        const CGePoint v = Unit(box[(i + 1) % 4], box[i]);
        out[i] = {box[i].x + g * (u.x + v.x), box[i].y + g * (u.y + v.y)};
    }
}

}  // namespace

void RegisterDimEntities() {
    DrDbDimLin::Register();
    DrDbLeader::Register();
}

DrDbDimLin::DrDbDimLin(DrDbBlock* block, uint64_t id) : DrDbDim(kEntDimLinear, block, id) {}

void DrDbDimLin::Register() {
    RegisterEntityClass(kEntDimLinear, [](DrDbBlock* b) -> DrDbEntity* { return DrDbDimLin::Create(b); });
}

// ---- Geometry ----

void DrDbDimLin::ComputeLineEnds(const CGePoint& through, CGePoint& start, CGePoint& end) const {
    auto project = [&](CGePoint p) {
        RotatePoint(p, through, -m_angle);
        p.y = through.y;
        RotatePoint(p, through, m_angle);
        return p;
    };
    start = project(m_dp1);
    end = project(m_dp2);
}

void DrDbDimLin::UpdateLine() {
    ComputeLineEnds(m_tp, m_lineStart, m_lineEnd);
    SetMeasurement(std::hypot(m_lineEnd.x - m_lineStart.x, m_lineEnd.y - m_lineStart.y));
    m_lineAngle = ::GetAngle(m_lineStart, m_lineEnd);
}

void DrDbDimLin::GetGeometry(uint8_t* b) const {
    PutP(b, m_dp1);
    PutP(b + 16, m_dp2);
    PutP(b + 32, m_tp);
    PutP(b + 48, m_lineStart);
    PutP(b + 64, m_lineEnd);
    PutD(b + 80, m_angle);
    PutD(b + 88, m_lineAngle);
    b[96] = 0;
}

void DrDbDimLin::SetGeometry(const uint8_t* b) {
    m_dp1 = GetP(b);
    m_dp2 = GetP(b + 16);
    m_tp = GetP(b + 32);
    m_lineStart = GetP(b + 48);
    m_lineEnd = GetP(b + 64);
    m_angle = GetD(b + 80);
    m_lineAngle = GetD(b + 88);
}

void DrDbDimLin::RecordGeometryChange(const uint8_t* s) {
    const double old[7] = {GetD(s), GetD(s + 8), GetD(s + 16), GetD(s + 24), GetD(s + 32), GetD(s + 40), GetD(s + 80)};
    const double now[7] = {m_dp1.x, m_dp1.y, m_dp2.x, m_dp2.y, m_tp.x, m_tp.y, m_angle};
    const int ids[7] = {kIdDp1X, kIdDp1Y, kIdDp2X, kIdDp2Y, kIdTpX, kIdTpY, kIdAngle};
    for (int i = 0; i < 7; ++i)
        if (!CurveSame(old[i], now[i])) ReportPropDouble(*this, ids[i], old[i], now[i]);
}

void DrDbDimLin::Finish(const uint8_t* snapshot, bool regen) {
    if (regen) Regen();
    if (!EntRecordsNothing(*this)) RecordGeometryChange(snapshot);
}

void DrDbDimLin::SetDefPoint1(const CGePoint& p) {
    uint8_t snap[kGeometrySize];
    GetGeometry(snap);
    m_dp1 = p;
    if (IsTextCentred()) {
        CGePoint s, e;
        ComputeLineEnds(m_tp, s, e);
        m_tp = {(s.x + e.x) / 2, (s.y + e.y) / 2};
    }
    Finish(snap, true);
}

void DrDbDimLin::SetDefPoint2(const CGePoint& p) {
    uint8_t snap[kGeometrySize];
    GetGeometry(snap);
    m_dp2 = p;
    if (IsTextCentred()) {
        CGePoint s, e;
        ComputeLineEnds(m_tp, s, e);
        m_tp = {(s.x + e.x) / 2, (s.y + e.y) / 2};
    }
    Finish(snap, true);
}

void DrDbDimLin::SetTextPoint(const CGePoint& p, double snap, bool alongLine) {
    uint8_t shot[kGeometrySize];
    GetGeometry(shot);
    SetDimFlags(GetDimFlags() & ~kFlagTextCentred);
    if (snap < 0.0) {
        const DrDbDimStyle* s = GetDimStyle();
        snap = s ? s->GetTextHeight() * s->GetOverallScale() / 2.0 : 0.0;
    }
    if (snap == 0.0) {
        m_tp = p;
    } else {
        CGePoint s, e;
        ComputeLineEnds(m_tp, s, e);
        const double phi = ::GetAngle(s, e);
        const double xm = s.x + std::hypot(e.x - s.x, e.y - s.y) / 2.0;
        CGePoint q = p;
        RotatePoint(q, s, -phi);
        bool snapped = false;
        if (alongLine) {
            if (std::fabs(q.x - xm) < snap) {
                q.x = xm;
                snapped = true;
                SetDimFlags(GetDimFlags() | kFlagTextCentred);
            }
        } else if (std::fabs(q.y - s.y) < snap) {
            q.y = s.y;
            snapped = true;
            if (std::fabs(q.x - xm) < snap) {
                q.x = xm;
                SetDimFlags(GetDimFlags() | kFlagTextCentred);
            }
        }
        if (snapped) RotatePoint(q, s, phi);
        m_tp = snapped ? q : p;
    }
    MarkRegen();
    Finish(shot, false);
}

void DrDbDimLin::SetAngle(double angle) {
    uint8_t snap[kGeometrySize];
    GetGeometry(snap);
    m_angle = NormalizeAngle(angle);
    Finish(snap, true);
}

// ---- Drawing ----

void DrDbDimLin::Tessellate(CDispBuffer& buffer) {
    const DrDbDimStyle* style = GetDimStyle();
    const bool horizontal = style && style->GetTextAlignment() != 0;
    const double overall = style ? style->GetOverallScale() : 1.0;
    const double d = std::fabs((style ? style->GetTextOffset() : 0.0) * overall);
    const int64_t firstPoint = buffer.m_pointCount;

    DrDimTextLayout text;
    TessellateText(GetDisplayText(), m_tp, horizontal ? 0.0 : m_angle, buffer.m_chain, buffer.m_viewScale,
                   buffer.m_curveResolution, text);
    const double w = horizontal ? 0.0 : text.boxWidth;
    double t1, l1, t2, l2;
    GetArrowExtent(0, t1, l1);
    GetArrowExtent(1, t2, l2);
    const double m = GetMeasurement();
    const bool outside = (l1 + l2) * kOutsideFactor > m;

    // Positions along the dimension line, measured from its start.
    const CGePoint s = m_lineStart, e = m_lineEnd;
    const CGePoint u{std::cos(m_lineAngle), std::sin(m_lineAngle)};
    const double xT = (m_tp.x - s.x) * u.x + (m_tp.y - s.y) * u.y;
    const double xS = 0.0, xE = m;
    auto at = [&](double x) { return CGePoint{s.x + x * u.x, s.y + x * u.y}; };
    struct Piece { double from, to; };
    std::vector<Piece> pieces;
    if (outside) {
        pieces.push_back({xT < xS - 2 * l1 ? xT - w / 2 : xS - 2 * l1, xS - t1});
        pieces.push_back({xS, xE});
        pieces.push_back({xE + t2, xT > xE + 2 * l2 ? xT + w / 2 : xE + 2 * l2});
    } else {
        if (xT < xS) pieces.push_back({xT - w / 2, xS});
        pieces.push_back({xS + t1, xE - t2});
        if (xT > xE) pieces.push_back({xE, xT + w / 2});
    }
    CGePoint cutBox[4];
    GrowBox(text.box, kCutGrowth * d, cutBox);
    for (const Piece& p : pieces) AddCutPiece(buffer, at(p.from), at(p.to), cutBox);

    // Extension lines from near the definition points to beyond the line.
    const double o = overall * (style ? style->GetExtensionOffset() : 0.0);
    const double beyond = overall * (style ? style->GetExtensionBeyond() : 0.0);
    for (int k = 0; k < 2; ++k) {
        const CGePoint dp = k == 0 ? m_dp1 : m_dp2;
        const CGePoint end = k == 0 ? s : e;
        CGePoint dir = Unit(dp, end);
        if (dir.x == 0.0 && dir.y == 0.0) dir = {1.0, 0.0};
        buffer.AddPoint(dp);
        buffer.AddSegment({dp.x + o * dir.x, dp.y + o * dir.y}, {end.x + beyond * dir.x, end.y + beyond * dir.y});
    }

    // Arrowheads, turned round when they sit outside the extension lines.
    const double turn = outside ? kPi : 0.0;
    for (int k = 0; k < 2; ++k) {
        CGePoint pts[DrDbDimStyle::kArrowMaxPoints];
        int count = 0;
        bool filled = false;
        const double dir = m_lineAngle + (k == 0 ? 0.0 : kPi) + turn;
        if (GetArrowShape(k, k == 0 ? s : e, dir, pts, count, filled))
            DimAddPart(buffer, pts, size_t(count), filled ? kArrowFilledKind : 0);
    }
    EmitText(buffer, text);
    DimApplyChain(buffer, firstPoint);
    buffer.m_outlineParts = buffer.m_partCount;
}

double DrDbDimLin::Regen() {
    ClearRegenMark();
    UpdateLine();
    UpdateMeasurementText();
    CDispBuffer& b = DimScratchBuffer();
    Tessellate(b);
    CGeRect r;
    b.GetExtents(r);
    return SetExtents(r);
}

bool DrDbDimLin::HitRect(const CGeRect& rect, bool crossing, bool) {
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!crossing || !e.Overlaps(rect)) return false;
    CDispBuffer& b = DimScratchBuffer();
    b.m_curveResolution = 1;
    Tessellate(b);
    return b.IntersectsRect(rect);
}

// ---- Grips and transforms ----

bool DrDbDimLin::GetGripPoint(int index, DrGrip& grip) {
    CGePoint s, e;
    ComputeLineEnds(m_tp, s, e);
    const CGePoint pts[5] = {m_dp1, m_dp2, m_tp, s, e};
    if (index < 0 || index > 4) return false;
    grip.point = grip.refPoint = pts[index];
    grip.kind = kGripSquare;
    return true;
}

bool DrDbDimLin::MoveGrip(int index, const CGePoint& p, uint32_t) {
    switch (index) {
        case 0: SetDefPoint1(p); return true;
        case 1: SetDefPoint2(p); return true;
        case 2: SetTextPoint(p, -1.0, false); return true;
        case 3: case 4: {
            // The line moves parallel to itself through the point.
            const CGePoint n{-std::sin(m_angle), std::cos(m_angle)};
            const double across = (p.x - m_tp.x) * n.x + (p.y - m_tp.y) * n.y;
            m_tp = {m_tp.x + across * n.x, m_tp.y + across * n.y};
            return true;
        }
        default: return false;
    }
}

void DrDbDimLin::Move(double dx, double dy) {
    uint8_t snap[kGeometrySize];
    GetGeometry(snap);
    for (CGePoint* p : {&m_dp1, &m_dp2, &m_tp}) {
        p->x += dx;
        p->y += dy;
    }
    Finish(snap, false);
}

void DrDbDimLin::Scale(const CGePoint* base, double sx, double sy) {
    uint8_t snap[kGeometrySize];
    GetGeometry(snap);
    const CGePoint b = base ? *base : CGePoint{};
    for (CGePoint* p : {&m_dp1, &m_dp2, &m_tp}) *p = {b.x + (p->x - b.x) * sx, b.y + (p->y - b.y) * sy};
    Finish(snap, true);
}

double DrDbDimLin::Rotate(const CGePoint* base, double angle) {
    uint8_t snap[kGeometrySize];
    GetGeometry(snap);
    const CGePoint b = base ? *base : CGePoint{};
    for (CGePoint* p : {&m_dp1, &m_dp2, &m_tp}) RotatePoint(*p, b, angle);
    m_angle = NormalizeAngle(m_angle + angle);
    Finish(snap, false);
    return angle;
}

void DrDbDimLin::Mirror(const CGeLine& line) {
    uint8_t snap[kGeometrySize];
    GetGeometry(snap);
    CGePoint s, e;
    ComputeLineEnds(m_tp, s, e);
    for (CGePoint* p : {&m_dp1, &m_dp2, &m_tp, &s, &e}) MirrorPoint(*p, line);
    m_lineStart = s;
    m_lineEnd = e;
    m_angle = (s.x == e.x && s.y == e.y) ? 0.0 : ::GetAngle(s, e);
    Finish(snap, false);
}

// ---- Record ----

bool DrDbDimLin::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    WriteDimHead(s);
    for (double v : {m_dp1.x, m_dp1.y, m_dp2.x, m_dp2.y, m_tp.x, m_tp.y, m_angle}) s.WriteDouble(v);
    WriteOverride(s);
    return !s.HasError();
}

bool DrDbDimLin::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s) || !ReadDimHead(s)) return false;
    m_dp1.x = s.ReadDouble();
    m_dp1.y = s.ReadDouble();
    m_dp2.x = s.ReadDouble();
    m_dp2.y = s.ReadDouble();
    m_tp.x = s.ReadDouble();
    m_tp.y = s.ReadDouble();
    if (s.m_fileVersion < 54) SetElevation(s.ReadDouble());
    m_angle = s.ReadDouble();
    if (!ReadOverride(s) || s.HasError()) return false;
    SetFlag(kEntFlagDimension, true);
    return true;
}

DrDbEntity* DrDbDimLin::CloneInto(DrDbBlock* target) {
    if (!target) return nullptr;
    auto* c = static_cast<DrDbDimLin*>(target->AddEntity(Create(target)));
    if (!c) return nullptr;
    c->CopyDimFrom(*this);
    c->m_dp1 = m_dp1;
    c->m_dp2 = m_dp2;
    c->m_tp = m_tp;
    c->m_angle = m_angle;
    return c;
}

void DrDbDimLin::ResolveRefs(const DrDbEntity* source, DrDrawing* target) {
    const auto* dim = source && source->GetType() == GetType() ? static_cast<const DrDbDim*>(source) : this;
    ImportDimStyle(*dim, target);
}

// ---- Properties ----

bool DrDbDimLin::GetPropRow(int row, DrPropRowDef& def) {
    static const struct { int id; const char16_t* key; } rows[] = {
        {0, u"PROP_DIM"}, {kIdStyle, nullptr}, {kIdAngle, u"PROP_DIM_ANGLE"}, {kIdDp1X, u"PROP_DIM_DP1X"},
        {kIdDp1Y, u"PROP_DIM_DP1Y"}, {kIdDp2X, u"PROP_DIM_DP2X"}, {kIdDp2Y, u"PROP_DIM_DP2Y"},
        {kIdTpX, u"PROP_DIM_TPX"}, {kIdTpY, u"PROP_DIM_TPY"}, {kIdMeasurement, nullptr}, {kIdOverride, nullptr},
    };
    if (row < 0 || row >= 11) return false;
    if (row == 0) {
        CurveHeadingRow(def, rows[0].key);
        return true;
    }
    if (!rows[row].key) return GetDimPropRow(rows[row].id, def);
    def.Set(rows[row].id, DrPropRowDef::kEdit, rows[row].key, 0);
    return true;
}

bool DrDbDimLin::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    const DrDrawingSettings& st = SettingsOf(*this);
    switch (id) {
        case kIdAngle: PropAngleText(st, m_angle, out, capacity); return true;
        case kIdDp1X: case kIdDp1Y: case kIdDp2X: case kIdDp2Y: case kIdTpX: case kIdTpY:
            GetPropValue(id);
            PropLengthText(st, PropSlots().doubleValue, out, capacity);
            return true;
        default: return GetDimPropText(id, out, capacity);
    }
}

bool DrDbDimLin::SetPropText(int id, const char16_t* text) {
    if (!text) return false;
    const double v = PropParseNumber(text);
    switch (id) {
        case kIdAngle: SetAngle(PropParseDirection(SettingsOf(*this), text)); return true;
        case kIdDp1X: SetDefPoint1X(v); return true;
        case kIdDp1Y: SetDefPoint1Y(v); return true;
        case kIdDp2X: SetDefPoint2X(v); return true;
        case kIdDp2Y: SetDefPoint2Y(v); return true;
        case kIdTpX: SetTextPointX(v); return true;
        case kIdTpY: SetTextPointY(v); return true;
        default: return SetDimPropText(id, text);
    }
}

bool DrDbDimLin::GetPropValue(int id) {
    if (id < 5100) return GetBaseProp(id);
    double& v = PropSlots().doubleValue;
    switch (id) {
        case kIdAngle: v = m_angle; return true;
        case kIdDp1X: v = m_dp1.x; return true;
        case kIdDp1Y: v = m_dp1.y; return true;
        case kIdDp2X: v = m_dp2.x; return true;
        case kIdDp2Y: v = m_dp2.y; return true;
        case kIdTpX: v = m_tp.x; return true;
        case kIdTpY: v = m_tp.y; return true;
        default: return GetDimPropValue(id);
    }
}

int DrDbDimLin::SetPropValue(int id, int kind) {
    if (id < 5100) return SetBaseProp(id, kind);
    const double v = PropSlots().doubleValue;
    switch (id) {
        case kIdAngle: SetAngle(v); return 1;
        case kIdDp1X: SetDefPoint1X(v); return 1;
        case kIdDp1Y: SetDefPoint1Y(v); return 1;
        case kIdDp2X: SetDefPoint2X(v); return 1;
        case kIdDp2Y: SetDefPoint2Y(v); return 1;
        case kIdTpX: SetTextPointX(v); return 1;
        case kIdTpY: SetTextPointY(v); return 1;
        default: {
            const int r = SetDimPropValue(id, kind);
            return r < 0 ? 0 : r;
        }
    }
}
