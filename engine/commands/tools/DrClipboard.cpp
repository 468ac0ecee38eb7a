/*
 * Moves entities between a window's current block and the system clipboard. Copying marks the
 * selection and its block, writes the drawing as a native stream into a zeroed buffer and hands
 * that over. Pasting first takes the bytes out of the clipboard, then either loads them into a
 * temporary drawing, whose source block is found by its mark, or parses them as point lists that
 * become polylines. Both ways leave the new entities selected, because the move to the target and
 * the grips work on the selection. A paste check that finds neither format may instead store a
 * clipboard picture as a numbered file.
 */
#include "commands/tools/DrClipboard.h"

#include <memory>
#include <optional>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/TextFormat.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrSettingsReach.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrEntReport.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelTransform.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/raster/CWvDib.h"
#include "entities/refs/DrDbBlockRef.h"
#include "sys/clipboard.h"
#include "view/DrWindowGuard.h"
#include "database/entity/DrEntityTraits.h"

namespace {

constexpr const char16_t* kEntitiesFormat = u"CF_DRAFTEL3";
constexpr const char16_t* kPolylinesFormat = u"CF_DRPLINES";
// Bytes of the list header (two int64 and five doubles) and the least a
// polyline and a vertex take.
constexpr uint64_t kListHeaderSize = 2 * 8 + 5 * 8;
// The user value and the vertex count, 8 bytes each: a polyline without vertices still takes this
// much.
constexpr uint64_t kPolylineMinSize = 16;
constexpr uint64_t kVertexSize = 16;

void ShowError(DrWindow& w, const char16_t* key) {
    const DrCommandContext c(w);
    c.MessageBox(LangTable().GetText(key), os::MB_OK | os::MB_ICONERROR);
}

// Opens the clipboard for the window and closes it on leaving.
class ClipboardScope {
public:
    // The result is kept because only a successful open may be paired with a close in the
    // destructor.
    explicit ClipboardScope(DrWindow& w) : m_open(os::OpenClipboard(DrCommandContext(w).Hwnd()) != 0) {}
    ~ClipboardScope() {
        if (m_open) os::CloseClipboard();
    }
    // A copy would close the clipboard a second time.
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

// Sets or clears the clipboard marks: 0x400 on the selected entities, 8 on
// the current block.
void MarkSelection(DrDbBlock& block, bool on) {
    // The marks are flags on the live entities, so each call with true needs a later one with
    // false while the selection is still the same.
    for (DrEntPtr* p = block.GetSelSet().GetFirst(); p; p = p->Next())
        if (p->entity) p->entity->SetFlag(kEntFlagCopyMark, on);
    const uint32_t flags = block.GetFlags();
    block.SetFlags(on ? flags | kBlockFlag8 : flags & ~uint32_t(kBlockFlag8));
}

// The block of a drawing that carries the clipboard mark.
DrDbBlock* MarkedBlock(DrDrawing& drawing) {
    DrDbSymbolTable* blocks = drawing.GetTable(kTableBlock);
    if (!blocks) return nullptr;
    for (DrDbTableRecord* r = blocks->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        if (DrDbBlock::IsBlock(r) && (r->GetFlags() & kBlockFlag8)) return static_cast<DrDbBlock*>(r);
    return nullptr;
}

// Pastes the entities of a native stream; every copy is selected and
// reported as added. False for a stream that does not load.
bool PasteEntities(DrWindow& w, DrDbBlock& block, const std::vector<uint8_t>& bytes, bool& pasted) {
    // The stream is a complete drawing, so it is loaded beside the current one and dropped on
    // return; only copies of its entities reach the block.
    auto temporary = std::make_unique<DrDrawing>();
    if (!temporary->LoadMem(bytes.data(), bytes.size())) return false;
    DrDbBlock* source = MarkedBlock(*temporary);
    // A drawing without a marked block loads properly but offers nothing to paste: no error, and
    // pasted stays as the caller set it.
    if (!source) return true;
    // The copy takes the source block's base, units and record values
    // (flags, description, user values, status); a paste only adds
    // entities, so the current block keeps its own and gains only the
    // copy's refill marks.
    DrDbBlock kept(nullptr, kBlockOrdinary);
    // Must be taken before the copy below, which overwrites these values in the current block.
    kept.CopyBase(block);
    const CGePoint base = block.GetBasePoint();
    const int32_t units = block.GetInsUnits();
    block.CopyEntitiesFrom(source, false, true, 1, &w);
    // Read before the base is restored, since restoring it replaces the flags; the next lines add
    // the two marks back for RefreshRefilledBlocks.
    const uint32_t marks = block.GetFlags() & (kBlockFlagNoReload | kBlockFlagChanged);
    block.CopyBase(kept);
    block.SetFlags(block.GetFlags() | marks);
    block.SetBasePoint(base);
    block.SetInsUnits(units);
    // Relies on the caller having cleared the selection beforehand: what is selected now is what
    // the copy added.
    for (DrEntPtr* p = block.GetSelSet().GetFirst(); p; p = p->Next())
        if (p->entity) ReportEntityAdded(*p->entity);
    pasted = block.GetSelSet().GetCount() > 0;
    if (DrDrawing* d = block.GetDrawing()) d->RegenAllBlocks();
    return true;
}

// After an entity paste: the references to refilled blocks are regenerated
// and the paste's block marks cleared everywhere.
void RefreshRefilledBlocks(DrDrawing& drawing) {
    DrDbSymbolTable* blocks = drawing.GetTable(kTableBlock);
    if (!blocks) return;
    // Two passes are needed. A refilled block may be referenced from any block of the table, so no
    // mark may be cleared until all references have been looked at.
    for (DrDbTableRecord* r = blocks->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
        if (!DrDbBlock::IsBlock(r)) continue;
        auto* b = static_cast<DrDbBlock*>(r);
        for (DrDbEntity* e = b->GetFirstEntity(); e; e = e->Next()) {
            if (e->IsErased() || !EntityTypeHas(e->GetType(), kTraitBlockRef)) continue;
            const DrDbBlock* used = static_cast<DrDbBlockRef*>(e)->GetRefBlock();
            if (used && (used->GetFlags() & kBlockFlagChanged)) e->Regen();
        }
    }
    for (DrDbTableRecord* r = blocks->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        if (DrDbBlock::IsBlock(r)) r->SetFlags(r->GetFlags() & ~uint32_t(kBlockFlagNoReload | kBlockFlagChanged));
}

// False both for a malformed list and for one that yields no polyline; the caller shows no message
// in either case.
bool PastePolylines(DrDbBlock& block, const std::vector<uint8_t>& bytes) {
    std::vector<std::vector<CGePoint>> lines;
    if (!ReadClipboardPolylines(bytes.data(), bytes.size(), lines)) return false;
    bool any = false;
    for (const std::vector<CGePoint>& points : lines) {
        DrDbPolyline* pline = NewPolyline(&block, 0, false, nullptr);
        if (!pline) continue;
        for (const CGePoint& p : points) pline->AddVertex(p, 0.0, 0.0, 0.0);
        // Building mode ends once all vertices are in; the regeneration and the extents that
        // follow then see the finished polyline.
        pline->SetBuilding(false);
        pline->Regen();
        block.UpdateExtents(pline);
        ReportEntityAdded(*pline);
        block.GetSelSet().SetSelected(pline, true);
        any = true;
    }
    return any;
}

// A picture on the open clipboard is kept as the next numbered file
// ("<base> <number> .<extension>", the format by the extension) while the
// clipboard-picture settings are on; the number grows after each save.
void SaveClipboardPicture() {
    // A reference to the setting itself, so the increment at the end is what the next call sees.
    // Zero or less switches the saving off, as does an empty base name.
    int32_t& number = ClipPictureNumber();
    if (number <= 0 || ClipPictureBase().empty() || !os::IsClipboardFormatAvailable(os::CF_DIB)) return;
    const std::optional<std::vector<uint8_t>> bytes = os::GetClipboardData(os::CF_DIB);
    CWvDib picture;
    if (!bytes || !picture.LoadBmpMemory(bytes->data(), bytes->size(), false, false)) return;
    constexpr size_t kNameCapacity = 300;
    char16_t name[kNameCapacity];
    // The blanks around the number are part of the name: base "shot", number 7 and extension "bmp"
    // give "shot 7 .bmp".
    FormatText(name, kNameCapacity, u"%s %d .%s", ClipPictureBase().c_str(), number, ClipPictureExt().c_str());
    if (picture.SaveFile(name)) ++number;
}

}  // namespace

bool ReadClipboardPolylines(const uint8_t* data, size_t size, std::vector<std::vector<CGePoint>>& out) {
    out.clear();
    // The count (8 bytes) and the header (56 bytes) make 64 bytes, the size of a valid empty list.
    if (!data || size < 8 + kListHeaderSize) return false;
    CWvStream s;
    // The cast only satisfies the parameter type; this function just reads from the stream.
    if (!s.OpenMemory(const_cast<uint8_t*>(data), size)) return false;
    auto left = [&] { return uint64_t(size) - s.GetByteCount(); };
    const int64_t count = s.ReadInt64();
    for (int i = 0; i < 2; ++i) s.ReadInt64();
    for (int i = 0; i < 5; ++i) s.ReadDouble();
    // Dividing the bytes left avoids the overflow that multiplying an untested count could cause.
    // With 96 bytes in all, 32 are left here, so a count of 2 passes and 3 is refused before
    // anything is reserved.
    if (s.HasError() || count < 0 || uint64_t(count) > left() / kPolylineMinSize) return false;
    std::vector<std::vector<CGePoint>> lines;
    lines.reserve(size_t(count));
    for (int64_t k = 0; k < count; ++k) {
        s.ReadInt64();  // the item's user value
        const int64_t n = s.ReadInt64();
        // The same test per polyline: 40 bytes left allow at most 2 vertices. Zero vertices are
        // accepted and give an empty point list.
        if (s.HasError() || n < 0 || uint64_t(n) > left() / kVertexSize) return false;
        std::vector<CGePoint> points(static_cast<size_t>(n));
        for (CGePoint& p : points) {
            p.x = s.ReadDouble();
            p.y = s.ReadDouble();
        }
        if (s.HasError()) return false;
        lines.push_back(std::move(points));
    }
    // Handed over only once the whole list has been read, so a failure halfway leaves out empty.
    out = std::move(lines);
    return true;
}

bool CopyToClipboard(DrWindow& w, bool erase) {
    const DrCommandContext c(w);
    const DrWindowGuard guard(w);
    DrDbBlock* block = c.GetBlock();
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (!drawing || block->GetSelSet().GetCount() == 0) return false;
    const os::UINT format = os::RegisterClipboardFormat(kEntitiesFormat);
    bool written = false;
    {
        // The inner block closes the clipboard before the error box below, which would otherwise
        // keep it open for as long as the user leaves the box standing.
        ClipboardScope clipboard(w);
        if (!clipboard.IsOpen()) return false;
        os::EmptyClipboard();
        // Set before measuring and writing, because the marks travel in the stream and tell the
        // paste which block to take from.
        MarkSelection(*block, true);
        const uint64_t counted = drawing->GetNativeSize(nullptr, 0);
        if (counted >= 8) {
            // The stream gets 8 bytes more than the size that Close must report. A count of 1008
            // gives size 1000, a buffer of 1040 bytes and a stream over the first 1008; any other
            // result than 1000 counts as not written.
            const uint64_t size = counted - 8;
            std::vector<uint8_t> bytes(size_t(size + kClipboardSlack), 0);
            CWvStream s;
            if (s.OpenMemory(bytes.data(), size + 8)) {
                const bool ok = drawing->WriteNative(s, nullptr, 0) && !s.HasError();
                written = ok && s.Close() == size;
            }
            written = written && os::SetClipboardData(format, bytes.data(), bytes.size());
        }
        MarkSelection(*block, false);
    }
    if (!written) ShowError(w, u"CB_ERRWRITE");
    // The message box runs a message loop in which the window can be closed, so the window is
    // checked before it is used again.
    if (!guard.Alive()) return false;
    if (erase) {
        DrUndoList* undo = drawing->GetUndoList();
        if (undo) undo->BeginGroup();
        SelErase(*block);
        if (undo) undo->EndGroup();
    } else {
        UnselectAll(*block);
    }
    c.Invalidate();
    return written;
}

bool CanPaste(DrWindow& w) {
    const os::UINT entities = os::RegisterClipboardFormat(kEntitiesFormat);
    const os::UINT polylines = os::RegisterClipboardFormat(kPolylinesFormat);
    // Stays open to the end of the function, as the picture saving reads from the open clipboard.
    ClipboardScope clipboard(w);
    if (!clipboard.IsOpen()) return false;
    if (os::IsClipboardFormatAvailable(entities) || os::IsClipboardFormatAvailable(polylines)) return true;
    SaveClipboardPicture();
    return false;
}

bool PasteFromClipboard(DrWindow& w, const CGePoint* target) {
    const DrCommandContext c(w);
    const DrWindowGuard guard(w);
    DrDbBlock* block = c.GetBlock();
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (!drawing) return false;
    // Done first so that afterwards the selection holds nothing but the pasted entities. It also
    // happens when the paste then fails.
    UnselectAll(*block);
    const os::UINT entities = os::RegisterClipboardFormat(kEntitiesFormat);
    const os::UINT polylines = os::RegisterClipboardFormat(kPolylinesFormat);
    std::optional<std::vector<uint8_t>> entityBytes, polylineBytes;
    {
        ClipboardScope clipboard(w);
        if (!clipboard.IsOpen()) {
            c.Invalidate();
            return false;
        }
        // The choice goes by which format is present: if reading the entities fails, the polylines
        // are not tried instead.
        if (os::IsClipboardFormatAvailable(entities)) entityBytes = os::GetClipboardData(entities);
        else if (os::IsClipboardFormatAvailable(polylines)) polylineBytes = os::GetClipboardData(polylines);
    }
    DrUndoList* undo = drawing->GetUndoList();
    if (undo) undo->BeginGroup();
    bool pasted = false;
    if (entityBytes) {
        if (!PasteEntities(w, *block, *entityBytes, pasted)) ShowError(w, u"CB_ERRREAD");
        // Runs after a failed load too, so no refill mark outlives the paste.
        RefreshRefilledBlocks(*drawing);
    } else if (polylineBytes) {
        pasted = PastePolylines(*block, *polylineBytes);
    }
    if (pasted && target) {
        // Moves by the distance from the lower-left corner of the selection: bounds starting at
        // (10, 5) and a target of (100, 50) give a shift of (90, 45). It precedes the grips, which
        // are built at the final place.
        CGeRect r;
        GetSelBounds(*block, r);
        SelMove(*block, target->x - r.xmin, target->y - r.ymin, false, false);
    }
    if (pasted) block->GetSelSet().BuildGrips(false);
    if (undo) undo->EndGroup();
    if (guard.Alive()) c.Invalidate();
    return pasted;
}
