/*
 * Runs two text commands on one pattern: a dialog fills a temporary text entity, then the values
 * switched to on-screen input are picked in the drawing, and Complete ends the run. The pending
 * flags list the picks still open; the shared templates clear each one as it is served. TEXT adds
 * separate steps for aligned and fitted text, which needs two base points, and accepts typed
 * input. A right click writes the open picks back to the dialog switches and runs the dialog
 * again. Start loads the settings remembered from the last confirmed dialog.
 */
#include "commands/annotate/CCmd_TEXT.h"

#include "base/CWvLangTable.h"
#include "base/win32/Win32Helpers.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrWindowInput.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"

namespace {

bool AnyPending(const DrTextOnScreen& p) { return p.position || p.height || p.rotation; }

// After a confirmed dialog: the picks still to come are the dialog's
// switches; without an insertion-point pick the text's insertion point is
// the base of typed relative points. False when nothing is to be picked;
// else begin() puts the command at its pick step before the rest.
template <class Begin>
bool BeginPicks(const DrCommandContext& c, DrTextOnScreen& pending, const DrTextOnScreen& switches, CGePoint insertion,
                Begin begin) {
    // A copy, so that ticking off picks leaves the dialog's own switches as they were set.
    pending = switches;
    if (!AnyPending(pending)) return false;
    begin();
    if (!pending.position) SetLastPoint(c.Window(), &insertion);
    c.Invalidate();
    c.TakeFocus();
    return true;
}

// The picks of the pick step in their order: insertion point, height, rotation.
// done() when nothing is pending any more.
template <class Text, class Done>
void TakeHeight(const DrCommandContext& c, DrTextOnScreen& pending, Text& text, double height, Done done) {
    // The flag is cleared before done() or the next pick can look at it; rotation is the only pick
    // that can follow.
    pending.height = false;
    text.SetHeight(height);
    if (pending.rotation)
        c.ShowBackBuffer();
    else
        done();
}

template <class Text, class Done>
void TakeRotation(DrTextOnScreen& pending, Text& text, double rotation, Done done) {
    pending.rotation = false;
    text.SetRotation(rotation);
    done();
}

template <class Text, class Done>
void TakePick(const DrCommandContext& c, DrTextOnScreen& pending, Text& text, const CGePoint& point, Done done) {
    // Height and rotation are measured from the insertion point: with it at (2, 3), a click at (5,
    // 7) gives the height 5.
    const CGePoint p = text.GetPosition();
    if (pending.position) {
        pending.position = false;
        text.SetPosition(point);
        if (!pending.height && !pending.rotation) {
            done();
            return;
        }
        SetLastPoint(c.Window(), &point);
        c.ShowBackBuffer();
    } else if (pending.height) {
        TakeHeight(c, pending, text, PointDistance(p, point), done);
    } else if (pending.rotation) {
        TakeRotation(pending, text, GetAngle(p, point), done);
    }
}

// The preview of a pending pick at the cursor (no cursor text).
template <class Text>
void MovePick(const DrCommandContext& c, os::HDC dc, const DrTextOnScreen& pending, Text& text, const CGePoint& point) {
    const CGePoint p = text.GetPosition();
    if (pending.position) {
        text.SetPosition(point);
        return;
    }
    if (pending.height)
        text.SetHeight(PointDistance(p, point));
    else if (pending.rotation)
        text.SetRotation(GetAngle(p, point));
    c.Space().DrawLine(dc, p, point);
}

// Each link from the block to the current record may be null, and a record of another type also
// becomes null through the cast.
DrDbTextStyle* CurrentTextStyle(const DrCommandContext& c) {
    DrDbBlock* block = c.GetBlock();
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    DrDbTextStyleTable* table = drawing ? drawing->GetTextStyleTable() : nullptr;
    return table ? dynamic_cast<DrDbTextStyle*>(table->GetCurrentRecord()) : nullptr;
}

// 0 is let through besides the range 0.05 to 20; 0.02 or 25 is refused.
bool WidthFactorAccepted(double w) { return w == 0.0 || (w >= 0.05 && w <= 20.0); }

}  // namespace

// ---- TEXT ----

bool CCmd_TEXT::TempIsBlank() const { return !temp || Temp<DrDbText>()->IsBlank(); }

bool CCmd_TEXT::Start(uint32_t) {
    if (!StartConstruction()) return false;
    commit = 0;
    InputOf(*Window()).swallowClick = false;
    // A temporary text that is already there is used again instead of making a second one.
    if (!temp) temp = HideTemp(NewText(Context().GetBlock(), true));
    auto* text = Temp<DrDbText>();
    if (!text) return false;
    if (remembered) {
        text->SetText(remembered->contents.c_str());
        text->SetHeight(remembered->height);
        text->SetRotation(remembered->rotation);
        text->SetAlign(remembered->align);
        text->SetWidthFactor(remembered->widthFactor);
        text->SetOblique(remembered->oblique);
        text->SetUpsideDown(remembered->upsideDown);
        text->SetBackward(remembered->backward);
        TextOnScreenFlags() = choices;
    }
    SetCommandTitle(*Window(), PromptKey().c_str());
    if (!RunDialogLoop()) return false;
    choices = TextOnScreenFlags();
    return true;
}

// Called right after the dialog and before the picks, so the copy holds the dialog's height and
// rotation, not picked ones.
void CCmd_TEXT::Remember() {
    const auto* t = Temp<DrDbText>();
    remembered = Settings{t->GetText(), t->GetHeight(), t->GetRotation(), t->GetAlign(), t->GetWidthFactor(),
                          t->GetOblique(), t->IsUpsideDown(), t->IsBackward()};
}

// True means that picks are still to come. False means the run has already been ended here, by
// Exit on a cancelled dialog or by Complete with nothing to pick, so a caller must not carry on
// with it.
bool CCmd_TEXT::RunDialogLoop() {
    auto* text = Temp<DrDbText>();
    // A blank text is not accepted: the dialog comes back until there is something to place or the
    // user cancels.
    do {
        if (!RunTextDialog(Window(), text)) {
            Exit();
            return false;
        }
    } while (text->IsBlank());
    Remember();
    const DrTextOnScreen& switches = TextOnScreenFlags();
    if (text->IsAlignedOrFit()) {
        // Rotation is left out because the line between the two base points determines it.
        pending = {switches.position, switches.height, false};
        if (pending.position) {
            GoTo(Step::BaseStart);
        } else {
            GoTo(Step::BaseEnd);
            const CGePoint insertion = text->GetPosition();
            SetLastPoint(*Window(), &insertion);
        }
        Context().Invalidate();
        Context().TakeFocus();
        return true;
    }
    if (BeginPicks(Context(), pending, switches, text->GetPosition(), [this] { GoTo(Step::Pick); })) return true;
    Complete();
    return false;
}

void CCmd_TEXT::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (!temp) return;
    // The reopened dialog then starts with only those switches on whose picks are still open.
    TextOnScreenFlags() = pending;
    RunDialogLoop();
}

// The member hides the template of the same name, so the leading :: is needed to reach it; without
// it the call would not compile.
void CCmd_TEXT::TakeHeight(double height) {
    ::TakeHeight(Context(), pending, *Temp<DrDbText>(), height, [this] { Complete(); });
}

void CCmd_TEXT::TakeRotation(double rotation) {
    ::TakeRotation(pending, *Temp<DrDbText>(), rotation, [this] { Complete(); });
}

// Aligned and fitted text can run through BaseStart, AlignedHeight and BaseEnd, going straight
// from the first to the last when no height is pending. Other alignments stay on Pick until the
// flags are used up.
void CCmd_TEXT::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    auto* text = Temp<DrDbText>();
    if (!text) return;
    switch (StepAs<Step>()) {
    case Step::Pick: TakePick(Context(), pending, *text, point, [this] { Complete(); }); break;
    case Step::BaseStart:
        pending.position = false;
        text->SetPosition(point);
        SetLastPoint(*Window(), &point);
        GoTo(pending.height ? Step::AlignedHeight : Step::BaseEnd);
        Context().ShowBackBuffer();
        break;
    case Step::AlignedHeight:
        pending.height = false;
        text->SetHeight(PointDistance(text->GetPosition(), point));
        GoTo(Step::BaseEnd);
        break;
    case Step::BaseEnd:
        text->SetAlignOffset(point);
        Complete();
        break;
    default: break;
    }
}

void CCmd_TEXT::OnText(const char16_t* typed) {
    auto* text = Temp<DrDbText>();
    if (!text) return;
    // These states wait for a point, so the typed text is handled as a click and shares the path
    // through OnPoint.
    if ((At(Step::Pick) && pending.position) || At(Step::BaseStart) || At(Step::BaseEnd)) {
        TypedPointAsClick(*this, typed);
        return;
    }
    double value = 0.0;
    if (At(Step::AlignedHeight)) {
        // Unreadable input, 0 and negative values are ignored and the step stays, so the user can
        // type again.
        if (!ParseTypedValue(typed, value) || !(value > 0.0)) return;
        pending.height = false;
        text->SetHeight(value);
        GoTo(Step::BaseEnd);
    } else if (At(Step::Pick) && pending.height) {
        if (ParseTypedValue(typed, value) && value > 0.0) TakeHeight(value);
    } else if (At(Step::Pick) && pending.rotation) {
        // Unlike a height, a typed angle is not checked here and ends the pick at once.
        TakeRotation(ParseTypedAngle(&TextSettings(*Window()), typed));
    }
}

void CCmd_TEXT::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    auto* text = Temp<DrDbText>();
    if (!text) return;
    const DrDrawingSettings& s = TextSettings(*Window());
    // Read before MovePick can move the text, so the marker, distance and angle refer to the
    // insertion point as it stood.
    const CGePoint p = text->GetPosition();
    const auto marker = [&] { DrawCrossMarker(dc, Context().Space().ToPixel(p.x, p.y), 2); };
    switch (StepAs<Step>()) {
    case Step::Pick:
        if (pending.position) {
            PointText(u"%s, %s", point);
        } else if (pending.height) {
            marker();
            SetCursorText(*Window(), u"H=%s", Number(PointDistance(p, point)));
        } else if (pending.rotation) {
            marker();
            SetCursorText(*Window(), u"A=%s", AngleText(s, DirectionToUser(s, GetAngle(p, point))));
        }
        MovePick(Context(), dc, pending, *text, point);
        DrawRubberBand(dc);
        break;
    case Step::BaseStart: PointText(u"1: %s, %s", point); break;
    case Step::AlignedHeight:
        text->SetHeight(PointDistance(p, point));
        marker();
        Context().Space().DrawLine(dc, p, point);
        SetCursorText(*Window(), u"H=%s", Number(PointDistance(p, point)));
        break;
    case Step::BaseEnd: {
        Context().Space().DrawLine(dc, p, point);
        text->SetAlignOffset(point);
        // Regen comes between setting the new end point and the cursor text, which reads back the
        // rotation and the width factor or height.
        text->Regen();
        const std::u16string angle = AngleText(s, RotationToUser(s, text->GetRotation()));
        // Fitted text is stretched between its ends, so its width factor is shown; aligned text is
        // scaled, so its height is.
        if (text->GetAlign() == kTextFit)
            SetCursorText(*Window(), u"2: %s, %s [ A=%s  W=%s ]", Number(point.x), Number(point.y), angle,
                          Number(text->GetWidthFactor()));
        else
            SetCursorText(*Window(), u"2: %s, %s [ A=%s  H=%s ]", Number(point.x), Number(point.y), angle,
                          Number(text->GetHeight()));
        DrawRubberBand(dc);
        break;
    }
    default: break;
    }
}

// ---- WTEXT ----

bool CCmd_TEXTW::TempIsBlank() const { return !temp || Temp<DrDbTextWin>()->IsBlank(); }

// The current style must use a Windows font, and this is tested before an entity is made or the
// dialog opened.
bool CCmd_TEXTW::Start(uint32_t) {
    commit = 0;
    if (!StartConstruction()) return false;
    const DrDbTextStyle* style = CurrentTextStyle(Context());
    if (!style || !style->IsWindowsFont()) {
        Context().MessageBox(LangTable().GetText(u"TEXT_NOTTFONT"), os::MB_OK | os::MB_ICONSTOP);
        return false;
    }
    InputOf(*Window()).swallowClick = false;
    if (!temp) temp = HideTemp(NewTextWin(Context().GetBlock(), true));
    auto* text = Temp<DrDbTextWin>();
    if (!text) return false;
    if (remembered) {
        text->SetText(remembered->contents.c_str());
        text->SetHeight(remembered->height);
        text->SetRotation(NormalizeAngle(remembered->rotation));
        text->SetAlign(remembered->align);
        // A remembered factor outside the accepted range is skipped, which leaves the entity's own
        // value in place.
        if (WidthFactorAccepted(remembered->widthFactor)) text->SetWidthFactor(remembered->widthFactor);
        TextWinOnScreenFlags() = choices;
    }
    SetCommandTitle(*Window(), PromptKey().c_str());
    if (!RunDialogLoop()) return false;
    choices = TextWinOnScreenFlags();
    return true;
}

// Works like the loop of TEXT, with the same meaning of true and false, but without a branch for
// aligned or fitted text: all picks go through the Pick step.
bool CCmd_TEXTW::RunDialogLoop() {
    auto* text = Temp<DrDbTextWin>();
    do {
        if (!RunWindowTextDialog(Window(), text)) {
            Exit();
            return false;
        }
    } while (text->IsBlank());
    remembered = Settings{text->GetText(), text->GetHeight(), text->GetRotation(), text->GetAlign(),
                          text->GetWidthFactor()};
    if (BeginPicks(Context(), pending, TextWinOnScreenFlags(), text->GetPosition(), [this] { GoTo(Step::Pick); }))
        return true;
    Complete();
    return false;
}

void CCmd_TEXTW::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (!temp) return;
    TextWinOnScreenFlags() = pending;
    RunDialogLoop();
}

void CCmd_TEXTW::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (auto* text = Temp<DrDbTextWin>(); text && At(Step::Pick))
        TakePick(Context(), pending, *text, point, [this] { Complete(); });
}

// The preview changes the temporary text itself; the click then sets the final value through
// TakePick.
void CCmd_TEXTW::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    auto* text = Temp<DrDbTextWin>();
    if (!text || !At(Step::Pick)) return;
    MovePick(Context(), dc, pending, *text, point);
    DrawRubberBand(dc);
}
