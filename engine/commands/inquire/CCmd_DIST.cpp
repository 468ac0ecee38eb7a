/*
 * Measures distances between clicked points, shows them at the cursor and in the prompt, and
 * paints the chains with length labels. OnPoint adds vertices to the polyline that current points
 * to; Recount and RefreshPrompt then bring the point count and the prompt up to date. FirstPoint
 * opens a chain and NextPoint extends it; in separate mode the second point leads back to
 * FirstPoint. The polyline belongs to a chain in chains, so code that deletes that chain must also
 * reset or replace current. Finish empties chains unless the menu has set clearOnFinish to 0.
 */
#include "commands/inquire/CCmd_DIST.h"

#include <cmath>

#include "base/CWvLangTable.h"
#include "commands/framework/DrNumberText.h"
#include "commands/modify/DrModifyCommand.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowHostOptions.h"

namespace {

constexpr int kLengthDecimals = 3;
// Segment labels only on segments longer than this many pixels.
constexpr double kLabelMinPixels = 30.0;

// Both limits are exclusive: text running exactly straight up or straight down is not turned
// round.
bool ReadsUpsideDown(double a) { return a > kGeHalfPi && a < 3.0 * kGeHalfPi; }

// The bisector of the larger angle at p between the directions to q and r.
double OutsideBisector(const CGePoint& p, const CGePoint& q, const CGePoint& r) {
    const double a1 = GetAngle(p, q), a2 = GetAngle(p, r);
    // A is the turn from r's direction to q's and B the turn back, both brought into 0 to a full
    // circle. Unless the directions coincide they add up to a full circle, so the larger one is
    // the outer angle.
    double A = a1 - a2, B = a2 - a1;
    if (A < 0.0) A += kGeTwoPi;
    if (B < 0.0) B += kGeTwoPi;
    // With q at 0 and r at 90 degrees, A is 270 and B is 90, so the result is 90 + 135 = 225
    // degrees.
    if (A > B) {
        double u = a2 + A / 2.0;
        return u > kGeTwoPi ? u - kGeTwoPi : u;
    }
    // With q at 90 and r at 0 degrees, B is 270 and u is 0 - 135, which wraps to the same 225. On
    // a straight line A equals B and this gives a perpendicular.
    double u = a2 - B / 2.0;
    return u < 0.0 ? u + kGeTwoPi : u;
}

void DrawTextAt(os::HDC dc, const DrCommandContext& c, const CGePoint& at, const std::u16string& text, int escapement,
                os::UINT align) {
    // The font carries the rotation, so a new one is made for the angle of this text.
    DrSelectedObject font(dc, CreateMeasureFont(c, escapement));
    dc->SetTextAlign(align);
    const os::Point p = c.Space().ToPixel(at.x, at.y);
    dc->TextOut(p.x, p.y, text.c_str(), int(text.size()));
}

}  // namespace

void CCmd_DIST::RefreshPrompt() {
    std::u16string text = LangTable().GetText(u"CMD_DIST");
    // Searches backwards for a chain that has a segment; a chain just opened has fewer than two
    // points and no last length to show.
    const DrMeasureChain* chain = chains.Last();
    while (chain && chain->m_pline.m_count < 2) chain = static_cast<const DrMeasureChain*>(chain->m_prev);
    if (chain) {
        const CGeVertex* last = chain->m_pline.GetLast();
        const double d = PointDistance(last->Prev()->GetPoint(), last->GetPoint());
        if (totalPoints <= 2) {
            text += u" = " + MeasureText(d, kLengthDecimals);
        } else {
            // With segments of 3 and then 4 units the prompt shows the sum 7 first and the last
            // segment 4 in brackets. The sum runs over all chains, not just the one found above.
            double sum = 0.0;
            for (auto* c = static_cast<const DrMeasureChain*>(chains.list.GetHead()); c; c = c->Next())
                sum += c->m_pline.GetLength();
            text += u" = " + MeasureText(sum, kLengthDecimals) + u" (" + MeasureText(d, kLengthDecimals) + u")";
        }
    }
    SetMeasurePrompt(Context(), text);
}

bool CCmd_DIST::Start(uint32_t) {
    // The chains are left alone here, so those kept by the previous run are still in the list.
    // Only current is reset, which makes the next click open a chain of its own.
    GoTo(Step::FirstPoint);
    clearOnFinish = 1;
    current = nullptr;
    SetMeasurePrompt(Context(), LangTable().GetText(u"CMD_DIST"));
    return true;
}

void CCmd_DIST::Finish() {
    if (!clearOnFinish) return;
    totalPoints = 0;
    // Reset before Clear, because it points into one of the chains about to go.
    current = nullptr;
    chains.Clear();
}

// Locks the next point to the horizontal or vertical through lastPoint, whichever the cursor is
// closer to following. From (0, 0) a point at (3, 5) becomes (0, 5); equal offsets give the
// horizontal. Returning false leaves out untouched.
bool CCmd_DIST::AdjustPoint(const CGePoint& p, CGePoint& out, int32_t) {
    if (!orthoSnap || !At(Step::NextPoint)) return false;
    const double dx = std::fabs(p.x - lastPoint.x), dy = std::fabs(p.y - lastPoint.y);
    if (dx == 0.0 && dy == 0.0) return false;
    out = dx < dy ? CGePoint{lastPoint.x, p.y} : CGePoint{p.x, lastPoint.y};
    return true;
}

void CCmd_DIST::NewChain() { current = chains.Append(); }

void CCmd_DIST::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (At(Step::FirstPoint)) {
        lastPoint = point;
        NewChain();
        current->AddVertex(point, 0, 0.0, nullptr);
        Recount();
        GoTo(Step::NextPoint);
    } else if (At(Step::NextPoint) && current) {
        lastPoint = point;
        current->AddVertex(point, 0, 0.0, nullptr);
        Recount();
        // A pair is complete after its second point, so the next click has to open a new chain.
        if (distMode == kSeparate) {
            current = nullptr;
            GoTo(Step::FirstPoint);
        }
    }
    RefreshPrompt();
    Context().Invalidate();
}

void CCmd_DIST::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (At(Step::FirstPoint)) {
        SetCursorText(*Window(), u"POINT_0");
        return;
    }
    if (!At(Step::NextPoint)) return;
    const double c = PointDistance(lastPoint, point);
    // The length already fixed in the current chain. In serial mode a chain of 7 units with the
    // cursor 2 units further on shows 2 / 9; without a finished segment only the 2 appears.
    const double b = current && current->m_count >= 2 ? current->GetLength() : 0.0;
    if (distMode == kSerial && b > 0.0)
        SetCursorText(*Window(), u" %s / %s", MeasureText(c, kLengthDecimals), MeasureText(c + b, kLengthDecimals));
    else
        SetCursorText(*Window(), u" %s", MeasureText(c, kLengthDecimals));
    DrSelectedObject pen(dc, os::CreatePen(os::PS_SOLID, Context().HostOptions().measureLineWidth,
                                           Context().HostOptions().measureLineColor));
    Context().Space().DrawLine(dc, lastPoint, point);
}

void CCmd_DIST::OnRButton(const CGePoint&, os::Point, bool, bool) {
    // Taken before the menu runs; the cases below use it to ignore a choice of the mode that is
    // already active.
    const bool separate = distMode == kSeparate;
    const uint32_t chosen = TrackPopupKeepingClick(*Window(), {{8, u"DIST_MENU_BREAK", {}, false, separate},
                                                               {7, u"DIST_MENU_UNDO", {}},
                                                               {5, u"DIST_MENU_CLEAR", {}},
                                                               {0, nullptr, {}},
                                                               {2, u"DIST_MENU_SERIAL", {}, !separate},
                                                               {3, u"DIST_MENU_SEPARATE", {}, separate},
                                                               {0, nullptr, {}},
                                                               {4, u"DIST_MENU_SNAP", {}, orthoSnap != 0},
                                                               {0, nullptr, {}},
                                                               {1, u"DIST_MENU_EXIT", {}},
                                                               {6, u"DIST_MENU_EXITCLR", {}}});
    switch (chosen) {
    case 1:
        // A lone point measures nothing and would stay on screen as a stray mark, so it goes
        // before the chains are kept. current is cleared first if it points into that chain.
        if (chains.Last() && chains.Last()->m_pline.m_count < 2) {
            if (current == &chains.Last()->m_pline) current = nullptr;
            chains.DeleteLast();
            Recount();
        }
        // Set before Exit so that Finish finds it and leaves the chains in place.
        clearOnFinish = 0;
        Exit();
        break;
    case 6:
        clearOnFinish = 1;
        Exit();
        break;
    case 2:
        if (!separate) break;
        distMode = kSerial;
        RefreshPrompt();
        break;
    case 3:
        if (!current || separate) break;
        distMode = kSeparate;
        // A chain with a segment is closed here. A chain with a single point stays current in the
        // NextPoint step, and that point becomes the first of the pair.
        if (current->m_count >= 2) {
            NewChain();
            GoTo(Step::FirstPoint);
        }
        RefreshPrompt();
        break;
    case 4: orthoSnap = orthoSnap ? 0 : 1; break;
    case 5:
        totalPoints = 0;
        current = nullptr;
        chains.Clear();
        GoTo(Step::FirstPoint);
        RefreshPrompt();
        break;
    case 7: {
        DrMeasureChain* last = chains.Last();
        if (!last) break;
        // Must be read before the deletion below, after which last may no longer exist.
        const bool wasCurrent = current == &last->m_pline;
        // Undo takes back one point. From A, B, C it removes C, and lastPoint returns to B so that
        // the rubber line starts there; a chain with one point or none is removed whole, and the
        // command waits for a first point again.
        if (last->m_pline.m_count > 1) {
            last->m_pline.DeleteLastVertex();
        } else {
            chains.DeleteLast();
            last = nullptr;
        }
        if (current) {
            if (wasCurrent && last) {
                lastPoint = last->m_pline.GetLast()->GetPoint();
            } else {
                current = nullptr;
                GoTo(Step::FirstPoint);
            }
        }
        Recount();
        RefreshPrompt();
        break;
    }
    case 8:
        if (!current) break;
        if (current->m_count < 2) {
            // The current chain is the last one.
            chains.DeleteLast();
        }
        // Replaces current at once, as it may still point into the chain just deleted.
        NewChain();
        Recount();
        GoTo(Step::FirstPoint);
        RefreshPrompt();
        break;
    default: break;
    }
}

// Draws one chain: its segments, the length along the middle of a segment, and the running total
// at the vertex where the segment ends.
void CCmd_DIST::DrawLabels(os::HDC dc, const CGePolyline& chain) {
    double total = 0.0;
    int index = 0;
    for (const CGeVertex* v = chain.GetFirst(); v; v = v->Next(), ++index) {
        if (index == 0) continue;
        const CGePoint q = v->Prev()->GetPoint(), p = v->GetPoint();
        Context().Space().DrawLine(dc, q, p);
        const double e = PointDistance(q, p);
        // Added before the length test, so segments too short for a label still count in the later
        // totals.
        total += e;
        // ScaleX is drawing units per pixel, so the division gives the length on screen. Zooming
        // out therefore hides labels without changing the measurement.
        if (!(e / Context().Space().ScaleX() > kLabelMinPixels)) continue;
        double a = GetAngle(q, p);
        if (ReadsUpsideDown(a)) a = NormalizeAngle(a + kGePi);
        DrawTextAt(dc, Context(), {(q.x + p.x) / 2.0, (q.y + p.y) / 2.0}, MeasureText(e, kLengthDecimals),
                   TenthsOfDegree(a), os::TA_BOTTOM | os::TA_CENTER);
        // At the end of the first segment the total equals the segment's own length, which is
        // already shown.
        if (index < 2) continue;
        // Between two segments the total goes into the wider angle, away from both lines. The last
        // vertex has no following segment, so its total stands at a right angle to the line.
        double u = v->Next() ? OutsideBisector(p, q, v->Next()->GetPoint()) : GetAngle(q, p) + kGeHalfPi;
        os::UINT align = os::TA_BASELINE | os::TA_LEFT;
        // Turning the text by half a circle and anchoring its right end keeps it on the same side
        // of the vertex. At 225 degrees it is drawn at 45 and ends at p. The spaces on both sides
        // keep it off the mark in either case.
        if (ReadsUpsideDown(u)) {
            u = NormalizeAngle(u + kGePi);
            align = os::TA_BASELINE | os::TA_RIGHT;
        }
        DrawTextAt(dc, Context(), p, u"  " + MeasureText(total, kLengthDecimals) + u"  ", TenthsOfDegree(u), align);
    }
}

void CCmd_DIST::OnPaint(os::HDC dc, os::COLORREF color) {
    if (chains.Empty()) return;
    // The three previous settings are kept and put back at the end, because the device context is
    // the caller's and DrawTextAt changes the alignment again.
    const int mode = dc->SetBkMode(os::TRANSPARENT);
    const os::COLORREF textColor = dc->SetTextColor(Context().HostOptions().measureTextColor);
    const os::UINT align = dc->SetTextAlign(os::TA_LEFT);
    if (totalPoints >= 2) {
        DrSelectedObject pen(dc, os::CreatePen(os::PS_SOLID, Context().HostOptions().measureLineWidth,
                                               Context().HostOptions().measureLineColor));
        for (auto* c = static_cast<const DrMeasureChain*>(chains.list.GetHead()); c; c = c->Next()) DrawLabels(dc, c->m_pline);
    }
    {
        // The marks come in a second pass over all chains so that they lie on top of the lines.
        DrSelectedObject pen(dc, os::CreatePen(os::PS_SOLID, 1, color));
        DrSelectedObject brush(dc, os::CreateSolidBrush(Context().HostOptions().measureTextColor));
        for (auto* c = static_cast<const DrMeasureChain*>(chains.list.GetHead()); c; c = c->Next())
            for (const CGeVertex* v = c->m_pline.GetFirst(); v; v = v->Next()) {
                const CGePoint p = v->GetPoint();
                DrawSquareMark(dc, Context().Space().ToPixel(p.x, p.y), 3);
            }
    }
    dc->SetTextAlign(align);
    dc->SetTextColor(textColor);
    dc->SetBkMode(mode);
}
