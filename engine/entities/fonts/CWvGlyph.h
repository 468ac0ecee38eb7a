// CWvGlyph: one character of a font as contours of points in text heights
// (origin at the left end of the base line, y up), with optional on-curve
// flags, ink width and advance. Stroke fonts and TrueType fonts both deliver
// glyphs in this form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/CGePoint.h"

class CWvWinFont;

class CWvGlyph {
public:
    CWvGlyph() = default;
    // A copy of source, or an empty glyph for none.
    explicit CWvGlyph(const CWvGlyph* source);

    // Fills the glyph from a stored record: contour sizes (one byte each),
    // points of 4 bytes (x, y as i16) or 5 bytes (with an on-curve flag),
    // every value divided by units.
    void ReadRecord(const uint8_t* sizes, uint32_t contourCount, const uint8_t* points,
                    bool withFlags, double units, double inkWidth, double advance,
                    const std::u16string& name);
    // Fills the glyph from the outline last read by the TrueType context,
    // scaled by its cap height.
    void Build(const CWvWinFont& font);
    // Moves the points so the ink sits in the middle of the advance.
    void CenterInAdvance();
    // The box drawn for a missing character; with the inner box as well.
    void SetMissingBox(bool innerBox);
    uint32_t GetPointCount() const { return static_cast<uint32_t>(m_points.size()); }
    bool HasFlags() const { return !m_flags.empty(); }

    uint16_t m_reserved = 0;
    std::vector<CGePoint> m_points;
    std::vector<uint8_t> m_flags;           // one per point, or empty: all on the outline
    uint32_t m_contourCount = 0;
    std::vector<uint32_t> m_contourSizes;   // their sum is the point count
    double m_inkWidth = 0.0;
    double m_advance = 0.0;
    std::u16string m_name;                  // empty for none
};
