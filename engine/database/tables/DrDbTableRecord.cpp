/*
 * Holds the state that all table records share and moves it between memory, numbered properties
 * and drawing streams. Setters that touch the name or status raise a global key count, and those
 * that replace the flags raise a global flag count; the tables compare the key count with their
 * stamps to see whether an index is stale. The host blob and its two flag bits belong together, so
 * the blob methods change them as a pair. WriteBase and ReadBase must agree field by field, with
 * older streams handled by version checks. Raw host handles pass through IsLiveRecord before they
 * are used as records.
 */
#include "database/tables/DrDbTableRecord.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/CWvStreamBlock.h"
#include "base/DrLiveHandles.h"
#include "database/tables/DrRecordHandle.h"
#include "base/ObjectId.h"
#include "base/TextHelpers.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"
#include "database/tables/DrRecordPropIds.h"

namespace {

// Standard-record flag of layers, text styles, point and dimension styles.
constexpr uint32_t kFlagStandardRecord = 0x80;

// Serials start at 1 and run through the records of all tables. WriteBase does not store them, so
// they identify a record only while the program runs.
int64_t TakeSerial() {
    static int64_t next = 1;
    return next++;
}

// Copies at most capacity - 1 units of text and terminates.
void CopyText(char16_t* out, size_t capacity, const char16_t* text) {
    // The capacity must be at least 1, because the terminator is written in any case. Null text
    // gives an empty string.
    size_t n = 0;
    if (text)
        while (n + 1 < capacity && text[n]) {
            out[n] = text[n];
            ++n;
        }
    out[n] = 0;
}

const char16_t* UiText(const char16_t* key) { return LangTable().GetText(key); }

}  // namespace

// User values and the blob are not part of the saved state.
struct DrDbTableRecord::Snapshot {
    char16_t name[kNameCapacity];
    char16_t description[kDescriptionCapacity];
    uint32_t flags;
    int32_t status;
};

namespace {

std::atomic<uint64_t>& KeyChanges() {
    // A static inside the function is set up on first use, so records created during static
    // initialization elsewhere can already count. Relaxed order is enough, as the number only
    // tells that something changed and guards no other data.
    static std::atomic<uint64_t> changes{0};
    return changes;
}

void KeysChanged() { KeyChanges().fetch_add(1, std::memory_order_relaxed); }

}  // namespace

uint64_t DrDbTableRecord::GetKeyChangeCount() { return KeyChanges().load(std::memory_order_relaxed); }

namespace {

std::atomic<uint64_t>& FlagChanges() {
    static std::atomic<uint64_t> changes{0};
    return changes;
}

}  // namespace

uint64_t DrDbTableRecord::GetFlagChangeCount() { return FlagChanges().load(std::memory_order_relaxed); }

void DrDbTableRecord::NoteFlagsChanged() { FlagChanges().fetch_add(1, std::memory_order_relaxed); }

DrDbTableRecord::DrDbTableRecord(DrDrawing* drawing, int32_t tableType)
    : CWvObject(0, uint16_t(tableType), kTableRecordTag), m_drawing(drawing), m_serial(TakeSerial()) {}

DrDbTableRecord::~DrDbTableRecord() = default;

void DrDbTableRecord::SetName(const char16_t* name) {
    CopyText(m_name, kNameCapacity, name);
    // Raised before OnRename, so a lookup made from there already sees the name indexes as stale.
    // It must be raised exactly once per call: DrDbSymbolTable::TakeNamedRecord takes one key
    // change as proof that a single naming happened.
    KeysChanged();
    OnRename(m_name);
}

void DrDbTableRecord::SetDescription(const char16_t* text) {
    CopyText(m_description, kDescriptionCapacity, text);
}

uint32_t DrDbTableRecord::SetDeleted(bool deleted) {
    // The answer lacks the deleted bit even if the record was deleted before: flags 0x80000003
    // give 3 for either argument, and only the stored value differs.
    const uint32_t old = m_flags & ~kFlagDeleted;
    m_status = 0;
    KeysChanged();
    m_flags = deleted ? (m_flags | kFlagDeleted) : old;
    NoteFlagsChanged();
    return old;
}

void DrDbTableRecord::SetStatus(int32_t value) {
    if (!GetLayoutDisplayName()) m_status = value;
    // Counted even when a layout keeps its status; the only price is an index rebuild.
    KeysChanged();
}

int DrDbTableRecord::GetSerialText(char16_t* out, size_t capacity) const {
    return IntToText(m_serial, out, capacity);
}

void DrDbTableRecord::FreeBlob() {
    m_blob.clear();
    m_blob.shrink_to_fit();
    // The bits go with the bytes, since WriteBase and GetBlobText rely on them to know what the
    // blob holds.
    m_flags &= ~(kFlagHasBlob | kFlagBlobIsText);
}

bool DrDbTableRecord::SetBlobSize(int32_t n) {
    // The old blob is lost even when the new size is then refused.
    FreeBlob();
    if (n < 1 || n > kMaxBlobSize) return false;
    m_blob.assign(size_t(n), 0);
    m_flags |= kFlagHasBlob;
    return true;
}

bool DrDbTableRecord::SetBlobData(const void* bytes) {
    if (m_blob.empty() || !bytes) return false;
    // The caller must supply as many bytes as the last SetBlobSize allocated; the length is not
    // passed along.
    std::memcpy(m_blob.data(), bytes, m_blob.size());
    return true;
}

void DrDbTableRecord::SetBlobText(const char16_t* text) {
    // Leaves room for the terminator within the limit: 127999998 units plus one make 255999998
    // bytes, so SetBlobSize does not refuse the size.
    constexpr size_t kMaxUnits = size_t(kMaxBlobSize) / 2 - 1;
    size_t length = 0;
    if (text)
        while (length < kMaxUnits && text[length]) ++length;
    // "AB" takes 6 bytes. They start as zeros, so the last two already form the terminator and
    // only the characters are copied. Null text gives a blob of 2 bytes.
    SetBlobSize(int32_t((length + 1) * 2));
    if (length) std::memcpy(m_blob.data(), text, length * 2);
    // Set after SetBlobSize, which clears this bit through FreeBlob.
    m_flags |= kFlagBlobIsText;
}

int DrDbTableRecord::GetBlobText(char16_t* out, size_t capacity) const {
    if (capacity == 0) return 0;
    size_t n = 0;
    if ((m_flags & kFlagBlobIsText) != 0) {
        // An odd last byte is ignored: 7 bytes hold 3 units. The bound matters because a blob read
        // from a stream may have no terminator.
        const size_t units = m_blob.size() / 2;
        for (; n < units && n + 1 < capacity; ++n) {
            char16_t unit;
            // Copied byte by byte because the blob is a byte array and is not to be read through a
            // char16_t pointer.
            std::memcpy(&unit, m_blob.data() + 2 * n, 2);
            if (unit == 0) break;
            out[n] = unit;
        }
    }
    out[n] = 0;
    return int(n);
}

void DrDbTableRecord::ClearUserValues() {
    std::fill(std::begin(m_userInts), std::end(m_userInts), 0);
    std::fill(std::begin(m_userDoubles), std::end(m_userDoubles), 0.0);
    FreeBlob();
}

void DrDbTableRecord::CopyUserValues(const DrDbTableRecord& other) {
    if (&other == this) return;
    std::copy(std::begin(other.m_userInts), std::end(other.m_userInts), m_userInts);
    std::copy(std::begin(other.m_userDoubles), std::end(other.m_userDoubles), m_userDoubles);
    m_blob = other.m_blob;
    const uint32_t blobBits = kFlagHasBlob | kFlagBlobIsText;
    // Only the two blob bits come from the other record: own flags 0x3 and other flags 0x60000081
    // give 0x60000003.
    m_flags = (m_flags & ~blobBits) | (other.m_flags & blobBits);
}

void DrDbTableRecord::CopyBase(const DrDbTableRecord& other) {
    if (&other == this) return;
    // Takes all bits, including the deleted mark and those of the record classes.
    m_flags = other.m_flags;
    NoteFlagsChanged();
    CopyText(m_description, kDescriptionCapacity, other.m_description);
    CopyUserValues(other);
    m_status = other.m_status;
    // The status is part of the index keys, so the indexes must go stale although the name stays.
    KeysChanged();
}

void DrDbTableRecord::SaveSnapshot(bool keep) {
    m_snapshot.reset();
    if (!keep) return;
    m_snapshot = std::make_unique<Snapshot>();
    std::copy(std::begin(m_name), std::end(m_name), m_snapshot->name);
    std::copy(std::begin(m_description), std::end(m_description), m_snapshot->description);
    m_snapshot->flags = m_flags;
    m_snapshot->status = m_status;
}

void DrDbTableRecord::RestoreSnapshot() {
    if (!m_snapshot) return;
    // The name is put back directly, without a call to OnRename. The snapshot itself is kept, so
    // it can be restored again until SaveSnapshot replaces or drops it.
    std::copy(std::begin(m_snapshot->name), std::end(m_snapshot->name), m_name);
    std::copy(std::begin(m_snapshot->description), std::end(m_snapshot->description), m_description);
    m_flags = m_snapshot->flags;
    NoteFlagsChanged();
    m_status = m_snapshot->status;
    KeysChanged();
}

bool DrDbTableRecord::NameStartsWith(const char16_t* text) const {
    if (!text) return false;
    // Case matters here, and a short text must match the end of the name as well: "A" matches "A",
    // but "ABC" does not match "A", because B differs from the terminator. Stopping at a shared
    // terminator keeps the loop from reading past it.
    for (int i = 0; i < 2; ++i) {
        if (m_name[i] != text[i]) return false;
        if (m_name[i] == 0) break;
    }
    return true;
}

const char16_t* DrDbTableRecord::GetDisplayName() const {
    static char16_t buffer[kNameCapacity];
    const char16_t* text = m_name;
    if (m_type == kTableLinetype) {
        // The low two bits choose the built-in linetypes: flags 0x43 give 3, the by-layer text.
        // With 0 the record's own name is shown.
        switch (m_flags & 3) {
            case 1: text = UiText(u"PROP_CONTINUOUS"); break;
            case 2: text = UiText(u"PROP_BYBLOCK"); break;
            case 3: text = UiText(u"PROP_BYLAYER"); break;
            default: break;
        }
    } else if (m_type == kTableTextStyle && (m_flags & kFlagStandardRecord) != 0) {
        text = UiText(u"PROP_STANDARD");
    } else if (const char16_t* layoutName = GetLayoutDisplayName()) {
        text = layoutName;
    }
    // All records share this buffer, so a caller that needs two display names at once must copy
    // the first.
    CopyText(buffer, kNameCapacity, text);
    return buffer;
}

// Asks the live-handle set first: host handles are checked here.
bool DrDbTableRecord::IsTableRecord(const CWvObject* object) { return IsLiveRecord(object); }

bool IsLiveRecord(const CWvObject* object) {
    // The order matters: the live set is asked about the pointer first, and m_tag is read only if
    // the object is known to exist.
    return DrLiveHandles::Contains(object, DrLiveKind::ClassObject) && object->m_tag == kTableRecordTag;
}

DrDbTableRecord* RecordFromHandle(const void* handle, int32_t type) {
    auto* object = static_cast<CWvObject*>(const_cast<void*>(handle));
    if (!IsLiveRecord(object)) return nullptr;
    auto* record = static_cast<DrDbTableRecord*>(object);
    // A negative type accepts a record of any table.
    return type < 0 || record->GetTableType() == type ? record : nullptr;
}

bool DrDbTableRecord::GetBaseProp(int id, DrPropValue& value) {
    // The user ranges map an id to an index by subtraction, so the ids of each range must stay
    // consecutive.
    if (id >= kRecPropUserInt1 && id < kRecPropUserInt1 + kUserValueCount) {
        value.intValue = m_userInts[id - kRecPropUserInt1];
        return true;
    }
    if (id >= kRecPropUserDouble1 && id < kRecPropUserDouble1 + kUserValueCount) {
        value.doubleValue = m_userDoubles[id - kRecPropUserDouble1];
        return true;
    }
    switch (id) {
    case kRecPropId:
        value.SetString(IdToText(m_id));
        // The integer carries only the low 32 bits; the string has the whole id. Id 0x100000002
        // gives 2 here.
        value.intValue = int32_t(uint32_t(m_id));
        return true;
    case kRecPropName: value.SetString(m_name); return true;
    case kRecPropDescription: value.SetString(m_description); return true;
    case kRecPropDrawing: value.handleValue = m_drawing; return true;
    case kRecPropDeleted: value.boolValue = IsDeleted(); return true;
    case kRecPropLinkedId: value.SetString(IdToText(m_linkedId)); return true;
    case kRecPropType: value.intValue = m_type; return true;
    case kRecPropStatus: value.intValue = m_status; return true;
    case kRecPropUsageCount:
        // The uses are counted afresh on each get, so reading this property can be slow. A record
        // without a drawing answers the stored count.
        if (m_drawing) m_drawing->CountRecordUses();
        value.intValue = m_usageCount;
        return true;
    case kRecPropBlobSize: value.intValue = GetBlobSize(); return true;
    // Points into the record's own blob, or is null without one. Changing the blob's size makes
    // the pointer invalid.
    case kRecPropBlobData: value.handleValue = GetBlobData(); return true;
    case kRecPropBlobText: {
        std::u16string text(DrPropValue::kStringCapacity, u'\0');
        // The string is made at full capacity as a work buffer and then cut to the length that
        // GetBlobText returns.
        text.resize(size_t(GetBlobText(text.data(), text.size())));
        value.stringValue = std::move(text);
        return true;
    }
        default: return false;
    }
}

bool DrDbTableRecord::SetBaseProp(int id, const DrPropValue& value) {
    if (id >= kRecPropUserInt1 && id < kRecPropUserInt1 + kUserValueCount) {
        m_userInts[id - kRecPropUserInt1] = value.intValue;
        return true;
    }
    if (id >= kRecPropUserDouble1 && id < kRecPropUserDouble1 + kUserValueCount) {
        m_userDoubles[id - kRecPropUserDouble1] = value.doubleValue;
        return true;
    }
    // Name, drawing, deleted mark, type and usage count have no case here and answer false. A new
    // name has to go through SetName or the table's RenameRecord.
    switch (id) {
    case kRecPropId:
        if (value.kind == kPropInt) {
            // The cast keeps the upper half 0: -1 becomes 0xFFFFFFFF, not 64 set bits.
            m_id = uint32_t(value.intValue);
            return true;
        }
        if (value.kind == kPropString) {
            ParseHexId(value.Text(), &m_id);
            return true;
        }
        return false;
    case kRecPropDescription: SetDescription(value.Text()); return true;
    case kRecPropLinkedId: ParseHexId(value.Text(), &m_linkedId); return true;
    case kRecPropStatus: SetStatus(value.intValue); return true;
    case kRecPropBlobSize: return SetBlobSize(value.intValue);
    case kRecPropBlobData: return SetBlobData(value.handleValue);
    case kRecPropBlobText: SetBlobText(value.Text()); return true;
    default: return false;
    }
}

void DrDbTableRecord::WriteBase(CWvStream& stream) const {
    SaveId(stream);
    stream.WriteString(m_name);
    stream.WriteString(m_description);
    // The flags go out before the blob because ReadBase needs them to know whether a size and
    // bytes follow.
    stream.WriteInt32(int32_t(m_flags));
    stream.WriteInt32(m_status);
    for (int32_t v : m_userInts) stream.WriteInt32(v);
    for (double v : m_userDoubles) stream.WriteDouble(v);
    if ((m_flags & kFlagHasBlob) != 0) {
        stream.WriteInt32(GetBlobSize());
        stream.Write(m_blob.data(), m_blob.size(), kWvBytes);
    }
}

bool DrDbTableRecord::ReadBlob(CWvStream& stream, int32_t size) {
    if (size > kMaxBlobSize) {
        // The bytes of a refused blob stay unread, so whatever follows would be read from the
        // wrong place; the stream is therefore marked as failed.
        stream.SetError();
        return false;
    }
    // Read into a local vector first, so a failed read leaves m_blob as it was.
    std::vector<uint8_t> bytes;
    if (!ReadStreamBlock(stream, bytes, uint64_t(size))) return false;
    m_blob = std::move(bytes);
    return true;
}

bool DrDbTableRecord::ReadBase(CWvStream& stream) {
    // Streams too old to carry user values must leave zeros and no blob, even when the record held
    // some before.
    ClearUserValues();
    LoadId(stream);

    // One buffer serves both strings, so it has the size of the longer one.
    char16_t text[kDescriptionCapacity];
    stream.ReadString(text, kNameCapacity);
    SetName(text);
    stream.ReadString(text, kDescriptionCapacity);
    SetDescription(text);

    m_flags = uint32_t(stream.ReadInt32());
    NoteFlagsChanged();
    // A stream of version 100 has user values (from 45) but no status (from 106), so the status
    // becomes 0 and no bytes are taken for it.
    m_status = stream.m_fileVersion >= kVersionStatus ? stream.ReadInt32() : 0;
    KeysChanged();
    if (stream.m_fileVersion >= kVersionUserValues) {
        for (int32_t& v : m_userInts) v = stream.ReadInt32();
        for (double& v : m_userDoubles) v = stream.ReadDouble();
        if ((m_flags & kFlagHasBlob) != 0) {
            const int32_t size = stream.ReadInt32();
            if (size > 0) ReadBlob(stream, size);
        }
    }
    // The blob bits describe the blob actually held.
    if (m_blob.empty()) m_flags &= ~(kFlagHasBlob | kFlagBlobIsText);
    return !stream.HasError();
}
