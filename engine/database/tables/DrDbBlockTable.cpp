/*
 * Keeps model space, layouts and ordinary blocks in one linked list and hands out names that are
 * still free. NewBlock links a block in before it is named, so the naming methods work on blocks
 * already in the table. A layout carries two names: the block name, checked through FindBlock, and
 * the display name in its layout info, checked through LayoutShows. The layout walks take the head
 * of the list as model space, which is why CreateModelSpace works only on an empty table.
 */
#include "database/tables/DrDbBlockTable.h"

#include <cstdio>

#include "base/CWvLangTable.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"

namespace {

constexpr const char16_t* kModelSpaceName = u"*Model_Space";
constexpr const char16_t* kPaperSpaceName = u"*Paper_Space";
// Length of kPaperSpaceName without its terminator; it has to change together with that text.
constexpr size_t kPaperPrefixLength = 12;

// An exact comparison, so the layout names "Plan" and "PLAN" count as different. Neither pointer
// may be null.
bool Equal(const char16_t* a, const char16_t* b) {
    size_t i = 0;
    for (; a[i] && a[i] == b[i]; ++i) {}
    return a[i] == b[i];
}

bool Empty(const char16_t* t) { return !t || !t[0]; }

// text followed by the decimal number n.
void Numbered(char16_t* out, size_t capacity, const char16_t* text, int n) {
    size_t i = 0;
    // Twelve places stay free for the number: an int needs up to 11 characters with its sign, plus
    // the terminator. With a capacity of 256 at most 244 characters of text are copied.
    for (; text && text[i] && i + 12 < capacity; ++i) out[i] = text[i];
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", n);
    for (const char* d = digits; *d; ++d) out[i++] = char16_t(*d);
    out[i] = 0;
}

// A name shorter than the prefix fails on the length test; a longer one is judged by its first 12
// characters, so "*PAPER_SPACE7" matches.
bool StartsWithPaperSpace(const char16_t* name) {
    char16_t head[kPaperPrefixLength + 1];
    size_t i = 0;
    for (; i < kPaperPrefixLength && name[i]; ++i) head[i] = name[i];
    head[i] = 0;
    return i == kPaperPrefixLength && NamesEqualNoCase(head, kPaperSpaceName);
}

}  // namespace

DrDbBlockTable::DrDbBlockTable(DrDrawing* drawing) : DrDbSymbolTable(drawing, kTableBlock) {}

DrDbBlock* DrDbBlockTable::Next(const DrDbBlock* block) { return static_cast<DrDbBlock*>(block->m_next); }

DrDbBlock* DrDbBlockTable::FirstBlock() const { return static_cast<DrDbBlock*>(GetHead()); }

DrDbBlock* DrDbBlockTable::NewBlock(uint8_t kind, bool withId) {
    auto* block = new DrDbBlock(GetDrawing(), kind);
    if (withId && GetDrawing()) block->SetId(GetDrawing()->NewId());
    Add(block);
    return block;
}

DrDbBlock* DrDbBlockTable::FindBlock(const char16_t* name) const {
    return Empty(name) ? nullptr : static_cast<DrDbBlock*>(FindByName(name));
}

DrDbBlock* DrDbBlockTable::CreateModelSpace() {
    if (!IsEmpty()) return nullptr;
    DrDbBlock* model = NewBlock(kBlockModel, true);
    // Goes straight to SetCurrentRecord because SetCurrent accepts only ordinary blocks.
    SetCurrentRecord(model);
    model->SetName(kModelSpaceName);
    return model;
}

DrDbBlock* DrDbBlockTable::AddEmptyBlock() { return NewBlock(kBlockOrdinary, false); }

DrDbBlock* DrDbBlockTable::AddBlock(const char16_t* name, bool* existed) {
    if (DrDbBlock* found = FindBlock(name)) {
        if (!existed) return nullptr;
        *existed = true;
        return found;
    }
    if (existed) *existed = false;
    DrDbBlock* block = NewBlock(kBlockOrdinary, true);
    // An empty name makes SetBlockName number the block. If no name can be set, the block is taken
    // out again so that no unnamed one stays behind.
    if (!SetBlockName(block, name)) {
        RemoveBlock(block);
        return nullptr;
    }
    return block;
}

bool DrDbBlockTable::SetBlockName(DrDbBlock* block, const char16_t* name) {
    if (!block) return false;
    if (!Empty(name)) {
        DrDbBlock* other = FindBlock(name);
        // The block itself is not exempt, so setting the name it already has in this table answers
        // false.
        if (other) return false;
        block->SetName(name);
        return true;
    }
    char16_t candidate[kNameCapacity];
    // Takes the lowest free number: with "Block 1" and "Block 3" present the result is "Block 2".
    for (int n = 1; n <= kMaxNameNumber; ++n) {
        Numbered(candidate, kNameCapacity, u"Block ", n);
        if (!FindBlock(candidate)) {
            block->SetName(candidate);
            return true;
        }
    }
    return false;
}

bool DrDbBlockTable::LayoutShows(const char16_t* displayName) const {
    return FindLayoutByName(displayName) != nullptr;
}

// Deleted layouts still in the list match too, so their display names stay taken until they are
// purged.
DrDbBlock* DrDbBlockTable::FindLayoutByName(const char16_t* name) const {
    if (!name) return nullptr;
    for (DrDbBlock* b = FirstBlock(); b; b = Next(b))
        if (b->IsLayout() && Equal(b->GetLayoutName(), name)) return b;
    return nullptr;
}

bool DrDbBlockTable::SetLayoutName(DrDbBlock* block, const char16_t* name) {
    if (!block || !Contains(block) || !block->IsLayout() || !block->GetLayoutInfo() || !name) return false;
    if (LayoutShows(name)) return false;
    block->GetLayoutInfo()->SetName(name);
    return true;
}

bool DrDbBlockTable::NewPaperSpaceName(char16_t* out) const {
    out[0] = 0;
    if (!FindBlock(kPaperSpaceName)) {
        // Runs up to and including index 12 to copy the terminator as well.
        for (size_t i = 0; i <= kPaperPrefixLength; ++i) out[i] = kPaperSpaceName[i];
        return true;
    }
    // The plain name comes first, then numbers from 0: "*Paper_Space", "*Paper_Space0",
    // "*Paper_Space1". When all are taken, out is left empty.
    for (int n = 0; n <= kMaxNameNumber; ++n) {
        Numbered(out, kNameCapacity, kPaperSpaceName, n);
        if (!FindBlock(out)) return true;
    }
    out[0] = 0;
    return false;
}

// The text in front of the number comes from the language table, and a null text gives bare
// numbers. Candidates are checked against display names, not block names.
bool DrDbBlockTable::NewLayoutDisplayName(char16_t* out) const {
    const char16_t* text = LangTable().GetText(u"BLK_LAYOUT");
    for (int n = 1; n <= kMaxNameNumber; ++n) {
        Numbered(out, DrLayoutInfo::kNameCapacity, text, n);
        if (!LayoutShows(out)) return true;
    }
    out[0] = 0;
    return false;
}

int DrDbBlockTable::MaxLayoutNumber() const {
    int best = 0;
    for (DrDbBlock* b = FirstLayout(false); b; b = NextLayout(b))
        if (b->GetLayoutInfo() && b->GetLayoutInfo()->layoutNumber > best) best = b->GetLayoutInfo()->layoutNumber;
    return best;
}

DrDbBlock* DrDbBlockTable::AddLayout(const char16_t* name) {
    // Without any block there is no model space at the head, where FirstLayout expects it.
    if (IsEmpty()) return nullptr;
    char16_t display[kNameCapacity] = {};
    char16_t internal[kNameCapacity] = {};
    // An ordinary name such as "Plan" becomes the display name, and the block name is generated. A
    // name with the paper-space prefix is the block name itself, and the display name is
    // generated. With no name both are generated.
    if (!Empty(name) && !StartsWithPaperSpace(name)) {
        if (LayoutShows(name)) return nullptr;
        size_t i = 0;
        for (; name[i] && i + 1 < DrLayoutInfo::kNameCapacity; ++i) display[i] = name[i];
        display[i] = 0;
        if (!NewPaperSpaceName(internal)) return nullptr;
    } else if (!Empty(name)) {
        if (FindBlock(name)) return nullptr;
        size_t i = 0;
        for (; name[i] && i + 1 < kNameCapacity; ++i) internal[i] = name[i];
        internal[i] = 0;
        if (!NewLayoutDisplayName(display)) return nullptr;
    } else {
        if (!NewLayoutDisplayName(display) || !NewPaperSpaceName(internal)) return nullptr;
    }
    // Read before the new block is linked in. Gaps are not filled: after layouts 1, 2 and 5 the
    // next number is 6.
    const int number = MaxLayoutNumber() + 1;
    DrDbBlock* layout = NewBlock(kBlockLayout, true);
    layout->GetLayoutInfo()->layoutNumber = int16_t(number);
    // A refused block name does not drop the layout; the null name makes SetBlockName look for a
    // free "Block n".
    if (Empty(internal) || !SetBlockName(layout, internal)) SetBlockName(layout, nullptr);
    SetLayoutName(layout, display);
    return layout;
}

bool DrDbBlockTable::SetCurrent(DrDbBlock* block) {
    // A null block or one of another table clears the current block, while a layout or deleted
    // block is refused and leaves it as it was.
    if (!block || !Contains(block)) {
        SetCurrentRecord(nullptr);
        return false;
    }
    if (!block->IsOrdinary() || block->IsDeleted()) return false;
    SetCurrentRecord(block);
    return true;
}

// An unknown name arrives as null, so it also clears the current block.
bool DrDbBlockTable::SetCurrentByName(const char16_t* name) { return SetCurrent(FindBlock(name)); }

DrDbBlock* DrDbBlockTable::FirstLayout(bool paper) const {
    DrDbBlock* first = FirstBlock();
    // The head is returned without a look at its kind; with paper set the walk starts behind it.
    if (!paper || !first) return first;
    return NextLayout(first);
}

DrDbBlock* DrDbBlockTable::NextLayout(const DrDbBlock* block) {
    for (DrDbBlock* b = block ? Next(block) : nullptr; b; b = Next(b))
        if (!b->IsOrdinary()) return b;
    return nullptr;
}

DrDbBlock* DrDbBlockTable::PrevLayout(const DrDbBlock* block) {
    for (DrDbBlock* b = block ? static_cast<DrDbBlock*>(block->m_prev) : nullptr; b;
         b = static_cast<DrDbBlock*>(b->m_prev))
        if (!b->IsOrdinary()) return b;
    return nullptr;
}

int DrDbBlockTable::CountLayouts(bool withDeleted) const {
    int n = 0;
    for (DrDbBlock* b = FirstBlock(); b; b = Next(b))
        if (!b->IsOrdinary() && (withDeleted || !b->IsDeleted())) ++n;
    return n;
}

int DrDbBlockTable::CountSaved() const {
    int n = 0;
    for (DrDbBlock* b = FirstBlock(); b; b = Next(b))
        if (!b->IsDeleted()) ++n;
    return n;
}

int DrDbBlockTable::CountOrdinaryBlocks() const {
    int n = 0;
    for (DrDbBlock* b = FirstBlock(); b; b = Next(b))
        if (b->IsOrdinary() && !b->IsDeleted()) ++n;
    return n;
}

int64_t DrDbBlockTable::CountEntitiesToSave() const {
    int64_t n = 0;
    for (DrDbBlock* b = FirstBlock(); b; b = Next(b))
        if (!b->IsDeleted()) n += b->CountEntities();
    return n;
}

// Deleted blocks take part, unlike in CountEntitiesToSave, so ids held by their entities are
// covered too.
uint64_t DrDbBlockTable::GetMaxEntityId() const {
    uint64_t best = 0;
    for (DrDbBlock* b = FirstBlock(); b; b = Next(b)) {
        const uint64_t id = b->GetEntityList().GetMaxId();
        if (id > best) best = id;
    }
    return best;
}

bool DrDbBlockTable::RemoveBlock(DrDbBlock* block) {
    if (!block || !Contains(block)) return false;
    const bool wasCurrent = block == GetCurrentRecord();
    RemoveCurrentFirst(block);
    // Removing the current block ends with no current block, whatever record RemoveCurrentFirst
    // may have chosen.
    if (wasCurrent) SetCurrentRecord(nullptr);
    return true;
}

void DrDbBlockTable::PurgeDeleted() {
    for (DrDbBlock* b = FirstBlock(); b;) {
        // Fetched before the removal, after which b must not be followed.
        DrDbBlock* next = Next(b);
        if (b->IsDeleted()) RemoveBlock(b);
        b = next;
    }
}

void DrDbBlockTable::Clear() {
    SetCurrentRecord(nullptr);
    while (DrDbBlock* b = FirstBlock()) RemoveCurrentFirst(b);
    // Repeated so that the emptied table ends without a current record, whatever the removals left
    // there.
    SetCurrentRecord(nullptr);
}
