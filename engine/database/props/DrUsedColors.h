// DrUsedColors: a drawing's list of used colours, offered by the colour rows
// of the property window: ten fixed entries, then the colours met in the
// drawing, at most 150 in all.
#pragma once

#include <cstdint>

class DrDbBlockTable;

class DrUsedColors {
public:
    static constexpr int kCapacity = 150;
    static constexpr int kFixedCount = 10;

    DrUsedColors() { Reset(); }

    // By layer, by block, palette 1-7, background.
    void Reset();
    // Reset, then the colour and fill colour of every entity of every block,
    // except by block, foreground, by layer and by colour.
    void Collect(const DrDbBlockTable& blocks);
    // Searches from the last entry; the first index found from the end.
    bool Find(int32_t color, int& index) const;
    // Appends when absent and not full.
    bool Add(int32_t color);

    int GetCount() const { return m_count; }
    int32_t Get(int index) const { return index >= 0 && index < m_count ? m_colors[index] : 0; }

private:
    int32_t m_colors[kCapacity] = {};
    int m_count = 0;
};
