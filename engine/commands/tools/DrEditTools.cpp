/*
 * Carries out direct edit tools on a window's current block: cleaning up, joining and coarsening
 * curves, making and hatching shapes, regenerating, unhiding, and switching pictures between
 * sizes. The tools that change entities do so inside a scoped DrUndoGroup, so one run is one undo
 * step, and they ask for values before it opens and show their result message after it ends. A
 * text reader for point lists and the small number prompts stand beside them. The coarsening
 * deviation is the one value kept between calls.
 */
#include "commands/tools/DrEditTools.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrUndoGroup.h"
#include "commands/framework/DrCommandText.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrHatchLineSettings.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrDbSymbolTable.h"
#include "support/IoFile.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrEntReport.h"
#include "database/undo/DrUndoList.h"
#include "edit/join/DrJoin.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/ops/BlockShapes.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/shapes/DrDbShape.h"
#include "geometry/CGePointSet.h"
#include "view/DrWindowPointer.h"
#include "view/DrWindowView.h"
#include "view/DrWindowHooks.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// An exponent letter or a plus sign is not part of a run, so "1e5" reads as the two numbers 1 and
// 5.
bool IsNumberChar(char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// The number of a run: the decimal conversion up to the first character
// that cannot continue it (a lone "-" gives 0).
double RunValue(const char* begin, const char* end) {
    // Text after the number is dropped: the run "1-2" gives 1. A value out of range for a double
    // gives 0, as a lone "-" does.
    double v = 0.0;
    if (std::from_chars(begin, end, v).ec != std::errc{}) return 0.0;
    return v;
}

// Reads the pieces a source hands out, one at a time, into points.
class PointsReader {
public:
    explicit PointsReader(CGePointSet& list) : m_list(list) {}

    // One piece of a line (at most kPointsLinePiece characters); false once
    // a run too long has ended the reading.
    bool Piece(const char* text, size_t n) {
        // The first three numbers become x, y and z, and further ones are counted but dropped. "10
        // 20" gives (10, 20, 0) and "10;20;30;40" gives (10, 20, 30), since whatever is not a
        // number character separates.
        double values[3] = {};
        int count = 0;
        size_t i = 0;
        while (i < n) {
            if (!IsNumberChar(text[i])) {
                ++i;
                continue;
            }
            const size_t start = i;
            while (i < n && IsNumberChar(text[i])) ++i;
            // Leaves before the point of this piece is added; the points of earlier pieces stay in
            // the list.
            if (i - start >= kPointsRunLimit) return false;
            const double v = RunValue(text + start, text + i);
            if (count < 3) values[count] = v;
            ++count;
        }
        // A piece with fewer than two numbers, such as a blank line or a heading without digits,
        // adds nothing and reading goes on.
        if (count >= 2) {
            m_list.AddPointXYZ(values[0], values[1], values[2]);
            ++m_added;
        }
        return true;
    }
    // Must be called once after the last piece: the list's extents are brought up to date here and
    // not per point. Returns the number of points added, leaving out those the list held before.
    int Finish() {
        if (m_added > 0) m_list.UpdateExtents();
        return m_added;
    }

private:
    CGePointSet& m_list;
    int m_added = 0;
};

// Curves shorter than this are erased before overlaps are looked for.
constexpr double kTinyCurveLength = 5e-5;
constexpr double kOverlapTolerance = 1e-4;
constexpr size_t kMessageCapacity = 512;
// Vertices nearer than a polyline's extents diagonal over this are one.
constexpr double kDuplicateVertexRatio = 1e6;
// The image reference's unscaled (placed at pixel size) flag.
constexpr int32_t kImagePropUnscaled = 5578;

// A tool's message: the engine caption, the information icon, the focus
// back where it was.
void Tell(DrWindow& w, const char16_t* text) {
    // The text has to stay valid until the box is closed, which the callers' local buffers do.
    const DrCommandContext c(w);
    c.MessageBox(text, os::MB_OK | os::MB_ICONINFORMATION);
    c.TakeFocus();
}

// The one-value input's text: at most this many characters.
constexpr size_t kPromptTextCapacity = 31;

// Asks for a number starting from value (decimals shown, zeros trimmed);
// true with the confirmed text's number in value.
bool AskValue(DrWindow& w, const char16_t* titleKey, const char16_t* prompt, int decimals, double& value) {
    const DrCommandContext c(w);
    char16_t text[kPromptTextCapacity];
    FormatNumber(value, text, kPromptTextCapacity, decimals, false);
    const bool ok = RunInputDialog(c.Hwnd(), {c.View().cursorPx, c.View().cursorPy}, LangTable().GetText(titleKey),
                                   prompt, text, kPromptTextCapacity);
    c.Invalidate();
    if (!ok) return false;
    // The number is parsed from a plain ASCII copy. A character outside ASCII becomes '?', which
    // ends the number there, and the loop stops one short of the capacity to keep the terminator.
    char ascii[kPromptTextCapacity] = {};
    size_t n = 0;
    for (const char16_t* c = text; *c && n + 1 < kPromptTextCapacity; ++c)
        ascii[n++] = *c < 0x80 ? char(*c) : '?';
    // from_chars takes neither leading blanks nor a plus sign, so both are stepped over first.
    const char* begin = ascii;
    while (*begin == ' ' || *begin == '\t') ++begin;
    if (*begin == '+') ++begin;
    double v = 0.0;
    // Confirmed text without a number counts as 0 and still returns true, so callers check the
    // range themselves. "1,5" gives 1, because parsing stops at the comma.
    if (std::from_chars(begin, ascii + n, v).ec != std::errc{}) v = 0.0;
    value = v;
    return true;
}

// Lets unique_ptr close the file on each way out of the reader; it does not call the deleter for a
// null pointer.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

// Appends the points of a text file to list and returns how many were added. A missing path, a
// file that does not open and a file without points all give 0.
int ReadPointsFile(const char16_t* path, CGePointSet& list) {
    char native[4096];
    if (!path || !PathToNative(path, native, sizeof native) || !native[0]) return 0;
    std::unique_ptr<std::FILE, FileCloser> file(OpenFileAtOnce(native, "rb"));
    if (!file) return 0;
    PointsReader reader(list);
    // fgets stores at most kPointsLinePiece characters plus the terminator. A longer line arrives
    // in several pieces, and each is read as a line of its own.
    char piece[kPointsLinePiece + 1];
    while (std::fgets(piece, int(sizeof piece), file.get())) {
        size_t n = 0;
        while (n < kPointsLinePiece && piece[n]) ++n;
        // A run that is too long ends the whole reading, yet Finish still counts the points read
        // before it and updates the extents.
        if (!reader.Piece(piece, n)) break;
    }
    return reader.Finish();
}

// Works on the selected polylines and passes over other selected entities. The tolerance follows
// the size of each polyline: extents of 300 by 400 have a diagonal of 500, so vertices nearer than
// 0.0005 are taken as one.
void DeleteDuplicateVertices(DrWindow& w) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    if (!block) return;
    if (block->GetSelSet().GetCount() == 0) {
        c.MessageBox(LangTable().GetText(u"PROP_NOSEL"), os::MB_OK | os::MB_ICONERROR);
        c.TakeFocus();
        return;
    }
    int removed = 0, visited = 0;
    {
        // The inner braces end the group before the message box opens, so it is not left open
        // while the user reads.
        DrUndoGroup group(block->GetDrawing());
        for (DrEntPtr* p = block->GetSelSet().GetFirst(); p; p = p->Next()) {
            if (!p->entity || p->entity->GetType() != kEntPolyline) continue;
            auto* pline = static_cast<DrDbPolyline*>(p->entity);
            const CGeRect& e = pline->GetExtents();
            // The polyline records each vertex it removes.
            removed += pline->DeleteDuplicateVertices(std::hypot(e.GetWidth(), e.GetHeight()) / kDuplicateVertexRatio);
            pline->Regen();
            // Counts the polylines looked at, including those that lost no vertex.
            ++visited;
        }
    }
    c.Invalidate();
    char16_t text[kMessageCapacity];
    if (FormatLangText(text, kMessageCapacity, u"DELVERS_MSG", removed, visited) >= 0) Tell(w, text);
}

namespace {

// A polyline the coarsening takes: straight segments of fit kind 0, 101 or
// 102 only.
DrDbPolyline* SimplePolyline(DrDbEntity* e) {
    // Returns the entity as a polyline, or null when it is of another type, has another fit kind
    // or holds a vertex with a nonzero arc value.
    if (!e || e->GetType() != kEntPolyline) return nullptr;
    auto* pline = static_cast<DrDbPolyline*>(e);
    const int32_t fit = pline->GetFitKind();
    if (fit != kPlineFitBulge && fit != kPlineFitRound && fit != kPlineFitLinQuad) return nullptr;
    for (DrVertex* v = pline->GetFirstVertex(); v; v = v->Next())
        if (v->arc != 0.0) return nullptr;
    return pline;
}

}  // namespace

void CoarsePolyline(DrWindow& w) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    if (!block) return;
    DrDbPolyline* pline = nullptr;
    // Stops at the first polyline that qualifies. Only that one is coarsened, which is why the
    // message below passes 1 as the polyline count.
    for (DrEntPtr* p = block->GetSelSet().GetFirst(); p && !pline; p = p->Next()) pline = SimplePolyline(p->entity);
    if (!pline) {
        const bool none = block->GetSelSet().GetCount() == 0;
        c.MessageBox(LangTable().GetText(none ? u"PROP_NOSEL" : u"DELVERS_SIMPLE"), os::MB_OK | os::MB_ICONERROR);
        c.TakeFocus();
        return;
    }
    // Asked before the undo group opens, so cancelling leaves neither a change nor a group behind.
    if (!PromptCoarseValue(w)) return;
    const int before = int(pline->GetVertexCount());
    int after = before;
    {
        DrUndoGroup group(block->GetDrawing());
        // The polyline records the vertices it takes away and keeps.
        after = pline->ReduceVertices(CoarseDeviation());
        pline->Regen();
    }
    if (c.PropWnd() && WindowHostHooks().updatePropWnd) WindowHostHooks().updatePropWnd(c.PropWnd(), true);
    // The vertices have changed under a polyline that stays selected, so the grips are built again
    // before the redraw.
    block->GetSelSet().BuildGrips(false);
    c.Invalidate();
    char16_t text[kMessageCapacity];
    if (FormatLangText(text, kMessageCapacity, u"DELVERS_MSG", before - after, 1) >= 0) Tell(w, text);
}

void CentreCursor(DrWindow& w) {
    const DrCommandContext c(w);
    if (!c.GetBlock() || !c.Hwnd()) return;
    os::Rect client;
    os::GetClientRect(c.Hwnd(), &client);
    // The centre is worked out in client pixels and then converted, because SetCursorPos takes
    // screen coordinates. A client area of 800 by 600 gives (400, 300) before the conversion.
    os::Point centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    os::ClientToScreen(c.Hwnd(), &centre);
    os::SetCursorPos(centre.x, centre.y);
    c.Invalidate();
}

void DeleteOverlaps(DrWindow& w) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    if (!block) return;
    int deleted = 0, clipped = 0;
    {
        DrUndoGroup group(block->GetDrawing());
        // The selection is emptied first so that it does not go on pointing at entities erased
        // below.
        UnselectAll(*block);
        // Erasing marks an entity and leaves it in the block's list, so the walk can go on from it
        // with Next().
        for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next())
            if (!e->IsErased() && e->IsTinyCurve(kTinyCurveLength)) e->SetErased(true);
        // Runs after the tiny curves are erased, and reports through the two counters how many
        // lines went and how many were shortened.
        block->DeleteOverlappingLines(kOverlapTolerance, deleted, clipped);
    }
    c.Invalidate();
    char16_t text[kMessageCapacity];
    if (deleted == 0 && clipped == 0) Tell(w, LangTable().GetText(u"DELOVER_NOTFOUND"));
    else if (FormatLangText(text, kMessageCapacity, u"DELOVER_FOUND", deleted, clipped) >= 0) Tell(w, text);
}

void JoinAll(DrWindow& w) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    if (!block) return;
    int64_t joined = 0, made = 0;
    {
        DrUndoGroup group(block->GetDrawing());
        UnselectAll(*block);
        // The arguments pick the block version of JoinAll, not this function. It fills joined with
        // the count of sources and made with the count of results.
        JoinAll(*block, JoinAllTolerance(*block), joined, made);
    }
    c.Invalidate();
    char16_t text[kMessageCapacity];
    if (made == 0) Tell(w, LangTable().GetText(u"JOINALL_NONE"));
    else if (FormatLangText(text, kMessageCapacity, u"JOINALL_RESULT", int(made), int(joined)) >= 0) Tell(w, text);
}

bool MakeShape(DrWindow& w) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    if (!block || block->GetSelSet().GetCount() == 0) return false;
    // The whole selection is checked before anything is touched: one entity of another type, or an
    // empty entry (type 0), refuses the command with the drawing unchanged.
    for (DrEntPtr* p = block->GetSelSet().GetFirst(); p; p = p->Next()) {
        const int16_t type = p->entity ? p->entity->GetType() : 0;
        if (type != kEntLine && type != kEntPolyline && type != kEntCircle && type != kEntArc &&
            type != kEntEllipse && type != kEntRectangle)
            return false;
    }
    {
        DrUndoGroup group(block->GetDrawing());
        // The sources are erased (recorded), not freed, so undo brings them
        // back and takes the shape away.
        if (DrDbShape* shape = ShapeFromSelection(block, true)) ReportEntityAdded(*shape);
        UnselectAll(*block);
    }
    c.Invalidate();
    return true;
}

void HatchSelectedShapes(DrWindow& w, int kind) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    if (!block) return;
    // The dialog comes before the undo group, so cancelling changes no entity. The focus is taken
    // back whichever way it closes.
    const bool confirmed = RunHatchLineDialog(c.Hwnd(), c.GetDrawing());
    c.TakeFocus();
    if (!confirmed) return;
    {
        DrUndoGroup group(block->GetDrawing());
        HatchSelectedShapes(*block, kind);
    }
    c.Invalidate();
}

void RegenSelection(DrWindow& w) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    if (!block) return;
    DrSelSet& set = block->GetSelSet();
    // With nothing selected the whole block is regenerated; otherwise just the selected entities
    // and the blocks they refer to.
    if (set.GetCount() == 0) {
        for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) e->Regen();
    } else {
        // Holds the referenced blocks already dealt with: ten selected references to one block
        // look at that block once, while each reference is still regenerated itself.
        std::vector<DrDbBlock*> done;
        for (DrEntPtr* p = set.GetFirst(); p; p = p->Next()) {
            DrDbEntity* e = p->entity;
            if (!e) continue;
            if (EntityTypeHas(e->GetType(), kTraitBlockRef)) {
                DrDbBlock* used = static_cast<DrDbBlockRef*>(e)->GetRefBlock();
                if (used && std::find(done.begin(), done.end(), used) == done.end()) {
                    done.push_back(used);
                    // The referenced block is brought up to date before the reference to it is
                    // regenerated below.
                    if (!used->IsAllRegenerated()) used->RegenMarked();
                }
            }
            e->Regen();
        }
    }
    c.Invalidate();
}

// Unhides in all blocks of the drawing's block table, not just in the one shown. The current block
// serves only to reach the drawing.
void ShowHiddenEntities(DrWindow& w) {
    const DrCommandContext c(w);
    DrDbBlock* current = c.GetBlock();
    DrDrawing* drawing = current ? current->GetDrawing() : nullptr;
    DrDbSymbolTable* blocks = drawing ? drawing->GetTable(kTableBlock) : nullptr;
    if (!blocks) return;
    bool any = false;
    {
        DrUndoGroup group(current->GetDrawing());
        for (DrDbTableRecord* r = blocks->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
            if (!DrDbBlock::IsBlock(r)) continue;
            auto* block = static_cast<DrDbBlock*>(r);
            for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) {
                if (!e->IsHidden()) continue;
                e->SetHidden(false);
                e->Regen();
                // Passes the block that owns the entity, since the walk goes through blocks other
                // than the current one.
                block->UpdateExtents(e);
                any = true;
            }
        }
    }
    // When nothing was hidden, the view settings and the screen are left as they are.
    if (!any) return;
    c.ApplyBlockSettings();
    c.Invalidate();
}

void ToggleUnscaledImages(DrWindow& w) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    if (!block) return;
    bool any = false;
    {
        DrUndoGroup group(block->GetDrawing());
        for (DrEntPtr* p = block->GetSelSet().GetFirst(); p; p = p->Next()) {
            if (!p->entity || !EntityTypeHas(p->entity->GetType(), kTraitPictureRef)) continue;
            auto* image = static_cast<DrDbImageRef*>(p->entity);
            // The old state is kept because the undo report needs both values after the change.
            // Each image is switched on its own, so a mixed selection swaps its states and does
            // not end up uniform.
            const bool placed = image->IsPlaced();
            image->SetPlaced(!placed);
            ReportPropBool(*image, kImagePropUnscaled, placed, !placed);
            image->MarkRegen();
            image->Regen();
            any = true;
        }
        if (any) {
            // Waits until the loop is over, because the loop walks the very selection that this
            // empties.
            UnselectAll(*block);
            block->UpdateExtents(nullptr);
        }
    }
    if (!any) return;
    c.ApplyBlockSettings();
    c.Invalidate();
}

// Returns true only when exactly one entity is selected and it is a picture reference; the
// dialog's own outcome is not passed on.
bool ChangeImageResolution(DrWindow& w) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    DrSelSet* set = block ? &block->GetSelSet() : nullptr;
    DrDbEntity* only = set && set->GetCount() == 1 && set->GetFirst() ? set->GetFirst()->entity : nullptr;
    const bool image = only && EntityTypeHas(only->GetType(), kTraitPictureRef);
    if (image) {
        {
            DrUndoGroup group(block->GetDrawing());
            RunImageResolutionDialog(c.Hwnd(), static_cast<DrDbImageRef*>(only));
            only->Regen();
        }
        // The cancel command runs after the group has ended, so it falls outside the undo step.
        ExecuteCommand(w, kCmdCancel, 0);
    }
    // From here on the steps run with or without an image, so focus, cursor and picture are
    // restored either way.
    if (os::GetFocus() != c.Hwnd()) c.TakeFocus();
    c.Pointer().RestoreCursor();
    c.ShowBackBuffer();
    return image;
}

// The reference leads to a static that starts at 0.01 and lasts while the program runs.
// PromptCoarseValue writes it and CoarsePolyline reads it, so the next prompt starts from the last
// confirmed value.
double& CoarseDeviation() {
    static double deviation = 0.01;
    return deviation;
}

// Leaves value untouched when the dialog is cancelled or the number is negative; 0 is accepted. A
// maximum of 0 or less means no limit is shown in the prompt.
bool PromptRadius(DrWindow& w, double& value, bool fillet, double maximum) {
    double shown = value;
    // Declared outside the if because prompt may point into it until AskValue returns.
    char16_t withMaximum[kMessageCapacity];
    const char16_t* prompt = LangTable().GetText(u"RADIUS_VAL");
    if (maximum > 0.0) {
        char16_t max[kPromptTextCapacity];
        FormatNumber(maximum, max, kPromptTextCapacity, 5, false);
        FormatLangText(withMaximum, kMessageCapacity, u"FILLET_RADIUS", max);
        prompt = withMaximum;
        // Only the starting number is lowered: with value 10 and maximum 4 the dialog opens with
        // 4.
        shown = std::min(value, maximum);
    }
    if (!AskValue(w, fillet ? u"FILLET_VAL_TITLE" : u"RADIUS_VAL_TITLE", prompt, 5, shown) || shown < 0.0)
        return false;
    value = shown;
    return true;
}

// Takes a number of either sign, and 0 as well. The caller's value changes only on confirmation.
bool PromptBulge(DrWindow& w, double& value) {
    double v = value;
    if (!AskValue(w, u"BULGE_VAL_TITLE", LangTable().GetText(u"BULGE_VAL_PROMPT"), 7, v)) return false;
    value = v;
    return true;
}

bool PromptCoarseValue(DrWindow& w) {
    double v = CoarseDeviation();
    // Written as !(v > 0.0) so that zero, negative numbers and NaN are all refused; the stored
    // deviation then stays as it was.
    if (!AskValue(w, u"COARSE_VAL_TITLE", LangTable().GetText(u"COARSE_VAL_DELTA"), 5, v) || !(v > 0.0)) return false;
    CoarseDeviation() = v;
    return true;
}
