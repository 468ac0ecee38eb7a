// The terrain model's triangulation runs: the preparation shared by the run
// at once and the step mode, and the commit of the triangles made. Nothing
// of the model changes before a run commits: a refused, failed or cancelled
// run leaves points, marks and triangles as they were.
#include <algorithm>
#include <cmath>
#include <new>

#include "geometry/CGePolyline.h"
#include "tin/CTinModel.h"
#include "tin/TinPolygon.h"

namespace {

double SignedArea(const std::vector<CGePoint>& v) {
    double s = 0.0;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const CGePoint& a = v[i];
        const CGePoint& b = v[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    return 0.5 * s;
}

}  // namespace

void CTinModel::RestoreMarks(const std::vector<int32_t>& saved) {
    size_t i = 0;
    for (CTinPoint* p = FirstPoint(); p && i < saved.size(); p = p->Next()) p->m_triMark = saved[i++];
}

bool CTinModel::Prepare(CTinTriangulator& tri, bool withReach, int64_t& used, std::vector<int32_t>& saved) {
    used = 0;
    if (m_bnd.size() < 3) return false;
    saved.clear();
    saved.reserve(static_cast<size_t>(m_pointCount));
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) {
        saved.push_back(p->m_triMark);
        p->m_triMark = kTinUnused;
    }
    for (CTinPoint* p : m_bnd) p->m_triMark = kTinBoundaryVertex;
    CGePolyline outline;
    BuildBndPolygon(outline);
    std::vector<CGePoint> poly;
    for (CGeVertex* v = outline.GetFirst(); v; v = v->Next()) poly.push_back(v->GetPoint());
    bool finite = true;
    for (const CGePoint& v : poly) finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
    if (!finite) {
        RestoreMarks(saved);
        return false;
    }
    if (poly.size() < 3 || SignedArea(poly) >= 0.0) std::reverse(poly.begin(), poly.end());
    TinPolygon inside;
    inside.Assign(poly);
    const double tol = VertexListSettings().pointTolerance;
    int64_t marked = 0;
    for (CTinPoint* p = FirstPoint(); p; p = p->Next()) {
        if (p->m_triMark == kTinBoundaryVertex) {
            ++marked;
        } else if (inside.Inside(p->x, p->y, tol)) {
            p->m_triMark = kTinInside;
            ++marked;
        }
    }
    bool ok = tri.Init(marked);
    for (CTinPoint* p = FirstPoint(); p && ok; p = p->Next()) {
        if (p->m_triMark != kTinUnused) ok = tri.AddPoint(p, p->x, p->y);
    }
    if (ok) {
        std::vector<double> xy;
        xy.reserve(poly.size() * 2);
        for (const CGePoint& v : poly) {
            xy.push_back(v.x);
            xy.push_back(v.y);
        }
        std::vector<int64_t> entry(poly.size());
        tri.FindPoints(xy.data(), static_cast<int64_t>(poly.size()), 1e-5, entry.data());
        for (size_t i = 0; i < poly.size() && ok; ++i) {
            const int64_t a = entry[i];
            const int64_t b = entry[(i + 1) % poly.size()];
            if (a < 0 || b < 0) ok = false;
            else if (a != b) tri.AddFrontEdge(a, b);
        }
    }
    if (ok) {
        tri.SetReach2(withReach && 3.0 * m_bndDistance >= 0.0 ? 9.0 * m_bndDistance * m_bndDistance : 0.0);
        ok = tri.Start();
    }
    if (!ok) {
        tri.Free();
        RestoreMarks(saved);
        return false;
    }
    used = marked;
    return true;
}

void CTinModel::CommitTriangles(const CTinTriangulator& tri, int64_t* made) {
    DelTriansInBnd();
    int64_t n = 0;
    for (int64_t i = 0; i < tri.TriangleCount(); ++i) {
        const CTinTriangulator::Triangle& t = tri.GetTriangle(i);
        CTinPoint* a = tri.GetEntry(t.a).point;
        CTinPoint* b = tri.GetEntry(t.b).point;
        CTinPoint* c = tri.GetEntry(t.c).point;
        if (AddTrian(a, b, c)) ++n;
    }
    m_switches[kTinShowTrians] = 1;
    if (made) *made = n;
}

bool CTinModel::Triangulate(int64_t* pointsUsed, int64_t* trianglesMade, CTinTriangulator::Callback progress,
                            uint64_t user) {
    if (pointsUsed) *pointsUsed = 0;
    if (trianglesMade) *trianglesMade = 0;
    try {
        CTinTriangulator tri;
        int64_t used = 0;
        std::vector<int32_t> saved;
        if (!Prepare(tri, true, used, saved)) return false;
        if (pointsUsed) *pointsUsed = used;
        tri.SetCallback(progress, user);
        if (!tri.Run(-1.0, nullptr)) {
            RestoreMarks(saved);
            return false;
        }
        CommitTriangles(tri, trianglesMade);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CTinModel::StepStart() {
    AbortStep();
    try {
        int64_t used = 0;
        if (!Prepare(m_stepTri, false, used, m_stepMarks)) {
            m_stepMarks.clear();
            return false;
        }
        m_stepMode = 1;
        m_stepUsed = used;
        m_stepMade = 0;
        m_stepStart = 1;
        m_switches[kTinShowTrians] = 1;
        return true;
    } catch (const std::bad_alloc&) {
        m_stepTri.Free();
        m_stepMarks.clear();
        return false;
    }
}

bool CTinModel::StepNext() {
    if (!m_stepMode) return false;
    try {
        return m_stepTri.Step();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CTinModel::StepFinish() {
    if (!m_stepMode) return false;
    CommitTriangles(m_stepTri, &m_stepMade);
    m_stepTri.Free();
    m_stepMarks.clear();
    m_stepMode = 0;
    return true;
}
