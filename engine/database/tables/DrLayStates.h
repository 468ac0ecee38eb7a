// DrLayStates: a named layer state, a saved copy of the layers' switches,
// colours and line weights. Each entry is a blank layer whose id is the id of
// the layer it describes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/CWvObject.h"

class CWvStream;
class DrDbLayer;
class DrDbSymbolTable;

class DrLayStates : public CWvObject {
public:
    static constexpr size_t kNameCapacity = 256;  // 255 characters
    // Bytes of one entry in a drawing file.
    static constexpr size_t kEntryBytes = 25;

    explicit DrLayStates(uint64_t id = 0, int32_t count = 0);
    ~DrLayStates() override;

    const char16_t* GetName() const { return m_name; }
    void SetName(const char16_t* name);

    int32_t GetCount() const { return int32_t(m_entries.size()); }
    DrDbLayer* GetEntry(int32_t i) const;
    // Copies every field of layer into entry index; false past the count.
    bool SetEntry(int32_t index, const DrDbLayer& layer);

    // Keeps the entries whose id is a layer of layers, in their order.
    void ResolveEntries(const DrDbSymbolTable& layers);

    void Write(CWvStream& stream) const;
    // Reads one state; false once the stream has failed. Entries are read
    // one at a time, so a damaged count allocates no more than was read.
    bool Read(CWvStream& stream);

private:
    char16_t m_name[kNameCapacity] = {};
    std::vector<std::unique_ptr<DrDbLayer>> m_entries;
};
