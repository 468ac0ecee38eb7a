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
#include "view/DrWindow.h"

namespace {

bool AnyPending(const DrTextOnScreen& p) { return p.position || p.height || p.rotation; }

// After a confirmed dialog: the picks still to come are the dialog's
// switches; without an insertion-point pick the text's insertion point is
// the base of typed relative points. False when nothing is to be picked.
bool BeginPicks(CBaseCmd& cmd, DrTextOnScreen& pending, const DrTextOnScreen& switches, CGePoint insertion) {
    pending = switches;
    if (!AnyPending(pending)) return false;
    cmd.SetStep(1);
    if (!pending.position) SetLastPoint(*cmd.Window(), &insertion);
    cmd.Window()->Invalidate();
    cmd.Window()->TakeFocus();
    return true;
}

// The picks of step 1 in their order: insertion point, height, rotation.
// done() when nothing is pending any more.
template <class Text, class Done>
void TakeHeight(DrWindow& w, DrTextOnScreen& pending, Text& text, double height, Done done) {
    pending.height = false;
    text.SetHeight(height);
    if (pending.rotation)
        w.ShowBackBuffer();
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
void TakePick(DrWindow& w, DrTextOnScreen& pending, Text& text, const CGePoint& point, Done done) {
    const CGePoint p = text.GetPosition();
    if (pending.position) {
        pending.position = false;
        text.SetPosition(point);
        if (!pending.height && !pending.rotation) {
            done();
            return;
        }
        SetLastPoint(w, &point);
        w.ShowBackBuffer();
    } else if (pending.height) {
        TakeHeight(w, pending, text, PointDistance(p, point), done);
    } else if (pending.rotation) {
        TakeRotation(pending, text, GetAngle(p, point), done);
    }
}

// The preview of a pending pick of step 1 at the cursor (no cursor text).
template <class Text>
void MovePick(DrWindow& w, os::HDC dc, const DrTextOnScreen& pending, Text& text, const CGePoint& point) {
    const CGePoint p = text.GetPosition();
    if (pending.position) {
        text.SetPosition(point);
        return;
    }
    if (pending.height)
        text.SetHeight(PointDistance(p, point));
    else if (pending.rotation)
        text.SetRotation(GetAngle(p, point));
    w.DrawLine(dc, p, point);
}

DrDbTextStyle* CurrentTextStyle(DrWindow& w) {
    DrDbBlock* block = w.GetBlock();
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    DrDbTextStyleTable* table = drawing ? drawing->GetTextStyleTable() : nullptr;
    return table ? dynamic_cast<DrDbTextStyle*>(table->GetCurrentRecord()) : nullptr;
}

bool WidthFactorAccepted(double w) { return w == 0.0 || (w >= 0.05 && w <= 20.0); }

}  // namespace

// ---- TEXT ----

bool CCmd_TEXT::TempIsBlank() const { return !temp || Temp<DrDbText>()->IsBlank(); }

bool CCmd_TEXT::Start(uint32_t) {
    if (!StartConstruction()) return false;
    commit = 0;
    InputOf(*window).swallowClick = false;
    if (!temp) temp = HideTemp(NewText(window->GetBlock(), true));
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
    SetCommandTitle(*window, PromptKey().c_str());
    if (!RunDialogLoop()) return false;
    choices = TextOnScreenFlags();
    return true;
}

void CCmd_TEXT::Remember() {
    const auto* t = Temp<DrDbText>();
    remembered = Settings{t->GetText(), t->GetHeight(), t->GetRotation(), t->GetAlign(), t->GetWidthFactor(),
                          t->GetOblique(), t->IsUpsideDown(), t->IsBackward()};
}

bool CCmd_TEXT::RunDialogLoop() {
    auto* text = Temp<DrDbText>();
    do {
        if (!RunTextDialog(window, text)) {
            Exit();
            return false;
        }
    } while (text->IsBlank());
    Remember();
    const DrTextOnScreen& switches = TextOnScreenFlags();
    if (text->IsAlignedOrFit()) {
        pending = {switches.position, switches.height, false};
        if (pending.position) {
            step = kBaseStart;
        } else {
            step = kBaseEnd;
            const CGePoint insertion = text->GetPosition();
            SetLastPoint(*window, &insertion);
        }
        window->Invalidate();
        window->TakeFocus();
        return true;
    }
    if (BeginPicks(*this, pending, switches, text->GetPosition())) return true;
    Complete();
    return false;
}

void CCmd_TEXT::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (!temp) return;
    TextOnScreenFlags() = pending;
    RunDialogLoop();
}

void CCmd_TEXT::TakeHeight(double height) {
    ::TakeHeight(*window, pending, *Temp<DrDbText>(), height, [this] { Complete(); });
}

void CCmd_TEXT::TakeRotation(double rotation) {
    ::TakeRotation(pending, *Temp<DrDbText>(), rotation, [this] { Complete(); });
}

void CCmd_TEXT::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    auto* text = Temp<DrDbText>();
    if (!text) return;
    switch (step) {
    case kPick: TakePick(*window, pending, *text, point, [this] { Complete(); }); break;
    case kBaseStart:
        pending.position = false;
        text->SetPosition(point);
        SetLastPoint(*window, &point);
        step = pending.height ? kAlignedHeight : kBaseEnd;
        window->ShowBackBuffer();
        break;
    case kAlignedHeight:
        pending.height = false;
        text->SetHeight(PointDistance(text->GetPosition(), point));
        step = kBaseEnd;
        break;
    case kBaseEnd:
        text->SetAlignOffset(point);
        Complete();
        break;
    default: break;
    }
}

void CCmd_TEXT::OnText(const char16_t* typed) {
    auto* text = Temp<DrDbText>();
    if (!text) return;
    if ((step == kPick && pending.position) || step == kBaseStart || step == kBaseEnd) {
        TypedPointAsClick(*this, typed);
        return;
    }
    double value = 0.0;
    if (step == kAlignedHeight) {
        if (!ParseTypedValue(typed, value) || !(value > 0.0)) return;
        pending.height = false;
        text->SetHeight(value);
        step = kBaseEnd;
    } else if (step == kPick && pending.height) {
        if (ParseTypedValue(typed, value) && value > 0.0) TakeHeight(value);
    } else if (step == kPick && pending.rotation) {
        TakeRotation(ParseTypedAngle(&TextSettings(*window), typed));
    }
}

void CCmd_TEXT::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    auto* text = Temp<DrDbText>();
    if (!text) return;
    const DrDrawingSettings& s = TextSettings(*window);
    const CGePoint p = text->GetPosition();
    const auto marker = [&] { DrawCrossMarker(dc, window->ToPixel(p.x, p.y), 2); };
    switch (step) {
    case kPick:
        if (pending.position) {
            PointText(u"%s, %s", point);
        } else if (pending.height) {
            marker();
            SetCursorText(*window, u"H=%s", Number(PointDistance(p, point)));
        } else if (pending.rotation) {
            marker();
            SetCursorText(*window, u"A=%s", AngleText(s, DirectionToUser(s, GetAngle(p, point))));
        }
        MovePick(*window, dc, pending, *text, point);
        DrawRubberBand(dc);
        break;
    case kBaseStart: PointText(u"1: %s, %s", point); break;
    case kAlignedHeight:
        text->SetHeight(PointDistance(p, point));
        marker();
        window->DrawLine(dc, p, point);
        SetCursorText(*window, u"H=%s", Number(PointDistance(p, point)));
        break;
    case kBaseEnd: {
        window->DrawLine(dc, p, point);
        text->SetAlignOffset(point);
        text->Regen();
        const std::u16string angle = AngleText(s, RotationToUser(s, text->GetRotation()));
        if (text->GetAlign() == kTextFit)
            SetCursorText(*window, u"2: %s, %s [ A=%s  W=%s ]", Number(point.x), Number(point.y), angle,
                          Number(text->GetWidthFactor()));
        else
            SetCursorText(*window, u"2: %s, %s [ A=%s  H=%s ]", Number(point.x), Number(point.y), angle,
                          Number(text->GetHeight()));
        DrawRubberBand(dc);
        break;
    }
    default: break;
    }
}

// ---- WTEXT ----

bool CCmd_TEXTW::TempIsBlank() const { return !temp || Temp<DrDbTextWin>()->IsBlank(); }

bool CCmd_TEXTW::Start(uint32_t) {
    commit = 0;
    if (!StartConstruction()) return false;
    const DrDbTextStyle* style = CurrentTextStyle(*window);
    if (!style || !style->IsWindowsFont()) {
        window->MessageBox(LangTable().GetText(u"TEXT_NOTTFONT"), os::MB_OK | os::MB_ICONSTOP);
        return false;
    }
    InputOf(*window).swallowClick = false;
    if (!temp) temp = HideTemp(NewTextWin(window->GetBlock(), true));
    auto* text = Temp<DrDbTextWin>();
    if (!text) return false;
    if (remembered) {
        text->SetText(remembered->contents.c_str());
        text->SetHeight(remembered->height);
        text->SetRotation(NormalizeAngle(remembered->rotation));
        text->SetAlign(remembered->align);
        if (WidthFactorAccepted(remembered->widthFactor)) text->SetWidthFactor(remembered->widthFactor);
        TextWinOnScreenFlags() = choices;
    }
    SetCommandTitle(*window, PromptKey().c_str());
    if (!RunDialogLoop()) return false;
    choices = TextWinOnScreenFlags();
    return true;
}

bool CCmd_TEXTW::RunDialogLoop() {
    auto* text = Temp<DrDbTextWin>();
    do {
        if (!RunWindowTextDialog(window, text)) {
            Exit();
            return false;
        }
    } while (text->IsBlank());
    remembered = Settings{text->GetText(), text->GetHeight(), text->GetRotation(), text->GetAlign(),
                          text->GetWidthFactor()};
    if (BeginPicks(*this, pending, TextWinOnScreenFlags(), text->GetPosition())) return true;
    Complete();
    return false;
}

void CCmd_TEXTW::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (!temp) return;
    TextWinOnScreenFlags() = pending;
    RunDialogLoop();
}

void CCmd_TEXTW::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (auto* text = Temp<DrDbTextWin>(); text && step == 1)
        TakePick(*window, pending, *text, point, [this] { Complete(); });
}

void CCmd_TEXTW::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    auto* text = Temp<DrDbTextWin>();
    if (!text || step != 1) return;
    MovePick(*window, dc, pending, *text, point);
    DrawRubberBand(dc);
}
