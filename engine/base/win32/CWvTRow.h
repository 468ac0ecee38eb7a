// CWvTRow: the base of the rows a CWvCtrlGrid shows. A row answers the text
// of each cell, takes the text typed into the in-place editor and compares
// itself with another row for sorting; the grid keeps the marking, the
// colours and the read-only flag here.
#pragma once

#include <cstdint>

#include "base/CWvObject.h"

class CWvCtrlGrid;

class CWvTRow : public CWvObject {
public:
    explicit CWvTRow(uint64_t id = 0) : CWvObject(id, 0, 0) {}

    // Writes the cell's display text (at most capacity characters and the
    // terminator) into the buffer.
    virtual bool GetText(CWvCtrlGrid* grid, int32_t columnId, char16_t* buffer, int32_t capacity) = 0;
    // Applies a text typed into the editor; the grid ignores the result.
    virtual bool SetText(CWvCtrlGrid* grid, int32_t columnId, const char16_t* text) = 0;
    // Negative when this row goes before the other for the column in the
    // given direction, positive when after, 0 when equal.
    virtual int32_t Compare(CWvTRow* other, int32_t columnId, bool ascending) = 0;

    uint8_t m_marked = 0;
    int32_t m_background = -1;  // COLORREF; -1 = white
    int32_t m_textColor = -1;   // COLORREF; -1 = black
    uint8_t m_readOnly = 0;     // clicks and Enter never edit the row
};
