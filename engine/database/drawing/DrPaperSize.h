// DrPaperSize: the paper of a layout or of a print: a standard size from the
// paper table, a size entered by the user, or an unlimited sheet.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/CGeRect.h"

class CWvStream;

// Paper ids: table ids 1-7, 11-17, 21-27, 31-39; 0 user-defined; 100 unlimited.
constexpr int32_t kPaperUser = 0;
constexpr int32_t kPaperA4 = 5;
constexpr int32_t kPaperUnlimited = 100;

// Unit code of an inch layout; its paper rectangle is in inches.
constexpr int32_t kLayoutUnitInches = 1;

struct DrPaperSize {
    int32_t id = kPaperA4;
    int32_t orientation = 0;  // 0 portrait, 1 landscape
    double width = 210.0;     // shorter side, millimetres
    double height = 297.0;    // longer side, millimetres
    uint8_t unlimited = 0;

    // A4, portrait.
    void SetDefault();
    // 100: unlimited; a table id: its sizes, portrait. False for any other id.
    bool SetById(int32_t paperId);
    // A user size from two sides (both above 0.99), landscape when a >= b,
    // taken over by the first table row within 0.1 of both sides.
    bool SetBySize(double a, double b);
    // Unlimited for 100; else SetBySize, or SetById with the orientation.
    bool Set(int32_t paperId, bool landscape, double a, double b);

    bool IsLandscape() const { return orientation == 1; }
    bool IsPortrait() const { return orientation != 1; }
    void SetLandscape(bool on) { orientation = on ? 1 : 0; }

    // The sheet with its lower left corner at (x, y), in millimetres.
    CGeRect GetRectAt(double x, double y) const;

    // UI string key of the paper's name.
    const char16_t* GetLabelKey() const;
    // The localised name of the paper of a layout's settings; empty unless
    // the settings belong to a paper layout. Returns the text's length.
    int GetText(bool paperLayout, char16_t* out, size_t capacity) const;

    void Write(CWvStream& stream) const;
    void Read(CWvStream& stream);
};

// The standard sizes in table order: their count, and the id and label key
// of entry index (0 and null past the end).
int PaperTableCount();
int32_t PaperTableId(int index);
const char16_t* PaperTableKey(int index);

// The paper rectangle of a layout whose paper origin is (x0, y0), in the
// layout's unit (inches for kLayoutUnitInches, else millimetres).
CGeRect GetPaperRect(const DrPaperSize& paper, double x0, double y0, int32_t unit);
