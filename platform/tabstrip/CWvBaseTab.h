// CWvBaseTab: one tab of a CWvCtrlTabs strip. The key is chosen by the owner
// (a layout's block id, a tool's index); the tab keeps its caption, tooltip,
// measured widths and its place in the strip.
#pragma once

#include <cstdint>
#include <string>

class CWvBaseTab {
public:
    static constexpr size_t kMaxCaption = 64;
    static constexpr size_t kMaxTooltip = 256;

    // Captions and tooltips longer than their limits are cut; null or empty
    // texts leave them empty.
    CWvBaseTab(uint64_t key, const char16_t* caption, const char16_t* tooltip, void* userData);
    virtual ~CWvBaseTab() = default;
    CWvBaseTab(const CWvBaseTab&) = delete;
    CWvBaseTab& operator=(const CWvBaseTab&) = delete;

    // Replaces whichever of the two texts is given and not empty; the
    // widths become 0 until the tab is measured again.
    void SetTexts(const char16_t* caption, const char16_t* tooltip);
    void SetTooltip(const char16_t* tooltip);
    const char16_t* GetCaption() const { return m_caption.c_str(); }
    const char16_t* GetTooltip() const { return m_tooltip.c_str(); }
    // The caption as it is drawn and measured: with "*" when modified.
    std::u16string ShownCaption() const;

    // Measures the shown caption in the face at font height h, weight 400
    // and 700: normal width = text + h * 10 / 8, bold width = bold text +
    // h * 10 / 7 + extra. Both are 0 for an empty caption.
    void MeasureText(const char16_t* face, int h, int extra);

    uint64_t m_id = 0;  // the owner's key
    std::u16string m_caption;
    std::u16string m_tooltip;
    int32_t m_width = 0;      // normal width
    int32_t m_boldWidth = 0;  // width when selected
    int32_t m_left = 0;       // place in strip coordinates, set by Layout
    int32_t m_right = 0;
    int32_t m_row = 0;        // the row it stands in (0 unless the strip wraps)
    uint8_t m_modified = 0;
    uint8_t m_hover = 0;
    void* m_userData = nullptr;  // not owned
};
