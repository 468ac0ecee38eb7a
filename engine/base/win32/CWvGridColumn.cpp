// The grid's column record.
#include "base/win32/CWvGridColumn.h"

#include <algorithm>

void CWvGridColumn::GetTitle(char16_t* buffer, size_t capacity) const {
    // Zero capacity must return here, because capacity - 1 below would wrap to a huge size_t.
    if (!buffer || capacity == 0) return;
    const size_t n = std::min(m_heading.size(), capacity - 1);
    std::copy_n(m_heading.data(), n, buffer);
    buffer[n] = 0;
}
