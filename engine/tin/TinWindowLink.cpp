// The terrain model as the CAD window sees it: its tag and extents, the
// height read-out at the cursor while the model's elevation hover switch is
// on, its points for the object snap, its boundary for the context menu and
// its picture.
#include "geometry/CGePoint.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"
#include "tin/CTinModel.h"
#include "tin/TinFiles.h"
#include "tin/TinCommands.h"
#include "tin/TinDraw.h"
#include "tin/TinWindow.h"
#include "view/DrWindowHooks.h"

namespace {

class TinModelLink : public DrTinModelLink {
public:
    uint32_t GetTag() const override { return TinModel().m_magic; }
    CGeRect GetExtents() const override {
        const CTinModel& m = TinModel();
        return CGeRect{m.m_xmin, m.m_ymin, m.m_xmax, m.m_ymax};
    }
    bool ShowsHeights() const override { return TinModel().m_switches[kTinHoverZ] != 0; }
    bool HeightAt(const CGePoint& p, double& z) const override { return TinModel().GetZ(p.x, p.y, &z); }
    bool FirstPointInside(const CGeRect& r, CGePoint& out) const override {
        const CTinPoint* p = TinModel().FindPointInRect(r);
        if (p) out = {p->x, p->y};
        return p != nullptr;
    }
    bool GetBoundaryPolygon(std::vector<CGePoint>& out) const override {
        out.clear();
        CGePolyline polygon;
        if (!TinModel().m_bndDefined || !TinModel().BuildBndPolygon(polygon)) return false;
        for (const CGeVertex* v = polygon.GetFirst(); v; v = v->Next()) out.push_back(v->GetPoint());
        return out.size() >= 3;
    }
    void Draw(DrWindow& window, const DrPaintContext& pc, os::HDC dc) override {
        if (Draws()) DrawTin(pc, dc, window, TinModel(), &TinFillTiles());
    }
    bool Draws() const override { return TinModel().PointCount() > 0; }
};

DrTinModelLink* Link() {
    static TinModelLink link;
    return &link;
}

}  // namespace

void RegisterTinWindowLink() { ViewHooks().host.terrainModel = Link; }

void RegisterTinLayer() {
    RegisterTinSection();
    RegisterTinWindowLink();
    RegisterTinWindowOps();
    RegisterTinCommands();
}
