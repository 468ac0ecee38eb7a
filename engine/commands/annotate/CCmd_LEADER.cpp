/*
 * Builds a leader from two clicks and a text dialog, with textFirst deciding which click is the
 * arrow and which the text. Start makes the temporary leader and reuses it while temp is set;
 * OnPoint fills one end per click, then asks for the text and commits. The popup can swap the
 * order only before the first click, and does so by running Start again. During mouse moves
 * DrawArrowPreview draws the arrow from the two points, without changing the leader.
 */
#include "commands/annotate/CCmd_LEADER.h"

#include <numbers>

#include "base/CWvLangTable.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "database/styles/DrDbDimStyle.h"
#include "entities/dims/DimCreate.h"
#include "entities/dims/DrDbLeader.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowGuard.h"

namespace {

// Half the arrowhead's width, as a part of the arrow size.
constexpr double kArrowHalfWidth = 0.1667;

}  // namespace

// The buffer has its full size and is all zeros from the start, so the dialog can write into it
// and text.data() is a terminated, empty string before the first run.
CCmd_LEADER::CCmd_LEADER(DrWindow* window) : DrDimCommand(window, kId, kName, kPrompt), text(kTextCapacity, u'\0') {}

bool CCmd_LEADER::Start(uint32_t) {
    if (!StartConstruction()) return false;
    if (!temp) {
        DrDbLeader* leader = NewLeader(Context().GetBlock());
        if (!leader) return false;
        if (const DrDbDimStyle* style = leader->GetDimStyle()) leader->SetLandingDist(style->GetTextHeight());
        temp = static_cast<DrDbDim*>(HideTemp(leader));
    }
    GoTo(Step::FirstPoint);
    SetCommandTitle(*Window(), PromptKey().c_str(), textFirst ? u"LDR_MENU_FTEXT" : u"LDR_MENU_FPT0");
    return true;
}

void CCmd_LEADER::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    auto* leader = Temp<DrDbLeader>();
    if (!leader) return;
    if (At(Step::FirstPoint)) {
        first = point;
        GoTo(Step::SecondPoint);
        if (textFirst)
            leader->SetTextPoint(point);
        else
            leader->SetOriginPoint(point);
        Context().Invalidate();
        return;
    }
    if (!At(Step::SecondPoint)) return;
    if (Coincides(point, first)) {
        Context().Invalidate();
        return;
    }
    second = point;
    if (textFirst)
        leader->SetOriginPoint(point);
    else
        leader->SetTextPoint(point);
    // The dialog runs while this command is still active, and the window may be gone when it
    // returns. The guard is therefore taken first and checked before any member is touched again.
    const DrWindowGuard guard = Context().Guard();
    const bool entered =
        RunEditStringDialog(Context().Hwnd(), LangTable().GetText(u"MTEXT_INPUT"), text.data(), text.size(), true);
    if (!guard.Alive()) return;
    // Cancelled or empty input keeps the SecondPoint step, so a further click can set that end
    // again and reopen the dialog.
    if (!entered || text[0] == 0) {
        Context().Invalidate();
        return;
    }
    leader->SetText(text.data());
    Commit();
    Context().Invalidate();
}

void CCmd_LEADER::OnRButton(const CGePoint&, os::Point, bool, bool) {
    uint32_t chosen = 0;
    if (At(Step::FirstPoint))
        chosen = Menu({{2, u"CMD_MENU_RESUME", false},
                                            {1, u"CMD_MENU_EXIT", false},
                                            {0, nullptr, false},
                                            {5, u"LDR_MENU_FPT0", !textFirst},
                                            {4, u"LDR_MENU_FTEXT", textFirst != 0}});
    else
        chosen = Menu(
                                  {{2, u"CMD_MENU_RESUME", false}, {1, u"CMD_MENU_EXIT", false}, {0, nullptr, false}});
    if (chosen == 1) {
        Exit();
    } else if (At(Step::FirstPoint) && (chosen == 4 || chosen == 5)) {
        textFirst = chosen == 4 ? 1 : 0;
        // Running Start again brings the command title into line with the new order.
        Start(0);
    }
}

void CCmd_LEADER::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (!temp) return;
    // "A" marks the arrow point, "\u00D2" the text point.
    const char16_t* arrowText = u"A: %s, %s";
    const char16_t* textText = u"\u00D2: %s, %s";
    if (At(Step::FirstPoint)) {
        PointText(textFirst ? textText : arrowText, point);
        return;
    }
    if (!At(Step::SecondPoint)) return;
    if (textFirst)
        DrawArrowPreview(dc, point, first);
    else
        DrawArrowPreview(dc, first, point);
    PointText(textFirst ? arrowText : textText, point);
}

void CCmd_LEADER::DrawArrowPreview(os::HDC dc, const CGePoint& arrow, const CGePoint& textPoint) {
    const double d = PointDistance(arrow, textPoint);
    if (d <= 0.0) return;
    const DrDbDimStyle* style = temp->GetDimStyle();
    const double s = style ? style->GetArrowSize() * style->GetOverallScale() : 0.0;
    // Closer than one arrow size there is no room for the head, so a bare line is drawn. Without a
    // style s is 0 and this branch is not taken.
    if (d < s) {
        Context().Space().DrawLine(dc, arrow, textPoint);
        return;
    }
    const double a = GetAngle(arrow, textPoint);
    const CGePoint base = GetPolarPoint(arrow, a, s);
    Context().Space().DrawLine(dc, base, textPoint);
    // With the arrow at (0, 0), the text at (10, 0) and s = 3, the base is (3, 0) and the head's
    // other corners are (3, 0.5001) and (3, -0.5001).
    const CGePoint head[3] = {arrow, GetPolarPoint(base, a + std::numbers::pi / 2, kArrowHalfWidth * s),
                              GetPolarPoint(base, a - std::numbers::pi / 2, kArrowHalfWidth * s)};
    Context().Space().DrawPolyline(dc, head, 3, true);
}
