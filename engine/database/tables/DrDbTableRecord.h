// DrDbTableRecord: the base of every symbol-table record (layers, linetypes,
// text styles, point and dimension styles, multiline styles, images,
// fillings, blocks). It gives all records the same identity, name,
// description, flags, status, usage count, host values and host blob, the base
// properties 4001-4074 and the leading part of their bytes in drawing files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/CWvObject.h"

class CWvStream;
class DrDrawing;
struct DrPropValue;

class DrDbTableRecord : public CWvObject {
public:
    static constexpr size_t kNameCapacity = 256;          // 255 characters
    static constexpr size_t kDescriptionCapacity = 1024;  // 1023 characters
    static constexpr int kUserValueCount = 5;
    static constexpr int32_t kMaxBlobSize = 255999999;

    // Flag bits owned by the base; the low bits belong to the record classes.
    static constexpr uint32_t kFlagDeleted = 0x80000000u;
    static constexpr uint32_t kFlagHasBlob = 0x40000000u;
    static constexpr uint32_t kFlagBlobIsText = 0x20000000u;

    // First file versions that carry a field of the base bytes.
    static constexpr int32_t kVersionUserValues = 45;
    static constexpr int32_t kVersionStatus = 106;

    // The fifth user int that marks a record whose id survives
    // DrDbSymbolTable::RenumberUnmarked.
    static constexpr int32_t kKeepIdMarker = 349000349;

    DrDbTableRecord(DrDrawing* drawing, int32_t tableType);
    ~DrDbTableRecord() override;

    // The operations every record class implements.
    virtual void OnRename(const char16_t* name) = 0;
    virtual bool WriteToStream(CWvStream& stream) = 0;
    virtual bool ReadFromStream(CWvStream& stream) = 0;
    virtual bool IsStandard() const = 0;
    // A property's value: a get fills the fields it answers, a put reads the
    // kind the value names; false for an id the record does not have or a
    // value it refuses.
    virtual bool GetPropValue(int id, DrPropValue& value) = 0;
    virtual bool SetPropValue(int id, const DrPropValue& value) = 0;

    int32_t GetTableType() const { return m_type; }
    DrDrawing* GetDrawing() const { return m_drawing; }
    // The drawing loader moves finished records into their document.
    void SetDrawing(DrDrawing* drawing) { m_drawing = drawing; }

    const char16_t* GetName() const { return m_name; }
    // Keeps at most 255 characters, then tells OnRename. Uniqueness is the
    // table's concern.
    void SetName(const char16_t* name);
    const char16_t* GetDescription() const { return m_description; }
    // Keeps at most 1023 characters; null or empty clears it.
    void SetDescription(const char16_t* text);

    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) {
        m_flags = flags;
        NoteFlagsChanged();
    }
    bool IsDeleted() const { return (m_flags & kFlagDeleted) != 0; }
    // Status := 0 and sets or clears the deleted mark; answers the old flags
    // without the mark.
    uint32_t SetDeleted(bool deleted);

    int32_t GetStatus() const { return m_status; }
    // Model space and paper layouts keep status 0.
    void SetStatus(int32_t value);

    int32_t GetUsageCount() const { return m_usageCount; }
    void SetUsageCount(int32_t count) { m_usageCount = count; }
    int64_t GetSerial() const { return m_serial; }
    // The serial number in decimal; returns the text's length.
    int GetSerialText(char16_t* out, size_t capacity) const;
    uint64_t GetLinkedId() const { return m_linkedId; }
    void SetLinkedId(uint64_t id) { m_linkedId = id; }

    int32_t GetUserInt(int i) const { return ValidUserIndex(i) ? m_userInts[i] : 0; }
    void SetUserInt(int i, int32_t v) { if (ValidUserIndex(i)) m_userInts[i] = v; }
    double GetUserDouble(int i) const { return ValidUserIndex(i) ? m_userDoubles[i] : 0.0; }
    void SetUserDouble(int i, double v) { if (ValidUserIndex(i)) m_userDoubles[i] = v; }

    // Host blob. SetBlobSize frees the old blob; 1 to kMaxBlobSize allocates
    // that many zero bytes (true), any other size leaves none (false).
    bool SetBlobSize(int32_t n);
    // Copies GetBlobSize() bytes from bytes; false without a blob.
    bool SetBlobData(const void* bytes);
    int32_t GetBlobSize() const { return int32_t(m_blob.size()); }
    const uint8_t* GetBlobData() const { return m_blob.empty() ? nullptr : m_blob.data(); }
    uint8_t* GetBlobData() { return m_blob.empty() ? nullptr : m_blob.data(); }
    // Stores the text with its terminator and marks the blob as text.
    void SetBlobText(const char16_t* text);
    // Copies the blob's text into out (empty when the blob holds no text),
    // stopping at its terminator, the blob's end or the capacity.
    int GetBlobText(char16_t* out, size_t capacity) const;

    // User ints and doubles 0, blob freed.
    void ClearUserValues();
    // Flags, description, user values, blob and status; not id, name,
    // drawing or serial number.
    void CopyBase(const DrDbTableRecord& other);
    // User values and blob only.
    void CopyUserValues(const DrDbTableRecord& other);

    // With keep set, saves name, description, flags and status for a later
    // RestoreSnapshot; without it, drops the saved copy.
    void SaveSnapshot(bool keep);
    void RestoreSnapshot();

    // The first two characters of the name equal those of text.
    bool NameStartsWith(const char16_t* text) const;

    // The name shown to users, in an engine-wide buffer that the next call
    // overwrites.
    const char16_t* GetDisplayName() const;

    // The base properties 4001-4074.
    bool GetBaseProp(int id, DrPropValue& value);
    bool SetBaseProp(int id, const DrPropValue& value);

    // The leading part of the record's bytes in a drawing file.
    void WriteBase(CWvStream& stream) const;
    // Reads it, gated by the stream's file version; false once the stream
    // has failed.
    bool ReadBase(CWvStream& stream);

    static bool IsTableRecord(const CWvObject* object);

    // Grows whenever the name or the status of any record changes: the keys
    // of the tables' sorted and name indexes.
    static uint64_t GetKeyChangeCount();
    // Grows whenever the flags of any record change (a layer turned off or
    // on, frozen, locked): what the blocks' extents depend on besides their
    // entities.
    static uint64_t GetFlagChangeCount();

protected:
    static void NoteFlagsChanged();

    // Model space and paper layouts answer the name they show and keep their
    // status at 0; every other record answers null.
    virtual const char16_t* GetLayoutDisplayName() const { return nullptr; }

private:
    struct Snapshot;

    static bool ValidUserIndex(int i) { return i >= 0 && i < kUserValueCount; }
    void FreeBlob();
    bool ReadBlob(CWvStream& stream, int32_t size);

    char16_t m_name[kNameCapacity] = {};
    char16_t m_description[kDescriptionCapacity] = {};
    int32_t m_usageCount = 0;
    DrDrawing* m_drawing = nullptr;
    std::vector<uint8_t> m_blob;
    int32_t m_userInts[kUserValueCount] = {};
    double m_userDoubles[kUserValueCount] = {};
    int64_t m_serial = 0;
    std::unique_ptr<Snapshot> m_snapshot;
    uint32_t m_flags = 0;
    int32_t m_status = 0;
    uint64_t m_linkedId = 0;
};
