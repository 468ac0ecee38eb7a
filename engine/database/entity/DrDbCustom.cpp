#include "database/entity/DrDbCustom.h"

#include "base/CWvStream.h"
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
    uint64_t n = uint32_t(stream.ReadInt32());
    if (stream.HasError()) return false;
    // Read in pieces: a damaged size allocates no more than the stream holds.
    constexpr uint64_t kPiece = 1 << 16;
    while (n > 0) {
        const uint64_t k = n < kPiece ? n : kPiece;
        const size_t at = m_data.size();
        m_data.resize(at + k);
        if (!stream.Read(m_data.data() + at, k)) {
            m_data.clear();
            stream.SetError();
            return false;
        }
        n -= k;
    }
    return !stream.HasError();
}

double DrDbCustom::Regen() {
    ClearRegenMark();
    return GetSize();
}

bool DrDbCustom::GetPropValue(int id) { return id < kEntPropClassFirst && GetBaseProp(id); }

int DrDbCustom::SetPropValue(int id, int kind) { return id < kEntPropClassFirst ? SetBaseProp(id, kind) : 0; }
