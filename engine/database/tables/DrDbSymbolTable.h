// DrDbSymbolTable: one of a drawing's nine tables of named records. It is an
// owning engine list of DrDbTableRecord items that also knows its table type,
// its drawing, its current record, a sorted index built on demand and a hash
// index of the names that lookups keep while the list and the names hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/CWvList.h"

class DrDbTableRecord;
class DrDrawing;

class DrDbSymbolTable : public CWvList {
public:
    DrDbSymbolTable(DrDrawing* drawing, int32_t tableType);
    ~DrDbSymbolTable() override;

    int32_t GetTableType() const { return m_tableType; }
    DrDrawing* GetDrawing() const { return m_drawing; }
    // The drawing loader moves finished tables into their document.
    void SetDrawing(DrDrawing* drawing) { m_drawing = drawing; }

    DrDbTableRecord* GetFirstRecord() const;
    static DrDbTableRecord* NextRecord(const DrDbTableRecord* record);

    // The record that new objects take, or null.
    DrDbTableRecord* GetCurrentRecord() const { return m_currentRecord; }
    void SetCurrentRecord(DrDbTableRecord* record) { m_currentRecord = record; }

    // The first record, from the head, whose name equals name ignoring case.
    DrDbTableRecord* FindByName(const char16_t* name) const;
    DrDbTableRecord* FindBySerial(int64_t serial) const;

    // Rebuilds the index of the records ordered by CompareRecordsForIndex;
    // the list order does not change. Stale after changes until rebuilt (a
    // rebuild with nothing changed since the last one keeps it as it is).
    void BuildSortedIndex();
    int64_t GetSortedCount() const { return m_sortedCount; }
    // Entry i of the sorted index, or null past its end.
    DrDbTableRecord* GetSorted(int64_t i) const;

    // Fills array (capacity entries) with the records in list order, at most
    // capacity of them, and sorts it like the index; returns the count.
    size_t FillSortedArray(DrDbTableRecord** array, size_t capacity) const;

    // Reorders the list itself by status, ascending and stable.
    void SortByStatus();

    // Deletes the record; when it was the current record the first record
    // becomes current. It also leaves the sorted index. False when the record
    // is not in the table.
    bool RemoveCurrentFirst(DrDbTableRecord* record);

    // Records whose fifth user int holds DrDbTableRecord::kKeepIdMarker keep
    // their ids and lose the marker; every other record takes a new id from
    // the drawing. Nothing changes when no record carries the marker.
    void RenumberUnmarked();

    // User ints and doubles of every record to 0, their blobs freed.
    void ClearUserValues();

protected:
    // For a table that adds a record and then names it: the state of the
    // indexes before the record was added.
    struct IndexMark {
        bool sorted = false, names = false;
        uint64_t list = 0, keys = 0;
    };
    IndexMark MarkIndexes() const;
    // The record was added to the list and then named, nothing else: the
    // indexes current at the mark take it (the sorted one by an insertion
    // after its equals); anything else rebuilds the sorted index now and
    // the name index when next needed.
    void TakeNamedRecord(const IndexMark& mark, DrDbTableRecord* record);

private:
    struct NameSlot {
        uint64_t hash = 0;
        DrDbTableRecord* record = nullptr;
    };

    void FreeSortedIndex();
    bool SortedIndexCurrent() const;
    void StampSortedIndex();
    bool NameIndexCurrent() const;
    DrDbTableRecord* ScanByName(const char16_t* name) const;
    void BuildNameIndex() const;
    // Enters the record unless a record of its name is there already.
    void EnterName(DrDbTableRecord* record) const;

    int32_t m_tableType = 0;
    DrDrawing* m_drawing = nullptr;
    std::vector<DrDbTableRecord*> m_sortedIndex;
    int64_t m_sortedCount = 0;
    bool m_sortedBuilt = false;
    uint64_t m_sortedList = 0, m_sortedKeys = 0;  // list and key changes the index reflects
    DrDbTableRecord* m_currentRecord = nullptr;

    // Open addressing, a power of two slots, at most half of them taken: the
    // first record from the head of each name.
    mutable std::vector<NameSlot> m_names;
    mutable size_t m_namesUsed = 0;
    mutable bool m_namesBuilt = false;
    mutable uint64_t m_namesList = 0, m_namesKeys = 0;
    // Lookups by scanning since the name index went stale; a few more
    // rebuild it.
    mutable int m_staleLookups = 0;
};

// The record id an entity writes for a style or record reference: the
// record's own, or, for an entity without one, the id of the first record of
// that table of the drawing (the standard record), so that what is written
// always reads back; 0 when the drawing has no such record.
uint64_t RecordIdForWrite(DrDrawing* drawing, int32_t tableType, const DrDbTableRecord* record);
