// Glyph records: reading from stored font records and TrueType outlines,
// centring in a fixed advance, and the missing-character box.
#include "entities/fonts/CWvGlyph.h"

#include <algorithm>
#include <cstring>

#include "entities/fonts/CWvWinFont.h"

// With no source the member defaults stand, which gives an empty glyph without contours, ink or
// advance.
CWvGlyph::CWvGlyph(const CWvGlyph* source) {
    if (!source) return;
    m_reserved = source->m_reserved;
    m_points = source->m_points;
    m_flags = source->m_flags;
    m_contourCount = source->m_contourCount;
    m_contourSizes = source->m_contourSizes;
    m_inkWidth = source->m_inkWidth;
    m_advance = source->m_advance;
    m_name = source->m_name;
}

static int16_t ReadI16(const uint8_t* p) {
    // Joining the bytes by hand keeps the little-endian order on every host and needs no
    // alignment; FE FF becomes 0xFFFE, which is -2.
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

// Nothing is checked here: sizes must hold contourCount bytes, points the sum of those sizes times
// the stride, and units must not be zero.
void CWvGlyph::ReadRecord(const uint8_t* sizes, uint32_t contourCount, const uint8_t* points,
                          bool withFlags, double units, double inkWidth, double advance,
                          const std::u16string& name) {
    m_contourCount = contourCount;
    m_contourSizes.assign(sizes, sizes + contourCount);
    uint32_t total = 0;
    for (uint32_t s : m_contourSizes) total += s;
    const size_t stride = withFlags ? 5 : 4;
    m_points.resize(total);
    // The flags stay empty for 4-byte points, so that HasFlags() tells the two point formats
    // apart.
    m_flags.clear();
    if (withFlags) m_flags.resize(total);
    for (uint32_t i = 0; i < total; ++i) {
        const uint8_t* p = points + i * stride;
        m_points[i] = {ReadI16(p) / units, ReadI16(p + 2) / units};
        if (withFlags) m_flags[i] = p[4];
    }
    m_inkWidth = inkWidth / units;
    m_advance = advance / units;
    m_name = name;
}

void CWvGlyph::Build(const CWvWinFont& font) {
    // Dividing by the cap height puts the top of "I" at y = 1; with a cap of 7000, a y of 3500
    // becomes 0.5.
    const double cap = font.m_capHeight;
    m_contourCount = font.m_contourCount;
    m_contourSizes.assign(font.m_contourSizes.get(), font.m_contourSizes.get() + font.m_contourCount);
    m_points.resize(font.m_pointCount);
    m_flags.resize(font.m_pointCount);
    for (uint32_t i = 0; i < font.m_pointCount; ++i) {
        const CWvWinFont::OutlinePoint& p = font.m_points[i];
        m_points[i] = {p.x / cap, p.y / cap};
        m_flags[i] = p.onCurve;
    }
    m_inkWidth = font.m_rightExtent / cap;
    m_advance = font.m_cellIncX / cap;
    m_name.clear();
}

void CWvGlyph::CenterInAdvance() {
    if (m_points.empty()) return;
    double xmin = m_points[0].x;
    double xmax = m_points[0].x;
    for (const CGePoint& p : m_points) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
    }
    // With an advance of 1.0 and ink from 0.1 to 0.5, the shift is (1.0 - 0.4) / 2 - 0.1 = 0.2, so
    // the ink moves to 0.3..0.7 and m_inkWidth becomes 0.7, its right edge. Ink wider than the
    // advance overhangs equally on both sides.
    const double shift = (m_advance - (xmax - xmin)) / 2.0 - xmin;
    if (shift == 0.0) return;
    for (CGePoint& p : m_points) p.x += shift;
    m_inkWidth = xmax + shift;
}

void CWvGlyph::SetMissingBox(bool innerBox) {
    m_points = {{0, 0}, {0, 1}, {0.8, 1}, {0.8, 0}, {0, 0}};
    if (innerBox) {
        // The closing point is replaced by a step to the inner box, so both boxes stay one contour
        // of 10 points.
        m_points[4] = {0.1, 0};
        m_points.insert(m_points.end(),
                        {{0.1, 0.05}, {0.75, 0.05}, {0.75, 0.95}, {0.05, 0.95}, {0.05, 0}});
    }
    m_flags.clear();
    m_contourCount = 1;
    m_contourSizes = {static_cast<uint32_t>(m_points.size())};
    m_inkWidth = 0.8;
    m_advance = 0.9;
    m_name.clear();
}
