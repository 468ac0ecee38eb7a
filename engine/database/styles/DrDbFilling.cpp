/*
 * Keeps the two line families of a filling in arrays indexed by family, and carries them through
 * the stream and the property calls. Getters pass their index through Family, which falls back to
 * one selected index shared by all fillings; SetLine writes to that family, so SelectLine has to
 * come first. Reading mirrors the order of writing and skips fields that older file versions do
 * not hold.
 */
#include "database/styles/DrDbFilling.h"

#include "base/CWvStream.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableType.h"
#include "geometry/HatchLines.h"

namespace {

// One index for the whole program, starting at 0: a selection made while editing one filling also
// steers the next SetLine on another.
int& SelectedFamily() {
    static int index = 0;
    return index;
}

}  // namespace

DrDbFilling::DrDbFilling(DrDrawing* drawing, int32_t kind) : DrDbTableRecord(drawing, kTableFilling), m_kind(kind) {}

DrDbFilling::~DrDbFilling() = default;

// Negative indices fall back too, not just those above 1. With family 1 selected, both -1 and 5
// give 1.
int DrDbFilling::Family(int index) { return (index >= 0 && index <= 1) ? index : SelectedFamily(); }

// A refused index leaves the earlier selection in force.
bool DrDbFilling::SelectLine(int index) {
    if (index < 0 || index > 1) return false;
    SelectedFamily() = index;
    return true;
}

int DrDbFilling::GetSelectedLine() { return SelectedFamily(); }

// Restores the values of the member initialisers; the kind and the base part stay.
void DrDbFilling::ResetLines() {
    for (int f = 0; f < kFamilies; ++f) {
        m_enabled[f] = 0;
        m_distance[f] = kDefaultDistance;
        m_angle[f] = m_borderGap[f] = m_startOffset[f] = m_endOffset[f] = 0.0;
    }
    m_relativeAngle = 1;
}

// The line families and the relative-angle flag of this filling are left as they were.
void DrDbFilling::CopyFrom(const DrDbFilling& other) {
    CopyBase(other);
    m_kind = other.m_kind;
}

CGeHatchParams DrDbFilling::GetHatchParams(int family) const {
    CGeHatchParams params;
    params.spacing = GetDistance(family);
    params.angle = GetAngle(family);
    params.clearance = GetBorderGap(family);
    return params;
}

// Values are stored unchecked, and the enabled flag of the family is not touched; SetEnabled does
// that.
void DrDbFilling::SetLine(double distance, double angle, double borderGap, double startOffset, double endOffset) {
    const int f = SelectedFamily();
    m_distance[f] = distance;
    m_angle[f] = angle;
    m_borderGap[f] = borderGap;
    m_startOffset[f] = startOffset;
    m_endOffset[f] = endOffset;
}

bool DrDbFilling::WriteToStream(CWvStream& stream) {
    WriteBase(stream);
    stream.WriteInt32(m_kind);
    // The count lets the reader know how many family blocks follow, each one byte and eight
    // doubles.
    stream.WriteByte(uint8_t(kFamilies));
    for (int f = 0; f < kFamilies; ++f) {
        stream.WriteByte(m_enabled[f] ? 1 : 0);
        stream.WriteDouble(m_distance[f]);
        stream.WriteDouble(m_angle[f]);
        stream.WriteDouble(m_borderGap[f]);
        // The zeros fill slots that ReadFromStream reads and discards. Dropping one would shift
        // the fields after it.
        stream.WriteDouble(0.0);
        stream.WriteDouble(m_startOffset[f]);
        stream.WriteDouble(m_endOffset[f]);
        stream.WriteDouble(0.0);
        stream.WriteDouble(0.0);
    }
    stream.WriteByte(m_relativeAngle ? 1 : 0);
    stream.WriteDouble(0.0);
    stream.WriteDouble(0.0);
    return !stream.HasError();
}

bool DrDbFilling::ReadFromStream(CWvStream& stream) {
    if (!ReadBase(stream)) return false;
    if (DrDrawing* d = GetDrawing()) d->RaiseMaxIdRead(m_id);
    const int32_t v = stream.m_fileVersion;
    m_kind = stream.ReadInt32();
    if (stream.HasError()) return false;
    // Before version 153 only kind 101 is followed by line data. For another kind the record ends
    // here, and the families keep their present values.
    if (v < kVersionAllKinds && m_kind != kKindApi) return true;
    // Read as signed, so a byte of 0xFF becomes -1 and fails the range check.
    const int8_t count = int8_t(stream.ReadByte());
    // A filling holds two families: a count outside 0..2 is a damaged record.
    if (count < 0 || count > kFamilies) {
        stream.SetError();
        return false;
    }
    for (int f = 0; f < count; ++f) {
        m_enabled[f] = stream.ReadByte() ? 1 : 0;
        m_distance[f] = stream.ReadDouble();
        m_angle[f] = stream.ReadDouble();
        m_borderGap[f] = stream.ReadDouble();
        stream.ReadDouble();
        m_startOffset[f] = stream.ReadDouble();
        m_endOffset[f] = stream.ReadDouble();
        // Files before version 27 lack these two doubles; reading them anyway would eat into the
        // next family.
        if (v >= kVersionExtra) {
            stream.ReadDouble();
            stream.ReadDouble();
        }
    }
    if (v >= kVersionExtra) {
        m_relativeAngle = stream.ReadByte() ? 1 : 0;
        stream.ReadDouble();
        stream.ReadDouble();
    }
    // Errors inside the loop surface here, so a false result can leave some fields already
    // overwritten.
    return !stream.HasError();
}

bool DrDbFilling::GetPropValue(int id, DrPropValue& value) { return id < 4100 && GetBaseProp(id, value); }

bool DrDbFilling::SetPropValue(int id, const DrPropValue& value) {
    // Property 4002 sets the name in DrDbLinetype; here it is refused, which leaves renaming to
    // DrDbFillingTable::RenameFilling and its check for duplicates.
    if (id == 4002 || id >= 4100) return false;
    return SetBaseProp(id, value);
}
