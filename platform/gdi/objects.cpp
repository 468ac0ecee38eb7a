// The GDI object table: pens, brushes, fonts, bitmaps and regions behind
// never-reused handles, stock objects, reference counting by device
// contexts, and the region functions.

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "core/constants.h"
#include "core/platform.h"
#include "gdi/internal.h"

namespace os {
namespace gdi {

namespace {

// Owns every GDI object, keyed by handle value. Each object sits behind a unique_ptr, so the raw
// pointers given out by lookups survive a rehash and die only when their entry is erased. `next`
// only grows, which is what keeps a deleted handle from coming back as another object.
struct Table {
  std::unordered_map<std::uintptr_t, std::unique_ptr<Object>> objects;
  std::uintptr_t next = 0x20000;
};

// Fixed handle values for objects that are built when first looked up. They all lie below the
// 0x20000 where Table::next starts, so Insert cannot hand out one of them. Stock object 4 is
// 0x1004 and the brush of system colour 5 is 0x1105.
constexpr std::uintptr_t kStockBase = 0x1000;
constexpr std::uintptr_t kSysBrushBase = 0x1100;
constexpr std::uintptr_t kDefaultBitmap = 0x1200;

std::unique_ptr<Object> MakeStock(int index);

Table& T() {
  static Table table;
  return table;
}

std::uintptr_t Key(HGDIOBJ h) { return reinterpret_cast<std::uintptr_t>(h); }

// Stock objects and system-colour brushes are made on first lookup.
Object* MakeOnDemand(std::uintptr_t key) {
  // Stays null for a key outside the fixed ranges, or for a stock index MakeStock does not build.
  // Nothing is stored then, so the lookup simply fails.
  std::unique_ptr<Object> obj;
  if (key >= kStockBase && key < kStockBase + 32) {
    obj = MakeStock(static_cast<int>(key - kStockBase));
  } else if (key >= kSysBrushBase && key < kSysBrushBase + 31) {
    auto b = std::make_unique<BrushObject>();
    // The colour is read once, when the brush is made, and stays with the cached object.
    b->color = GetSysColor(static_cast<int>(key - kSysBrushBase));
    obj = std::move(b);
  } else if (key == kDefaultBitmap) {
    auto b = std::make_unique<BitmapObject>();
    b->surface = Surface::Create(1, 1);
    obj = std::move(b);
  }
  if (!obj) return nullptr;
  // The flag makes DeleteObject leave the object alone, so a fixed handle stays usable for the
  // life of the table.
  obj->stock = true;
  Object* raw = obj.get();
  T().objects.emplace(key, std::move(obj));
  return raw;
}

// Copies at most 31 characters and then writes the terminator, so a longer name is cut and the
// last index written is 31. `face` must not be null; CreateFont checks that before calling.
void SetFace(LOGFONT& lf, const char16_t* face) {
  std::size_t i = 0;
  for (; face[i] && i < 31; ++i) lf.lfFaceName[i] = face[i];
  lf.lfFaceName[i] = 0;
}

// Builds the object behind a stock index, or returns null for an index without one. Members not
// set here keep the defaults of their structs, such as a pen width of 1. Marking and storing the
// object is left to MakeOnDemand.
std::unique_ptr<Object> MakeStock(int index) {
  auto brush = [](COLORREF c, UINT style = BS_SOLID) {
    auto b = std::make_unique<BrushObject>();
    b->style = style;
    b->color = c;
    return b;
  };
  auto pen = [](int style, COLORREF c) {
    auto p = std::make_unique<PenObject>();
    p->style = style;
    p->color = c;
    return p;
  };
  auto font = [](const char16_t* face, int height, int weight, BYTE pitch) {
    auto f = std::make_unique<FontObject>();
    SetFace(f->lf, face);
    f->lf.lfHeight = height;
    f->lf.lfWeight = weight;
    f->lf.lfPitchAndFamily = pitch;
    return f;
  };
  switch (index) {
    case WHITE_BRUSH: return brush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(RGB(0, 0, 0));
    case NULL_BRUSH: return brush(0, BS_NULL);
    case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return pen(PS_NULL, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return font(u"DejaVu Sans Mono", 16, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    case ANSI_VAR_FONT: return font(u"DejaVu Sans", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return font(u"DejaVu Sans", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    // By the LOGFONT convention a negative height gives the character height, while the positive
    // ones above give the cell height, which includes internal leading.
    case DEFAULT_GUI_FONT: return font(u"DejaVu Sans", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    default: return nullptr;
  }
}

}  // namespace

// Takes ownership and returns the new handle. Handles run 0x20000, 0x20004, 0x20008 and so on, and
// the caller's object starts with no selections, so DeleteObject can erase it at once until a
// device context selects it.
HGDIOBJ Insert(std::unique_ptr<Object> obj) {
  Table& t = T();
  const std::uintptr_t key = t.next;
  t.next += 4;
  t.objects.emplace(key, std::move(obj));
  return reinterpret_cast<HGDIOBJ>(key);
}

namespace {
// The common lookup, which also builds fixed-handle objects on demand. It ignores deletePending;
// Lookup adds that test for the public calls that must treat a deleted handle as gone.
Object* Find(HGDIOBJ h) {
  if (!h) return nullptr;
  Table& t = T();
  const auto it = t.objects.find(Key(h));
  return it != t.objects.end() ? it->second.get() : MakeOnDemand(Key(h));
}

// Typed lookups also find objects whose deletion waits for their last
// selection: the device contexts that hold them keep drawing with them.
template <typename T>
T* LookupKind(HGDIOBJ h, Kind k) {
  // The kind is checked before the cast, since a handle carries no type of its own: a pen handle
  // passed as a brush gives null. The cast relies on each object struct setting its own kind in
  // its constructor.
  Object* o = Find(h);
  return o && o->kind == k ? static_cast<T*>(o) : nullptr;
}
}  // namespace

Object* Lookup(HGDIOBJ h) {
  Object* o = Find(h);
  return o && !o->deletePending ? o : nullptr;
}

PenObject* LookupPen(HGDIOBJ h) { return LookupKind<PenObject>(h, Kind::Pen); }
BrushObject* LookupBrush(HGDIOBJ h) { return LookupKind<BrushObject>(h, Kind::Brush); }
FontObject* LookupFont(HGDIOBJ h) { return LookupKind<FontObject>(h, Kind::Font); }
BitmapObject* LookupBitmap(HGDIOBJ h) { return LookupKind<BitmapObject>(h, Kind::Bitmap); }
RegionObject* LookupRegion(HGDIOBJ h) { return LookupKind<RegionObject>(h, Kind::Region); }

// Counts a selection only for an object already in the table. It does not build one on demand, so
// a fixed handle that was never looked up is left uncounted.
void AddRef(HGDIOBJ h) {
  if (!h) return;
  const auto it = T().objects.find(Key(h));
  if (it != T().objects.end()) ++it->second->selections;
}

void Release(HGDIOBJ h) {
  if (!h) return;
  Table& t = T();
  const auto it = t.objects.find(Key(h));
  if (it == t.objects.end()) return;
  Object& o = *it->second;
  // The guard keeps the count from going below zero, for instance when a stock object was selected
  // before it existed in the table and AddRef could not count it.
  if (o.selections > 0) --o.selections;
  // Completes a DeleteObject that was put off while the object was selected. `o` refers into the
  // erased entry and must not be used after this.
  if (o.selections == 0 && o.deletePending) t.objects.erase(it);
}

// Only forms the handle; the bitmap and its surface come into being at the first lookup.
HBITMAP DefaultBitmap() { return reinterpret_cast<HBITMAP>(kDefaultBitmap); }

HBRUSH ResolveBrush(HBRUSH brush) {
  const auto v = reinterpret_cast<std::uintptr_t>(brush);
  // Values 1 to 31 stand for colour indexes 0 to 30, so 6 becomes the brush of colour 5. Real
  // handles start at 0x1000 and pass through unchanged, as does null.
  if (v >= 1 && v <= 31) return GetSysColorBrush(static_cast<int>(v - 1));
  return brush;
}

int RegionType(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace gdi

using namespace gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
  const int s = style & PS_STYLE_MASK;
  // Styles past PS_INSIDEFRAME are refused after masking, so bits outside PS_STYLE_MASK do not
  // cause a failure by themselves.
  if (s > PS_INSIDEFRAME) return nullptr;
  auto p = std::make_unique<PenObject>();
  p->style = s;
  // A negative width becomes 0 and a huge one 4096, instead of failing the call.
  p->width = std::clamp(width, 0, 4096);
  // Keeps the three colour bytes and drops the top byte, so GetObject later reports the colour
  // without any flag bits the caller put there.
  p->color = color & 0xFFFFFF;
  return static_cast<HPEN>(Insert(std::move(p)));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  // Only the x part of lopnWidth is the pen's width; y is ignored.
  return lp ? CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_unique<BrushObject>();
  b->color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(Insert(std::move(b)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto b = std::make_unique<BrushObject>();
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(Insert(std::move(b)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_NULL: {
      auto b = std::make_unique<BrushObject>();
      b->style = BS_NULL;
      return static_cast<HBRUSH>(Insert(std::move(b)));
    }
    default: return nullptr;
  }
}

// Returns a fixed handle without touching the table. The brush is shared and marked as stock when
// it is built, so deleting it reports success and changes nothing.
HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index > 30) return nullptr;
  return reinterpret_cast<HBRUSH>(kSysBrushBase + static_cast<std::uintptr_t>(index));
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return nullptr;
  auto f = std::make_unique<FontObject>();
  f->lf = *lf;
  // The caller's array may lack a terminator, so the last element is forced to zero before
  // anything reads the name as a string.
  f->lf.lfFaceName[31] = 0;
  f->lf.lfHeight = std::clamp(f->lf.lfHeight, -16384, 16384);
  return static_cast<HFONT>(Insert(std::move(f)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char16_t* face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  // The DWORD switches are reduced to 0 or 1, since a plain cast to BYTE would turn a value such
  // as 0x100 into 0.
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  lf.lfStrikeOut = strikeOut ? 1 : 0;
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // With a null face the name keeps LOGFONT's own default. CreateFontIndirect then applies the
  // height limits to the finished structure.
  if (face) SetFace(lf, face);
  return CreateFontIndirect(&lf);
}

HGDIOBJ GetStockObject(int index) {
  // Refuses the unused indexes inside the range as well, so the caller gets null at once instead
  // of a handle that no lookup could resolve.
  if (index < 0 || index > DEFAULT_GUI_FONT || index == 9 || index == 15) return nullptr;
  return reinterpret_cast<HGDIOBJ>(kStockBase + static_cast<std::uintptr_t>(index));
}

// A selected object is only marked: its handle stops working for Lookup, while the typed lookups
// still find it for the device contexts that hold it, and the last Release erases it. A second
// delete of the same handle therefore returns false.
BOOL DeleteObject(HGDIOBJ obj) {
  Object* o = Lookup(obj);
  if (!o) return false;
  if (o->stock) return true;
  if (o->selections > 0) {
    o->deletePending = true;
    return true;
  }
  T().objects.erase(Key(obj));
  return true;
}

UINT GetObjectType(HGDIOBJ obj) {
  Object* o = Lookup(obj);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
  }
  return 0;
}

int GetObject(HGDIOBJ obj, int size, void* out) {
  Object* o = Lookup(obj);
  if (!o || size < 0) return 0;
  // Follows the GetObject contract: a null buffer asks for the size needed, a buffer that is too
  // small gets nothing and returns 0, and otherwise the whole structure is copied and its size
  // returned.
  auto give = [&](const auto& value) {
    const int n = static_cast<int>(sizeof value);
    if (!out) return n;
    if (size < n) return 0;
    std::memcpy(out, &value, sizeof value);
    return n;
  };
  switch (o->kind) {
    case Kind::Pen: {
      const auto* p = static_cast<PenObject*>(o);
      LOGPEN lp;
      lp.lopnStyle = static_cast<UINT>(p->style);
      lp.lopnWidth = Point{p->width, 0};
      lp.lopnColor = p->color;
      return give(lp);
    }
    case Kind::Brush: {
      const auto* b = static_cast<BrushObject*>(o);
      LOGBRUSH lb;
      lb.lbStyle = b->style;
      lb.lbColor = b->color;
      lb.lbHatch = static_cast<UINT_PTR>(b->hatch);
      return give(lb);
    }
    case Kind::Font:
      return give(static_cast<FontObject*>(o)->lf);
    case Kind::Bitmap: {
      const auto* b = static_cast<BitmapObject*>(o);
      const Surface& s = *b->surface;
      BITMAP bm;
      bm.bmWidth = s.Width();
      bm.bmHeight = s.Height();
      bm.bmWidthBytes = static_cast<std::int32_t>(s.Stride());
      bm.bmBitsPixel = static_cast<WORD>(s.BitsPerPixel());
      // Pixel memory is exposed only for DIB sections; other bitmaps report null bits.
      bm.bmBits = b->dibSection ? const_cast<std::uint8_t*>(s.Bits()) : nullptr;
      // The larger structure is given only when the buffer has room for it. A caller passing
      // sizeof(BITMAP), or a null buffer to ask for the size, gets the BITMAP answer even for a
      // DIB section.
      if (b->dibSection && out && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds;
        ds.dsBm = bm;
        ds.dsBmih.biWidth = s.Width();
        // The sign carries the row order: a 10-row image is 10 when stored bottom-up and -10 when
        // stored top-down.
        ds.dsBmih.biHeight = s.BottomUp() ? s.Height() : -s.Height();
        ds.dsBmih.biBitCount = static_cast<WORD>(s.BitsPerPixel());
        ds.dsBmih.biSizeImage = static_cast<DWORD>(s.ByteSize());
        return give(ds);
      }
      return give(bm);
    }
    case Kind::Region:
      return 0;
  }
  return 0;
}

// Returns shared ownership, so the surface outlives the bitmap object for as long as the caller
// holds the pointer.
std::shared_ptr<Surface> GetBitmapSurface(HBITMAP bitmap) {
  BitmapObject* b = LookupBitmap(bitmap);
  return b ? b->surface : nullptr;
}

// ---- regions --------------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto r = std::make_unique<RegionObject>();
  // Edges may come in either order: left 10 and right 2 give the columns 2 to 9. Equal edges make
  // SafeRect return an empty rectangle, so the result is a valid handle to an empty region.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  r->region = QRegion(SafeRect(left, top, right, bottom));
  return static_cast<HRGN>(Insert(std::move(r)));
}

HRGN CreateRectRgnIndirect(const Rect* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const Point* points, int count, int fillMode) {
  if (!points || count < 0) return nullptr;
  auto r = std::make_unique<RegionObject>();
  // Fewer than three points enclose nothing, but the call still succeeds with an empty region.
  // Otherwise the polygon is rasterised, within limits running from -kMaxSide up to 2 * kMaxSide
  // on both axes.
  if (count >= 3) {
    std::vector<Point> poly(points, points + count);
    r->region = ToRegion(FillMask({poly}, fillMode, QRect(-Surface::kMaxSide, -Surface::kMaxSide,
                                                          3 * Surface::kMaxSide, 3 * Surface::kMaxSide)));
  }
  return static_cast<HRGN>(Insert(std::move(r)));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  RegionObject* d = LookupRegion(dest);
  RegionObject* a = LookupRegion(src1);
  if (!d || !a) return ERROR;
  // Copying needs no second source, so src2 is looked up only after this case.
  if (mode == RGN_COPY) {
    d->region = a->region;
    return RegionType(d->region);
  }
  RegionObject* b = LookupRegion(src2);
  if (!b) return ERROR;
  // Each operation builds a new region before assigning it, so `dest` may also be one of the
  // sources. An unknown mode leaves it untouched.
  switch (mode) {
    case RGN_AND: d->region = a->region.intersected(b->region); break;
    case RGN_OR: d->region = a->region.united(b->region); break;
    case RGN_XOR: d->region = a->region.xored(b->region); break;
    case RGN_DIFF: d->region = a->region.subtracted(b->region); break;
    default: return ERROR;
  }
  return RegionType(d->region);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  RegionObject* r = LookupRegion(rgn);
  if (!r) return ERROR;
  r->region.translate(dx, dy);
  return RegionType(r->region);
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  RegionObject* r = LookupRegion(rgn);
  if (!r) return false;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Replaces the contents in place, so the handle stays the same for whoever holds it.
  r->region = QRegion(SafeRect(left, top, right, bottom));
  return true;
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  RegionObject* r = LookupRegion(rgn);
  return r && r->region.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN rgn, const Rect* rect) {
  RegionObject* r = LookupRegion(rgn);
  if (!r || !rect || rect->IsEmpty()) return false;
  return r->region.intersects(SafeRect(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL EqualRgn(HRGN a, HRGN b) {
  RegionObject* ra = LookupRegion(a);
  RegionObject* rb = LookupRegion(b);
  // Two invalid handles do not count as equal; both must name regions.
  return ra && rb && ra->region == rb->region;
}

int GetRgnBox(HRGN rgn, Rect* rect) {
  RegionObject* r = LookupRegion(rgn);
  if (!r || !rect) return ERROR;
  // QRect's right() and bottom() are inclusive, so the exclusive edges are computed from the size:
  // left 2 and width 8 give a right edge of 10. An empty region gives a zero rectangle.
  const QRect b = r->region.boundingRect();
  *rect = r->region.isEmpty() ? Rect{} : Rect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  return RegionType(r->region);
}

BOOL GdiFlush() { return true; }

}  // namespace os
