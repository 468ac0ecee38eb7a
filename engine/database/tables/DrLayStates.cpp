#include "database/tables/DrLayStates.h"

#include "base/CWvStream.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbSymbolTable.h"

DrLayStates::DrLayStates(uint64_t id, int32_t count) : CWvObject(id, 0, 0) {
    for (int32_t i = 0; i < count; ++i) m_entries.push_back(std::make_unique<DrDbLayer>());
}

DrLayStates::~DrLayStates() = default;

void DrLayStates::SetName(const char16_t* name) {
    size_t n = 0;
    if (name)
        while (n + 1 < kNameCapacity && name[n]) {
            m_name[n] = name[n];
            ++n;
        }
    m_name[n] = 0;
}

DrDbLayer* DrLayStates::GetEntry(int32_t i) const {
    return (i >= 0 && i < GetCount()) ? m_entries[size_t(i)].get() : nullptr;
}

bool DrLayStates::SetEntry(int32_t index, const DrDbLayer& layer) {
    DrDbLayer* entry = GetEntry(index);
    if (!entry) return false;
    entry->CopyAll(layer);
    return true;
}

void DrLayStates::ResolveEntries(const DrDbSymbolTable& layers) {
    std::vector<std::unique_ptr<DrDbLayer>> kept;
    for (auto& e : m_entries)
        if (layers.FindById(e->m_id)) kept.push_back(std::move(e));
    m_entries = std::move(kept);
}

void DrLayStates::Write(CWvStream& stream) const {
    SaveId(stream);
    stream.WriteString(m_name);
    stream.WriteInt32(GetCount());
    for (const auto& e : m_entries) {
        e->SaveId(stream);
        stream.WriteByte(e->IsOn() ? 1 : 0);
        stream.WriteByte(e->IsLocked() ? 1 : 0);
        stream.WriteByte(e->IsPrinted() ? 1 : 0);
        stream.WriteInt32(e->GetColor());
        stream.WriteInt64(0);
        stream.WriteInt16(int16_t(e->GetLineWeight()));
    }
}

bool DrLayStates::Read(CWvStream& stream) {
    m_entries.clear();
    LoadId(stream);
    stream.ReadString(m_name, kNameCapacity);
    const int32_t count = stream.ReadInt32();
    if (count < 0) stream.SetError();
    for (int32_t i = 0; i < count && !stream.HasError(); ++i) {
        auto e = std::make_unique<DrDbLayer>();
        e->LoadId(stream);
        const uint8_t on = stream.ReadByte();
        const uint8_t locked = stream.ReadByte();
        const uint8_t printed = stream.ReadByte();
        e->SetColor(stream.ReadInt32());
        stream.ReadInt64();
        e->SetLineWeight(stream.ReadInt16());
        if (stream.HasError()) break;
        e->SetOn(on != 0);
        e->SetLocked(locked != 0);
        e->SetPrint(printed != 0);
        m_entries.push_back(std::move(e));
    }
    return !stream.HasError();
}
