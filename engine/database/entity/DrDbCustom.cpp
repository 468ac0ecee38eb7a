/*
 * Saves a record as the common part, a 32-bit byte count and the raw bytes, loads it in that same
 * order, and passes property ids below kEntPropClassFirst on to the base class while refusing the
 * rest.
 */
#include "database/entity/DrDbCustom.h"

#include "base/CWvStream.h"
#include "base/CWvStreamBlock.h"
#include "database/entity/DrEntPropIds.h"

DrDbCustom::DrDbCustom(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntCustom) {}

bool DrDbCustom::WriteToStream(CWvStream& stream) {
    WriteBase(stream);
    stream.WriteInt32(int32_t(uint32_t(m_data.size())));
    if (!m_data.empty()) stream.Write(m_data.data(), m_data.size(), 0);
    return !stream.HasError();
}

bool DrDbCustom::ReadFromStream(CWvStream& stream) {
    if (!ReadBase(stream)) return false;
    m_data.clear();
    // Read back as unsigned, so the count survives its signed field.
    uint64_t n = uint32_t(stream.ReadInt32());
    if (stream.HasError()) return false;
    return ReadStreamBlock(stream, m_data, n);
}

double DrDbCustom::Regen() {
    ClearRegenMark();
    return GetSize();
}

bool DrDbCustom::GetPropValue(int id, DrPropValue& v) { return id < kEntPropClassFirst && GetBaseProp(id, v); }

int DrDbCustom::SetPropValue(int id, const DrPropValue& v) { return id < kEntPropClassFirst ? SetBaseProp(id, v) : 0; }
