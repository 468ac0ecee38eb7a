// CMpgon: a host-owned set of polylines drawn as one figure (filled
// even-odd, hatched, or made into a polyline entity). The host fills it from
// point buffers, glyph outlines and barcodes, transforms it and generates
// hatch lines inside it.
//
// The extents are cached: every change clears the valid flag and the next
// read recomputes them from all vertices. The engine keeps every
// multipolygon in the live-handle set (kind Multipolygon).
#pragma once

#include <cstdint>

#include "api/DrPaintOptions.h"
#include "base/CWvList.h"
#include "base/CWvObject.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class CPtsBuffer;
class CWvFont;
struct CWvTextParams;

// Where the caption of the last barcode goes: its type and up to five
// anchor points along the base line (EAN: five, others: two).
struct PaintBarcodeCaption {
    int32_t type = 0;
    int32_t count = 0;
    CGePoint anchors[5];
};
PaintBarcodeCaption& BarcodeCaption();

class CMpgon : public CWvObject {
public:
    static constexpr uint64_t kTag = 0x1FF61ACB;

    CMpgon();
    ~CMpgon() override;

    // The cached extents, recomputed when they are not valid.
    const CGeRect& GetExtents();
    void Changed() { m_extentsValid = false; }

    void Clear();
    // Appends a copy of the buffer's points (closed flag included).
    void AddPolygon(const CPtsBuffer& buffer);
    // Replaces the polylines by copies of source's; the number copied.
    uint64_t CopyFrom(const CMpgon& source);
    int Mirror(double x1, double y1, double x2, double y2);
    void Scale(double x0, double y0, double sx, double sy);
    void Rotate(double cx, double cy, double angle);
    void Move(double dx, double dy);
    // The glyph outlines of text laid out from (x, y) with the text settings
    // of base (its base point is ignored); level 0 gives one closed box per
    // glyph, 1-10 the contours at that curve resolution.
    void AddText(CWvFont& font, double x, double y, const char16_t* text, int level, const CWvTextParams& base);
    // The bars of a barcode; true when it was encoded. Writes the caption.
    bool AddBarcode(int type, double x, double y, double width, double height, const char16_t* code,
                    const PaintBarcodeOptions& options);
    // Appends to target the hatch lines of this region, each an open
    // 2-point polyline; the number of lines. A spacing that is not above 0
    // gives none.
    uint64_t HatchInto(CMpgon& target, double spacing, double angle, double clearance) const;

    CGeRect m_extents;
    bool m_extentsValid = false;
    CWvList m_plines;  // CItemPline items
};

// The engine's multipolygons are the multipolygon kind of the live-handle
// set: a handle is valid from CreateMpgon until it is deleted.
CMpgon* CreateMpgon();
// The multipolygon of a live handle, else null.
CMpgon* MpgonFromHandle(const void* handle);
bool DeleteMpgon(const void* handle);
void DeleteAllMpgons();

// Multipolygon properties 631-638 (left, bottom, right, top, centre x,
// centre y, width, height); false for another id.
bool GetMpgonExtentProperty(CMpgon& mpgon, int32_t id, double& value);
