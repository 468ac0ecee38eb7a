// Transforms of point arrays, and chains of 2D affine transforms kept in a
// list (the entity transform call of the API hands such chains in).
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "geometry/CGePoint.h"

struct CGeLine;

// Turns every point about centre, counter-clockwise for a positive angle
// (through the shared sine/cosine cache).
void RotatePoints(CGePoint* points, uint64_t n, const CGePoint& centre, double angle);
// Adds (dx, dy) to every point.
void TranslatePoints(CGePoint* points, uint64_t n, double dx, double dy);

// A placed object's point and the direction it faces, turned by angle about
// base (the origin when null); the direction is normalised.
void RotatePlacement(CGePoint& at, double& direction, const CGePoint* base, double angle);
// The same mirrored in line: the direction becomes the one from the image of
// at to the image of the point reach along it, normalised.
void MirrorPlacement(CGePoint& at, double& direction, const CGeLine& line, double reach);

// One affine transform of a chain: p' = p.x * (ux, uy) + p.y * (vx, vy) + (tx, ty),
// where (ux, uy) and (vx, vy) are the images of the unit x and y vectors.
class CGeAffineItem : public CWvObject {
public:
    CGeAffineItem(double ux_, double uy_, double vx_, double vy_, double tx_, double ty_)
        : CWvObject(0, 0, 0), ux(ux_), uy(uy_), vx(vx_), vy(vy_), tx(tx_), ty(ty_) {}

    CGePoint Apply(const CGePoint& p) const { return {p.x * ux + p.y * vx + tx, p.x * uy + p.y * vy + ty}; }

    double ux, uy, vx, vy, tx, ty;
};

// Maps p by the chain composed in list order: the last item acts first and
// the first item last, p' = T1(T2(...Tn(p))). An empty list leaves p as it is.
void ApplyTransformChain(const CWvList& chain, CGePoint& p);
