/*
 * Draws circles and arcs from picked points or typed values, each command being a step machine
 * around one hidden temporary entity. Start selects the mode and the first step, and OnPoint
 * stores picks until the geometry can be built. OnMouseMove writes trial geometry into the same
 * temporary entity to preview it, and Commit hands that entity to the drawing. Commit then ends
 * the run or creates a fresh entity for the next one, while Finish drops whatever is still
 * uncommitted. Arcs also exchange their end point and end direction with the window's input state,
 * which lets a new arc continue from the last segment.
 */
#include "commands/draw/CCmd_CIRCLE.h"

#include <cmath>
#include <string>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandText.h"
#include "commands/input/DrWindowInput.h"
#include "ui/menu.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandLine.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "database/drawing/DrDrawing.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "geometry/CGeArc.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowView.h"

namespace {

// Indexed by mode and by the choice TrackModeMenu returns, so the order has to match the mode
// constants.
constexpr const char16_t* kCircleModeKeys[] = {u"CIRCLE_MENU_CR", u"CIRCLE_MENU_2P", u"CIRCLE_MENU_3P"};
constexpr const char16_t* kArcModeKeys[] = {u"ARC_MENU_SIE", u"ARC_MENU_SEI", u"ARC_MENU_SEC",
                                           u"ARC_MENU_SED", u"ARC_MENU_CSE", u"ARC_MENU_CONT"};

CGePoint Midpoint(const CGePoint& a, const CGePoint& b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

std::u16string Number(const DrWindow& w, double value) { return NumberText(TextSettings(w), value); }

void PointText(DrWindow& w, const char16_t* format, const CGePoint& p) {
    SetCursorText(w, format, Number(w, p.x), Number(w, p.y));
}

}  // namespace

// ---- CIRCLE ----

bool CCmd_CIRCLE::Start(uint32_t startMode) {
    if (!CheckActiveLayer()) return false;
    // Values 1 to 3 select modes 0 to 2, so 2 gives the two-point circle. Other values, such as
    // the 0 passed by OnRButton, keep the current mode.
    if (startMode >= 1 && startMode <= 3) mode = int32_t(startMode) - 1;
    // If the flag stayed set, the next left press would be spent on clearing it instead of placing
    // a point.
    InputOf(*Window()).swallowClick = false;
    // A restart from the mode menu finds the circle still there and reuses it, so the block
    // doesn't collect a second temporary one.
    if (!tempCircle) tempCircle = static_cast<DrDbCircle*>(HideTemp(NewCircle(Context().GetBlock())));
    SetCommandTitle(*Window(), u"CMD_CIRCLE", kCircleModeKeys[mode]);
    const std::u16string modeLine =
        std::u16string(LangTable().GetText(u"CIRCLE_MODE")) + u"  " + LangTable().GetText(kCircleModeKeys[mode]);
    SetPrompt(*Window(), modeLine.c_str());
    char16_t prompt[kDrWindowTextCapacity];
    if (mode == kCentreRadius) {
        GoTo(Step::Centre);
        // The prompt shows the stored centre. Two numbers of up to 64 characters, a comma and the
        // terminator need at most 130 places, which fits pair.
        char16_t x[64], y[64], pair[132];
        FormatNumber(centre.x, x, 64, 4, false);
        FormatNumber(centre.y, y, 64, 4, false);
        FormatText(pair, 132, u"%s,%s", x, y);
        FormatLangText(prompt, kDrWindowTextCapacity, u"CIRCLE_CENTER", pair);
    } else {
        GoTo(Step::FirstPoint);
        FormatText(prompt, kDrWindowTextCapacity, u"%s", LangTable().GetText(u"CIRCLE_1P"));
    }
    SetPrompt(*Window(), prompt);
    SetConstruction(*Window(), true);
    return true;
}

void CCmd_CIRCLE::Finish() {
    // The circle goes while the construction flag is still set, so its removal is not recorded for
    // undo or reported to the host.
    DropTemp(*Window(), tempCircle);
    SetConstruction(*Window(), false);
}

void CCmd_CIRCLE::Commit() {
    CommitTempEntity(*Window(), tempCircle);
    // The circle now belongs to the drawing; clearing the pointer before Exit keeps Finish from
    // dropping it.
    tempCircle = nullptr;
    if (SingleEntity(*Window())) {
        Exit();
        return;
    }
    tempCircle = static_cast<DrDbCircle*>(HideTemp(NewCircle(Context().GetBlock())));
    // Goes straight to the first step of the same mode without calling Start, so the active-layer
    // question is not asked again between circles.
    GoTo(mode == kCentreRadius ? Step::Centre : Step::FirstPoint);
}

void CCmd_CIRCLE::OnText(const char16_t* text) {
    if (At(Step::Radius)) {
        double radius = 0.0;
        // Zero, negative or unreadable input leaves the step waiting for another radius. It is not
        // tried as a point either, because this branch returns in both cases.
        if (ParseTypedValue(text, radius) && radius > 0.0 && tempCircle) {
            tempCircle->SetRadius(radius);
            Commit();
        }
        return;
    }
    TypedPointAsClick(*this, text);
}

void CCmd_CIRCLE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempCircle) return;
    switch (StepAs<Step>()) {
    case Step::Centre:
        centre = point;
        SetLastPoint(*Window(), &point);
        tempCircle->SetCenter(point);
        GoTo(Step::Radius);
        break;
    case Step::Radius: {
        const double radius = PointDistance(centre, point);
        // A click exactly on the centre gives no radius and is ignored; the step stays open.
        if (radius > 0.0) {
            tempCircle->SetRadius(radius);
            Commit();
        }
        break;
    }
    case Step::FirstPoint:
        first = point;
        SetLastPoint(*Window(), &point);
        GoTo(Step::SecondPoint);
        Context().Invalidate();
        break;
    case Step::SecondPoint:
        second = point;
        SetLastPoint(*Window(), &point);
        if (mode == kTwoPoints) {
            // The two picks are the ends of a diameter: (0,0) and (6,8) give the centre (3,4) and,
            // from the distance 10, the radius 5.
            tempCircle->SetCenter(Midpoint(first, second));
            tempCircle->SetRadius(PointDistance(first, second) / 2.0);
            Commit();
        } else {
            GoTo(Step::ThirdPoint);
            Context().Invalidate();
        }
        break;
    case Step::ThirdPoint: {
        // The third pick must stand clear of the first two. At a scale of 0.5 the tolerance is 1
        // drawing unit, and a closer click is ignored.
        const double near = 2.0 * Context().Space().ScaleX();
        if (IsPointNear(point, first, near) || IsPointNear(point, second, near)) break;
        third = point;
        SetLastPoint(*Window(), &point);
        CGeArc arc;
        // When no arc passes through the three points, the step stays at ThirdPoint and the next
        // click tries again with the same first two picks.
        if (arc.Set3Points(first, second, third)) {
            tempCircle->SetCenter(arc.GetCenter());
            tempCircle->SetRadius(arc.radius);
            Commit();
        }
        break;
    }
    default: break;
    }
}

// Cases that break have put a complete trial circle into tempCircle and reach the draw call at the
// end; cases that return have no circle to show yet.
void CCmd_CIRCLE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (!tempCircle) return;
    switch (StepAs<Step>()) {
    case Step::Centre: PointText(*Window(), u"C: %s, %s", point); return;
    case Step::Radius: {
        double radius = PointDistance(centre, point);
        // With the cursor on the centre the preview uses radius 1, so the temporary circle is not
        // given a zero radius. OnPoint measures again, so this stand-by value is not committed.
        if (radius == 0.0) radius = 1.0;
        tempCircle->SetRadius(radius);
        SetCursorText(*Window(), u"R=%s", Number(*Window(), radius));
        Context().Space().DrawLine(dc, centre, point);
        Context().Space().DrawCross(dc, centre, 2);
        break;
    }
    case Step::FirstPoint: PointText(*Window(), u"P1: %s, %s", point); return;
    case Step::SecondPoint:
        Context().Space().DrawLine(dc, first, point);
        Context().Space().DrawCross(dc, first, 2);
        // Two points don't fix a three-point circle, so that mode shows just the line and the
        // cursor text here.
        if (mode != kTwoPoints) {
            PointText(*Window(), u"P2: %s, %s", point);
            return;
        }
        tempCircle->SetCenter(Midpoint(first, point));
        tempCircle->SetRadius(PointDistance(first, point) / 2.0);
        SetCursorText(*Window(), u"P2: %s, %s [ R=%s ]", Number(*Window(), point.x), Number(*Window(), point.y),
                      Number(*Window(), PointDistance(first, point) / 2.0));
        break;
    case Step::ThirdPoint: {
        CGeArc arc;
        if (!arc.Set3Points(first, second, point)) return;
        tempCircle->SetCenter(arc.GetCenter());
        tempCircle->SetRadius(arc.radius);
        Context().Space().DrawLine(dc, first, second);
        Context().Space().DrawLine(dc, second, point);
        Context().Space().DrawLine(dc, point, first);
        Context().Space().DrawCross(dc, first, 2);
        Context().Space().DrawCross(dc, second, 2);
        SetCursorText(*Window(), u"P3: %s, %s [ R=%s ]", Number(*Window(), point.x), Number(*Window(), point.y),
                      Number(*Window(), arc.radius));
        break;
    }
    default: return;
    }
    DrawTempEntity(*Window(), dc, tempCircle);
}

void CCmd_CIRCLE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const int chosen = TrackModeMenu(*Window(), kCircleModeKeys, 3, 4, mode);
    if (chosen == -2) {
        Exit();
    } else if (chosen >= 0 && chosen != mode) {
        // Set before Start(0), which keeps the mode it finds and returns to that mode's first
        // step. Picking the mode already active changes nothing, so a half-finished circle goes
        // on.
        mode = chosen;
        Start(0);
    }
}

// ---- ARC ----

bool CCmd_ARC::Start(uint32_t startMode) {
    // The arc command asks nothing about the active layer.
    if (startMode >= 1 && startMode <= 6) mode = int32_t(startMode) - 1;
    InputOf(*Window()).swallowClick = false;
    if (!tempArc) tempArc = static_cast<DrDbArc*>(HideTemp(NewArc(Context().GetBlock())));
    SetCommandTitle(*Window(), u"CMD_ARC", kArcModeKeys[mode]);
    // Relies on the order of the mode constants: those up to kStartEndDirection begin with the
    // start point, kStartMiddleEnd included. The remaining mode after kCentreStartEnd needs a
    // single pick, the end of a continued arc.
    GoTo(mode <= kStartEndDirection ? Step::StartPoint : mode == kCentreStartEnd ? Step::Centre : Step::ContinuedEnd);
    SetConstruction(*Window(), true);
    return true;
}

void CCmd_ARC::Finish() {
    DropTemp(*Window(), tempArc);
    SetConstruction(*Window(), false);
}

double CCmd_ARC::ContinueDirection(bool shift, bool ctrl) const {
    double d = InputOf(*Window()).segmentAngle;
    // The test for both keys has to come first, or the ctrl branch would catch it. From a segment
    // angle of 0, ctrl gives π/2, shift gives π and both give -π/2, before normalizing.
    if (ctrl && shift) d -= kGePi / 2.0;
    else if (ctrl) d += kGePi / 2.0;
    else if (shift) d += kGePi;
    return NormalizeAngle(d);
}

// Builds the arc for the current step directly in tempArc. OnPoint and OnMouseMove both call it
// with the same modifier keys, so a click commits the arc that was previewed at that position.
// False means that the step has no arc yet or that the points allow none.
bool CCmd_ARC::Construct(const CGePoint& p, bool shift, bool ctrl) {
    CGeArc& arc = *tempArc;
    switch (StepAs<Step>()) {
    case Step::EndPoint: return arc.Set3Points(first, second, p);
    // The cursor point goes in the middle here: the two ends are already stored in first and
    // third, whereas at EndPoint the intermediate point is in second.
    case Step::ChordMiddle: return arc.Set3Points(first, p, third);
    case Step::ChordBulge: return arc.SetStartEndOffset(first, third, p, shift);
    case Step::ChordDirection: return arc.SetStartDirEnd(first, GetAngle(first, p), third);
    // In this mode first holds the centre and second the start point, unlike in the other modes.
    case Step::CentreEnd: return arc.SetCenterStartEnd(first, second, p, shift);
    case Step::ContinuedEnd:
        // Starts at the window's last segment end instead of a pick of this run, so first, second
        // and third play no part.
        return arc.SetStartDirEnd(InputOf(*Window()).segmentEnd, ContinueDirection(shift, ctrl), p);
    default: return false;
    }
}

void CCmd_ARC::Commit() {
    CommitTempEntity(*Window(), tempArc);
    // Read while tempArc still points to the committed arc. The end point and its tangent angle
    // become the window's segment end, from which ContinuedEnd builds the next arc.
    const CGePoint end = tempArc->GetEndPoint();
    SetSegmentEnd(*Window(), end, NormalizeAngle(tempArc->GetEndTangentAngle()));
    SetLastPoint(*Window(), &end);
    tempArc = nullptr;
    if (SingleEntity(*Window())) {
        Exit();
        return;
    }
    tempArc = static_cast<DrDbArc*>(HideTemp(NewArc(Context().GetBlock())));
    // Start(0) keeps the mode, finds the new arc already in place and returns to the first step,
    // so in the continued mode arcs chain end to end.
    Start(0);
}

bool CCmd_ARC::ConstructTyped(const char16_t* text) {
    // The forms are one letter, an equals sign and a value, as in "R=5". Testing text[0] first
    // keeps an empty string from being read past its terminator.
    if (!text[0] || text[1] != u'=') return false;
    const char16_t* value = text + 2;
    CGeArc& arc = *tempArc;
    switch (text[0]) {
    case u'R':
    case u'r': {
        // The sign travels separately from the size: "R=-5" passes the radius 5 with the flag
        // true.
        const double v = ReadTypedNumber(value);
        return arc.SetStartEndRadius(first, third, std::fabs(v), v < 0.0, false);
    }
    case u'A':
    case u'a': {
        return arc.SetStartEndAngle(first, third, ParseTypedAngle(Context().GetDrawingSettings(), value));
    }
    case u'H':
    case u'h': {
        const double chord = PointDistance(first, third);
        // Coinciding ends would make the division below a division by zero.
        if (chord == 0.0) return false;
        // The bulge is the arc's height over half the chord: with a chord of 10, "H=2" gives 2 / 5
        // = 0.4, the same arc as "B=0.4".
        return arc.SetStartEndBulge(first, ReadTypedNumber(value) / (chord / 2.0), third);
    }
    case u'B':
    case u'b': return arc.SetStartEndBulge(first, ReadTypedNumber(value), third);
    default: return false;
    }
}

void CCmd_ARC::OnText(const char16_t* text) {
    if (!tempArc) return;
    // At this step typed text is read solely as one of the letter forms, not as a point; text that
    // builds no arc leaves the step open.
    if (At(Step::ChordBulge)) {
        if (ConstructTyped(text)) Commit();
        return;
    }
    if (At(Step::ChordDirection)) {
        // Here the text is the start direction as an angle in the drawing's settings, taking the
        // place of a click that shows the direction.
        const double d = ParseTypedAngle(Context().GetDrawingSettings(), text);
        if (tempArc->SetStartDirEnd(first, d, third)) Commit();
        return;
    }
    TypedPointAsClick(*this, text);
}

// Steps that merely collect a pick store it, move on and return. The steps that complete an arc
// leave the switch and share the Construct call at the end.
void CCmd_ARC::OnPoint(const CGePoint& point, os::Point, bool shift, bool ctrl) {
    if (!tempArc) return;
    switch (StepAs<Step>()) {
    case Step::StartPoint:
        first = point;
        SetLastPoint(*Window(), &point);
        GoTo(mode == kStartMiddleEnd ? Step::SecondPoint : Step::ChordEnd);
        Context().Invalidate();
        return;
    case Step::SecondPoint:
        second = point;
        SetLastPoint(*Window(), &point);
        GoTo(Step::EndPoint);
        Context().Invalidate();
        return;
    case Step::ChordEnd:
        third = point;
        // The three chord modes are alike up to this point; the mode now decides what the last
        // pick means: a point on the arc, its bulge or its start direction.
        GoTo(mode == kStartEndMiddle   ? Step::ChordMiddle
             : mode == kStartEndCentre ? Step::ChordBulge
                                       : Step::ChordDirection);
        Context().Invalidate();
        return;
    case Step::Centre:
        first = point;
        GoTo(Step::CentreStart);
        return;
    case Step::CentreStart:
        second = point;
        GoTo(Step::CentreEnd);
        return;
    case Step::EndPoint:
        // An end pick almost on the start point is ignored; at a scale of 0.5 that means within 1
        // drawing unit.
        if (IsPointNear(point, first, 2.0 * Context().Space().ScaleX())) return;
        third = point;
        SetLastPoint(*Window(), &point);
        break;
    default: break;
    }
    // A failed construction commits nothing and leaves the step as it is, so another click can try
    // again.
    if (Construct(point, shift, ctrl)) Commit();
}

void CCmd_ARC::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool shift, bool ctrl, os::COLORREF) {
    if (!tempArc) return;
    const DrDrawingSettings& s = TextSettings(*Window());
    const auto cross = [&](const CGePoint& p) { Context().Space().DrawCross(dc, p, 2); };
    const auto centreMark = [&] { Context().Space().DrawCross(dc, tempArc->GetCenter(), 2); };
    // This lambda and the next read tempArc when they are called, so their values are right only
    // after Construct has succeeded for the current cursor point.
    const auto sweep = [&] { return AngleText(s, SweepToUser(s, tempArc->included)); };
    // The sweep is signed, hence the absolute value: -π/2 at radius 4 gives a length of about
    // 6.28.
    const auto length = [&] { return NumberText(s, std::fabs(tempArc->included) * tempArc->radius); };
    switch (StepAs<Step>()) {
    case Step::StartPoint: PointText(*Window(), u"S: %s, %s", point); return;
    case Step::SecondPoint:
        cross(first);
        Context().Space().DrawLine(dc, first, point);
        PointText(*Window(), u"I: %s, %s", point);
        return;
    case Step::ChordEnd:
        Context().Space().DrawLine(dc, first, point);
        SetCursorText(*Window(), u"E: %s, %s [ L=%s ]", NumberText(s, point.x), NumberText(s, point.y),
                      NumberText(s, PointDistance(first, point)));
        return;
    case Step::Centre: PointText(*Window(), u"C: %s, %s", point); return;
    case Step::CentreStart:
        Context().Space().DrawLine(dc, first, point);
        cross(first);
        SetCursorText(*Window(), u"S: %s, %s [ R=%s ]", NumberText(s, point.x), NumberText(s, point.y),
                      NumberText(s, PointDistance(first, point)));
        return;
    default: break;
    }
    // Drawn before Construct, so the chord stays visible while the cursor is where no arc can be
    // built.
    if (At(Step::ChordMiddle) || At(Step::ChordBulge) || At(Step::ChordDirection))
        Context().Space().DrawLine(dc, first, third);
    if (At(Step::CentreEnd)) {
        Context().Space().DrawLine(dc, first, second);
        cross(first);
    }
    if (!Construct(point, shift, ctrl)) return;
    switch (StepAs<Step>()) {
    case Step::EndPoint:
        Context().Space().DrawLine(dc, first, second);
        Context().Space().DrawLine(dc, second, point);
        centreMark();
        SetCursorText(*Window(), u"E: %s, %s [ R=%s  A=%s ]", NumberText(s, point.x), NumberText(s, point.y),
                      NumberText(s, tempArc->radius), sweep());
        break;
    case Step::ChordMiddle:
        Context().Space().DrawLine(dc, first, point);
        Context().Space().DrawLine(dc, point, third);
        centreMark();
        SetCursorText(*Window(), u"R=%s  A=%s", NumberText(s, tempArc->radius), sweep());
        break;
    case Step::ChordBulge: {
        // Half the sweep from the start angle is the arc's middle: start 0, sweep π and radius 5
        // put it 5 units from the centre at π/2. H is then its distance from the chord's midpoint,
        // here 5.
        const CGePoint middle = GetPolarPoint(tempArc->GetCenter(), tempArc->start + tempArc->included / 2.0,
                                              tempArc->radius);
        Context().Space().DrawLine(dc, middle, tempArc->GetCenter());
        centreMark();
        // R and H take the sign of the sweep, so arcs running in opposite directions can be told
        // apart in the cursor text.
        const double sign = tempArc->included < 0.0 ? -1.0 : 1.0;
        SetCursorText(*Window(), u"R=%s  A=%s  H=%s", NumberText(s, sign * tempArc->radius), sweep(),
                      NumberText(s, sign * PointDistance(Midpoint(first, third), middle)));
        break;
    }
    case Step::ChordDirection: {
        Context().Space().DrawLine(dc, first, point);
        centreMark();
        double g = GetSweepAngle(third, first, point);
        // Folds the angle to at most π, so 3π/2 is shown as π/2.
        if (g > kGePi) g = kGeTwoPi - g;
        SetCursorText(*Window(), u"D=%s (%s)  R=%s  A=%s  L=%s",
                      AngleText(s, DirectionToUser(s, GetAngle(first, point))), AngleText(s, g),
                      NumberText(s, tempArc->radius), sweep(), length());
        break;
    }
    case Step::CentreEnd:
        Context().Space().DrawLine(dc, first, point);
        SetCursorText(*Window(), u"A=%s  L=%s", sweep(), length());
        break;
    case Step::ContinuedEnd:
        Context().Space().DrawLine(dc, InputOf(*Window()).segmentEnd, point);
        centreMark();
        SetCursorText(*Window(), u"A=%s  L=%s", sweep(), length());
        break;
    default: return;
    }
    DrawTempEntity(*Window(), dc, tempArc);
}

void CCmd_ARC::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const int chosen = TrackModeMenu(*Window(), kArcModeKeys, 6, 101, mode);
    if (chosen == -2) {
        Exit();
    } else if (chosen >= 0 && chosen != mode) {
        // The arc under construction is kept and reused by Start(0), but the steps begin again, so
        // picks made in the old mode are overwritten as new ones come in.
        mode = chosen;
        Start(0);
    }
}
