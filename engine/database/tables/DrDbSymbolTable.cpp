/*
 * Keeps a list of named records with two lookup structures beside it: a pointer array sorted by
 * CompareRecordsForIndex and a hash table of names. Neither is updated by ordinary changes. Each
 * carries a stamp of the list's change count and of the key change count that all records share,
 * and it is current only while both still match. Lookups by name check their stamp themselves, but
 * GetSorted does not, so BuildSortedIndex must run after changes. Adding and deleting a single
 * record have shortcuts that patch an index and stamp it again.
 */
#include "database/tables/DrDbSymbolTable.h"

#include <algorithm>

#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/RecordCompare.h"

namespace {

// Index order for std::sort (a quicksort family, not stable).
bool IndexLess(const DrDbTableRecord* a, const DrDbTableRecord* b) {
    // Equal records must answer false both ways, as std::sort and std::upper_bound require, hence
    // < 0 and not <= 0.
    return CompareRecordsForIndex(a, b) < 0;
}

// Slot 4, the fifth user int counted from 0.
constexpr int kKeepIdSlot = DrDbTableRecord::kUserValueCount - 1;

}  // namespace

DrDbSymbolTable::DrDbSymbolTable(DrDrawing* drawing, int32_t tableType)
    : m_tableType(tableType), m_drawing(drawing) {}

DrDbSymbolTable::~DrDbSymbolTable() {
    FreeSortedIndex();
    RemoveAll();
}

DrDbTableRecord* DrDbSymbolTable::GetFirstRecord() const {
    return static_cast<DrDbTableRecord*>(GetHead());
}

DrDbTableRecord* DrDbSymbolTable::NextRecord(const DrDbTableRecord* record) {
    return static_cast<DrDbTableRecord*>(record->m_next);
}

DrDbTableRecord* DrDbSymbolTable::ScanByName(const char16_t* name) const {
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r))
        if (NamesEqualNoCase(r->GetName(), name)) return r;
    return nullptr;
}

// The key count is shared by all tables, so a rename in another table makes this index stale too.
// That costs a rebuild but never gives a wrong answer.
bool DrDbSymbolTable::NameIndexCurrent() const {
    return m_namesBuilt && m_namesList == GetChangeCount() && m_namesKeys == DrDbTableRecord::GetKeyChangeCount();
}

void DrDbSymbolTable::EnterName(DrDbTableRecord* record) const {
    const uint64_t hash = HashNameNoCase(record->GetName());
    const size_t mask = m_names.size() - 1;
    // Linear probing that wraps at the end: with 16 slots, a hash ending in hex F starts at slot
    // 15 and goes on at slot 0. The loop has no other bound, so the table must keep a free slot.
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        NameSlot& slot = m_names[i];
        if (!slot.record) {
            slot = {hash, record};
            ++m_namesUsed;
            return;
        }
        // The earlier record keeps the name. As BuildNameIndex enters records from the head,
        // lookups answer the same record as ScanByName.
        if (slot.hash == hash && NamesEqualNoCase(slot.record->GetName(), record->GetName())) return;
    }
}

void DrDbSymbolTable::BuildNameIndex() const {
    size_t count = 0;
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r)) ++count;
    // The size stays a power of two so that the mask works, and at least twice the count: 7
    // records need 16 slots, 8 records need 18 and get 32.
    size_t slots = 16;
    while (slots < 2 * count + 2) slots *= 2;
    m_names.assign(slots, NameSlot{});
    m_namesUsed = 0;
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r)) EnterName(r);
    m_namesBuilt = true;
    m_namesList = GetChangeCount();
    m_namesKeys = DrDbTableRecord::GetKeyChangeCount();
    m_staleLookups = 0;
}

DrDbTableRecord* DrDbSymbolTable::FindByName(const char16_t* name) const {
    if (!NameIndexCurrent()) {
        // A table that keeps changing between lookups is scanned; one looked
        // up again and again gets its index back.
        constexpr int kScansBeforeIndex = 8;
        // The counter runs on even if the table changes between lookups, as only BuildNameIndex
        // resets it. Eight stale lookups scan and the ninth builds the index.
        if (++m_staleLookups <= kScansBeforeIndex) return ScanByName(name);
        BuildNameIndex();
    }
    const uint64_t hash = HashNameNoCase(name);
    const size_t mask = m_names.size() - 1;
    for (size_t i = size_t(hash) & mask; m_names[i].record; i = (i + 1) & mask)
        if (m_names[i].hash == hash && NamesEqualNoCase(m_names[i].record->GetName(), name)) return m_names[i].record;
    return nullptr;
}

DrDbTableRecord* DrDbSymbolTable::FindBySerial(int64_t serial) const {
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r))
        if (r->GetSerial() == serial) return r;
    return nullptr;
}

void DrDbSymbolTable::FreeSortedIndex() {
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<DrDbTableRecord*>().swap(m_sortedIndex);
    m_sortedCount = 0;
    m_sortedBuilt = false;
}

bool DrDbSymbolTable::SortedIndexCurrent() const {
    return m_sortedBuilt && m_sortedList == GetChangeCount() && m_sortedKeys == DrDbTableRecord::GetKeyChangeCount();
}

void DrDbSymbolTable::StampSortedIndex() {
    m_sortedBuilt = true;
    m_sortedList = GetChangeCount();
    m_sortedKeys = DrDbTableRecord::GetKeyChangeCount();
}

void DrDbSymbolTable::BuildSortedIndex() {
    if (SortedIndexCurrent()) return;
    FreeSortedIndex();
    const int count = GetCount();
    if (count > 0) {
        m_sortedIndex.resize(size_t(count));
        // The count comes from the records actually written, and GetSorted trusts it as its bound.
        m_sortedCount = int64_t(FillSortedArray(m_sortedIndex.data(), size_t(count)));
    }
    StampSortedIndex();
}

DrDbTableRecord* DrDbSymbolTable::GetSorted(int64_t i) const {
    return (i >= 0 && i < m_sortedCount) ? m_sortedIndex[size_t(i)] : nullptr;
}

DrDbSymbolTable::IndexMark DrDbSymbolTable::MarkIndexes() const {
    return {SortedIndexCurrent(), NameIndexCurrent(), GetChangeCount(), DrDbTableRecord::GetKeyChangeCount()};
}

void DrDbSymbolTable::TakeNamedRecord(const IndexMark& mark, DrDbTableRecord* record) {
    // Exactly one list change (the add) and one key change (SetName) may have happened since the
    // mark. With a mark of 12 and 40 the counts must now be 13 and 41; a second rename anywhere
    // makes it 42 and forces the rebuild.
    const bool onlyThis = GetChangeCount() == mark.list + 1 && DrDbTableRecord::GetKeyChangeCount() == mark.keys + 1;
    if (onlyThis && mark.sorted) {
        // After the records that sort equal to it, as the list order has it.
        const auto at =
            std::upper_bound(m_sortedIndex.begin(), m_sortedIndex.begin() + m_sortedCount, record, IndexLess);
        m_sortedIndex.insert(at, record);
        ++m_sortedCount;
        StampSortedIndex();
    } else {
        BuildSortedIndex();
    }
    if (onlyThis && mark.names) {
        // Keeps at most half of the slots taken: of 16 slots, an eighth name still fits (16 > 16
        // is false), while a ninth rebuilds with 32.
        if (2 * (m_namesUsed + 1) > m_names.size()) {
            BuildNameIndex();
        } else {
            EnterName(record);
            m_namesList = GetChangeCount();
            m_namesKeys = DrDbTableRecord::GetKeyChangeCount();
        }
    }
}

size_t DrDbSymbolTable::FillSortedArray(DrDbTableRecord** array, size_t capacity) const {
    size_t n = 0;
    // When capacity is too small, the first records of the list are taken and then sorted, not the
    // smallest of the whole table.
    for (DrDbTableRecord* r = GetFirstRecord(); r && n < capacity; r = NextRecord(r)) array[n++] = r;
    std::sort(array, array + n, IndexLess);
    return n;
}

void DrDbSymbolTable::SortByStatus() {
    Sort([](CWvObject* a, CWvObject* b) {
        return CompareRecordsByStatus(static_cast<DrDbTableRecord*>(a),
                                      static_cast<DrDbTableRecord*>(b));
    });
}

bool DrDbSymbolTable::RemoveCurrentFirst(DrDbTableRecord* record) {
    if (!record || !Contains(record)) return false;
    // Drop the record from the index so that it never holds a freed record;
    // an index that was current stays so.
    const bool sorted = SortedIndexCurrent();
    const uint64_t list = GetChangeCount(), keys = DrDbTableRecord::GetKeyChangeCount();
    // This compares pointers only and must come before Delete, which frees the record. The name
    // index is not patched; its stamp no longer matches once the list has changed.
    const auto end = std::remove(m_sortedIndex.begin(), m_sortedIndex.begin() + m_sortedCount, record);
    m_sortedCount = end - m_sortedIndex.begin();
    m_sortedIndex.resize(size_t(m_sortedCount));
    const bool wasCurrent = record == m_currentRecord;
    Delete(record);
    // Stamped again only if the index was current before and the deletion was the sole change.
    // Otherwise the older stamp stays and BuildSortedIndex does its work later.
    if (sorted && GetChangeCount() == list + 1 && DrDbTableRecord::GetKeyChangeCount() == keys) StampSortedIndex();
    if (wasCurrent) m_currentRecord = GetFirstRecord();
    return true;
}

void DrDbSymbolTable::RenumberUnmarked() {
    bool anyMarked = false;
    for (DrDbTableRecord* r = GetFirstRecord(); r && !anyMarked; r = NextRecord(r))
        anyMarked = r->GetUserInt(kKeepIdSlot) == DrDbTableRecord::kKeepIdMarker;
    // The first pass is needed because the second one erases markers as it goes. Of records A
    // (marked), B and C, A keeps its id and gets 0 in slot 4, while B and C take new ids. A second
    // call then finds no marker and changes nothing.
    if (!anyMarked || !m_drawing) return;
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r)) {
        if (r->GetUserInt(kKeepIdSlot) == DrDbTableRecord::kKeepIdMarker)
            r->SetUserInt(kKeepIdSlot, 0);
        else
            r->SetId(m_drawing->NewId());
    }
}

void DrDbSymbolTable::ClearUserValues() {
    // This also wipes keep-id markers, since they live in a user int, so a later RenumberUnmarked
    // does nothing.
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r)) r->ClearUserValues();
}

uint64_t RecordIdForWrite(DrDrawing* drawing, int32_t tableType, const DrDbTableRecord* record) {
    if (record) return record->m_id;
    DrDbSymbolTable* table = drawing ? drawing->GetTable(tableType) : nullptr;
    const DrDbTableRecord* first = table ? table->GetFirstRecord() : nullptr;
    return first ? first->m_id : 0;
}
