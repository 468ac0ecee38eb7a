/*
 * Places an arc text by filling a hidden temporary entity, first from a dialog and then from picks
 * in the drawing. The pending flags drive everything after the dialog: clicks, typed values and
 * cursor moves test them in the order centre, radius, angle, height. An accepted input clears its
 * flag, and once none is left the text is completed. Cursor moves write trial values into the same
 * entity but leave the flags set, so the later input replaces them. The remembered settings and
 * choices stay in the command object for its next run.
 */
#include "commands/annotate/CCmd_ATEXT.h"

#include <cmath>

#include "base/win32/Win32Helpers.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrWindowInput.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/text/DrDbArcText.h"
#include "gdi/dc.h"
#include "geometry/CGeCircle.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"

namespace {

// Segments of the dotted circle.
constexpr int kCircleSegments = 32;

bool AnyPending(const DrArcTextOnScreen& p) { return p.centre || p.radius || p.angle || p.height; }

}  // namespace

// A missing entity counts as blank, and testing it first keeps the call from going through a null
// pointer.
bool CCmd_ATEXT::TempIsBlank() const { return !temp || Temp<DrDbArcText>()->IsBlank(); }

bool CCmd_ATEXT::Start(uint32_t) {
    if (!StartConstruction()) return false;
    commit = 0;
    InputOf(*Window()).swallowClick = false;
    // An entity left from an earlier start is reused, so a new one is created only when none
    // exists.
    if (!temp) temp = HideTemp(NewArcText(Context().GetBlock(), true));
    auto* text = Temp<DrDbArcText>();
    if (!text) return false;
    // On the first run nothing is remembered and the entity keeps its creation values. The centre
    // is not among the settings, so it is not restored.
    if (remembered) {
        text->SetText(remembered->contents.c_str());
        text->SetRadius(remembered->radius);
        text->SetAngle(remembered->angle);
        text->SetHeight(remembered->height);
        text->SetAlign(remembered->align);
        text->SetWidthFactor(remembered->widthFactor);
        text->SetClockwise(remembered->clockwise);
        ArcTextOnScreenFlags() = choices;
    }
    SetCommandTitle(*Window(), PromptKey().c_str());
    // False covers two outcomes: the dialog was cancelled, or no pick was requested and the text
    // was completed at once. Only true means that the command is waiting for picks.
    if (!RunDialog()) return false;
    choices = ArcTextOnScreenFlags();
    return true;
}

// Unlike the single-line texts the dialog is not shown again for an empty
// text: Finish drops it.
bool CCmd_ATEXT::RunDialog() {
    auto* text = Temp<DrDbArcText>();
    const bool confirmed = RunArcTextDialog(Window(), text);
    Context().TakeFocus();
    if (!confirmed) {
        Exit();
        return false;
    }
    // Taken before the picks, so measured values do not enter it: with 10 in the dialog and 25
    // picked as radius, the next run starts from 10 unless the dialog is confirmed again.
    remembered = Settings{text->GetText(), text->GetRadius(), text->GetAngle(),  text->GetHeight(),
                          text->GetAlign(), text->GetWidthFactor(), text->IsClockwise()};
    // A copy, so clearing a flag after a pick leaves the dialog's shared switches alone.
    pending = ArcTextOnScreenFlags();
    if (!AnyPending(pending)) {
        Complete();
        return false;
    }
    GoTo(Step::Pick);
    // With the centre already settled, the next pick is measured from it, so it becomes the last
    // point here. Otherwise OnPoint does this once the centre is picked.
    if (!pending.centre) {
        const CGePoint centre = text->GetCenter();
        SetLastPoint(*Window(), &centre);
    }
    Context().Invalidate();
    Context().TakeFocus();
    return true;
}

// The shared switches are first set to what is still pending, so a centre that was already picked
// is not asked for again unless the user switches it back on.
void CCmd_ATEXT::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (!temp) return;
    ArcTextOnScreenFlags() = pending;
    RunDialog();
}

// Depends on centre, radius and angle, so it is meaningful only after those are settled. The
// height is measured from here, not from the centre.
CGePoint CCmd_ATEXT::ArcPoint() const {
    const auto* text = Temp<DrDbArcText>();
    return GetPolarPoint(text->GetCenter(), text->GetAngle(), text->GetRadius());
}

// Callers clear their flags first, and only the height can still be pending here: a click settles
// radius and angle together, and a typed number is taken only when one of the two was open.
void CCmd_ATEXT::AfterRadiusOrAngle(bool showBackBuffer) {
    if (!pending.height) {
        Complete();
        return;
    }
    const CGePoint b = ArcPoint();
    SetLastPoint(*Window(), &b);
    if (showBackBuffer) Context().ShowBackBuffer();
}

void CCmd_ATEXT::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    auto* text = Temp<DrDbArcText>();
    if (!text || !At(Step::Pick)) return;
    const CGePoint c = text->GetCenter();
    if (pending.centre) {
        pending.centre = false;
        text->SetCenter(point);
        if (!AnyPending(pending)) {
            Complete();
            return;
        }
        SetLastPoint(*Window(), &point);
        Context().ShowBackBuffer();
    } else if (pending.radius || pending.angle) {
        // One click can give both values. With the centre at (0, 0), a click at (3, 4) sets the
        // radius to 5 and the angle to the direction of that point; a value not pending keeps the
        // dialog's setting.
        if (pending.radius) text->SetRadius(PointDistance(c, point));
        if (pending.angle) text->SetAngle(GetAngle(c, point));
        pending.radius = pending.angle = false;
        AfterRadiusOrAngle(true);
    } else if (pending.height) {
        pending.height = false;
        text->SetHeight(PointDistance(ArcPoint(), point));
        Complete();
    } else {
        Context().ShowBackBuffer();
    }
}

void CCmd_ATEXT::OnText(const char16_t* typed) {
    auto* text = Temp<DrDbArcText>();
    if (!text || !At(Step::Pick)) return;
    // A centre, or radius and angle together, needs two coordinates, so the text is handled as a
    // point. A single open value takes a plain number.
    if (pending.centre || (pending.radius && pending.angle)) {
        TypedPointAsClick(*this, typed);
        return;
    }
    double value = 0.0;
    if (pending.radius) {
        // The negated comparison also refuses NaN. Returning before the flag is cleared keeps the
        // radius pending, so the user can type again.
        if (!ParseTypedValue(typed, value) || !(value > 0.0)) return;
        pending.radius = false;
        text->SetRadius(value);
        AfterRadiusOrAngle(false);
    } else if (pending.angle) {
        pending.angle = false;
        text->SetAngle(ParseTypedAngle(&TextSettings(*Window()), typed));
        AfterRadiusOrAngle(false);
    } else if (pending.height) {
        // Zero is refused and the height stays pending. Typing -2.5 gives height 2.5 with
        // clockwise off, while a positive number keeps the direction chosen in the dialog.
        if (!ParseTypedValue(typed, value) || value == 0.0) return;
        // A negative height writes counter-clockwise.
        if (value < 0.0) text->SetClockwise(false);
        pending.height = false;
        text->SetHeight(std::fabs(value));
        Complete();
    }
}

void CCmd_ATEXT::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF color) {
    auto* text = Temp<DrDbArcText>();
    if (!text || !At(Step::Pick)) return;
    const DrDrawingSettings& s = TextSettings(*Window());
    const CGePoint c = text->GetCenter();
    // The conversion to the user's direction is for the cursor text only; the entity receives the
    // unconverted angle.
    const auto angleText = [&](double a) { return AngleText(s, DirectionToUser(s, a)); };
    if (pending.centre) {
        text->SetCenter(point);
        PointText(u"C: %s, %s", point);
        return;
    }
    if (pending.radius) {
        text->SetRadius(PointDistance(c, point));
        Context().Space().DrawLine(dc, c, point);
        if (pending.angle) {
            text->SetAngle(GetAngle(c, point));
            SetCursorText(*Window(), u"R=%s  A=%s", Number(PointDistance(c, point)), angleText(GetAngle(c, point)));
        } else {
            SetCursorText(*Window(), u"R=%s", Number(PointDistance(c, point)));
        }
        DrawMarks(dc, color);
        return;
    }
    if (pending.angle) {
        text->SetAngle(GetAngle(c, point));
        Context().Space().DrawLine(dc, c, point);
        SetCursorText(*Window(), u"A=%s", angleText(GetAngle(c, point)));
    } else if (pending.height) {
        const CGePoint b = ArcPoint();
        text->SetHeight(PointDistance(b, point));
        Context().Space().DrawLine(dc, b, point);
        SetCursorText(*Window(), u"H=%s", Number(PointDistance(b, point)));
    } else {
        return;
    }
    DrawRubberBand(dc);
    DrawMarks(dc, color);
}

void CCmd_ATEXT::DrawMarks(os::HDC dc, os::COLORREF color) {
    const auto* text = Temp<DrDbArcText>();
    const CGePoint c = text->GetCenter();
    // GDI pens must not be deleted while selected, so the pen returned by the first SelectObject
    // is kept and put back before both are deleted.
    os::HPEN solid = os::CreatePen(os::PS_SOLID, 1, color);
    os::HPEN dotted = os::CreatePen(os::PS_DOT, 1, color);
    os::HPEN old = dc->SelectObject(solid);
    // In opaque mode GDI fills the gaps of a dotted pen with the background colour; transparent
    // mode lets the drawing show through.
    const int oldMode = dc->SetBkMode(os::TRANSPARENT);
    DrawCrossMarker(dc, Context().Space().ToPixel(c.x, c.y), 2);
    dc->SelectObject(dotted);
    CGeCircle circle;
    circle.cx = c.x;
    circle.cy = c.y;
    circle.radius = text->GetRadius() > 0.0 ? text->GetRadius() : 0.0;
    Context().Space().DrawCircle(dc, circle, kCircleSegments);
    dc->SelectObject(old);
    dc->SetBkMode(oldMode);
    os::DeleteObject(solid);
    os::DeleteObject(dotted);
}
