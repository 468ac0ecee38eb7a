// Multipolygons: polylines from point buffers, glyph outlines and barcodes,
// their transforms, cached extents and hatch lines.
#include "api/paint/CMpgon.h"

#include <algorithm>
#include <cmath>

#include "view/DrPaintText.h"
#include "api/paint/CPtsBuffer.h"
#include "base/DrLiveHandleWalk.h"
#include "base/DrLiveHandles.h"
#include "entities/barcode/CGeBarcode.h"
#include "entities/fonts/CWvFont.h"
#include "geometry/CGeLine.h"
#include "geometry/CItemPline.h"
#include "geometry/GeAngle.h"
#include "geometry/HatchLines.h"
#include "geometry/PolylineList.h"

namespace {

// The multipolygon's extents properties.
enum : int {
    kMpgonPropXmin = 631,
    kMpgonPropYmin = 632,
    kMpgonPropXmax = 633,
    kMpgonPropYmax = 634,
    kMpgonPropCentreX = 635,
    kMpgonPropCentreY = 636,
    kMpgonPropWidth = 637,
    kMpgonPropHeight = 638,
};

constexpr int kMaxTextLevel = 10;
constexpr double kMinBarcodeSize = 0.0001;

// The callback may change a vertex in place but must not delete it, since the link to the next one
// is read after it returns. The walk leaves the cached extents alone, so a caller that moves
// vertices calls Changed itself.
template <class F>
void ForEachVertex(CWvList& list, F f) {
    for (auto* item = static_cast<CItemPline*>(list.GetHead()); item; item = item->Next()) {
        for (CGeVertex* v = item->m_pline.GetFirst(); v; v = v->Next()) f(*v);
    }
}

// An empty string counts as blank, because the loop ends before it meets a character. Only U+0020
// is passed over, so a tab makes the text non-blank.
bool IsBlankText(const char16_t* text) {
    for (; *text; ++text) {
        if (*text != u' ') return false;
    }
    return true;
}

}  // namespace

PaintBarcodeCaption& BarcodeCaption() {
    static PaintBarcodeCaption caption;
    return caption;
}

CMpgon::CMpgon() : CWvObject(kTag, 0, 0) {}

// The reference is to the cache itself: after a transform it still shows the old box until the
// next call here refreshes it. Code that edits m_plines directly has to call Changed, or the old
// extents are returned.
const CGeRect& CMpgon::GetExtents() {
    if (!m_extentsValid) {
        GetPolylineListExtents(m_plines, m_extents);
        m_extentsValid = true;
    }
    return m_extents;
}

void CMpgon::Clear() {
    m_plines.RemoveAll();
    Changed();
}

void CMpgon::AddPolygon(const CPtsBuffer& buffer) {
    m_plines.Add(new CItemPline(buffer.m_points, 0));
    Changed();
}

uint64_t CMpgon::CopyFrom(const CMpgon& source) {
    // Copying onto itself would replace the list by its own items, so it changes nothing and just
    // reports the count.
    if (&source == this) return static_cast<uint64_t>(m_plines.GetCount());
    Changed();
    return CopyPolylineList(m_plines, source.m_plines);
}

int CMpgon::Mirror(double x1, double y1, double x2, double y2) {
    // Two equal points give no axis to mirror about; the figure and its cached extents stay as
    // they are.
    if (x1 == x2 && y1 == y2) return 0;
    for (auto* item = static_cast<CItemPline*>(m_plines.GetHead()); item; item = item->Next()) {
        item->m_pline.Mirror(x1, y1, x2, y2);
    }
    Changed();
    return 1;
}

// The point (x0, y0) stays fixed: with x0 = 2 and sx = 3, x = 6 becomes (6 - 2) * 3 + 2 = 14. A
// negative factor flips the figure and 0 flattens it.
void CMpgon::Scale(double x0, double y0, double sx, double sy) {
    ForEachVertex(m_plines, [&](CGeVertex& v) {
        v.x = (v.x - x0) * sx + x0;
        v.y = (v.y - y0) * sy + y0;
    });
    Changed();
}

void CMpgon::Rotate(double cx, double cy, double angle) {
    RotatePolylineList(m_plines, {cx, cy}, angle);
    Changed();
}

void CMpgon::Move(double dx, double dy) {
    ForEachVertex(m_plines, [&](CGeVertex& v) {
        v.x += dx;
        v.y += dy;
    });
    Changed();
}

void CMpgon::AddText(CWvFont& font, double x, double y, const char16_t* text, int level,
                     const CWvTextParams& base) {
    Changed();
    if (!text) return;
    level = std::clamp(level, 0, kMaxTextLevel);
    // AdvanceBase moves the base point from glyph to glyph, so the loop works on a copy and the
    // caller's settings stay unchanged.
    CWvTextParams params = base;
    params.baseX = x;
    params.baseY = y;
    for (; *text; ++text) {
        const CWvGlyph* glyph = font.GetGlyph(static_cast<uint16_t>(*text), true);
        // A character without a glyph takes no room and the next one is laid out in its place,
        // whereas a space draws nothing but still advances.
        if (!glyph) continue;
        if (*text != u' ') LayoutPaintGlyph(*glyph, params, level, m_plines);
        CWvFont::AdvanceBase(*glyph, params);
    }
}

bool CMpgon::AddBarcode(int type, double x, double y, double width, double height, const char16_t* code,
                        const PaintBarcodeOptions& options) {
    PaintBarcodeCaption& caption = BarcodeCaption();
    // Reset before the first check, so that a call returning false leaves count 0 and not the
    // anchors of an earlier barcode.
    caption = {};
    CGeBarcode encoder;
    if (!code || IsBlankText(code) || !encoder.SetType(type)) return false;
    encoder.SetCode(code);
    // A width or height up to the minimum, zero and negative included, is not passed on and the
    // encoder keeps its own. The code below therefore reads encoder.width and encoder.height, not
    // the arguments.
    if (width > kMinBarcodeSize) encoder.SetWidth(width);
    if (height > kMinBarcodeSize) encoder.SetHeight(height);
    const double rotation = encoder.SetRotation(options.rotation);
    // Has to follow SetHeight, because the extension is a share of the height in force: 0.1 of a
    // height of 20 gives 2.
    encoder.SetGuardExtension(options.guardShare * encoder.height);
    encoder.SetQuietZone(options.quietZone);
    encoder.SetAddCheck(options.addCheck);
    encoder.SetEcLevel(options.ecLevel);
    encoder.SetInvert(options.invert);
    encoder.SetWideRatio(options.wideRatio);
    encoder.SetBarReduction(options.barReduction);

    CGePoint basePoint{x, y};
    // Turns the corner about (x, y) so that the rotated symbol stays centred there. At (50, 50)
    // with width 40, height 20 and no rotation the base point is (30, 40).
    if (options.centred) {
        basePoint = RotatePointTo({x - encoder.width / 2.0, y - encoder.height / 2.0}, {x, y}, rotation);
    }
    encoder.SetPosition(basePoint.x, basePoint.y);
    Changed();
    if (!encoder.Generate(type, &m_plines, kBarcodeModeDraw)) return false;

    double distances[5] = {};
    int count = 2;
    // Without anchors from the encoder the caption spans the symbol between its quiet zones: width
    // 100 and quiet zone 10 give distances 10 and 90 along the base line.
    if (!encoder.GetTextAnchors(distances)) {
        distances[0] = encoder.quietZone;
        distances[1] = encoder.width - encoder.quietZone;
    } else {
        count = 5;
    }
    caption.type = type;
    caption.count = count;
    for (int i = 0; i < count; ++i) caption.anchors[i] = GetPolarPoint(basePoint, rotation, distances[i]);
    return true;
}

uint64_t CMpgon::HatchInto(CMpgon& target, double spacing, double angle, double clearance) const {
    // Written as a negated comparison so that NaN is refused too; isfinite then stops an infinite
    // spacing.
    if (!(spacing > 0.0) || !std::isfinite(spacing)) return 0;
    CWvList edges;
    // The edges are taken out before anything is appended, so target may be this same
    // multipolygon.
    PolylineListToSegments(m_plines, edges);
    // Turns the edges by -angle about the origin, while params carries the angle itself to the
    // generator. For a quarter turn the edge (0, 0)-(0, 10) becomes (0, 0)-(10, 0).
    if (angle != 0.0) {
        for (auto* e = static_cast<CItemLine*>(edges.GetHead()); e; e = e->Next()) {
            CGePoint a{e->m_line.x1, e->m_line.y1};
            CGePoint b{e->m_line.x2, e->m_line.y2};
            RotatePoint(a, {0.0, 0.0}, -angle);
            RotatePoint(b, {0.0, 0.0}, -angle);
            e->m_line = {a.x, a.y, b.x, b.y};
        }
    }
    CGeHatchParams params;
    params.spacing = spacing;
    params.angle = angle;
    params.clearance = clearance;
    CWvList lines;
    const uint64_t count = GenerateHatchLines(params, edges, lines, true);
    for (auto* l = static_cast<CItemLine*>(lines.GetHead()); l; l = l->Next()) {
        AddSegmentPolylineItem(target.m_plines, {l->m_line.x1, l->m_line.y1}, {l->m_line.x2, l->m_line.y2});
    }
    if (count > 0) target.Changed();
    return count;
}

CMpgon::~CMpgon() { DrLiveHandles::Remove(this, DrLiveKind::Multipolygon); }

CMpgon* CreateMpgon() {
    auto* mpgon = new CMpgon();
    DrLiveHandles::Add(mpgon, DrLiveKind::Multipolygon);
    return mpgon;
}

// The pointer is only looked up, not followed, until the set confirms it. The cast back is exact
// because CreateMpgon registers the CMpgon pointer itself.
CMpgon* MpgonFromHandle(const void* handle) {
    if (!DrLiveHandles::Contains(handle, DrLiveKind::Multipolygon)) return nullptr;
    return static_cast<CMpgon*>(const_cast<void*>(handle));
}

bool DeleteMpgon(const void* handle) {
    CMpgon* mpgon = MpgonFromHandle(handle);
    if (!mpgon) return false;
    delete mpgon;
    return true;
}

void DeleteAllMpgons() {
    // Each deletion takes its handle out of the live set through the destructor, so the loop runs
    // over a collected list and not over the set.
    for (const void* handle : CollectLiveHandles(DrLiveKind::Multipolygon)) DeleteMpgon(handle);
    BarcodeCaption() = {};
}

// For an unknown id value is left untouched, though the extents may have been recomputed by then.
bool GetMpgonExtentProperty(CMpgon& mpgon, int32_t id, double& value) {
    const CGeRect& e = mpgon.GetExtents();
    switch (id) {
    case kMpgonPropXmin: value = e.xmin; break;
    case kMpgonPropYmin: value = e.ymin; break;
    case kMpgonPropXmax: value = e.xmax; break;
    case kMpgonPropYmax: value = e.ymax; break;
    case kMpgonPropCentreX: value = (e.xmin + e.xmax) / 2.0; break;
    case kMpgonPropCentreY: value = (e.ymin + e.ymax) / 2.0; break;
    case kMpgonPropWidth: value = e.xmax - e.xmin; break;
    case kMpgonPropHeight: value = e.ymax - e.ymin; break;
    default: return false;
    }
    return true;
}
