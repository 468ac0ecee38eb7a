#include "database/props/DrUsedColors.h"

#include "database/props/Color.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/entity/DrDbEntity.h"

void DrUsedColors::Reset() {
    m_count = 0;
    m_colors[m_count++] = kColorByLayer;
    m_colors[m_count++] = kColorByBlock;
    for (uint32_t i = 1; i <= 7; ++i) m_colors[m_count++] = int32_t(0x80000000u | i);
    m_colors[m_count++] = kColorBackground;
}

void DrUsedColors::Collect(const DrDbBlockTable& blocks) {
    Reset();
    auto collect = [this](int32_t c) {
        if (c == kColorByBlock || c == kColorForeground || c == kColorByLayer || c == kColorByColor) return;
        Add(c);
    };
    for (DrDbBlock* b = blocks.FirstBlock(); b; b = DrDbBlockTable::Next(b))
        for (DrDbEntity* e = b->GetFirstEntity(); e; e = e->Next()) {
            collect(e->GetColor());
            collect(e->GetFillColor());
        }
}

bool DrUsedColors::Find(int32_t color, int& index) const {
    for (int i = m_count - 1; i >= 0; --i)
        if (m_colors[i] == color) {
            index = i;
            return true;
        }
    return false;
}

bool DrUsedColors::Add(int32_t color) {
    int at;
    if (Find(color, at) || m_count >= kCapacity) return false;
    m_colors[m_count++] = color;
    return true;
}
