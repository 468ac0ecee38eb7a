// Triangles of the terrain model. The model keeps them as TinTriangle
// records in one flat array (three point references, the triangle's number
// and its marks); the plane, normal, box, elevation range and centroid are
// computed from the points when asked. CTinTrian is the stable handle of one
// record for what holds a triangle (the flat API's triangle walk and
// properties, the terrain commands): one word in the model's handle pages,
// made on first use and freed with its triangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

// The handle of one triangle of a model: an entry of the model's handle
// pages, whose address crosses the API. No object of its own: the page it
// lies in names the model.
class CTinTrian {
public:
    CTinTrian() = default;
    CTinTrian(const CTinTrian&) = delete;
    CTinTrian& operator=(const CTinTrian&) = delete;

    // The next triangle of the model's list, or null.
    CTinTrian* Next() const;
    TinTriangle& Rec() const;
    const CTinModel* Owner() const;

    CTinPoint* P(int i) const { return Rec().p[i]; }
    int64_t Index() const { return Rec().index; }
    bool HasPoint(const CTinPoint* q) const { return Rec().HasPoint(q); }
    bool HasEdge(const CTinPoint* a, const CTinPoint* b) const { return Rec().HasEdge(a, b); }
    TinTriGeometry Geometry() const { return Rec().Geometry(); }
    double SignedArea() const { return Rec().SignedArea(); }

    int64_t m_slot = -1;  // its record in the model's array (moved with it), -1 while free
};

struct TinTrianHandlePage;

// The triangle handles of one model: entries in pages of 256 KiB, each a
// mapping aligned to its size, so an entry finds its page and the page its
// model from the entry's address alone. Places number the entries across
// the pages in order; a freed place is handed out again. A page's memory is
// backed as its entries are first written: a model that hands out a few
// handles holds one system page of them, a million triangles 8 MB.
class TinTrianHandles {
public:
    explicit TinTrianHandles(const CTinModel* owner) : m_owner(owner) {}
    ~TinTrianHandles() { Clear(); }
    TinTrianHandles(const TinTrianHandles&) = delete;
    TinTrianHandles& operator=(const TinTrianHandles&) = delete;

    // A place for the record at slot; throws std::bad_alloc with nothing
    // changed.
    int32_t Make(int64_t slot);
    CTinTrian& At(int32_t place) const;
    // The entry is free again (never allocates: room is kept for every
    // place).
    void Free(int32_t place) noexcept;
    // The entry made at the address, else null: an address outside the
    // pages is compared with them, never read.
    CTinTrian* Find(const void* address) const;
    int32_t PlaceOf(const CTinTrian& entry) const;
    // Every page goes.
    void Clear() noexcept;

private:
    const CTinModel* m_owner;
    std::vector<TinTrianHandlePage*> m_pages;  // in place order
    std::vector<uintptr_t> m_byAddress;        // the pages' addresses, sorted
    std::vector<int32_t> m_free;
    int64_t m_made = 0;
};
