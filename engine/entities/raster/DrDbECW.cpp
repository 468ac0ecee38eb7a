/*
 * Places a geo-referenced picture by what its file reports and paints the visible part of it
 * through the ECW library. OpenView takes over a view handle, copies the file's information and
 * derives the frame, on which extents, outline, picking and grips then rest. ReadFromStream
 * restores a stored frame first and lets OpenView replace it when the file opens. For a paint,
 * DrawView turns the clipped device pixels into a window of cells, ReadWindow fetches that window
 * into a bottom-up buffer, and the device stretches the buffer into place. The view belongs to the
 * entity, so CloseView must run before the handle is replaced or lost.
 */
#include "entities/raster/DrDbECW.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "entities/raster/EcwLibrary.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrPropTable.h"
#include "entities/shapes/ShapeEntityKit.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGePolyline.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingSettings.h"

namespace {

// The border's number, 5594, is also written out in SetBorder, so the two must change together.
// The ids 1 and 2 used in GetPropRow are extra text rows and have no constant here.
enum : int {
    kIdPath = 5581, kIdOpen = 5582, kIdLeft = 5583, kIdBottom = 5584, kIdRight = 5585,
    kIdTop = 5586, kIdWidth = 5587, kIdHeight = 5588, kIdColumns = 5589, kIdRows = 5590,
    kIdBands = 5591, kIdPixelX = 5592, kIdPixelY = 5593, kIdBorder = 5594,
};

// Cuts the text to capacity - 1 characters and ends it with a zero; a null text gives an empty
// one. With a capacity of 256 a path of 300 characters keeps its first 255.
void CopyText(const char16_t* text, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return;
    size_t n = 0;
    for (; text && text[n] && n + 1 < capacity; ++n) out[n] = text[n];
    out[n] = 0;
}

// An 8-bit text of the file as wide characters (each byte one character).
void CopyNarrow(const char* text, char16_t* out, size_t capacity) {
    // The capacity must be at least 1, since the closing zero is written without a check. The step
    // through uint8_t stops sign extension where char is signed: byte 0xE9 becomes 0x00E9, not
    // 0xFFE9.
    size_t n = 0;
    for (; text && text[n] && n + 1 < capacity; ++n) out[n] = char16_t(uint8_t(text[n]));
    out[n] = 0;
}

// The device pixel after the last one a run of cells reaches: cells 0..c
// at f pixels each end inside pixel ceil((c + 1) f) - 1.
int32_t LastPixel(int32_t start, int32_t c, double f) {
    // Taking off 1e-9 keeps a product that lands a hair above a whole number from claiming one
    // more pixel. With start 10, c 3 and f 2.5 the run ends at 10 + 10 - 1 = 19; with c 2 it is 10
    // + ceil(7.5) - 1 = 17.
    return start + int32_t(std::ceil((c + 1) * f - 1e-9)) - 1;
}

}  // namespace

static DrDbEntity* CreateEcw(DrDbBlock* block) { return new DrDbECW(block, 0); }
void RegisterEcwClass() { RegisterEntityClass(kEntEcwImage, &CreateEcw); }

DrDbECW::DrDbECW(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntEcwImage) {}

DrDbECW::~DrDbECW() { CloseView(); }

// The handle is forgotten even when the library is not usable, so a second call does nothing.
void DrDbECW::CloseView() {
    const EcwBinding& b = GetEcwBinding();
    if (m_view && b.usable) b.closeFileView(m_view, 0);
    m_view = nullptr;
}

// The path, the frame and the border are left alone: they belong to the record, not to the opened
// file.
void DrDbECW::ClearFileInfo() {
    m_rows = m_columns = 0;
    m_originX = m_originY = m_cellX = m_cellY = 0.0;
    m_cellUnits = 0;
    m_datum[0] = m_projection[0] = 0;
    m_compression = 0;
    m_bands = 0;
}

// A new view is opened before the old one is closed, so a path that cannot be opened leaves the
// present view and its information as they were. Once stored in m_view the handle is the entity's,
// even if the information then cannot be had and the result is false.
bool DrDbECW::OpenView(const char16_t* path, void* view) {
    const EcwBinding& b = GetEcwBinding();
    if (!view) {
        if (!b.usable || !path) return false;
        if (b.openFileView(path, &view, nullptr, nullptr) != 0 || !view) return false;
    }
    // A caller may pass the view already held; without this test it would be closed and then used.
    if (view != m_view) CloseView();
    m_view = view;
    if (!b.usable) return false;
    EcwFileInfo* info = nullptr;
    if (b.getViewFileInfo(view, &info) != 0 || !info) return false;
    // The library counts in unsigned 32 bits and the members are signed, so larger counts are
    // capped instead of turning negative.
    m_columns = int32_t(std::min<uint32_t>(info->sizeX, 0x7FFFFFFF));
    m_rows = int32_t(std::min<uint32_t>(info->sizeY, 0x7FFFFFFF));
    m_bands = info->bands;
    m_compression = info->compressionRate;
    m_cellUnits = info->cellSizeUnits;
    m_cellX = info->cellIncrementX;
    m_cellY = info->cellIncrementY;
    m_originX = info->originX;
    m_originY = info->originY;
    CopyNarrow(info->datum, m_datum, kTextLength + 1);
    CopyNarrow(info->projection, m_projection, kTextLength + 1);
    // The path is kept only once the information has arrived. ReadFromStream passes m_path itself,
    // which needs no copy, and a view given without a path keeps the old text.
    if (path && path != m_path) CopyText(path, m_path, kPathLength + 1);
    // The frame has a non-negative size and starts at its lower left, whichever way the cells run.
    // With 500 rows, a cell height of -2 and an origin at y 3000, the height is 1000 and the
    // bottom is 3000 - 1000 = 2000.
    m_width = std::fabs(m_columns * m_cellX);
    m_left = m_cellX > 0.0 ? m_originX : m_originX + m_columns * m_cellX;
    m_height = std::fabs(m_rows * m_cellY);
    m_bottom = m_cellY > 0.0 ? m_originY : m_originY + m_rows * m_cellY;
    MarkRegen();
    return true;
}

// An unchanged value succeeds without a report. Past that test the old value must be the opposite
// of the new one, which is why !on can be reported as the old state.
bool DrDbECW::SetBorder(bool on) {
    const uint8_t v = on ? 1 : 0;
    if (v == m_border) return true;
    m_border = v;
    ReportPropBool(*this, 5594, !on, on);
    return true;
}

// The corners run round the frame, so neighbours in the array are edges. HitRect and Tessellate
// need this order, and the grip numbers are its indices.
void DrDbECW::GetFrame(CGePoint out[4]) const {
    out[0] = {m_left, m_bottom};
    out[1] = {m_left, m_bottom + m_height};
    out[2] = {m_left + m_width, m_bottom + m_height};
    out[3] = {m_left + m_width, m_bottom};
}

// ---- Reading and drawing cells ----

bool DrDbECW::ReadWindow(void* view, uint32_t c0, uint32_t r0, uint32_t c1, uint32_t r1, uint32_t wantWidth,
                         uint32_t wantHeight, uint32_t stride, uint8_t* pixels, uint32_t& outWidth,
                         uint32_t& outHeight) {
    // The sizes are cleared here and set again only after the last line has been read, so a false
    // result comes with a size of 0 x 0 even if some pixels were already written.
    outWidth = outHeight = 0;
    const EcwBinding& b = GetEcwBinding();
    if (!b.usable || !view || !pixels || c1 < c0 || r1 < r0 || wantWidth == 0 || wantHeight == 0) return false;
    EcwFileInfo* info = nullptr;
    if (b.getViewFileInfo(view, &info) != 0 || !info) return false;
    std::vector<uint32_t> bands(info->bands);
    for (uint32_t i = 0; i < bands.size(); ++i) bands[i] = i;
    // Never more output than cells.
    const uint32_t w = std::min(c1 - c0 + 1, wantWidth);
    // Enlarging is left to the device: 100 cells wanted on 400 pixels are read as 100 and
    // stretched by DrawView.
    const uint32_t h = std::min(r1 - r0 + 1, wantHeight);
    // A row must hold w pixels of three bytes, because the library writes each line into a buffer
    // of stride bytes. The product is taken in 64 bits so that it cannot wrap and pass.
    if (uint64_t(w) * 3 > stride) return false;
    if (b.setFileView(view, uint32_t(bands.size()), bands.data(), c0, r0, c1, r1, w, h) != 0) return false;
    std::vector<uint8_t> line(stride);
    for (uint32_t i = 0; i < h; ++i) {
        if (b.readViewLineBgr(view, line.data()) != 0) return false;
        std::copy(line.begin(), line.end(), pixels + uint64_t(h - 1 - i) * stride);
    }
    outWidth = w;
    outHeight = h;
    return true;
}

bool DrDbECW::DrawView(void* view, os::Dc* dc, const int32_t* clip, int32_t x, int32_t bottom, int32_t width,
                       int32_t height, int32_t columns, int32_t rows) {
    if (!dc || width <= 1 || height <= 1 || columns <= 0 || rows <= 0) return false;
    // Edges are inclusive and y grows downwards: an x of 100 and a width of 50 give a right edge
    // of 149.
    const int32_t right = x + width - 1, top = bottom - height + 1;
    // The clip holds left, right, top, bottom in that order, not the order of a Windows RECT.
    const int32_t cl = clip ? clip[0] : x, cr = clip ? clip[1] : right;
    const int32_t ct = clip ? clip[2] : top, cb = clip ? clip[3] : bottom;
    // Device pixels per cell: above 1 the cells are enlarged, below 1 several share a pixel.
    const double fx = double(width) / columns, fy = double(height) / rows;
    int32_t c0 = 0, c1 = columns - 1, r0 = 0, r1 = rows - 1;
    int32_t left = x, last = right, up = top, down = bottom;
    if (x >= cl && right <= cr && top >= ct && bottom <= cb) {
        // Wholly visible: every cell at the target's size.
    } else if (cl > right || cr < x || ct > bottom || cb < top) {
        return false;
    } else {
        // The start moves back to the edge of the cell the clip begins in, so cells keep their
        // place whichever part is repainted. With x 0, ten pixels per cell and a clip from 25, c0
        // is 2 and left is 20. The minimum guards against rounding past the last cell.
        if (cl > x) {
            c0 = std::min(int32_t((cl - x) / fx), columns - 1);
            left = x + int32_t(c0 * fx);
        }
        if (cr < right) {
            // The end moves out to the last pixel of its cell: in the same case a clip up to 47
            // gives cell 4 and pixel 49. The bounds keep at least one cell and one pixel.
            c1 = std::clamp(int32_t((cr - x) / fx), c0, columns - 1);
            last = std::max(left, LastPixel(x, c1, fx));
        }
        // Rows are counted from the top, as the device's y is, so the steps match those for
        // columns.
        if (ct > top) {
            r0 = std::min(int32_t((ct - top) / fy), rows - 1);
            up = top + int32_t(r0 * fy);
        }
        if (cb < bottom) {
            r1 = std::clamp(int32_t((cb - top) / fy), r0, rows - 1);
            down = std::max(up, LastPixel(top, r1, fy));
        }
    }
    const int32_t outW = last - left + 1, outH = down - up + 1;
    if (outW <= 0 || outH <= 0 || outW > kMaxOutputSide || outH > kMaxOutputSide ||
        int64_t(outW) * outH > kMaxOutputPixels)
        return false;
    // Rows of a bitmap are padded to four bytes: 5 pixels take 15 bytes and a stride of 16.
    const uint32_t stride = (uint32_t(outW) * 3 + 3) / 4 * 4;
    // Too little memory makes the paint draw nothing instead of throwing. The buffer is not
    // cleared, so only the w x h pixels ReadWindow filled may be drawn.
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[uint64_t(stride) * uint32_t(outH)]);
    if (!pixels) return false;
    uint32_t w = 0, h = 0;
    if (!ReadWindow(view, uint32_t(c0), uint32_t(r0), uint32_t(c1), uint32_t(r1), uint32_t(outW), uint32_t(outH),
                    stride, pixels.get(), w, h))
        return false;
    os::BITMAPINFO info;
    // The header describes the whole buffer, while the transfer below takes only w x h from its
    // origin. In a bottom-up bitmap that is the lower left, where ReadWindow puts its lines.
    info.bmiHeader.biWidth = outW;
    info.bmiHeader.biHeight = outH;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biSizeImage = stride * uint32_t(outH);
    dc->SetStretchBltMode(os::COLORONCOLOR);
    return dc->StretchDIBits(left, up, outW, outH, 0, 0, int32_t(w), int32_t(h), pixels.get(), &info,
                             os::DIB_RGB_COLORS, os::SRCCOPY) != 0;
}

// ---- File record ----

bool DrDbECW::WriteToStream(CWvStream& s) {
    // ReadFromStream takes the fields in this same order. Columns, rows, bands and the rest of the
    // file's information are not stored; they come from the picture file again.
    if (!WriteBase(s)) return false;
    s.WriteString(m_path);
    s.WriteDouble(m_left);
    s.WriteDouble(m_bottom);
    s.WriteDouble(m_width);
    s.WriteDouble(m_height);
    s.WriteByte(m_border);
    return !s.HasError();
}

bool DrDbECW::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    // OpenView closes the old view only when a new one opens, so it has to go here; otherwise a
    // record whose file is absent would keep showing the earlier picture.
    CloseView();
    ClearFileInfo();
    if (!s.ReadString(m_path, kPathLength + 1)) return false;
    m_left = s.ReadDouble();
    m_bottom = s.ReadDouble();
    m_width = s.ReadDouble();
    m_height = s.ReadDouble();
    // Reduced to 0 or 1, because SetBorder compares the stored byte with exactly those values.
    m_border = s.ReadByte() ? 1 : 0;
    if (s.HasError()) return false;
    // The file's place wins when it opens; otherwise the stored one stays.
    OpenView(m_path, nullptr);
    // OpenView marks the entity only on success; the stored frame needs new extents as well.
    MarkRegen();
    return true;
}

// ---- Display and picking ----

void DrDbECW::Tessellate(CDispBuffer& buffer) {
    // The counts are cleared first, so a buffer that is too small yields nothing rather than old
    // parts. Only the outline is made here, whatever the border flag says.
    buffer.m_pointCount = 0;
    buffer.m_partCount = 0;
    if (!buffer.m_points || buffer.m_pointCapacity < 4 || buffer.m_partCapacity < 1) return;
    GetFrame(buffer.m_points.get());
    if (buffer.m_chain)
        for (int i = 0; i < 4; ++i) ApplyInsXform(buffer.m_points[i], buffer.m_chain);
    buffer.m_pointCount = 4;
    buffer.m_partSizes[0] = 4;
    buffer.m_partKinds[0] = 1;
    buffer.m_partCount = 1;
}

// OpenView gives sizes of 0 or more, but a record's sizes are taken as stored, so the corners are
// put in order: left 50 with width -10 spans 40 to 50.
double DrDbECW::Regen() {
    ClearRegenMark();
    const double x0 = std::min(m_left, m_left + m_width), x1 = std::max(m_left, m_left + m_width);
    const double y0 = std::min(m_bottom, m_bottom + m_height), y1 = std::max(m_bottom, m_bottom + m_height);
    return SetExtents(CGeRect{x0, y0, x1, y1});
}

// A window around the extents hits in any mode. A window lying wholly inside the picture crosses
// no edge, so it hits only with insideFill, which tests the window's centre.
bool DrDbECW::HitRect(const CGeRect& rect, bool crossing, bool insideFill) {
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    CGePoint frame[4];
    GetFrame(frame);
    if (insideFill && PointInPolygon(frame, 4, rect.GetCenter()) != 0) return true;
    if (crossing && e.Overlaps(rect)) {
        for (int i = 0; i < 4; ++i) {
            const CGePoint& a = frame[i];
            const CGePoint& b = frame[(i + 1) % 4];
            if (rect.IntersectsSegment(CGeLine{a.x, a.y, b.x, b.y})) return true;
        }
    }
    return false;
}

// The corners are offered as grips for show; MoveGrip refuses them because the file fixes the
// place.
bool DrDbECW::GetGripPoint(int index, DrGrip& grip) {
    if (index < 0 || index > 3) return false;
    CGePoint frame[4];
    GetFrame(frame);
    grip.kind = kGripSquare;
    grip.point = grip.refPoint = frame[index];
    return true;
}

// ---- Properties ----

// Everything but the border is read from the image file.
const DrPropEntry<DrDbECW> DrDbECW::kProps[] = {
    {kIdWidth, DrPropForm::kLength, [](DrDbECW& e) { return e.m_width; }, nullptr},
    {kIdHeight, DrPropForm::kLength, [](DrDbECW& e) { return e.m_height; }, nullptr},
    {kIdPixelX, DrPropForm::kLength, [](DrDbECW& e) { return e.GetPixelSizeX(); }, nullptr},
    {kIdPixelY, DrPropForm::kLength, [](DrDbECW& e) { return e.GetPixelSizeY(); }, nullptr},
    {kIdBorder, DrPropForm::kFlag, [](DrDbECW& e) { return e.m_border != 0 ? 1.0 : 0.0; },
     [](DrDbECW& e, double v) { return int(e.SetBorder(v != 0.0)); }},
    {kIdOpen, DrPropForm::kFlag, [](DrDbECW& e) { return e.m_view != nullptr ? 1.0 : 0.0; }, nullptr, kPropRowNoText},
    {kIdLeft, DrPropForm::kNumber, [](DrDbECW& e) { return e.m_left; }, nullptr, kPropRowNoText},
    {kIdBottom, DrPropForm::kNumber, [](DrDbECW& e) { return e.m_bottom; }, nullptr, kPropRowNoText},
    {kIdRight, DrPropForm::kNumber, [](DrDbECW& e) { return e.m_left + e.m_width; }, nullptr, kPropRowNoText},
    {kIdTop, DrPropForm::kNumber, [](DrDbECW& e) { return e.m_bottom + e.m_height; }, nullptr, kPropRowNoText},
    {kIdColumns, DrPropForm::kInt, [](DrDbECW& e) { return double(e.m_columns); }, nullptr, kPropRowNoText},
    {kIdRows, DrPropForm::kInt, [](DrDbECW& e) { return double(e.m_rows); }, nullptr, kPropRowNoText},
    {kIdBands, DrPropForm::kInt, [](DrDbECW& e) { return double(e.m_bands); }, nullptr, kPropRowNoText},
};

// Rows 0 to 8 must agree with the 9 of GetPropCount. Ids 1, 2 and kIdPath are not in kProps and
// get their texts in GetPropText.
bool DrDbECW::GetPropRow(int row, DrPropRowDef& def) {
    switch (row) {
    case 0: def.SetHeading(LangTable().GetText(u"PROP_ECW"), 0); return true;
    case 1: def.Set(1, 1, u"PROP_ECW_NAME", 0); return true;
    case 2: def.Set(kIdPath, 1, u"PROP_ECW_PATH", 0); return true;
    case 3: def.Set(2, 1, u"PROP_ECW_SIZE", 1); return true;
    case 4: def.Set(kIdWidth, 1, u"PROP_WIDTH", 1); return true;
    case 5: def.Set(kIdHeight, 1, u"PROP_HEIGHT", 1); return true;
    case 6: def.Set(kIdPixelX, 1, u"PROP_ECW_SCALEX", 1); return true;
    case 7: def.Set(kIdPixelY, 1, u"PROP_ECW_SCALEY", 1); return true;
    case 8:
        def.Set(kIdBorder, 8, u"PROP_IMAGE_BORDER", 0);
        def.SetChoiceTexts(u"PROP_NO", u"PROP_YES", u"");
        return true;
    default: return false;
    }
}

bool DrDbECW::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    switch (id) {
        case 1: {
            // The name starts after the last separator of either kind: maps/north\a.ecw gives
            // a.ecw, and a path without one is shown whole.
            const char16_t* name = m_path;
            for (const char16_t* p = m_path; *p; ++p)
                if (*p == u'/' || *p == u'\\') name = p + 1;
            CopyText(name, out, capacity);
            return true;
        }
        case kIdPath: CopyText(m_path, out, capacity); return true;
        case 2: {
            std::u16string t;
            // Columns, rows and bands, such as 4000 x 3000 x 3; all three are 0 until a file has
            // been opened.
            for (int32_t v : {m_columns, m_rows, m_bands}) {
                char16_t n[16];
                ShpIntText(v, n, 16);
                if (!t.empty()) t += u" x ";
                t += n;
            }
            CopyText(t.c_str(), out, capacity);
            return true;
        }
        // The stored byte.
        case kIdBorder: ShpIntText(m_border, out, capacity); return true;
        default: return PropTableText(*this, kProps, id, SettingsOf(*this), out, capacity);
    }
}

// The border is the one entry of kProps with a setter.
bool DrDbECW::SetPropText(int id, const char16_t* text) { return EntTableParse(*this, kProps, id, text); }

// The path is answered before the table, whose getters return numbers.
bool DrDbECW::GetPropValue(int id, DrPropValue& v) {
    if (id < kEntPropClassFirst) return GetBaseProp(id, v);
    if (id == kIdPath) return v.SetString(m_path), true;
    return PropTableGet(*this, kProps, id, v);
}

int DrDbECW::SetPropValue(int id, const DrPropValue& v) { return EntTableSetValue(*this, kProps, id, v); }
