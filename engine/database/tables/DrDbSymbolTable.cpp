#include "database/tables/DrDbSymbolTable.h"

#include <algorithm>

#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/RecordCompare.h"

namespace {

// Index order for std::sort (a quicksort family, not stable).
bool IndexLess(const DrDbTableRecord* a, const DrDbTableRecord* b) {
    return CompareRecordsForIndex(a, b) < 0;
}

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

DrDbTableRecord* DrDbSymbolTable::FindByName(const char16_t* name) const {
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r))
        if (NamesEqualNoCase(r->GetName(), name)) return r;
    return nullptr;
}

DrDbTableRecord* DrDbSymbolTable::FindBySerial(int64_t serial) const {
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r))
        if (r->GetSerial() == serial) return r;
    return nullptr;
}

void DrDbSymbolTable::FreeSortedIndex() {
    m_sortedIndex.reset();
    m_sortedCount = 0;
}

void DrDbSymbolTable::BuildSortedIndex() {
    FreeSortedIndex();
    const int count = GetCount();
    if (count == 0) return;
    m_sortedIndex = std::make_unique<DrDbTableRecord*[]>(size_t(count));
    m_sortedCount = int64_t(FillSortedArray(m_sortedIndex.get(), size_t(count)));
}

DrDbTableRecord* DrDbSymbolTable::GetSorted(int64_t i) const {
    return (i >= 0 && i < m_sortedCount) ? m_sortedIndex[size_t(i)] : nullptr;
}

size_t DrDbSymbolTable::FillSortedArray(DrDbTableRecord** array, size_t capacity) const {
    size_t n = 0;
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
    // Drop the record from the index so that it never holds a freed record.
    DrDbTableRecord** end = std::remove(m_sortedIndex.get(), m_sortedIndex.get() + m_sortedCount, record);
    m_sortedCount = end - m_sortedIndex.get();
    const bool wasCurrent = record == m_currentRecord;
    Delete(record);
    if (wasCurrent) m_currentRecord = GetFirstRecord();
    return true;
}

void DrDbSymbolTable::RenumberUnmarked() {
    bool anyMarked = false;
    for (DrDbTableRecord* r = GetFirstRecord(); r && !anyMarked; r = NextRecord(r))
        anyMarked = r->GetUserInt(kKeepIdSlot) == DrDbTableRecord::kKeepIdMarker;
    if (!anyMarked || !m_drawing) return;
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r)) {
        if (r->GetUserInt(kKeepIdSlot) == DrDbTableRecord::kKeepIdMarker)
            r->SetUserInt(kKeepIdSlot, 0);
        else
            r->SetId(m_drawing->NewId());
    }
}

void DrDbSymbolTable::ClearUserValues() {
    for (DrDbTableRecord* r = GetFirstRecord(); r; r = NextRecord(r)) r->ClearUserValues();
}

uint64_t RecordIdForWrite(DrDrawing* drawing, int32_t tableType, const DrDbTableRecord* record) {
    if (record) return record->m_id;
    DrDbSymbolTable* table = drawing ? drawing->GetTable(tableType) : nullptr;
    const DrDbTableRecord* first = table ? table->GetFirstRecord() : nullptr;
    return first ? first->m_id : 0;
}
