/*
 * Takes two corners, then asks for the contents and ends the run. Start clears commit, and OnPoint
 * sets it only once the text, position and wrap width are all in the entity. Between the two
 * corners the cross-hair is hidden and a rectangle follows the cursor; OnPoint brings the
 * cross-hair back before the dialog, and Finish does so for a run broken off midway.
 */
#include "commands/annotate/CCmd_MTEXT.h"

#include <algorithm>
#include <cmath>

#include "base/CWvLangTable.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/TextKit.h"
#include "view/CCoordSpace.h"

CCmd_MTEXT::CCmd_MTEXT(DrWindow* window) : DrTextCommand(window, kId, kName, kPrompt), text(kTextCapacity, u'\0') {}

bool CCmd_MTEXT::TempIsBlank() const { return !temp || TextIsBlank(Temp<DrDbMText>()->GetContents()); }

bool CCmd_MTEXT::Start(uint32_t) {
    if (!StartConstruction()) return false;
    commit = 0;
    // Not hidden: without contents it draws nothing.
    temp = NewMText(Context().GetBlock(), true);
    if (!temp) return false;
    GoTo(Step::FirstCorner);
    SetCommandTitle(*Window(), PromptKey().c_str());
    return true;
}

void CCmd_MTEXT::Finish() {
    RestoreCrossHair();
    DrTextCommand::Finish();
}

void CCmd_MTEXT::OnText(const char16_t* typed) { TypedPointAsClick(*this, typed); }

void CCmd_MTEXT::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    auto* mtext = Temp<DrDbMText>();
    if (!mtext) return;
    if (At(Step::FirstCorner)) {
        first = point;
        GoTo(Step::SecondCorner);
        HideCrossHair();
        // The first corner becomes the base for typed relative points.
        SetLastPoint(*Window(), &point);
        return;
    }
    if (!At(Step::SecondCorner)) return;
    second = point;
    RestoreCrossHair();
    if (RunEditStringDialog(Context().Hwnd(), LangTable().GetText(u"MTEXT_INPUT"), text.data(), text.size(), true) &&
        text[0] != 0) {
        mtext->SetText(text.data());
        // The corners may be clicked in any order: (8, 2) and (3, 6) give the position (3, 2) and
        // the wrap width 5. The height of the rectangle is not used.
        mtext->SetPosition({std::min(first.x, second.x), std::min(first.y, second.y)});
        mtext->SetWrapWidth(std::fabs(second.x - first.x));
        mtext->MarkRegen();
        commit = 1;
    }
    Exit();
}

void CCmd_MTEXT::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (At(Step::FirstCorner)) {
        PointText(u"%s, %s", point);
        return;
    }
    if (!At(Step::SecondCorner)) return;
    Context().Space().DrawRect(dc, first.x, first.y, point.x, point.y);
    SetCursorText(*Window(), u"@ %s, %s", Number(point.x - first.x), Number(point.y - first.y));
}
