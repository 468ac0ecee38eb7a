// CWvGridColumn: a column record of CWvCtrlGrid: the id the rows and
// callbacks are told, the heading, the width (following the user's
// resizing), the drawing kind and whether a header click sorts by it.
#pragma once

#include <cstdint>
#include <string>

class CWvGridColumn {
public:
    // Drawing kinds (low byte of the kind).
    static constexpr uint32_t kTextLeft = 0;
    static constexpr uint32_t kTextRight = 1;
    static constexpr uint32_t kPainted = 3;  // drawn by the grid's cell painter
    // Clicks in the column keep the marked rows marked.
    static constexpr uint32_t kKeepMarks = 0x100;

    // Kinds whose low byte is 0 to 3 are taken; others are ignored.
    static bool IsKind(uint32_t kind) { return (kind & 0xFF) <= 3; }

    void SetTitle(const char16_t* text) { m_heading = text ? text : u""; }
    // Copies the heading (at most capacity - 1 characters and a terminator).
    void GetTitle(char16_t* buffer, size_t capacity) const;
    void SetId(int32_t id) { m_id = id; }
    void SetWidth(int32_t width) { m_width = width; }
    void SetKind(uint32_t kind) {
        if (IsKind(kind)) m_kind = kind;
    }
    void SetSortable(bool sortable) { m_sortable = sortable; }
    uint32_t DrawKind() const { return m_kind & 0xFF; }
    bool KeepsMarks() const { return (m_kind & kKeepMarks) != 0; }

    int32_t m_id = 0;
    std::u16string m_heading;
    int32_t m_width = 1;
    uint32_t m_kind = 0;
    uint8_t m_sortable = 0;
};
