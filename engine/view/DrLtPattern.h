// DrLtPattern: the display form of one linetype, walked along world polylines
// so that dashes, gaps, dots and shape outlines run on across vertices. The
// window builds one per linetype before it paints a block.
#pragma once

#include <cstdint>
#include <vector>

#include "core/types.h"
#include "geometry/CGePoint.h"

class CCoordSpace;

struct DrLtElement {
    enum Kind : int32_t { kDot = 0, kGap = 1, kDash = 2, kShape = 3 };
    int32_t kind = kDot;
    double length = 0.0;             // drawing units; 0 for dots and shapes
    std::vector<CGePoint> points;    // shape outline in pattern units
    int64_t pointCount = 0;
};

class DrLtPattern {
public:
    static constexpr int kMaxElements = 15;
    // A segment longer than this many pattern repeats is drawn solid.
    static constexpr double kMaxRepeats = 100000.0;

    // Each add is refused (false) once the pattern holds 15 elements.
    bool AddDash(double length) { return Add(DrLtElement::kDash, length); }
    bool AddGap(double length) { return Add(DrLtElement::kGap, length); }
    bool AddDot() { return Add(DrLtElement::kDot, 0.0); }
    // Starts a shape element of count points, filled by SetShapePoint.
    bool AddShape(int64_t count);
    void SetShapePoint(int64_t index, double x, double y);
    void UpdateTotal();
    void Reset();
    // Starts drawing at p with the entity's linetype scale.
    void Begin(const CGePoint& p, double scale);
    // Advances from the current point to target, drawing what it passes;
    // closing gives a segment ending in a gap its end piece.
    void DrawTo(os::HDC dc, const CCoordSpace& space, const CGePoint& target, bool closing);

    int64_t GetCount() const { return m_count; }
    const DrLtElement& GetElement(int64_t i) const { return m_elements[i]; }
    double GetTotalLength() const { return m_totalLength; }
    // Whether walking a polyline of this length would draw a pattern.
    bool CanWalk(double scale, double length) const;

private:
    bool Add(int32_t kind, double length);
    void DrawPiece(os::HDC dc, const CCoordSpace& space, const DrLtElement& e, const CGePoint& s,
                   const CGePoint& p, double dx, double dy) const;

    DrLtElement m_elements[kMaxElements];
    int64_t m_count = 0;
    double m_totalLength = 0.0;
    DrLtElement* m_current = nullptr;
    CGePoint m_point;
    double m_scale = 1.0;
    double m_halfWidth = 0.0;
    int64_t m_index = 0;
    double m_remaining = 0.0;
    bool m_endPiece[2] = {false, false};
};
