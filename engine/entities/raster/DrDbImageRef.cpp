/*
 * Shows a picture of the drawing's image table as an entity, either in a frame given by centre,
 * size and angle or, when placed, at a size that follows the window's zoom. Setters store their
 * fields and mark the reference; Regen then derives the greyed, flipped, resized and rotated
 * picture from the record's own, leaves m_shown pointing at the result and sets the extents. Pixel
 * picking and the size texts read m_shown, so they depend on an earlier Regen. Writing, reading,
 * cloning and undo each handle the fields by hand, so a new field has to be added to each of them.
 */
#include "entities/raster/DrDbImageRef.h"
#include "entities/raster/RasterEntities.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbImageTable.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/aids/DrSelSettings.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrEntReport.h"
#include "database/undo/DrUndoList.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/DrDbImage.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrPropTable.h"
#include "database/entity/DrEntityCreate.h"
#include "entities/shapes/ShapeEntityKit.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "geometry/GeTransform.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// Each number is the first file version that holds the field; ReadFromStream tests with >= and
// fills in a default for older files. A version 149 file, for example, has the host picture number
// but no placed state.
constexpr int32_t kVersionAngle = 44;
constexpr int32_t kVersionHostPicture = 149;
constexpr int32_t kVersionPlaced = 150;  // placed state and scale

// Property ids shared by the rows, the property table, the recorded changes and RestoreUndoProp.
// Several setters report with the plain number, such as 5551 for kIdImage or 5564 for kIdAngle, so
// an id changed here must be changed there too.
enum : int {
    kIdImage = 5551, kIdCx = 5552, kIdCy = 5553, kIdWidth = 5554, kIdHeight = 5555,
    kIdPixelWidth = 5556, kIdPixelHeight = 5557, kIdScale = 5558, kIdScaleX = 5560, kIdScaleY = 5561,
    kIdSquarePixel = 5562, kIdAngle = 5564, kIdBorder = 5565, kIdTransparency = 5566, kIdTransColor = 5567,
    kIdAlpha = 5568, kIdGrey = 5569, kIdFlipHor = 5570, kIdFlipVer = 5571, kIdPath = 5573,
    kIdPickX = 5574, kIdPickY = 5575, kIdPickColour = 5576, kIdGreyPick = 5577, kIdPlaced = 5578,
    kIdPlacedScale = 5579, kIdAlignment = 5580,
};


// Drawing units per screen pixel, one value for all references. While it is 0, GetPlacedRect
// shrinks to the insertion point and a placed image reports a width and height of 0.
double g_windowScale = 0.0;

// Gives null for a missing record, a record without a picture and a picture without pixels alike,
// so that callers need one test only.
const CWvDib* PictureOf(const DrDbImage* image) {
    const CWvDib* dib = image ? image->GetDib() : nullptr;
    return dib && dib->HasPixels() ? dib : nullptr;
}

// Copies at most capacity - 1 characters and always ends the text: "None" into a buffer of 4
// becomes "Non". A null text gives an empty one.
void CopyText(const char16_t* text, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return;
    size_t n = 0;
    for (; text && text[n] && n + 1 < capacity; ++n) out[n] = text[n];
    out[n] = 0;
}

// Projects p on the line through a and b and clamps the foot to the segment, so beyond an end the
// distance is to that end point. When a and b coincide, t stays 0 and the distance to a is
// returned, without a division by zero.
double DistToSegment(const CGePoint& p, const CGePoint& a, const CGePoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Needs at least one point, since p[0] starts the rectangle.
CGeRect BoundsOf(const CGePoint* p, int n) {
    CGeRect r{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < n; ++i) {
        r.xmin = std::min(r.xmin, p[i].x);
        r.ymin = std::min(r.ymin, p[i].y);
        r.xmax = std::max(r.xmax, p[i].x);
        r.ymax = std::max(r.ymax, p[i].y);
    }
    return r;
}

// Shared edges count as inside, so a selection rectangle drawn exactly on the extents still takes
// the entity.
bool Inside(const CGeRect& inner, const CGeRect& outer) {
    return inner.xmin >= outer.xmin && inner.xmax <= outer.xmax && inner.ymin >= outer.ymin &&
           inner.ymax <= outer.ymax;
}

// Null for an entity outside a drawing as well as for a drawing without an image table.
DrDbImageTable* ImageTableOf(const DrDbEntity* e) {
    DrDrawing* d = e->GetDrawing();
    return d ? d->GetImageTable() : nullptr;
}

}  // namespace

void SetImageWindowScale(double unitsPerPixel) { g_windowScale = unitsPerPixel; }
double GetImageWindowScale() { return g_windowScale; }

static DrDbEntity* CreateImageRef(DrDbBlock* block) { return new DrDbImageRef(block, 0); }
// Returns how many records were written to out, 0 or 1. The unchecked cast holds because the
// function is registered for kEntImageRef alone, the type that the constructor of DrDbImageRef
// passes to its base.
static int ImageRefUsedRecords(const DrDbEntity& e, DrDbTableRecord** out, int capacity) {
    const DrDbImage* image = static_cast<const DrDbImageRef&>(e).GetImage();
    if (!image || capacity < 1) return 0;
    out[0] = const_cast<DrDbImage*>(image);
    return 1;
}

void RegisterImageRefClass() {
    RegisterEntityClass(kEntImageRef, &CreateImageRef);
    // The drawing finds the record a reference shows (use counts, refits,
    // deletion of records).
    DrEntityLinks links;
    links.usedRecords = &ImageRefUsedRecords;
    RegisterEntityLinks(kEntImageRef, links);
}

DrDbImageRef::DrDbImageRef(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntImageRef) {}

DrDbImageRef::~DrDbImageRef() = default;

// ---- Derived values ----

uint32_t DrDbImageRef::GetUsedPixelWidth() const {
    // A stored size of 0 means the picture's own size. A size that was set counts at once, even
    // before the next Regen has resized the picture to it.
    if (m_pixelWidth) return m_pixelWidth;
    const CWvDib* dib = PictureOf(m_image);
    return dib ? uint32_t(dib->GetWidth()) : 0;
}

uint32_t DrDbImageRef::GetUsedPixelHeight() const {
    if (m_pixelHeight) return m_pixelHeight;
    const CWvDib* dib = PictureOf(m_image);
    return dib ? dib->GetRowCount() : 0;
}

// Drawing units per used pixel: a frame 300 wide over 600 pixels gives 0.5. Without a known pixel
// width the result is 0 instead of a division by zero.
double DrDbImageRef::GetScaleX() const {
    const uint32_t pw = GetUsedPixelWidth();
    return pw ? m_width / pw : 0.0;
}

double DrDbImageRef::GetScaleY() const {
    const uint32_t ph = GetUsedPixelHeight();
    return ph ? m_height / ph : 0.0;
}

void DrDbImageRef::GetGripPoints(CGePoint out[9]) const {
    const double W = m_width / 2.0, H = m_height / 2.0;
    // Clockwise from the lower left corner with y pointing up: even entries are corners, odd ones
    // the middles of sides. GetFrame takes entries 0, 2, 4 and 6, and MoveGrip reads grip n as
    // entry n - 2, so the order must not change.
    const double own[8][2] = {{-W, -H}, {-W, 0}, {-W, H}, {0, H}, {W, H}, {W, 0}, {W, -H}, {0, -H}};
    for (int i = 0; i < 8; ++i) {
        CGePoint p{own[i][0], own[i][1]};
        // The points are turned about the origin, while they are still relative to the centre, and
        // only then shifted.
        if (m_angle != 0.0) RotatePoint(p, CGePoint{}, m_angle);
        out[i] = {p.x + m_centre.x, p.y + m_centre.y};
    }
    out[8] = m_centre;
}

void DrDbImageRef::GetFrame(CGePoint out[4]) const {
    CGePoint g[9];
    GetGripPoints(g);
    out[0] = g[0];
    out[1] = g[2];
    out[2] = g[4];
    out[3] = g[6];
}

// The rectangle a placed image covers when one pixel is u drawing units; the angle plays no part.
// A picture of 200 x 100 pixels with scale 1 and u = 0.5 covers 100 x 50 units. Without a picture
// the size stays at 10 x 10 pixels, so that there is still something to hit.
CGeRect DrDbImageRef::GetPlacedRect(double u) const {
    double w = 10.0 * u, h = 10.0 * u;
    if (m_shown && u > 0.0) {
        w = m_shown->GetWidth() * m_placedScale * u;
        h = double(m_shown->GetRowCount()) * m_placedScale * u;
    }
    CGePoint c = m_centre;
    // m_centre is the insertion point here, and the alignment names the corner of the picture that
    // lies on it. With kLeftBottom and an insertion point of (0, 0), a 100 x 50 rectangle gets its
    // middle at (50, 25) and so runs from (0, 0) to (100, 50). Other values centre the picture on
    // the point.
    switch (m_alignment) {
        case kLeftBottom: c = {c.x + w / 2, c.y + h / 2}; break;
        case kRightBottom: c = {c.x - w / 2, c.y + h / 2}; break;
        case kLeftTop: c = {c.x + w / 2, c.y - h / 2}; break;
        case kRightTop: c = {c.x - w / 2, c.y - h / 2}; break;
        default: break;
    }
    return CGeRect{c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
}

// Gives the frame the picture's proportions again by enlarging one side, never by shrinking one.
// It needs a loaded record with pixels and a positive height, otherwise the frame stays as it is.
// The fields are written directly, so neither a report nor a regeneration mark comes from here.
void DrDbImageRef::Refit() {
    const CWvDib* dib = PictureOf(m_image);
    if (!m_image || !m_image->HasFlag(kImageLoaded) || !dib || dib->GetRowCount() == 0 || !(m_height > 0.0))
        return;
    const double g = double(dib->GetWidth()) / double(dib->GetRowCount());
    // For a 200 x 100 picture g is 2. A frame of 300 x 100 is too wide and becomes 300 x 150; a
    // frame of 100 x 100 is too narrow and becomes 200 x 100.
    if (m_width / m_height > g)
        m_height = m_width / g;
    else
        m_width = m_height * g;
}

// ---- Setters ----

namespace {

// The insertion point and the placed size, each set alone: the values that
// changed are reported, and the reference is marked for regeneration also
// while its block records nothing.
void MarkRegenOf(DrDbImageRef& r) { r.MarkRegen(); }
// Takes the public getters because these lambdas stand outside the class. Both coordinates are
// listed, as SetInsPoint may change either.
constexpr DrRecordedFields<DrDbImageRef> kCentreRecorded{
    {
        {kIdCx, [](const DrDbImageRef& r) { return r.GetCentre().x; }},
        {kIdCy, [](const DrDbImageRef& r) { return r.GetCentre().y; }},
    },
    MarkRegenOf,
    true};
constexpr DrRecordedFields<DrDbImageRef> kSizeRecorded{
    {
        {kIdWidth, [](const DrDbImageRef& r) { return r.GetWidth(); }},
        {kIdHeight, [](const DrDbImageRef& r) { return r.GetHeight(); }},
    },
    MarkRegenOf,
    true};

}  // namespace

void DrDbImageRef::Changed() { MarkRegen(); }

bool DrDbImageRef::SetImage(DrDbImage* image) {
    if (image == m_image) return true;
    // Undo receives record ids and not pointers, with 0 for no record; RestoreUndoProp looks the
    // id up in the image table again. The old id must be taken before m_image is overwritten.
    const uint64_t oldId = m_image ? m_image->m_id : 0;
    m_image = image;
    ReportPropRef(*this, 5551, oldId, image ? image->m_id : 0);
    Changed();
    // With a picture at hand the reference is regenerated at once, so m_shown already follows the
    // new record when the call returns. The other setters only leave a mark.
    if (PictureOf(image)) Regen();
    return true;
}

bool DrDbImageRef::SetInsPoint(const CGePoint& p) {
    // The change object has to exist before the field is written, because it compares the values
    // from before with those found when it goes out of scope.
    DrRecordedChange change(*this, kCentreRecorded);
    m_centre = p;
    return true;
}

bool DrDbImageRef::SetSize(double w, double h) {
    // With square pixels the two sides depend on each other, so a free pair is refused; SetWidth
    // or SetHeight serve that case. The negated comparisons also turn away NaN, which a test for
    // <= 0 would let through.
    if (m_squarePixel || !(w > 0.0) || !(h > 0.0)) return false;
    DrRecordedChange change(*this, kSizeRecorded);
    m_width = w;
    m_height = h;
    return true;
}

bool DrDbImageRef::SetWidth(double w) {
    if (!(w > 0.0)) return false;
    DrRecordedChange change(*this, kSizeRecorded);
    // The height must be scaled first, while m_width still holds the old value. A 200 x 100 frame
    // set to width 300 gets the height 100 / 200 * 300 = 150.
    if (m_squarePixel && m_width > 0.0) m_height = m_height / m_width * w;
    m_width = w;
    return true;
}

bool DrDbImageRef::SetHeight(double h) {
    if (!(h > 0.0)) return false;
    DrRecordedChange change(*this, kSizeRecorded);
    if (m_squarePixel && m_height > 0.0) m_width = m_width / m_height * h;
    m_height = h;
    return true;
}

bool DrDbImageRef::SetScale(double s) {
    if (m_placed || !m_shown || !(s > 0.0)) return false;
    DrRecordedChange change(*this, kSizeRecorded);
    m_width = GetUsedPixelWidth() * s;
    m_height = GetUsedPixelHeight() * s;
    m_squarePixel = 1;
    return true;
}

bool DrDbImageRef::SetScaleX(double s) {
    if (m_placed || !m_shown || !(s > 0.0)) return false;
    DrRecordedChange change(*this, kSizeRecorded);
    m_width = GetUsedPixelWidth() * s;
    // With square pixels the height takes the same scale, so both sides stay in step; otherwise
    // only the width changes. SetScaleY mirrors this.
    if (m_squarePixel) m_height = GetUsedPixelHeight() * s;
    return true;
}

bool DrDbImageRef::SetScaleY(double s) {
    if (m_placed || !m_shown || !(s > 0.0)) return false;
    DrRecordedChange change(*this, kSizeRecorded);
    m_height = GetUsedPixelHeight() * s;
    if (m_squarePixel) m_width = GetUsedPixelWidth() * s;
    return true;
}

bool DrDbImageRef::SetKeepAspect(bool on) {
    // Done while the flag is still off, so that SetScaleY changes the height alone and the width
    // is kept. For a picture of 100 x 100 pixels in a 200 x 100 frame the scale in x is 2, and the
    // height becomes 200.
    if (on && !m_squarePixel) SetScaleY(GetScaleX());
    m_squarePixel = on ? 1 : 0;
    Changed();
    return true;
}

bool DrDbImageRef::SetAngle(double a) {
    // The angle is normalised before it is compared and stored, and the reference is marked only
    // if StoreReported says that the value changed.
    if (StoreReported(*this, m_angle, NormalizeAngle(a), 5564)) Changed();
    return true;
}

bool DrDbImageRef::SetBorder(bool on) {
    const uint8_t v = on ? 1 : 0;
    // This byte is carried unchanged from file to file until the border is set. It is cleared even
    // when the border already has the wanted value.
    m_reserved = 0;
    if (v == m_border) return true;
    m_border = v;
    ReportPropBool(*this, 5565, !on, on);
    Changed();
    return true;
}

bool DrDbImageRef::SetTransparency(int32_t mode) {
    // The property rows offer these three modes; mode 1 opens the row of the transparent colour
    // and mode 2 that of the alpha value.
    if (mode < 0 || mode > 2) return false;
    if (mode == m_transparency) return true;
    const int32_t old = m_transparency;
    m_transparency = mode;
    ReportPropInt(*this, 5566, old, mode);
    Changed();
    return true;
}

bool DrDbImageRef::SetTransColor(int32_t rgb) {
    // Only the low 24 bits count, with red in the lowest byte: red 255, green 128, blue 0 is
    // 0x0080FF. Masking before the comparison keeps a stray high byte from looking like a change.
    rgb &= 0xFFFFFF;
    if (rgb == m_transColor) return true;
    const int32_t old = m_transColor;
    m_transColor = rgb;
    ReportPropInt(*this, 5567, old, rgb);
    Changed();
    return true;
}

bool DrDbImageRef::SetAlpha(int32_t alpha) {
    // Checked as a 32-bit value, before the cast to a byte could wrap 256 round to 0.
    if (alpha < 0 || alpha > 255) return false;
    if (alpha == m_alpha) return true;
    const int32_t old = m_alpha;
    m_alpha = uint8_t(alpha);
    ReportPropInt(*this, 5568, old, alpha);
    Changed();
    return true;
}

namespace {
// Common body of the grey and flip setters. Flags are held as exactly 0 or 1, so one comparison
// finds out whether anything changes, and past it the old value must be the opposite of on. An
// unchanged flag still counts as success, but nothing is reported or marked.
bool SetFlagReported(DrDbImageRef* e, uint8_t& field, bool on, int32_t id) {
    const uint8_t v = on ? 1 : 0;
    if (v == field) return true;
    field = v;
    ReportPropBool(*e, id, !on, on);
    e->MarkRegen();
    return true;
}
}  // namespace

bool DrDbImageRef::SetGrey(bool on) { return SetFlagReported(this, m_grey, on, 5569); }
bool DrDbImageRef::SetFlipHor(bool on) { return SetFlagReported(this, m_flipHor, on, 5570); }
bool DrDbImageRef::SetFlipVer(bool on) { return SetFlagReported(this, m_flipVer, on, 5571); }

bool DrDbImageRef::SetPlaced(bool on) {
    m_placed = on ? 1 : 0;
    Changed();
    return true;
}

bool DrDbImageRef::SetPlacedScale(double s) {
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(s > 0.0)) return false;
    m_placedScale = s;
    Changed();
    return true;
}

bool DrDbImageRef::SetAlignment(int32_t a) {
    if (a < 0 || a > 4) return false;
    m_alignment = uint8_t(a);
    Changed();
    return true;
}

// Sets the resolution the picture is resampled to and, if both are positive, the frame size. The
// filter is checked before anything is stored, so a refused call leaves the reference untouched.
bool DrDbImageRef::SetPixelSize(int32_t pw, int32_t ph, int32_t filter, double width, double height) {
    if (filter < 0 || filter > 5) return false;
    // Less than 5 pixels in either direction, negative values included, stands for the picture's
    // own size. Both counts become 0 and the filter returns to 3, so a request for 4 x 300 drops
    // the 300 as well.
    if (pw < 5 || ph < 5) {
        pw = 0;
        ph = 0;
        filter = 3;
    }
    // The old size keeps the stored pixel counts and not the used ones. A 0 handed back through
    // SetImageSize therefore means the picture's own size again and does not fix the reference to
    // a number.
    DrImageSize old;
    old.pixelWidth = int32_t(m_pixelWidth);
    old.pixelHeight = int32_t(m_pixelHeight);
    old.filter = m_filter;
    old.width = m_width;
    old.height = m_height;
    m_pixelWidth = uint32_t(pw);
    m_pixelHeight = uint32_t(ph);
    m_filter = filter;
    // The frame is replaced only by a complete positive pair; otherwise just the resolution
    // changes and the frame stays.
    if (width > 0.0 && height > 0.0) {
        m_width = width;
        m_height = height;
    }
    MarkRegen();
    if (DrDrawing* d = GetDrawing()) {
        d->ImageResized(this, old);
        d->MarkModified();
    }
    return true;
}

bool DrDbImageRef::GetImageSize(DrImageSize& out) const {
    // Reports the pixel counts in use, so a picture shown at its own size gives its real
    // dimensions here and not the stored 0.
    out.pixelWidth = int32_t(GetUsedPixelWidth());
    out.pixelHeight = int32_t(GetUsedPixelHeight());
    out.filter = m_filter;
    out.width = m_width;
    out.height = m_height;
    return true;
}

bool DrDbImageRef::SetImageSize(const DrImageSize& size) {
    return SetPixelSize(size.pixelWidth, size.pixelHeight, size.filter, size.width, size.height);
}

// ---- Pixels ----

bool DrDbImageRef::GetPixel(int32_t x, int32_t y, CGePoint& position, int32_t& colour) const {
    // Reads the picture as shown, after grey, flips, resizing and rotation, so x and y count its
    // pixels and not those of the record's picture.
    const CWvDib* d = m_shown;
    if (!d || !d->HasPixels() || x < 0 || y < 0 || x >= d->GetWidth() || uint32_t(y) >= d->GetRowCount())
        return false;
    const uint8_t* row = d->GetBits() + uint64_t(y) * d->m_stride;
    switch (d->GetBitCount()) {
        // The leftmost pixel is the highest bit of a byte: x = 10 tests bit 0x20 of the second
        // byte. A set bit is returned as white.
        case 1: colour = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0; break;
        case 8: {
            const DibRgbQuad& q = d->m_palette[row[x]];
            colour = int32_t(q.red) | int32_t(q.green) << 8 | int32_t(q.blue) << 16;
            break;
        }
        case 24:
        case 32: {
            const uint8_t* p = row + size_t(x) * (d->GetBitCount() / 8);
            // The bytes lie in the order blue, green, red, while the result has red in the lowest
            // byte, as in the palette case. A fourth byte of a 32-bit pixel is not used.
            colour = int32_t(p[2]) | int32_t(p[1]) << 8 | int32_t(p[0]) << 16;
            break;
        }
        default: return false;
    }
    const CGeRect& e = GetExtents();
    // The half pixel moves the position to the middle of the pixel. Row 0 lies at the lower edge
    // of the extents, so y grows upwards: with an origin at (0, 0) and a scale of 2, pixel (3, 0)
    // is at (7, 1).
    position = {e.xmin + (x + 0.5) * GetScaleX(), e.ymin + (y + 0.5) * GetScaleY()};
    return true;
}

bool DrDbImageRef::GetPixelGrey(int32_t x, int32_t y, CGePoint& position, uint8_t& grey) const {
    int32_t colour = 0;
    if (!GetPixel(x, y, position, colour)) return false;
    const CWvDib* d = m_shown;
    if (d->GetBitCount() == 8) {
        const uint8_t index = d->GetBits()[uint64_t(y) * d->m_stride + uint32_t(x)];
        const DibRgbQuad& q = d->m_palette[index];
        // When the palette entry of an 8-bit pixel is itself a grey, the stored index is returned
        // as it is, without a conversion from the colour. Coloured entries go on to GrayLevel.
        if (q.red == q.green && q.green == q.blue) {
            grey = index;
            return true;
        }
    }
    CWvDib::GrayLevel(uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), &grey);
    return true;
}

// Returns the grey value or the colour, depending on m_greyPick, and remembers it with the
// position for the pick properties. A pick that fails clears both the remembered and the returned
// values, so no earlier result is taken for a new one.
bool DrDbImageRef::PickPixel(int32_t x, int32_t y, CGePoint& position, int32_t& value) {
    bool ok;
    if (m_greyPick) {
        uint8_t g = 0;
        ok = GetPixelGrey(x, y, position, g);
        value = g;
        m_pickedGrey = ok ? g : 0;
    } else {
        ok = GetPixel(x, y, position, value);
        m_pickedColour = ok ? value : 0;
    }
    m_pickedPos = ok ? position : CGePoint{};
    if (!ok) {
        position = {};
        value = 0;
    }
    return ok;
}

// ---- Regeneration ----

CWvDib* DrDbImageRef::Processed() { return m_processed.get(); }

bool DrDbImageRef::RunPipeline() {
    const CWvDib* source = PictureOf(m_image);
    // Mark left by ReadFromStream on records of old files. It is replaced by 0 here, so the pixel
    // size is worked out for the first regeneration only.
    if (m_transparency == kLegacyTransparency) {
        m_transparency = 0;
        if (source) {
            const double pw = source->GetWidth(), ph = source->GetRowCount();
            const double ux = m_width / pw, uy = m_height / ph;
            // Old files may have pixels that are not square. A new pixel size is chosen that makes
            // them so, keeping the finer of the two scales: 100 x 100 pixels in a 100 x 200 frame
            // give ux = 1 and uy = 2, so the size becomes 100 x 200. The resize step below then
            // applies it in the same run.
            if (ux != uy && ux > 0.0 && uy > 0.0) {
                if (uy > ux) {
                    m_pixelWidth = uint32_t(pw);
                    m_pixelHeight = uint32_t(m_height / ux + 0.5);
                } else {
                    m_pixelWidth = uint32_t(m_width / uy + 0.5);
                    m_pixelHeight = uint32_t(ph);
                }
            }
        }
    }
    // m_shown may point into m_processed, so it has to be set again right after the old picture is
    // freed.
    m_processed.reset();
    m_shown = source;
    if (!source) return false;
    const int32_t pw = source->GetWidth();
    const uint32_t ph = source->GetRowCount();

    // Each step makes a new picture from the one shown; a failed step keeps
    // the last good one.
    auto take = [&](std::unique_ptr<CWvDib> next) {
        // Assigning frees the picture of the step before. The next one must therefore be finished
        // before this call, since it is made from *m_shown, which may be that very picture.
        m_processed = std::move(next);
        m_shown = m_processed.get();
    };
    if (m_grey) {
        auto next = std::make_unique<CWvDib>();
        if (!next->GrayFrom(*m_shown)) return false;
        take(std::move(next));
    }
    if (m_flipHor) {
        auto next = std::make_unique<CWvDib>();
        // The flips work in place, so they run on a copy. The record's picture is shared by each
        // reference that shows it and must not change.
        if (!next->Copy(*m_shown) || !next->FlipHorizontal()) return false;
        take(std::move(next));
    }
    if (m_flipVer) {
        auto next = std::make_unique<CWvDib>();
        if (!next->Copy(*m_shown) || !next->FlipVertical()) return false;
        take(std::move(next));
    }
    if (m_pixelWidth && m_pixelHeight) {
        // A requested size equal to the picture's own is stored as 0 x 0, so that the reference
        // follows the picture again and no resampling is done.
        if (m_pixelWidth == uint32_t(pw) && m_pixelHeight == ph) {
            m_pixelWidth = 0;
            m_pixelHeight = 0;
        } else {
            auto next = std::make_unique<CWvDib>();
            if (!next->Resize(*m_shown, int32_t(m_pixelWidth), int32_t(m_pixelHeight), m_filter)) return false;
            take(std::move(next));
        }
    }
    // Rotation comes last because m_pixelWidth and m_pixelHeight describe the unrotated picture;
    // resizing afterwards would press the turned picture into those dimensions.
    if (m_angle != 0.0) {
        auto next = std::make_unique<CWvDib>();
        if (!next->Rotate(*m_shown, m_angle)) return false;
        take(std::move(next));
    }
    return true;
}

// Rebuilds m_shown and the extents, and returns the result of SetExtents. The mark is cleared
// first.
double DrDbImageRef::Regen() {
    ClearRegenMark();
    if (m_placed) {
        // A placed image shows the record's picture without processing. What it covers depends on
        // the window scale, so its extents are only the insertion point and GetPlacedRect works
        // out the rest when needed.
        m_processed.reset();
        m_shown = PictureOf(m_image);
        return SetExtents(CGeRect{m_centre.x, m_centre.y, m_centre.x, m_centre.y});
    }
    // The result is not needed: after a failed step m_shown holds the last good picture, or null
    // without one, and the frame gives the extents in either case.
    RunPipeline();
    CGePoint frame[4];
    GetFrame(frame);
    return SetExtents(BoundsOf(frame, 4));
}

void DrDbImageRef::Tessellate(CDispBuffer& buffer) {
    // Both counts are cleared before the capacity test, so a buffer that is too small comes back
    // empty and not with the parts of another entity.
    buffer.m_pointCount = 0;
    buffer.m_partCount = 0;
    if (!buffer.m_points || buffer.m_pointCapacity < 4 || buffer.m_partCapacity < 1) return;
    GetFrame(buffer.m_points.get());
    // The corners are in the coordinates of the block; the chain of insertions carries them into
    // those of the caller.
    if (buffer.m_chain) {
        for (int i = 0; i < 4; ++i) ApplyInsXform(buffer.m_points[i], buffer.m_chain);
    }
    buffer.m_pointCount = 4;
    buffer.m_partSizes[0] = 4;
    buffer.m_partKinds[0] = 1;
    buffer.m_partCount = 1;
}

// A rectangle that encloses the whole entity always takes it. Beyond that, insideFill asks whether
// the middle of the rectangle lies on the picture, and crossing whether the rectangle touches it.
bool DrDbImageRef::HitRect(const CGeRect& rect, bool crossing, bool insideFill) {
    const CGePoint c = rect.GetCenter();
    if (m_placed) {
        // The covered area is worked out from the current window scale, since the stored extents
        // of a placed image are a single point.
        const CGeRect p = GetPlacedRect(GetImageWindowScale());
        if (Inside(p, rect)) return true;
        if (insideFill) return c.x > p.xmin && c.x < p.xmax && c.y > p.ymin && c.y < p.ymax;
        return crossing && p.Overlaps(rect);
    }
    const CGeRect& e = GetExtents();
    if (Inside(e, rect)) return true;
    CGePoint frame[4];
    GetFrame(frame);
    if (insideFill && SelSettings().pickInImage) {
        // The edge test adds points that lie on the frame within the tolerance, which the polygon
        // test alone may not count as inside.
        if (PointInPolygon(frame, 4, c) == 1) return true;
        for (int i = 0; i < 4; ++i)
            if (DistToSegment(c, frame[i], frame[(i + 1) % 4]) <= kGeTolerance) return true;
    }
    // The overlap of the extents is only a quick first test, because a rotated frame leaves empty
    // corners there. A rectangle lying wholly inside the picture cuts no edge and is no crossing
    // hit.
    if (crossing && e.Overlaps(rect)) {
        for (int i = 0; i < 4; ++i) {
            const CGePoint& a = frame[i];
            const CGePoint& b = frame[(i + 1) % 4];
            if (rect.IntersectsSegment(CGeLine{a.x, a.y, b.x, b.y})) return true;
        }
    }
    return false;
}

// ---- Snapshots, grips and transforms ----

void DrDbImageRef::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    // SetGeometry reads the same order back: five doubles, then one byte for the vertical flip.
    // The flip belongs to the geometry because Mirror changes it.
    SnapPutDoubles(p, {m_centre.x, m_centre.y, m_width, m_height, m_angle});
    *p = m_flipVer;
}

void DrDbImageRef::SetGeometry(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    SnapGetDoubles(p, {&m_centre.x, &m_centre.y, &m_width, &m_height, &m_angle});
    m_flipVer = *p ? 1 : 0;
    // The values are written without a report, so the mark is what brings m_shown and the extents
    // into line with them.
    MarkRegen();
}

// The values that Move, Scale, Rotate and Mirror can change between them. A transform that altered
// another field would need it listed here and handled in RestoreUndoProp.
const DrRecordedFields<DrDbImageRef> DrDbImageRef::kRecorded{
    {
        {kIdCx, [](const DrDbImageRef& e) { return e.m_centre.x; }},
        {kIdCy, [](const DrDbImageRef& e) { return e.m_centre.y; }},
        {kIdWidth, [](const DrDbImageRef& e) { return e.m_width; }},
        {kIdHeight, [](const DrDbImageRef& e) { return e.m_height; }},
        {kIdAngle, [](const DrDbImageRef& e) { return e.m_angle; }},
        {kIdFlipVer, [](const DrDbImageRef& e) { return double(e.m_flipVer); }},
    },
    [](DrDbImageRef& e) { e.MarkRegen(); },
    true};

bool DrDbImageRef::GetGripPoint(int index, DrGrip& grip) {
    grip.kind = kGripSquare;
    if (m_placed) {
        // A placed image has the insertion point as its one grip; it can be neither resized nor
        // turned by dragging.
        if (index != 0) return false;
        grip.point = grip.refPoint = m_centre;
        return true;
    }
    auto side = [this](int i) {
        CGePoint g[9];
        GetGripPoints(g);
        return g[i];
    };
    return PlacementGrip(index, m_centre, m_angle, side, grip);
}

// Grip 0 moves the image, grip 1 turns it, and grips 2 to 9 are entries 0 to 7 of GetGripPoints:
// even numbers are corners, odd ones sides. Dragging a side or a corner keeps the opposite side or
// corner where it is.
bool DrDbImageRef::MoveGrip(int index, const CGePoint& t, uint32_t) {
    if (index == 0) return SetInsPoint(t);
    if (m_placed || index < 1 || index > 9) return false;
    if (index == 1) return SetAngle(::GetAngle(m_centre, t));
    CGePoint P[9];
    // Taken before any setter runs, because the setters change the size and centre these points
    // are computed from.
    GetGripPoints(P);
    const CGePoint C = m_centre;
    const double a = m_angle;
    auto dist = [&](const CGePoint& p, const CGePoint& q) { return DistPointToLine(t, CGeLine{p.x, p.y, q.x, q.y}); };
    switch (index) {
        case 3: {
            // The new width is the distance of t from the opposite side, so only the movement
            // across that side counts. The centre then goes half the new width back from the
            // middle of the fixed side: with that side at x = 100, angle 0 and t at x = 40, the
            // width is 60 and the centre lies at x = 70.
            const double w = dist(P[4], P[6]);
            // A width of 0, when t lies on the opposite side, is refused here before the centre
            // has moved.
            if (!SetWidth(w)) return false;
            return SetInsPoint(GetPolarPoint(P[5], a, -w / 2));
        }
        case 7: {
            const double w = dist(P[0], P[2]);
            if (!SetWidth(w)) return false;
            return SetInsPoint(GetPolarPoint(P[1], a, w / 2));
        }
        case 5: {
            const double h = dist(P[6], P[0]);
            if (!SetHeight(h)) return false;
            return SetInsPoint(GetPolarPoint(P[7], a + kGePi / 2, h / 2));
        }
        case 9: {
            const double h = dist(P[2], P[4]);
            if (!SetHeight(h)) return false;
            return SetInsPoint(GetPolarPoint(P[3], a - kGePi / 2, h / 2));
        }
        default: break;
    }
    // Corner grips keep the opposite corner K.
    CGePoint K;
    double w = 0.0, h = 0.0;
    switch (index) {
        case 2: K = P[4]; w = dist(P[4], P[6]); h = dist(P[2], P[4]); break;
        case 4: K = P[6]; w = dist(P[4], P[6]); h = dist(P[6], P[0]); break;
        case 6: K = P[0]; w = dist(P[0], P[2]); h = dist(P[6], P[0]); break;
        default: K = P[2]; w = dist(P[0], P[2]); h = dist(P[2], P[4]); break;
    }
    if (!(w > 0.0) || !(h > 0.0)) return false;
    if (m_squarePixel) {
        const double r = m_width > 0.0 ? m_height / m_width : 1.0;
        // Picks the smallest size with the old proportions that still covers the dragged box. With
        // r = 0.5 and a box of 100 x 80, h / w is 0.8, so W = 80 / 0.5 = 160 and the frame becomes
        // 160 x 80.
        const double W = r > h / w ? w : h / r;
        const double oldWidth = m_width;
        if (!(W > 0.0) || !(oldWidth > 0.0)) return false;
        // The centre stays on the line from K through the old centre, and its distance grows by
        // the same factor as the width. That keeps K in place.
        const CGePoint c = GetPolarPoint(K, ::GetAngle(K, C), PointDistance(K, C) * W / oldWidth);
        SetInsPoint(c);
        return SetWidth(W);
    }
    const double xDir = ::GetAngle(C, P[5]);
    // For grips 2 and 4 the fixed corner is on the right, so the centre lies to its left; for the
    // others it is the reverse. In the next step grips 2 and 8 have the fixed corner at the top,
    // so the centre lies below it.
    const double along = (index == 2 || index == 4) ? -w / 2 : w / 2;
    const double side = (index == 2 || index == 8) ? xDir - kGePi / 2 : xDir + kGePi / 2;
    const CGePoint c = GetPolarPoint(GetPolarPoint(K, xDir, along), side, h / 2);
    SetInsPoint(c);
    return SetSize(w, h);
}

void DrDbImageRef::Move(double dx, double dy) {
    DrRecordedChange change(*this);
    m_centre.x += dx;
    m_centre.y += dy;
}

void DrDbImageRef::Scale(const CGePoint* base, double sx, double sy) {
    // A factor of 0 would leave a frame without area, from which no proportions could be
    // recovered.
    if (sx == 0.0 || sy == 0.0) return;
    DrRecordedChange change(*this);
    const CGePoint b = base ? *base : CGePoint{};
    // A negative factor carries the centre to the other side of the base point. The sizes below
    // use absolute values and so stay positive.
    m_centre = {b.x + (m_centre.x - b.x) * sx, b.y + (m_centre.y - b.y) * sy};
    if (sx == sy) {
        m_width *= std::fabs(sx);
        m_height *= std::fabs(sx);
    } else if (m_squarePixel) {
        // Square pixels allow one factor only, and the smaller is taken: factors 2 and 3 enlarge
        // both sides by 2.
        const double k = std::min(std::fabs(sx), std::fabs(sy));
        m_width *= k;
        m_height *= k;
    } else {
        m_width *= std::fabs(sx);
        m_height *= std::fabs(sy);
    }
}

double DrDbImageRef::Rotate(const CGePoint* base, double angle) {
    DrRecordedChange change(*this);
    RotatePlacement(m_centre, m_angle, base, angle);
    return m_angle;
}

void DrDbImageRef::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    MirrorPlacement(m_centre, m_angle, line, 100.0);
    // Centre and angle alone can only express a turn, so the reflection itself is held by the
    // flip. Mirroring a second time clears it again.
    m_flipVer = m_flipVer ? 0 : 1;
}

// ---- File record ----

bool DrDbImageRef::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    // The order of the writes is the file format and must match ReadFromStream. The host picture
    // number is written as 0 when a record exists, because the reader looks for a record only if
    // this number is 0.
    s.WriteInt32(m_image ? 0 : m_hostPicture);
    WriteObjectId(s, m_image ? m_image->m_id : 0);
    s.WriteDouble(m_centre.x);
    s.WriteDouble(m_centre.y);
    s.WriteDouble(m_width);
    s.WriteDouble(m_height);
    s.WriteDouble(m_angle);
    s.WriteByte(m_border);
    s.WriteByte(m_reserved);
    s.WriteByte(m_squarePixel);
    s.WriteByte(m_grey);
    s.WriteByte(uint8_t(m_filter));
    s.WriteInt32(int32_t(m_pixelWidth));
    s.WriteInt32(int32_t(m_pixelHeight));
    s.WriteByte(m_flipHor);
    s.WriteByte(m_flipVer);
    s.WriteByte(uint8_t(m_transparency));
    s.WriteInt32(m_transColor);
    s.WriteByte(m_alpha);
    s.WriteByte(m_placed);
    s.WriteDouble(m_placedScale);
    s.WriteByte(m_alignment);
    // Errors are not tested after each write but once here, at the end.
    return !s.HasError();
}

bool DrDbImageRef::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const int32_t v = s.m_fileVersion;
    m_hostPicture = v >= kVersionHostPicture ? s.ReadInt32() : 0;
    const uint64_t imageId = ReadObjectId(s);
    m_image = nullptr;
    // Id 0 without a host picture is a reference made without a picture (as
    // its class creator makes it): it reads back as such.
    if (m_hostPicture == 0 && imageId != 0) {
        DrDbImageTable* table = ImageTableOf(this);
        CWvObject* found = table ? table->FindById(imageId) : nullptr;
        // A record id that cannot be found, or that belongs to an object of another class, fails
        // the whole read; the reference is not quietly loaded without its picture.
        if (!found || s.HasError()) {
            s.SetError();
            return false;
        }
        m_image = dynamic_cast<DrDbImage*>(found);
        if (!m_image) {
            s.SetError();
            return false;
        }
    }
    m_centre.x = s.ReadDouble();
    m_centre.y = s.ReadDouble();
    m_width = s.ReadDouble();
    m_height = s.ReadDouble();
    m_angle = v >= kVersionAngle ? s.ReadDouble() : 0.0;
    // An infinite angle or NaN would spread through the rotation into each corner and the extents.
    if (!std::isfinite(m_angle)) m_angle = 0.0;
    m_border = s.ReadByte() ? 1 : 0;
    m_reserved = s.ReadByte();
    if (v >= kMinNewVersion) {
        m_squarePixel = s.ReadByte() ? 1 : 0;
        m_grey = s.ReadByte() ? 1 : 0;
        const uint8_t filter = s.ReadByte();
        // Bytes outside the known range fall back to a usable value: 3 for the filter, the same
        // one SetPixelSize falls back to, and 0 for the transparency mode.
        m_filter = filter <= 5 ? filter : 3;
        m_pixelWidth = uint32_t(s.ReadInt32());
        m_pixelHeight = uint32_t(s.ReadInt32());
        m_flipHor = s.ReadByte() ? 1 : 0;
        m_flipVer = s.ReadByte() ? 1 : 0;
        const uint8_t mode = s.ReadByte();
        m_transparency = mode <= 2 ? mode : 0;
        m_transColor = s.ReadInt32();
        m_alpha = s.ReadByte();
    } else {
        // Older records end after the reserved byte, so the remaining fields get fixed values. The
        // transparency mark makes RunPipeline correct pixels that are not square.
        m_squarePixel = 1;
        m_grey = 0;
        m_filter = 3;
        m_pixelWidth = m_pixelHeight = 0;
        m_flipHor = m_flipVer = 0;
        m_transColor = 0xFFFFFF;
        m_alpha = 120;
        m_transparency = kLegacyTransparency;
        // Older files store the lower left corner instead of the centre. The point is moved half
        // the width along the angle and half the height at a right angle to it: corner (10, 20)
        // with size 100 x 50 and angle 0 becomes (60, 45). Size and angle must have been read
        // before.
        m_centre = GetPolarPoint(GetPolarPoint(m_centre, m_angle, m_width / 2), m_angle + kGePi / 2, m_height / 2);
    }
    if (v >= kVersionPlaced) {
        m_placed = s.ReadByte() ? 1 : 0;
        m_placedScale = s.ReadDouble();
        // Keeps the rule of SetPlacedScale for values from a file; zero, negative numbers and NaN
        // become 1.
        if (!(m_placedScale > 0.0)) m_placedScale = 1.0;
        const uint8_t align = s.ReadByte();
        m_alignment = align <= 4 ? align : 0;
    } else {
        m_placed = 0;
        m_placedScale = 1.0;
        m_alignment = 0;
    }
    if (m_angle != 0.0 || v >= kMinNewVersion) MarkRegen();
    return !s.HasError();
}

// The copy shares the image record but not the processed picture, which belongs to its source. The
// mark makes it build its own. For a copy into another drawing, ResolveRefs replaces the record
// afterwards.
DrDbEntity* DrDbImageRef::CloneInto(const DrCreateContext& at) {
    auto* copy = new DrDbImageRef(at.Owner(), 0);
    copy->m_image = m_image;
    copy->m_hostPicture = m_hostPicture;
    copy->m_centre = m_centre;
    copy->m_width = m_width;
    copy->m_height = m_height;
    copy->m_pixelWidth = m_pixelWidth;
    copy->m_pixelHeight = m_pixelHeight;
    copy->m_angle = m_angle;
    copy->m_border = m_border;
    copy->m_reserved = m_reserved;
    copy->m_transparency = m_transparency;
    copy->m_transColor = m_transColor;
    copy->m_alpha = m_alpha;
    copy->m_squarePixel = m_squarePixel;
    copy->m_placed = m_placed;
    copy->m_placedScale = m_placedScale;
    copy->m_alignment = m_alignment;
    copy->m_grey = m_grey;
    copy->m_filter = m_filter;
    copy->m_flipHor = m_flipHor;
    copy->m_flipVer = m_flipVer;
    copy->MarkRegen();
    return PlaceClone(at, copy);
}

void DrDbImageRef::ResolveRefs(const DrDbEntity* source, DrDrawing* target) {
    const auto* src = dynamic_cast<const DrDbImageRef*>(source);
    if (!src || !target) return;
    // Cleared before anything can fail, so that the reference never keeps a record that belongs to
    // the source's drawing.
    m_image = nullptr;
    if (!src->m_image || !target->GetImageTable()) return;
    m_image = dynamic_cast<DrDbImage*>(target->GetImageTable()->ImportImage(src->m_image));
    MarkRegen();
}

// Undo stores the fields directly (RestoreUndoProp), not through the rows.
const DrPropEntry<DrDbImageRef> DrDbImageRef::kProps[] = {
    {kIdCx, DrPropForm::kLength, [](DrDbImageRef& r) { return r.m_centre.x; },
     [](DrDbImageRef& r, double v) { r.SetInsPoint({v, r.m_centre.y}); return 1; }, kPropRowNoUndo},
    {kIdCy, DrPropForm::kLength, [](DrDbImageRef& r) { return r.m_centre.y; },
     [](DrDbImageRef& r, double v) { r.SetInsPoint({r.m_centre.x, v}); return 1; }, kPropRowNoUndo},
    // Width, height and the scales show what a placed image covers (GetPropText).
    {kIdWidth, DrPropForm::kLength, [](DrDbImageRef& r) { return r.m_width; },
     [](DrDbImageRef& r, double v) { return int(r.SetWidth(v)); }, kPropRowNoUndo},
    {kIdHeight, DrPropForm::kLength, [](DrDbImageRef& r) { return r.m_height; },
     [](DrDbImageRef& r, double v) { return int(r.SetHeight(v)); }, kPropRowNoUndo},
    {kIdScale, DrPropForm::kLength, [](DrDbImageRef& r) { return r.GetScaleX(); },
     [](DrDbImageRef& r, double v) { return int(r.SetScale(v)); }, kPropRowNoShow | kPropRowNoUndo},
    {kIdScaleX, DrPropForm::kLength, [](DrDbImageRef& r) { return r.GetScaleX(); },
     [](DrDbImageRef& r, double v) { return int(r.SetScaleX(v)); }, kPropRowNoUndo},
    {kIdScaleY, DrPropForm::kLength, [](DrDbImageRef& r) { return r.GetScaleY(); },
     [](DrDbImageRef& r, double v) { return int(r.SetScaleY(v)); }, kPropRowNoUndo},
    {kIdSquarePixel, DrPropForm::kFlag, [](DrDbImageRef& r) { return r.m_squarePixel ? 1.0 : 0.0; },
     [](DrDbImageRef& r, double v) { return int(r.SetKeepAspect(v != 0.0)); }, kPropRowNoUndo},
    {kIdAngle, DrPropForm::kAngleNorm, [](DrDbImageRef& r) { return r.m_angle; },
     [](DrDbImageRef& r, double v) { return int(r.SetAngle(v)); }, kPropRowNoUndo},
    {kIdBorder, DrPropForm::kFlag, [](DrDbImageRef& r) { return r.m_border ? 1.0 : 0.0; },
     [](DrDbImageRef& r, double v) { return int(r.SetBorder(v != 0.0)); }, kPropRowNoUndo},
    {kIdTransparency, DrPropForm::kInt, [](DrDbImageRef& r) { return double(r.m_transparency); },
     [](DrDbImageRef& r, double v) { return int(r.SetTransparency(int32_t(v))); }, kPropRowNoUndo},
    // Shown and typed as "r, g, b" (GetPropText, SetPropText).
    {kIdTransColor, DrPropForm::kInt, [](DrDbImageRef& r) { return double(r.m_transColor); },
     [](DrDbImageRef& r, double v) { return int(r.SetTransColor(int32_t(v))); }, kPropRowNoUndo},
    {kIdAlpha, DrPropForm::kInt, [](DrDbImageRef& r) { return double(r.m_alpha); },
     [](DrDbImageRef& r, double v) { return int(r.SetAlpha(int32_t(v))); }, kPropRowNoUndo},
    {kIdGrey, DrPropForm::kFlag, [](DrDbImageRef& r) { return r.m_grey ? 1.0 : 0.0; },
     [](DrDbImageRef& r, double v) { return int(r.SetGrey(v != 0.0)); }, kPropRowNoUndo},
    {kIdFlipHor, DrPropForm::kFlag, [](DrDbImageRef& r) { return r.m_flipHor ? 1.0 : 0.0; },
     [](DrDbImageRef& r, double v) { return int(r.SetFlipHor(v != 0.0)); }, kPropRowNoUndo},
    {kIdFlipVer, DrPropForm::kFlag, [](DrDbImageRef& r) { return r.m_flipVer ? 1.0 : 0.0; },
     [](DrDbImageRef& r, double v) { return int(r.SetFlipVer(v != 0.0)); }, kPropRowNoUndo},
    {kIdPlaced, DrPropForm::kFlag, [](DrDbImageRef& r) { return r.m_placed ? 1.0 : 0.0; },
     [](DrDbImageRef& r, double v) { return int(r.SetPlaced(v != 0.0)); }, kPropRowNoShow | kPropRowNoUndo},
    // Shown with seven digits (GetPropText).
    {kIdPlacedScale, DrPropForm::kLength, [](DrDbImageRef& r) { return r.m_placedScale; },
     [](DrDbImageRef& r, double v) { return int(r.SetPlacedScale(v)); }, kPropRowNoUndo},
    {kIdAlignment, DrPropForm::kInt, [](DrDbImageRef& r) { return double(r.m_alignment); },
     [](DrDbImageRef& r, double v) { return int(r.SetAlignment(int32_t(v))); }, kPropRowNoUndo},
    {kIdPixelWidth, DrPropForm::kInt, [](DrDbImageRef& r) { return double(int32_t(r.GetUsedPixelWidth())); }, nullptr},
    {kIdPixelHeight, DrPropForm::kInt, [](DrDbImageRef& r) { return double(int32_t(r.GetUsedPixelHeight())); },
     nullptr},
    // Values only: the last picked point and its colour, and the grey pick switch.
    {kIdPickX, DrPropForm::kNumber, [](DrDbImageRef& r) { return r.m_pickedPos.x; }, nullptr, kPropRowNoText},
    {kIdPickY, DrPropForm::kNumber, [](DrDbImageRef& r) { return r.m_pickedPos.y; }, nullptr, kPropRowNoText},
    {kIdPickColour, DrPropForm::kInt,
     [](DrDbImageRef& r) { return double(r.m_greyPick ? r.m_pickedGrey : r.m_pickedColour); }, nullptr, kPropRowNoText},
    {kIdGreyPick, DrPropForm::kFlag, [](DrDbImageRef& r) { return r.m_greyPick ? 1.0 : 0.0; },
     [](DrDbImageRef& r, double v) { r.m_greyPick = v != 0.0 ? 1 : 0; return 1; }, kPropRowNoText | kPropRowNoUndo},
};

// Writes the fields without the setters: those would report the step once more, and with square
// pixels restoring the width would also alter the height. Ids that are not listed return false and
// change nothing.
bool DrDbImageRef::RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t) {
    switch (propId) {
        case kIdImage: {
            DrDbImageTable* table = ImageTableOf(this);
            // The record is looked up by id at this moment. Id 0, or a record no longer in the
            // table, leaves the reference without an image.
            m_image = value.i && table ? dynamic_cast<DrDbImage*>(table->FindById(uint64_t(value.i))) : nullptr;
            break;
        }
        case kIdCx: m_centre.x = value.d; break;
        case kIdCy: m_centre.y = value.d; break;
        case kIdWidth: m_width = value.d; break;
        case kIdHeight: m_height = value.d; break;
        case kIdAngle: m_angle = NormalizeAngle(value.d); break;
        case kIdBorder: m_border = value.i ? 1 : 0; break;
        case kIdTransparency: m_transparency = int32_t(std::clamp<int64_t>(value.i, 0, 2)); break;
        case kIdTransColor: m_transColor = int32_t(value.i & 0xFFFFFF); break;
        case kIdAlpha: m_alpha = uint8_t(std::clamp<int64_t>(value.i, 0, 255)); break;
        case kIdGrey: m_grey = value.i ? 1 : 0; break;
        case kIdFlipHor: m_flipHor = value.i ? 1 : 0; break;
        // Transforms report the flip as a double, the setter as a bool.
        case kIdFlipVer: m_flipVer = (value.i || value.d != 0.0) ? 1 : 0; break;
        case kIdPlaced: m_placed = value.i ? 1 : 0; break;
        default: return false;
    }
    MarkRegen();
    return true;
}

// ---- Properties ----

bool DrDbImageRef::GetPropRow(int row, DrPropRowDef& def) {
    // A placed image has its own shorter list of rows, without frame size, angle, transparency or
    // flips. Row numbers must run without gaps in both lists, and a row past the end returns
    // false.
    if (m_placed) {
        switch (row) {
        case 0: def.SetHeading(LangTable().GetText(u"PROP_IMAGE"), 0); return true;
        case 1: def.Set(kIdImage, 1, u"PROP_IMAGE_NAME", 1); return true;
        case 2: def.Set(kIdPath, 1, u"PROP_IMAGE_PATH", 1); return true;
        // Id 1 has no entry in kProps; GetPropText builds its text itself.
        case 3: def.Set(1, 1, u"PROP_IMAGE_SIZE", 1); return true;
        case 4:
            def.Set(kIdBorder, 8, u"PROP_IMAGE_BORDER", 0);
            def.SetChoiceTexts(u"PROP_NO", u"PROP_YES", u"");
            return true;
        case 5: def.SetHeading(LangTable().GetText(u"PROP_GEOM"), 1); return true;
        case 6: def.Set(kIdCx, 1, u"PROP_XCEN", 0); return true;
        case 7: def.Set(kIdCy, 1, u"PROP_YCEN", 0); return true;
        case 8: def.Set(kIdPlacedScale, 1, u"PROP_IMAGE_UNSSCALE", 0); return true;
        case 9:
            def.Set(kIdAlignment, 2, u"PROP_IMAGE_UNSALIGN", 0);
            for (int i = 0; i <= 4; ++i) def.AddItem(i);
            return true;
        default: return false;
        }
    }
    switch (row) {
    case 0: def.SetHeading(LangTable().GetText(u"PROP_IMAGE"), 0); return true;
    case 1: def.Set(kIdImage, 1, u"PROP_IMAGE_NAME", 1); return true;
    case 2: def.Set(kIdPath, 1, u"PROP_IMAGE_PATH", 1); return true;
    case 3: def.Set(1, 1, u"PROP_IMAGE_SIZE", 1); return true;
    case 4:
        def.Set(kIdBorder, 8, u"PROP_IMAGE_BORDER", 0);
        def.SetChoiceTexts(u"PROP_NO", u"PROP_YES", u"");
        return true;
    case 5:
        def.Set(kIdTransparency, 8, u"PROP_IMAGE_TRANSP", 0);
        def.SetChoiceTexts(u"PROP_IMAGE_TRANSP_0", u"PROP_IMAGE_TRANSP_1", u"PROP_IMAGE_TRANSP_2");
        return true;
    // The last argument follows the current mode: 0 for the colour only in mode 1, and for the
    // alpha row below only in mode 2.
    case 6: def.Set(kIdTransColor, 1, u"PROP_IMAGE_TRCOLOR", m_transparency == 1 ? 0 : 4); return true;
    case 7: def.Set(kIdAlpha, 1, u"PROP_IMAGE_TRALPHA", m_transparency == 2 ? 0 : 4); return true;
    case 8: def.SetHeading(LangTable().GetText(u"PROP_GEOM"), 1); return true;
    case 9: def.Set(kIdCx, 1, u"PROP_XCEN", 0); return true;
    case 10: def.Set(kIdCy, 1, u"PROP_YCEN", 0); return true;
    case 11: def.Set(kIdWidth, 1, u"PROP_WIDTH", 0); return true;
    case 12: def.Set(kIdHeight, 1, u"PROP_HEIGHT", 0); return true;
    case 13:
        def.Set(kIdSquarePixel, 8, u"PROP_IMAGE_SQPIX", 0);
        def.SetChoiceTexts(u"PROP_NO", u"PROP_YES", u"");
        return true;
    // With square pixels this row stands for both scales and is labelled so, while the Y row gets
    // the other last argument.
    case 14: def.Set(kIdScaleX, 1, m_squarePixel ? u"PROP_IMAGE_SCALE" : u"PROP_IMAGE_SCALEX", 0); return true;
    case 15: def.Set(kIdScaleY, 1, u"PROP_IMAGE_SCALEY", m_squarePixel ? 4 : 0); return true;
    case 16: def.Set(kIdAngle, 1, u"PROP_ROTATION", 0); return true;
    case 17:
        def.Set(kIdGrey, 8, u"PROP_IMAGE_GREY", 0);
        def.SetChoiceTexts(u"PROP_NO", u"PROP_YES", u"");
        return true;
    case 18:
        def.Set(kIdFlipHor, 8, u"PROP_IMAGE_FLIPHOR", 0);
        def.SetChoiceTexts(u"PROP_NO", u"PROP_YES", u"");
        return true;
    case 19:
        def.Set(kIdFlipVer, 8, u"PROP_IMAGE_FLIPVER", 0);
        def.SetChoiceTexts(u"PROP_NO", u"PROP_YES", u"");
        return true;
    default: return false;
    }
}

bool DrDbImageRef::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    const double u = GetImageWindowScale();
    switch (id) {
        case 1:
            if (!m_shown) {
                CopyText(LangTable().GetText(u"PROP_UNKNOWN"), out, capacity);
            } else {
                // Width, height and bits per pixel, such as "600 x 400 x 24". The depth is that of
                // the shown picture, which processing may have changed.
                FormatText(out, capacity, u"%d x %d x %d", int(GetUsedPixelWidth()), int(GetUsedPixelHeight()),
                           int(m_shown->GetBitCount()));
            }
            return true;
        case kIdImage: CopyText(m_image ? m_image->GetName() : u"None", out, capacity); return true;
        case kIdPath: CopyText(m_image ? m_image->GetPath() : u"-", out, capacity); return true;
        case kIdWidth:
        case kIdHeight: {
            double v = id == kIdWidth ? m_width : m_height;
            if (m_placed) {
                // The stored frame size does not apply to a placed image, so the covered size is
                // computed: 200 pixels with scale 1.5 at 0.5 units per pixel show as 150. Without
                // a picture or a window scale it is 0.
                const double px = !m_shown ? 0.0 : id == kIdWidth ? m_shown->GetWidth() : double(m_shown->GetRowCount());
                v = u > 0.0 ? px * m_placedScale * u : 0.0;
            }
            ShpLengthText(this, v, out, capacity);
            return true;
        }
        case kIdScaleX:
        case kIdScaleY:
            if (m_placed) {
                CopyText(u"0.0", out, capacity);
            } else if (!m_shown) {
                CopyText(LangTable().GetText(u"PROP_UNKNOWN"), out, capacity);
            } else {
                FormatNumber(id == kIdScaleX ? GetScaleX() : GetScaleY(), out, capacity, 7, true);
            }
            return true;
        case kIdTransColor:
            FormatText(out, capacity, u"%d, %d, %d", m_transColor & 0xFF, (m_transColor >> 8) & 0xFF,
                       (m_transColor >> 16) & 0xFF);
            return true;
        case kIdPlacedScale: FormatNumber(m_placedScale, out, capacity, 7, true); return true;
        default: return PropTableText(*this, kProps, id, SettingsOf(*this), out, capacity);
    }
}

bool DrDbImageRef::SetPropText(int id, const char16_t* text) {
    if (!text) return false;
    switch (id) {
        // For the ids handled here true means that the id was dealt with, not that the value was
        // taken. Without a shown picture, or with a scale the setter refuses, nothing changes.
        case kIdScaleX: if (m_shown) SetScaleX(ShpParseNumber(text)); return true;
        case kIdScaleY: if (m_shown) SetScaleY(ShpParseNumber(text)); return true;
        case kIdTransColor: {
            // "r, g, b" with each part 0-255.
            long part[3] = {};
            const char16_t* p = text;
            for (int i = 0; i < 3; ++i) {
                while (*p == u' ') ++p;
                bool digits = false;
                long n = 0;
                // Stops as soon as the number exceeds 255, so a long run of digits cannot overflow
                // n: "99999" ends at 999 and is refused below.
                while (*p >= u'0' && *p <= u'9' && n <= 255) {
                    n = n * 10 + (*p++ - u'0');
                    digits = true;
                }
                // A bad part leaves at once. The colour is set only after all three parts have
                // been read, so half a text never changes it.
                if (!digits || n > 255) return true;
                part[i] = n;
                while (*p == u' ') ++p;
                if (i < 2) {
                    if (*p != u',') return true;
                    ++p;
                }
            }
            // Packs the parts with red lowest, the form SetTransColor expects: "255, 128, 0"
            // becomes 0x0080FF.
            SetTransColor(int32_t(part[0] | part[1] << 8 | part[2] << 16));
            return true;
        }
        default: return PropTableParse(*this, kProps, id, SettingsOf(*this), text) >= 0;
    }
}

bool DrDbImageRef::GetPropValue(int id, DrPropValue& s) {
    if (id < kEntPropClassFirst) return GetBaseProp(id, s);
    if (id == kIdImage) {
        // Gives the record both as a handle and by name, the two forms SetPropValue accepts.
        s.handleValue = m_image;
        s.SetString(m_image ? m_image->GetName() : u"");
        return true;
    }
    return PropTableGet(*this, kProps, id, s);
}

int DrDbImageRef::SetPropValue(int id, const DrPropValue& v) {
    if (id < kEntPropClassFirst) return SetBaseProp(id, v);
    // Negative results of the table become 0, so a caller sees 0 for a value that was not set.
    if (id != kIdImage) return std::max(PropTableSet(*this, kProps, id, v), 0);
    DrDbImageTable* table = ImageTableOf(this);
    if (!table) return 0;
    DrDbTableRecord* record = nullptr;
    if (v.kind == kPropHandle) {
        // Only a record of this drawing's image table is taken.
        auto* object = static_cast<CWvObject*>(v.handleValue);
        // Membership in the table is tested first, and only that makes the cast to a table record
        // valid.
        if (object && table->Contains(object)) record = static_cast<DrDbTableRecord*>(object);
    } else if (v.kind == kPropString) {
        record = table->FindByName(v.Text());
    }
    auto* image = dynamic_cast<DrDbImage*>(record);
    // A name or handle that leads to no image record returns 0 and keeps the current image, so a
    // reference cannot be emptied this way.
    return image && SetImage(image) ? 1 : 0;
}
