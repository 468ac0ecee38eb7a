// Triangles of the terrain model. The model keeps them as TinTriangle
// records in one flat array (three point references, the triangle's number
// and its marks); the plane, normal, box, elevation range and centroid are
// computed from the points when asked. CTinTrian is the stable handle of one
// record for what needs an object (the flat API's triangle walk and
// properties, the terrain commands): the model makes it on first use and
// destroys it with its triangle.
#pragma once

#include <cstdint>

#include "base/CWvObject.h"
#include "tin/CTinPoint.h"

struct CGeLine;
class CTinModel;

// What the points of a triangle give: z(x, y) = z0 + A (y - y0) - B (x - x0).
struct TinTriGeometry {
    double x0 = 0.0, y0 = 0.0, z0 = 0.0;
    double A = 0.0, B = 0.0;
    double nx = 0.0, ny = 0.0, nz = 0.0;
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    double zmin = 0.0, zmax = 0.0;
    double cx = 0.0, cy = 0.0, cz = 0.0;
    bool flat = true;
};

// A corner of a triangle: position and elevation.
struct TinXyz {
    double x = 0.0, y = 0.0, z = 0.0;
};

// The segment along which the level cuts the triangle of corners v (edges
// v0-v1, v1-v2, v2-v0 in that order): an edge at the level whole, else the
// first two distinct crossings. False, segment zeroed, when it does not cut.
bool TinCutAtLevel(const TinXyz (&v)[3], double level, CGeLine& segment);

// One triangle as the model stores it (40 bytes).
struct TinTriangle {
    CTinPoint* p[3] = {};
    int64_t index = 0;
    uint8_t marks = 0;            // bit 0: selected or visible, deletion passes
    uint8_t gridMark = 0;         // written by the grid build and the window's drawing
    uint8_t drawFlags = 0;        // written by the window's terrain drawing
    uint8_t live = 1;             // 0: deleted, the slot waits for the next compaction
    mutable int32_t handle = -1;  // the model's handle of the triangle, or -1 (made on demand)

    bool HasPoint(const CTinPoint* q) const { return q && (p[0] == q || p[1] == q || p[2] == q); }
    bool HasEdge(const CTinPoint* a, const CTinPoint* b) const { return a != b && HasPoint(a) && HasPoint(b); }
    TinTriGeometry Geometry() const;
    // Bounding box of the points.
    void Box(double& xmin, double& ymin, double& xmax, double& ymax) const;
    bool BoxMeets(double xmin, double ymin, double xmax, double ymax) const;
    // Elevation of the plane at (x, y).
    double ZAt(double x, double y) const;
    // Strictly inside: a position on an edge line is not.
    bool Contains(double x, double y) const;
    // The segment along which the level cuts the triangle; false, segment
    // zeroed, when it does not.
    bool CutAtLevel(double level, CGeLine& segment) const;
    // Signed area, positive for counter-clockwise points (y up).
    double SignedArea() const;
    // Exchanges the second and third point.
    void Flip();
};

// The handle of one triangle of a model.
class CTinTrian : public CWvObject {
public:
    CTinTrian(const CTinModel* owner, int64_t slot)
        : CWvObject(0, kTinObjectType, kTinTrianTag), m_owner(owner), m_slot(slot) {}

    // The next triangle of the model's list, or null.
    CTinTrian* Next() const;
    TinTriangle& Rec() const;

    CTinPoint* P(int i) const { return Rec().p[i]; }
    int64_t Index() const { return Rec().index; }
    bool HasPoint(const CTinPoint* q) const { return Rec().HasPoint(q); }
    bool HasEdge(const CTinPoint* a, const CTinPoint* b) const { return Rec().HasEdge(a, b); }
    TinTriGeometry Geometry() const { return Rec().Geometry(); }
    double SignedArea() const { return Rec().SignedArea(); }

    const CTinModel* m_owner;  // the model whose array holds the triangle
    int64_t m_slot;            // its record there (the model moves it)
};
