/*
 * Fills the context menus of a drawing window and runs the object-snap popup. BuildContextMenu
 * picks one menu by the window's state, the selection and the pressed point, asking the more
 * specific menus first and ending with the general one. The entity menus test the point against
 * grips or vertices and, on a hit, note what was hit in the shared MenuTarget record and the
 * entity in the window's input state. A command chosen later gets the entity back through
 * GetMenuTargetEntity, which checks that it still belongs to the block. TrackOsnapPopup stands
 * apart: it shows its own menu and applies the choice at once.
 */
#include "commands/tools/DrContextMenus.h"

#include <cmath>
#include <vector>

#include "base/CWvLangTable.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/input/DrGrips.h"
#include "commands/input/DrWindowInput.h"
#include "commands/tools/DrClipboard.h"
#include "core/os.h"
#include "database/aids/DrOsnap.h"
#include "database/aids/DrSelSettings.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrDbBlockTable.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/civil/DrDbRPlan.h"
#include "entities/curves/DrDbArc.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/shapes/DrDbMline.h"
#include "entities/shapes/DrDbShape.h"
#include "entities/viewport/DrActVport.h"
#include "entities/viewport/DrDbViewport.h"
#include "ui/menu.h"
#include "view/CCoordSpace.h"
#include "view/panels/DrWindowNavigation.h"
#include "view/DrWindowHooks.h"
#include "view/DrWindowAids.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowCommandState.h"
#include "view/DrWindowCursorState.h"
#include "view/DrWindowView.h"
#include "view/DrWindowViewports.h"
#include "database/entity/DrEntityTraits.h"

namespace {

constexpr int kRecentInMenu = 5;
constexpr uint32_t kBlockFlagNoEdit = 0x80000000u;

// Items of the object-snap popup.
constexpr os::UINT kSnapOnItem = 1;
constexpr os::UINT kSnapNoneItem = 1100;
// Lies above the largest bit in the table (512), so while this override is set no row equals it
// and no item of the popup is checked.
constexpr int32_t kSnapOverrideNone = 1024;
// One row of the popup: the menu id that the popup returns, the snap mode bit it stands for and
// the language key of its text.
struct SnapItem {
    os::UINT id;
    int32_t bit;
    const char16_t* key;
};
// In menu order; 0 ends a group (a separator follows).
constexpr SnapItem kSnapItems[] = {
    {1102, 2, u"SNAP_MENU_ENDPOINT"},   {1103, 4, u"SNAP_MENU_MIDPOINT"}, {1107, 32, u"SNAP_MENU_INTERSEC"},
    {0, 0, nullptr},                    {1104, 8, u"SNAP_MENU_CENTER"},   {1105, 256, u"SNAP_MENU_QUADRANT"},
    {1109, 128, u"SNAP_MENU_TANGENT"},  {0, 0, nullptr},                  {1108, 64, u"SNAP_MENU_PERPEND"},
    {1101, 1, u"SNAP_MENU_NODE"},       {1110, 512, u"SNAP_MENU_INSERT"}, {1106, 16, u"SNAP_MENU_NEAR"},
};

void Item(os::HMENU menu, os::UINT id, const char16_t* key, os::UINT flags = 0) {
    os::AppendMenu(menu, os::MF_STRING | flags, id, LangTable().GetText(key));
}
void Separator(os::HMENU menu) { os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr); }

// Grip and vertex hits compare each coordinate against the pick-box half
// size in drawing units.
double Tolerance(DrWindow& w) { return SelSettings().pickBoxSize * DrCommandContext(w).Space().ScaleX(); }
// A distance equal to the tolerance still counts: with t = 2, a grip at (10, 10) is hit from (12,
// 8). The area is a square, not a circle.
bool HitsClosed(const CGePoint& a, const CGePoint& b, double t) {
    return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t;
}
// As above without the border: with t = 2, a point exactly 2 away misses. Used for vertices.
bool HitsStrict(const CGePoint& a, const CGePoint& b, double t) {
    return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t;
}

void SetTarget(DrWindow& w, DrDbEntity* entity) {
    const DrCommandContext c(w);
    DrMenuTarget& t = MenuTarget();
    // Clears the grip, vertex, segment, point and shape of an earlier menu. Callers must therefore
    // fill in their own fields after this call, not before it.
    t = DrMenuTarget{};
    t.window = &w;
    t.block = c.GetBlock();
    InputOf(w).menuTarget = entity;
}

// The first of three grips within the tolerance, or -1.
int HitGrip(DrWindow& w, const CGePoint (&grips)[3], const CGePoint& p) {
    const double t = Tolerance(w);
    // Where the boxes overlap, as on a very short line, the lower index wins: the start before the
    // middle before the end.
    for (int i = 0; i < 3; ++i)
        if (HitsClosed(grips[i], p, t)) return i;
    return -1;
}

void AppendRecentCommands(DrWindow& w, os::HMENU menu) {
    int added = 0;
    for (int i = 0; i < kRecentInMenu; ++i) {
        std::u16string title;
        const int32_t id = GetRecentCommand(w, i, nullptr, &title);
        // An empty slot is skipped, not treated as the end of the list; later slots are still
        // asked.
        if (id == 0) continue;
        // The title is appended as it stands, while Item would look it up as a language key.
        os::AppendMenu(menu, os::MF_STRING, os::UINT(id), title.c_str());
        ++added;
    }
    if (added > 0) Separator(menu);
}

// False for a null block, for a block that is no layout and for a layout without layout
// information.
bool UnlimitedPaper(const DrDbBlock* block) {
    return block && block->IsLayout() && block->GetLayoutInfo() && block->GetLayoutInfo()->paper.unlimited;
}

void AppendGeneralMenu(DrWindow& w, os::HMENU menu, bool paperLayout, bool unlimited) {
    const DrCommandContext c(w);
    AppendRecentCommands(w, menu);
    Item(menu, 403, u"LMI_ZOOMEXT");
    if (paperLayout && !unlimited) Item(menu, 404, u"LMI_ZOOMPAGE");
    Item(menu, 421, u"LMI_ZOOMWIN");
    // Shown greyed rather than left out when there is no earlier view to return to.
    Item(menu, 405, u"LMI_ZOOMPREV", c.Space().ViewHistoryCount() == 0 ? os::MF_GRAYED | os::MF_DISABLED : 0);
    if (c.Space().LimitScale() > 0.0) Item(menu, 406, u"LMI_ZOOMLIM");
    Separator(menu);
    Item(menu, 102, u"LMI_OSNAP");
    Item(menu, 103, u"LMI_PTRACK");
    Item(menu, 101, u"LMI_GRID");
    Separator(menu);
    if (c.Commands().selectMode)
        Item(menu, 430, u"LMI_EDITMODE_OFF");
    else Item(menu, 429, u"LMI_EDITMODE_ON");
}

void AppendMagnifierMenu(DrWindow& w, os::HMENU menu) {
    const DrCommandContext c(w);
    static const char16_t* const kZoomKeys[] = {u"LMI_MAG_ZOOM4",  u"LMI_MAG_ZOOM6",  u"LMI_MAG_ZOOM8",
                                                u"LMI_MAG_ZOOM10", u"LMI_MAG_ZOOM12", u"LMI_MAG_ZOOM14"};
    Item(menu, 433, u"LMI_MAG_PRM");
    Separator(menu);
    // Ids 434 to 439 stand for the modes 0 to 5, in the order of the keys: mode 2 checks item 436.
    for (int i = 0; i < 6; ++i)
        Item(menu, os::UINT(434 + i), kZoomKeys[i], c.Magnifier().mode == i ? os::MF_CHECKED : 0);
    Separator(menu);
    Item(menu, 432, u"LMI_MAG_OFF");
}

bool InMagnifier(DrWindow& w) {
    const DrCommandContext c(w);
    // Tests the cursor's pixel position, not the drawing point the menu was asked for, since the
    // magnifier is placed in pixels.
    const int x = c.View().cursorPx, y = c.View().cursorPy;
    const int width = int(c.Space().PixelWidth()), height = int(c.Space().PixelHeight());
    // The magnifier fills the lower right corner. In a window of 800 x 600 with a magnifier of 200
    // x 150, x from 601 to 799 and y from 451 to 599 are inside.
    return c.Magnifier().shown && width - c.Magnifier().width < x && x < width && height - c.Magnifier().height < y &&
           y < height;
}

// Needs a shown terrain whose boundary has at least three points, lies wholly within the visible
// area and surrounds the point. One boundary point on or beyond the edge of the view is enough to
// give the press to the other menus.
bool TerrainMenu(DrWindow& w, const CGePoint& p) {
    const DrCommandContext c(w);
    std::vector<CGePoint> boundary;
    if (!c.Aids().tinShown || !c.Aids().tin || !c.Aids().tin->GetBoundaryPolygon(boundary) || boundary.size() <= 2)
        return false;
    const CGeRect& v = c.Space().VisibleRect();
    for (const CGePoint& b : boundary)
        if (!(b.x > v.xmin && b.x < v.xmax && b.y > v.ymin && b.y < v.ymax)) return false;
    return PointInPolygon(boundary.data(), int(boundary.size()), p);
}

void AppendTerrainMenu(os::HMENU menu) {
    Item(menu, 32180, u"LMI_TIN_TRANG");
    Separator(menu);
    Item(menu, 32181, u"CMD_TIN_DELTR");
    Item(menu, 32182, u"CMD_TIN_DELPT");
    Separator(menu);
    Item(menu, 32183, u"CMD_TIN_BNDCLR");
    Item(menu, 32184, u"CMD_TIN_BNDSAVE");
}

void AppendPasteItem(DrWindow& w, os::HMENU menu) {
    // CanPaste opens the clipboard and may save a picture from it, so building a menu with this
    // item can write a file. The separator comes after the test so that no separator is left
    // without an item.
    if (!CanPaste(w)) return;
    Separator(menu);
    Item(menu, 303, u"LMI_CBPASTE");
}

// The viewport menus of step 7; true when one was built.
bool ViewportMenu(DrWindow& w, os::HMENU menu, const CGePoint& p, bool unlimited) {
    const DrCommandContext c(w);
    // The caller has already dealt with a window without a block.
    DrDbBlock& block = *c.GetBlock();
    if (block.IsLayout()) {
        DrDbViewport* vp = FindViewportAt(block, p);
        // Nothing has been appended yet, so the caller can go on with the general menu. The same
        // holds for the model space test further down.
        if (!vp) return false;
        if (vp->IsActive()) {
            Item(menu, 426, u"LMI_VP_MODEL");
            Item(menu, 428, u"LMI_VP_DEACT");
        } else {
            Item(menu, 427, u"LMI_VP_ACT");
        }
        // Kept in the window's input state, from which a command of this menu can learn which
        // viewport was meant.
        InputOf(w).menuViewport = vp;
        Item(menu, 501, u"LMI_VP_LAYERS");
        Separator(menu);
        Item(menu, 403, u"LMI_ZOOMEXT");
        if (!unlimited) Item(menu, 404, u"LMI_ZOOMPAGE");
        Item(menu, 421, u"LMI_ZOOMWIN");
        Item(menu, 405, u"LMI_ZOOMPREV");
        AppendPasteItem(w, menu);
        return true;
    }
    if (!block.IsModelSpace() || !c.Viewports().HasViewportViews() || !FindActVportAt(block, p)) return false;
    Item(menu, 426, u"LMI_VP_LAYOUT");
    Separator(menu);
    Item(menu, 403, u"LMI_ZOOMEXT");
    Item(menu, 421, u"LMI_ZOOMWIN");
    Item(menu, 405, u"LMI_ZOOMPREV");
    AppendPasteItem(w, menu);
    return true;
}

// Differs from IsShapeSource by the construction line, which can be offset but cannot become part
// of a shape.
bool IsOffsetType(int16_t type) {
    return type == kEntLine || type == kEntPolyline || type == kEntCircle || type == kEntArc || type == kEntXLine ||
           type == kEntEllipse || type == kEntRectangle;
}
bool IsShapeSource(int16_t type) {
    return type == kEntLine || type == kEntPolyline || type == kEntCircle || type == kEntArc ||
           type == kEntEllipse || type == kEntRectangle;
}

// The last item of the selection menu by what is selected.
void AppendBlockItems(DrWindow& w, os::HMENU menu, const DrSelSet& set) {
    const DrCommandContext c(w);
    DrDbBlock& block = *c.GetBlock();
    // Null when several entities are selected, and also when the single entry holds none; the
    // tests below treat both alike.
    DrDbEntity* only = set.GetCount() == 1 && set.GetFirst() ? set.GetFirst()->entity : nullptr;
    if (only && EntityTypeHas(only->GetType(), kTraitBlockRef)) {
        auto* ref = dynamic_cast<DrDbBlockRef*>(only);
        DrDrawing* drawing = block.GetDrawing();
        DrDbBlock* target = ref ? ref->GetRefBlock() : nullptr;
        if (drawing && ref) {
            DrDbBlockTable* table = drawing->GetBlockTable();
            bool inTable = false;
            // Looks for the referenced block by address in the drawing's table. A null target is
            // never found, so the branch that uses the target is reached only with a real block.
            for (DrDbBlock* b = table->FirstBlock(); b && !inTable; b = DrDbBlockTable::Next(b)) inTable = b == target;
            // Building the menu also prepares the edit command by setting the table's current
            // record. A block that is not ordinary or carries the no-edit flag leaves the record
            // as it was.
            if (!inTable) table->SetCurrentRecord(nullptr);
            else if (target->IsOrdinary() && !(target->GetFlags() & kBlockFlagNoEdit)) table->SetCurrentRecord(target);
        }
        Item(menu, 32191, u"LMI_EDITBLOCK");
        return;
    }
    // Inside an ordinary block's own view the base point item takes the place of creating blocks
    // and shapes.
    if (!block.IsModelSpace() && !block.IsLayout()) {
        Item(menu, 320, u"LMI_BLOCKBASE");
        return;
    }
    if (only && EntityTypeHas(only->GetType(), kTraitShape)) {
        // The selection menu does not call SetTarget itself, so only the shape field changes here.
        MenuTarget().shape = dynamic_cast<DrDbShape*>(only);
        Item(menu, 32193, u"LMI_EDITSHAPE");
        return;
    }
    Item(menu, 508, u"LMI_CREBLOCK");
    bool shapes = true;
    // One unsuitable or empty entry ends the loop and drops the item; every selected entity has to
    // be usable as shape outline.
    for (DrEntPtr* p = set.GetFirst(); p && shapes; p = p->Next()) shapes = p->entity && IsShapeSource(p->entity->GetType());
    if (shapes) Item(menu, 239, u"LMI_CRESHAPE");
}

// The angle is in radians, counted from the positive x axis: centre (0, 0), radius 10 and angle
// pi/2 give (0, 10).
CGePoint ArcPoint(const CGeArc& arc, double angle) {
    return {arc.cx + arc.radius * std::cos(angle), arc.cy + arc.radius * std::sin(angle)};
}

// The polyline vertex within the strict tolerance, or null.
DrVertex* HitVertex(DrWindow& w, DrVertex* first, const CGePoint& p) {
    const double t = Tolerance(w);
    // Returns the first match in vertex order, not the nearest one.
    for (DrVertex* v = first; v; v = v->Next())
        if (HitsStrict(v->GetPoint(), p, t)) return v;
    return nullptr;
}

// The image's size and place items ahead of the selection menu when the
// press lies inside its frame; never in place of it.
bool AppendImageFrameMenu(DrWindow& w, os::HMENU menu, DrDbEntity& entity, const CGePoint& p) {
    CGePoint frame[4];
    // The cast relies on the table below, which calls this function for image references only.
    static_cast<DrDbImageRef&>(entity).GetFrame(frame);
    if (PointInPolygon(frame, 4, p)) {
        SetTarget(w, &entity);
        Item(menu, 331, u"LMI_IMGRES");
        Item(menu, 332, u"LMI_IMGPOS");
        Separator(menu);
    }
    // False in both cases: the caller then appends the selection menu below these items.
    return false;
}

// The menu of the one selected entity, by its class: true when it was added
// in place of the selection menu.
struct EntityMenu {
    int16_t type;
    bool (*append)(DrWindow& w, os::HMENU menu, DrDbEntity& entity, const CGePoint& p);
};
// Each type has one row, so at most one function runs for a selected entity. An entity type
// without a row gets the plain selection menu.
constexpr EntityMenu kEntityMenus[] = {
    {kEntLine, &AppendLineGripMenu},        {kEntPolyline, &AppendPolylineVertexMenu},
    {kEntArc, &AppendArcGripMenu},          {kEntMline, &AppendMlineVertexMenu},
    {kEntRoadPlan, &AppendRPlanVertexMenu}, {kEntImageRef, &AppendImageFrameMenu},
};

}  // namespace

// One record serves all windows; its window and block fields tell whom it belongs to.
DrMenuTarget& MenuTarget() {
    static DrMenuTarget target;
    return target;
}

DrDbEntity* GetMenuTargetEntity(DrWindow& w) {
    const DrCommandContext c(w);
    const DrMenuTarget& t = MenuTarget();
    auto* e = static_cast<DrDbEntity*>(InputOf(w).menuTarget);
    // A record made for another window or another current block no longer applies.
    if (!e || t.window != &w || t.block != c.GetBlock() || !t.block) return nullptr;
    // The entity must still be one of the block's.
    for (DrDbEntity* x = t.block->GetFirstEntity(); x; x = x->Next())
        if (x == e) return e->IsErased() ? nullptr : e;
    return nullptr;
}

// Counts the edges crossed by a ray from the point towards greater x; an odd number means inside.
// The polygon closes itself, as the first edge runs from the last point to the first. For the
// square (0, 0) to (10, 10) and the point (4, 5), only the right side at x = 10 is crossed, so the
// point is inside.
bool PointInPolygon(const CGePoint* pts, int n, const CGePoint& p) {
    if (n < 3) return false;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const CGePoint& a = pts[j];
        const CGePoint& b = pts[i];
        // Skips an edge whose two ends both lie left of the point, as the ray cannot meet it.
        if (!(p.x <= a.x || p.x <= b.x)) continue;
        // Each edge includes its lower end but not its upper one, so a corner shared by two edges
        // running on upwards is counted once. A horizontal edge never passes, which keeps the
        // division below away from zero.
        const bool between = (a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y);
        if (!between) continue;
        const double x = a.x == b.x ? a.x : a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        // A point practically on the crossed edge counts as inside at once, whatever the count so
        // far.
        if (std::fabs(x - p.x) < 1e-7) return true;
        if (x > p.x) inside = !inside;
    }
    return inside;
}

// Expects a current block, and it reads the first entry of the selection without a null test when
// the count is 1.
void AppendSelectionMenu(DrWindow& w, os::HMENU menu) {
    const DrCommandContext c(w);
    const DrSelSet& set = c.GetBlock()->GetSelSet();
    Item(menu, 1003, u"LMI_UNSELALL");
    Separator(menu);
    Item(menu, 306, u"LMI_COPY");
    Item(menu, 302, u"LMI_CBCOPY");
    Item(menu, 308, u"LMI_MOVE");
    Item(menu, 309, u"LMI_ROTATE");
    Item(menu, 310, u"LMI_SCALE");
    Item(menu, 311, u"LMI_MIRROR");
    Item(menu, 312, u"LMI_EXPLODE");
    Item(menu, 313, u"LMI_SPLIT");
    Item(menu, 314, u"LMI_JOIN");
    if (set.GetCount() == 1 && set.GetFirst()->entity && IsOffsetType(set.GetFirst()->entity->GetType()))
        Item(menu, 323, u"LMI_OFFSET");
    Item(menu, 318, u"LMI_ALIGN");
    Separator(menu);
    Item(menu, 307, u"LMI_ERASE");
    AppendBlockItems(w, menu, set);
}

bool AppendLineGripMenu(DrWindow& w, os::HMENU menu, DrDbEntity& entity, const CGePoint& p) {
    auto* line = dynamic_cast<DrDbLine*>(&entity);
    if (!line) return false;
    // The grips are start, middle and end, numbered 0 to 2: a line from (0, 0) to (10, 4) has its
    // middle grip at (5, 2).
    const CGePoint grips[3] = {line->Start(), {(line->x1 + line->x2) / 2, (line->y1 + line->y2) / 2}, line->End()};
    const int grip = HitGrip(w, grips, p);
    // A press away from the grips adds nothing and returns false, so the caller shows the
    // selection menu.
    if (grip < 0) return false;
    SetTarget(w, line);
    MenuTarget().grip = grip;
    // The middle grip gets the rotations only; extending and continuing with an arc need an end of
    // the line.
    const bool end = grip != 1;
    Item(menu, 32152, u"LMI_ROTATE");
    if (end) Item(menu, 32151, u"LMI_EXTEND");
    Separator(menu);
    Item(menu, 32153, u"LMI_ROT180");
    Item(menu, 32154, u"LMI_ROT90");
    Item(menu, 32155, u"LMI_ROT45");
    if (end) {
        Separator(menu);
        Item(menu, 32156, u"LMI_CONTARC");
        Item(menu, 32157, u"LMI_CONTARC90");
    }
    return true;
}

bool AppendArcGripMenu(DrWindow& w, os::HMENU menu, DrDbEntity& entity, const CGePoint& p) {
    auto* arc = dynamic_cast<DrDbArc*>(&entity);
    if (!arc) return false;
    // Start, middle and end along the arc: with a start angle of 0 and an included angle of pi
    // they lie at 0, pi/2 and pi.
    const CGePoint grips[3] = {ArcPoint(*arc, arc->start), ArcPoint(*arc, arc->start + arc->included / 2.0),
                               ArcPoint(*arc, arc->start + arc->included)};
    const int grip = HitGrip(w, grips, p);
    if (grip < 0) return false;
    SetTarget(w, arc);
    MenuTarget().grip = grip;
    Item(menu, 32160, u"LMI_REVERSE");
    Item(menu, 32161, u"LMI_INVERSE");
    Separator(menu);
    // The middle grip offers the radius, the two ends offer a continuation.
    if (grip == 1) {
        Item(menu, 32164, u"LMI_ARCRAD");
    } else {
        Item(menu, 32162, u"LMI_CONTARC");
        Item(menu, 32163, u"LMI_CONTLINE");
    }
    return true;
}

bool AppendPolylineVertexMenu(DrWindow& w, os::HMENU menu, DrDbEntity& entity, const CGePoint& p) {
    const DrCommandContext c(w);
    auto* pline = dynamic_cast<DrDbPolyline*>(&entity);
    if (!pline) return false;
    DrVertex* v = HitVertex(w, pline->GetFirstVertex(), p);
    if (!v) return false;
    SetTarget(w, pline);
    MenuTarget().vertex = pline->IndexOf(v);
    const bool closed = pline->IsClosed();
    // On a closed polyline the neighbours wrap round, so the first vertex follows the last. At an
    // end of an open one the missing neighbour stays null.
    DrVertex* prev = v->Prev() ? v->Prev() : closed ? pline->GetLastVertex() : nullptr;
    DrVertex* next = v->Next() ? v->Next() : closed ? pline->GetFirstVertex() : nullptr;
    if (c.PropWnd()) Item(menu, 32121, u"LMI_CURVER");
    switch (pline->GetFitKind()) {
    case kPlineFitBulge:
        Item(menu, 32128, u"LMI_BULGE");
        // A fillet needs a corner between two straight segments: prev->arc belongs to the segment
        // arriving at the vertex and v->arc to the one leaving it. The comparison with v itself
        // excludes a closed polyline of one vertex, whose neighbours wrap back to it.
        if (prev && next && prev != v && next != v && prev->arc == 0.0 && v->arc == 0.0) Item(menu, 32127, u"LMI_FILLET");
        Separator(menu);
        break;
    case kPlineFitRound:
        Item(menu, 32133, u"LMI_RADIUS");
        Item(menu, 32134, u"LMI_RADIUSALL");
        break;
    case kPlineFitLinQuad:
        // With this fit the arc value is read as a mark on the vertex: nonzero offers LMI_FIXVER,
        // zero offers LMI_UNFIXVER.
        if (v->arc != 0.0) Item(menu, 32131, u"LMI_FIXVER");
        else Item(menu, 32132, u"LMI_UNFIXVER");
        break;
    default: break;
    }
    // Offered from three vertices on, so deleting one leaves at least two.
    if (pline->GetVertexCount() > 2) Item(menu, 32126, u"LMI_DELVER");
    Item(menu, 32122, u"LMI_INSVER1");
    Item(menu, 32123, u"LMI_INSVER2");
    Item(menu, 32137, u"LMI_FROMFILE");
    if (closed) {
        Separator(menu);
        Item(menu, 32135, u"LMI_UNCLOSE");
        // Left out on the vertex that is already the first.
        if (v->Prev()) Item(menu, 32125, u"LMI_FIRSTVER");
    } else if (v == pline->GetFirstVertex() || v == pline->GetLastVertex()) {
        Item(menu, 32124, u"LMI_CONTINUE");
        Item(menu, 32136, u"LMI_CLOSE");
    }
    Separator(menu);
    Item(menu, 32129, u"LMI_REVERS");
    return true;
}

bool AppendMlineVertexMenu(DrWindow& w, os::HMENU menu, DrDbEntity& entity, const CGePoint& p) {
    const DrCommandContext c(w);
    auto* mline = dynamic_cast<DrDbMline*>(&entity);
    if (!mline) return false;
    DrVertex* v = HitVertex(w, mline->GetFirstVertex(), p);
    if (!v) return false;
    SetTarget(w, mline);
    int index = 0;
    // Counts the steps to the vertex. The loop needs no end test, since v was found in this same
    // list.
    for (DrVertex* x = mline->GetFirstVertex(); x != v; x = x->Next()) ++index;
    MenuTarget().vertex = index;
    if (c.PropWnd()) {
        Item(menu, 32147, u"LMI_CURVER");
        Separator(menu);
    }
    if (mline->GetVertexCount() > 2) Item(menu, 32148, u"LMI_DELVER");
    Item(menu, 32149, u"LMI_INSVER1");
    Item(menu, 32150, u"LMI_INSVER2");
    return true;
}

bool AppendRPlanVertexMenu(DrWindow& w, os::HMENU menu, DrDbEntity& entity, const CGePoint& p) {
    const DrCommandContext c(w);
    auto* plan = dynamic_cast<DrDbRPlan*>(&entity);
    if (!plan) return false;
    const double t = Tolerance(w);
    for (DrRPlanRec* v = plan->GetFirstVertex(); v; v = v->Next()) {
        // Vertices are tried before the tangents, so a press near a vertex, which also lies close
        // to a segment, gets the vertex menu.
        if (!HitsStrict(v->point, p, t)) continue;
        SetTarget(w, plan);
        MenuTarget().vertex = int32_t(plan->IndexOf(v));
        Item(menu, 32146, u"LMI_RPVERPRM");
        if (c.PropWnd()) Item(menu, 32141, u"LMI_CURVER");
        Separator(menu);
        // The road plan can be continued from its last vertex only.
        if (v == plan->GetLastVertex()) Item(menu, 32142, u"LMI_CONTINUE");
        Item(menu, 32144, u"LMI_DELVER");
        return true;
    }
    CGePoint foot;
    // No vertex was hit, so the press may still lie on a straight part. The record returned gives
    // the segment and foot the point on it, which are both stored for inserting a vertex there.
    DrRPlanRec* end = plan->FindTangentAt(p, t, foot);
    if (!end) return false;
    SetTarget(w, plan);
    MenuTarget().point = foot;
    MenuTarget().segment = int32_t(plan->IndexOf(end));
    Item(menu, 32143, u"LMI_INSVER");
    return true;
}

// The order of the tests is the order of precedence: magnifier, selection, terrain, block editing
// or viewport, general menu. Every path appends something and returns true, also without a current
// block.
bool BuildContextMenu(DrWindow& w, os::HMENU menu, const CGePoint& p) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    if (!block) {
        AppendGeneralMenu(w, menu, false, false);
        return true;
    }
    if (InMagnifier(w)) {
        AppendMagnifierMenu(w, menu);
        return true;
    }
    const bool paperLayout = block->IsLayout();
    const bool unlimited = UnlimitedPaper(block);
    const DrSelSet& set = block->GetSelSet();
    if (set.GetCount() > 0) {
        // An entity's own menu is considered only when it is the single one selected.
        DrDbEntity* only = set.GetCount() == 1 && set.GetFirst() ? set.GetFirst()->entity : nullptr;
        bool added = false;
        if (only) {
            for (const EntityMenu& row : kEntityMenus)
                if (row.type == only->GetType()) added = row.append(w, menu, *only, p);
        }
        // Also reached after an entity function that returned false: nothing was hit, or the image
        // items were put in front.
        if (!added) AppendSelectionMenu(w, menu);
        return true;
    }
    if (TerrainMenu(w, p)) {
        AppendTerrainMenu(menu);
        return true;
    }
    // Neither model space nor layout: the block or shape being edited is on view, so its closing
    // items are put ahead of the general menu.
    if (!block->IsModelSpace() && !block->IsLayout()) {
        if (block->GetEditedShape()) {
            Item(menu, 319, u"LMI_CLOSESHAPE");
        } else {
            Item(menu, 319, u"LMI_CLOSEBLOCK");
            Item(menu, 320, u"LMI_BLOCKBASE");
        }
        Separator(menu);
    } else if (ViewportMenu(w, menu, p, unlimited)) {
        return true;
    }
    AppendGeneralMenu(w, menu, paperLayout, unlimited);
    return true;
}

bool TrackOsnapPopup(DrWindow& w, int x, int y) {
    const DrCommandContext c(w);
    DrOsnap* snap = c.Change().Osnap();
    if (!snap) return false;
    os::HMENU menu = os::CreatePopupMenu();
    if (!menu) return false;
    // With no command running and no grip in use the popup edits the lasting snap modes; otherwise
    // a choice sets the override alone.
    const bool freeMode = !c.Commands().current && !c.Cursor().gripDrag && !GetHotGrip(w);
    const bool wasOn = snap->IsOn();
    if (freeMode) {
        Item(menu, kSnapOnItem, u"DG_OSNAP_ON", wasOn ? os::MF_CHECKED : 0);
        Separator(menu);
        // The check marks show the modes as with object snap on.
        snap->SetOn(true);
    }
    const int32_t override = snap->GetOverride();
    for (const SnapItem& item : kSnapItems) {
        if (item.id == 0) {
            Separator(menu);
            continue;
        }
        // An override hides the modes: override 8 checks only the centre. Without one, modes 6 (2
        // + 4) check endpoint and midpoint, provided object snap is on.
        const bool checked = override != 0 ? override == item.bit : snap->IsOn() && (snap->GetModes() & item.bit);
        Item(menu, item.id, item.key, checked ? os::MF_CHECKED : 0);
    }
    // The switch was on only for the check marks; it is put back before the popup runs, so nothing
    // else sees the changed state.
    if (freeMode) snap->SetOn(wasOn);
    else Item(menu, kSnapNoneItem, u"SNAP_MENU_NONE");

    os::Point at{x, y};
    os::ClientToScreen(c.Hwnd(), &at);
    // The popup returns the chosen id instead of sending a command to the window. Dismissing it
    // returns 0, which matches no item, and the settings stay as they are.
    const os::UINT choice =
        os::UINT(os::TrackPopupMenu(menu, os::TPM_RETURNCMD | os::TPM_NONOTIFY, at.x, at.y, 0, c.Hwnd(), nullptr));
    int32_t bit = 0;
    for (const SnapItem& item : kSnapItems)
        if (item.id != 0 && item.id == choice) bit = item.bit;
    if (!freeMode) {
        if (choice == kSnapNoneItem) snap->SetOverride(kSnapOverrideNone);
        else if (bit) snap->SetOverride(bit);
    } else if (choice == kSnapOnItem) {
        snap->SetOn(!snap->IsOn());
    } else if (bit) {
        const int32_t modes = snap->GetModes();
        bool set;
        // While an override is set, the item shown checked is the override's, so choosing it
        // clears that mode and choosing another one sets that mode.
        if (override != 0) set = override != bit;
        else set = !(snap->IsOn() && (modes & bit));
        snap->SetModes(set ? modes | bit : modes & ~bit);
    }
    os::DestroyMenu(menu);
    c.Invalidate();
    // True means the popup was shown, whether or not something was chosen.
    return true;
}
