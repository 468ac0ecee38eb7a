/*
 * Runs the mouse commands that edit the terrain model: adding, editing and deleting points,
 * deleting triangles, swapping an edge and drawing the boundary by hand. They share one base,
 * whose Start() asks Refusal() for a reason not to run and otherwise enters the pick step. From
 * then on clicks reach OnPoint(), which changes the model and redraws, while OnMouseMove() draws
 * only hints and previews. Commands that work on an existing point read it from picked, which
 * SnapToPoint() sets, so a snap has to come before the click. RegisterTinCommands() puts the six
 * commands into the command table.
 */
#include "tin/TinCommands.h"

#include <cmath>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/TextHelpers.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/DrCommandLayer.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/input/DrPicking.h"
#include "commands/input/DrWindowInput.h"
#include "core/os.h"
#include "database/aids/DrSelSettings.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "gdi/dc.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"
#include "tin/CTinModel.h"
#include "tin/TinPointDialogs.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowOverlays.h"
#include "view/DrWindowView.h"

namespace {

// Largest difference in x and in y at which two positions count as one vertex, used to recognise
// the closing click and to merge equal crossings.
constexpr double kSameVertex = 1e-7;
// Bounds the list in Accepts(), which only asks whether it is empty, so the cap never changes the
// answer.
constexpr int kMaxCrossings = 1000;
// The ids start at 1 because TrackPopupMenu returns 0 for a dismissed menu.
constexpr int kMenuExit = 1;
constexpr int kMenuResume = 2;

void SetHover(const DrCommandContext& c, const char16_t* key, os::Point pixel) {
    c.Overlays().SetHoverText(LangTable().GetText(key), pixel.x, pixel.y, 0);
}

// A popup menu of the window at its last cursor pixel; the chosen id (0
// when dismissed, and then the next click is swallowed).
int RunMenu(const DrCommandContext& c, bool withResume) {
    os::HMENU menu = os::CreatePopupMenu();
    if (withResume) {
        os::AppendMenu(menu, os::MF_STRING, kMenuResume, LangTable().GetText(u"CMD_MENU_RESUME"));
        os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
    }
    os::AppendMenu(menu, os::MF_STRING, kMenuExit, LangTable().GetText(u"CMD_MENU_EXIT"));
    os::Point p{c.View().cursorPx, c.View().cursorPy};
    os::ClientToScreen(c.Hwnd(), &p);
    // Set before the menu opens because TrackPopupMenu returns only after it has closed; the flag
    // is then already in place for the click that dismisses it.
    InputOf(c.Window()).swallowClick = true;
    const int chosen =
        int(os::TrackPopupMenu(menu, os::TPM_RIGHTBUTTON | os::TPM_RETURNCMD, p.x, p.y, 0, c.Hwnd(), nullptr));
    os::DestroyMenu(menu);
    c.Invalidate();
    if (chosen) InputOf(c.Window()).swallowClick = false;
    return chosen;
}

}  // namespace

// ---- The shared part ----

CCmd_TIN::CCmd_TIN(DrWindow* window, int32_t id, const char16_t* name, const char16_t* promptKey)
    : CDefaultCmd(window, id, name, promptKey), model(TinModel()) {}

// A key from Refusal() is shown as a message and the command does not start. Otherwise picked is
// cleared, so a click before the first snap finds no point left from earlier.
bool CCmd_TIN::Start(uint32_t) {
    if (const char16_t* key = Refusal()) {
        Context().MessageBox(LangTable().GetText(key), os::MB_OK | os::MB_ICONHAND);
        Context().TakeFocus();
        return false;
    }
    GoTo(Step::Pick);
    picked = nullptr;
    Context().SetHintText(PromptKey().c_str());
    return true;
}

// Adding points does not call Update(), so the extents are brought up to date here, once, at the
// end.
void CCmd_TIN::Finish() { model.UpdateExtents(); }

void CCmd_TIN::OnRButton(const CGePoint&, os::Point, bool, bool) {
    SetFinished(true);
    InputOf(*Window()).swallowClick = false;
}

// The pick box is sized in pixels and the model in drawing units: a size of 5 at 0.2 units per
// pixel gives 1.0. The snap area so keeps its size on screen at any zoom.
double CCmd_TIN::PickRadius() const { return SelSettings().pickBoxSize * Context().Space().ScaleX(); }

// Takes the first point in list order inside a square around the cursor, not the nearest one. With
// a radius of 1 and the cursor at (10, 10), a point at (10.9, 10.9) matches and one at (11, 10)
// does not. A miss clears picked, so the next click does nothing.
bool CCmd_TIN::SnapToPoint(const CGePoint& p, CGePoint& out) {
    const double r = PickRadius();
    for (CTinPoint* q = model.FirstPoint(); q; q = q->Next()) {
        if (std::fabs(q->x - p.x) < r && std::fabs(q->y - p.y) < r) {
            picked = q;
            out = {q->x, q->y};
            return true;
        }
    }
    picked = nullptr;
    return false;
}

void CCmd_TIN::Redraw() { Context().Invalidate(); }

// ---- Add points ----

CCmd_TIN_ADDPT::CCmd_TIN_ADDPT(DrWindow* window) : CCmd_TIN(window, kId, kName, kPrompt) {}

void CCmd_TIN_ADDPT::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_TIN_ADDPT::OnPoint(const CGePoint& p, os::Point, bool, bool) {
    model.AddPoint(p.x, p.y, 0.0);
    Redraw();
    Context().Change().SetLastInput(p, Context().View().lastInputPx);
    SetLastPoint(*Window(), &p);
}

// Resuming and dismissing the menu both leave the command running.
void CCmd_TIN_ADDPT::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (RunMenu(Context(), true) == kMenuExit) SetFinished(true);
}

void CCmd_TIN_ADDPT::OnMouseMove(os::HDC, const CGePoint& p, os::Point pixel, bool, bool, os::COLORREF) {
    if (!At(Step::Pick)) return;
    const DrDrawing* drawing = Context().GetDrawing();
    const int decimals = drawing ? int(drawing->GetSettings().linearPrecision) : 4;
    char16_t x[64], y[64];
    FormatNumber(p.x, x, 64, decimals, false);
    FormatNumber(p.y, y, 64, decimals, false);
    const std::u16string text = std::u16string(x) + u", " + y;
    Context().Overlays().SetHoverText(text.c_str(), pixel.x, pixel.y, 0);
}

// ---- Commands on a picked point ----

const char16_t* CCmd_TIN_PointPick::Refusal() const { return model.PointCount() == 0 ? u"TIN_NOPOINTS" : nullptr; }

void CCmd_TIN_PointPick::OnMouseMove(os::HDC dc, const CGePoint&, os::Point pixel, bool, bool, os::COLORREF) {
    DrawPickBox(*Window(), dc);
    SetHover(Context(), u"TIN_PICKPT", pixel);
}

// ---- Edit a point ----

CCmd_TIN_EDITPT::CCmd_TIN_EDITPT(DrWindow* window) : CCmd_TIN_PointPick(window, kId, kName, kPrompt) {}

void CCmd_TIN_EDITPT::OnPoint(const CGePoint&, os::Point pixel, bool, bool) {
    if (!picked) return;
    os::Point screen = pixel;
    os::ClientToScreen(Context().Hwnd(), &screen);
    if (RunTinPointDialog(*Window(), screen, *picked, model)) model.Update();
    Redraw();
    Context().TakeFocus();
}

// ---- Delete points ----

CCmd_TIN_DELPT::CCmd_TIN_DELPT(DrWindow* window) : CCmd_TIN_PointPick(window, kId, kName, kPrompt) {}

void CCmd_TIN_DELPT::OnPoint(const CGePoint&, os::Point, bool, bool) {
    if (!picked) return;
    model.DelPoint(picked);
    // The point is gone from the model, so the pointer must be dropped before a second click
    // without a new snap could use it.
    picked = nullptr;
    model.Update();
    Redraw();
}


// ---- Delete triangles ----

CCmd_TIN_DELTR::CCmd_TIN_DELTR(DrWindow* window) : CCmd_TIN(window, kId, kName, kPrompt) {}

const char16_t* CCmd_TIN_DELTR::Refusal() const { return model.TrianCount() == 0 ? u"TIN_NOTRI" : nullptr; }

void CCmd_TIN_DELTR::OnPoint(const CGePoint& p, os::Point, bool, bool) {
    CTinTrian* t = model.FindTrian(p.x, p.y);
    if (!t) return;
    model.DelTrian(t);
    model.Update();
    Redraw();
}

void CCmd_TIN_DELTR::OnMouseMove(os::HDC, const CGePoint&, os::Point pixel, bool, bool, os::COLORREF) {
    SetHover(Context(), u"TIN_PICKTR", pixel);
}

// ---- Swap a diagonal ----

CCmd_TIN_SWAPTR::CCmd_TIN_SWAPTR(DrWindow* window) : CCmd_TIN(window, kId, kName, kPrompt) {}

// A swap needs two triangles that share an edge.
const char16_t* CCmd_TIN_SWAPTR::Refusal() const { return model.TrianCount() < 2 ? u"TIN_NOTRI" : nullptr; }

// Finds the first triangle edge that meets the pick square, then another triangle with the same
// two corners. An edge on the outside of the net has no such neighbour, and the click changes
// nothing.
void CCmd_TIN_SWAPTR::OnPoint(const CGePoint& p, os::Point, bool, bool) {
    const double r = PickRadius();
    const CGeRect pick{p.x - r, p.y - r, p.x + r, p.y + r};
    const TinTriangle* first = nullptr;
    CTinPoint *a = nullptr, *b = nullptr;
    for (const TinTriangle& t : model.Trians()) {
        // A cheap box test spares most triangles the three edge tests.
        if (!t.BoxMeets(pick.xmin, pick.ymin, pick.xmax, pick.ymax)) continue;
        for (int i = 0; i < 3 && !first; ++i) {
            CTinPoint* p0 = t.p[i];
            CTinPoint* p1 = t.p[(i + 1) % 3];
            if (pick.IntersectsSegment(CGeLine{p0->x, p0->y, p1->x, p1->y})) {
                first = &t;
                a = p0;
                b = p1;
            }
        }
        if (first) break;
    }
    if (!first) return;
    const TinTriangle* neighbour = nullptr;
    for (const TinTriangle& t : model.Trians()) {
        if (&t != first && t.HasEdge(a, b)) {
            neighbour = &t;
            break;
        }
    }
    if (!neighbour || !model.SwapEdge(model.HandleAt(model.SlotOf(*first)), model.HandleAt(model.SlotOf(*neighbour)))) {
        return;
    }
    model.Update();
    Redraw();
}

void CCmd_TIN_SWAPTR::OnMouseMove(os::HDC dc, const CGePoint&, os::Point pixel, bool, bool, os::COLORREF) {
    DrawPickBox(*Window(), dc);
    SetHover(Context(), u"TIN_PICKTRE", pixel);
}

// ---- The boundary ----

CCmd_TIN_BND::CCmd_TIN_BND(DrWindow* window) : CCmd_TIN(window, kId, kName, kPrompt) {}

const char16_t* CCmd_TIN_BND::Refusal() const { return model.PointCount() < 3 ? u"TIN_NOPOINTS" : nullptr; }

// The base check comes first, so a refused start keeps the existing boundary. After it the old
// boundary is gone, even if the command is then left through the menu.
bool CCmd_TIN_BND::Start(uint32_t mode) {
    if (!CCmd_TIN::Start(mode)) return false;
    model.BndClear();
    chain.Clear();
    return true;
}

// Decides whether the chain may go on to p: not within a pixel of one of its vertices, not turning
// back sharply, and not crossing an edge already drawn.
bool CCmd_TIN_BND::Accepts(const CGePoint& p) const {
    const double px = Context().Space().ScaleX();
    for (const CGeVertex* v = chain.GetFirst(); v; v = v->Next())
        if (std::fabs(v->x - p.x) <= px && std::fabs(v->y - p.y) <= px) return false;
    const CGeVertex* last = chain.GetLast();
    if (!last) return true;
    if (const CGeVertex* before = last->Prev()) {
        // The angle at the last vertex between the way back and the way on, brought into 0 to 360
        // degrees. Going straight on gives 180 and passes; a point 5 degrees off the way back
        // gives 5 or 355, and both are rejected.
        double turn = (GetAngle(last->GetPoint(), p) - GetAngle(last->GetPoint(), before->GetPoint())) * 180.0 / kGePi;
        turn = std::fmod(turn, 360.0);
        if (turn < 0.0) turn += 360.0;
        // A hair of tolerance, so an exact turn of 10 degrees is not lost to
        // the rounding of the two angles.
        if (turn < kMinTurn - 1e-9 || turn > 360.0 - kMinTurn + 1e-9) return false;
    }
    CGeLine segment{last->x, last->y, p.x, p.y};
    // Taking two pixels off keeps the segment clear of the chain's last edge, which ends where the
    // segment starts; that shared vertex would otherwise count as a crossing.
    segment.Extend(-2.0 * px, 0.0);
    std::vector<CGePoint> crossings;
    for (const CGeVertex* v = chain.GetFirst(); v && v->Next(); v = v->Next()) {
        CGePoint hit;
        const CGeLine edge{v->x, v->y, v->Next()->x, v->Next()->y};
        if (!IntersectSegments(segment, edge, hit, kGeBothLimited)) continue;
        bool counted = false;
        for (const CGePoint& c : crossings)
            counted = counted || (std::fabs(c.x - hit.x) <= kSameVertex && std::fabs(c.y - hit.y) <= kSameVertex);
        if (!counted && int(crossings.size()) < kMaxCrossings) crossings.push_back(hit);
    }
    return crossings.empty();
}

void CCmd_TIN_BND::OnPoint(const CGePoint&, os::Point, bool, bool) {
    if (!picked) return;
    const CGePoint p{picked->x, picked->y};
    const CGeVertex* first = chain.GetFirst();
    // This test must come before Accepts(), which rejects a point that close to a chain vertex and
    // would never let the outline close.
    if (first && std::fabs(first->x - p.x) <= kSameVertex && std::fabs(first->y - p.y) <= kSameVertex) {
        model.BndSetFromPline(chain);
        SetFinished(true);
        InputOf(*Window()).swallowClick = false;
        Redraw();
        return;
    }
    if (!Accepts(p)) return;
    // The point's index travels with the vertex, because BndSetFromPline() finds the model's
    // points by index and not by position.
    chain.AddVertex(p, int32_t(picked->m_index), 0.0, nullptr);
    Redraw();
}

void CCmd_TIN_BND::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (RunMenu(Context(), false) == kMenuExit) SetFinished(true);
}

void CCmd_TIN_BND::OnMouseMove(os::HDC dc, const CGePoint& p, os::Point pixel, bool, bool, os::COLORREF color) {
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, color);
    os::HPEN old = dc->SelectObject(pen);
    if (chain.m_count >= 2) Context().Space().DrawPtbuf(dc, chain, false);
    // The circle marks the start vertex once the chain has the three vertices an outline needs.
    if (chain.m_count >= 3) {
        const os::Point c = Context().Space().ToPixel(chain.GetFirst()->x, chain.GetFirst()->y);
        // GDI leaves out the right and bottom edges, hence 6 against 5: a centre at 100 covers 95
        // to 105.
        dc->Ellipse(c.x - 5, c.y - 5, c.x + 6, c.y + 6);
    }
    if (const CGeVertex* last = chain.GetLast()) Context().Space().DrawSegment(dc, last->x, last->y, p.x, p.y);
    // The old pen goes back first, since a pen still selected into a device context must not be
    // deleted.
    dc->SelectObject(old);
    os::DeleteObject(pen);
    DrawPickBox(*Window(), dc);
    SetHover(Context(), u"TIN_PICKPT", pixel);
}

void RegisterTinCommands() {
    // Static, so pointers to the rows stay valid after the function returns.
    static const DrCommandTableEntry rows[] = {
        TableRow<CCmd_TIN_ADDPT>(), TableRow<CCmd_TIN_EDITPT>(), TableRow<CCmd_TIN_DELPT>(),
        TableRow<CCmd_TIN_DELTR>(), TableRow<CCmd_TIN_SWAPTR>(), TableRow<CCmd_TIN_BND>(),
    };
    AddCommandTableRows(rows, sizeof rows / sizeof rows[0]);
}
