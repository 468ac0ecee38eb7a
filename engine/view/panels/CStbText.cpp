/*
 * Stores a status bar cell's geometry and text; an empty text is kept as no buffer, which GetText
 * turns back into an empty string.
 */
#include "view/panels/CStbText.h"

#include <algorithm>
#include <cstring>

CStbText::CStbText(uint64_t id, int32_t left) : CWvObject(id, 0, 0), m_nLeft(std::max(left, kMinLeft)) {}

const char16_t* CStbText::GetText() const { return m_pText ? m_pText.get() : u""; }

void CStbText::SetText(const char16_t* text) {
    m_pText.reset();
    if (!text || !text[0]) return;
    size_t n = 0;
    while (text[n]) ++n;
    m_pText.reset(new char16_t[n + 1]);
    // n + 1 units, so the terminating zero is copied too.
    std::memcpy(m_pText.get(), text, (n + 1) * sizeof(char16_t));
}

void CStbText::SetWidth(int32_t width) {
    if (uint32_t(width) < kWidthLimit) m_nWidth = width;
}
