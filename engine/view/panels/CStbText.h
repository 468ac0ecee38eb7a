// CStbText: one cell of the engine's status bar. The object id is the
// host's cell number; the cell keeps its left edge, its width once known
// and its own copy of its text.
#pragma once

#include <cstdint>
#include <memory>

#include "base/CWvObject.h"

class CStbText : public CWvObject {
public:
    static constexpr int32_t kMinLeft = 2;
    static constexpr uint32_t kWidthLimit = 2000;

    // A left edge below 2 becomes 2; width 0, no text.
    CStbText(uint64_t id, int32_t left);

    // The text, or the empty string when the cell has none (never null).
    const char16_t* GetText() const;
    // Drops the current text; a non-empty text is copied whole.
    void SetText(const char16_t* text);
    // Taken only below 2000 read as unsigned (so never when negative).
    void SetWidth(int32_t width);

    int32_t GetLeft() const { return m_nLeft; }
    int32_t GetWidth() const { return m_nWidth; }
    bool HasText() const { return m_pText != nullptr; }

private:
    int32_t m_nLeft;
    int32_t m_nWidth = 0;
    std::unique_ptr<char16_t[]> m_pText;
};
