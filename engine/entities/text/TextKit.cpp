// Shared pieces of the text entities: see TextKit.h.
#include "entities/text/TextKit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/TextHelpers.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/entity/DrEntityCreate.h"
#include "database/styles/DrFontLink.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrRecordHandle.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/basic/DrPropText.h"
#include "database/undo/DrEntReport.h"
#include "entities/fonts/CWvFont.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGePolyline.h"
#include "geometry/CGeRect.h"

namespace {

bool IsDecimal(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Up to count hexadecimal digits, stopping at the first other unit; false
// without a digit.
bool ScanHex(std::u16string_view s, size_t at, size_t count, uint32_t& out) {
    out = 0;
    size_t read = 0;
    for (; read < count && at + read < s.size(); ++read) {
        const int v = HexValue(s[at + read]);
        if (v < 0) break;
        out = out * 16 + uint32_t(v);
    }
    return read > 0;
}

// Maps the digit of an \M+ code to the page number that MultiByteToWideCodePage takes. 3 and 4
// share a page, and 0, 2 and 6 to 9 fall to 16.
int CodePageOfDigit(int d) {
    switch (d) {
        case 1: return 13;
        case 3:
        case 4: return 15;
        case 5: return 14;
        default: return 16;
    }
}

int& MinimumSize() {
    static int size = 2;
    return size;
}

// 0 means that no pick size is set; TextHitItems then uses a fixed curve resolution instead.
double& PickPixelSize() {
    static double size = 0.0;
    return size;
}

}  // namespace

// ---- Contents and display text ----

std::u16string TextPrintable(const char16_t* text, size_t maxUnits) {
    std::u16string out;
    if (!text) return out;
    // The limit counts kept units, so dropped control characters do not use it up: with maxUnits
    // 2, a tab followed by AB still gives AB.
    for (const char16_t* p = text; *p && out.size() < maxUnits; ++p)
        if (*p >= 32) out.push_back(*p);
    return out;
}

// At each position the %% codes are tried first, then \U+, then \M+; a unit that starts none of
// them is copied as it stands, so an unknown or unfinished code shows literally. Output is not
// scanned again: %%%%D gives %%D, because the first three units become one percent sign and the
// last two are copied.
std::u16string TextDisplayOf(std::u16string_view c) {
    std::u16string out;
    const size_t n = c.size();
    size_t i = 0;
    while (i < n) {
        // The shortest code takes three units, so with fewer left the rest is copied, and c[i + 2]
        // below stays in range.
        if (i + 2 >= n) {
            out.push_back(c[i++]);
            continue;
        }
        if (c[i] == u'%' && c[i + 1] == u'%') {
            const char16_t k = c[i + 2];
            switch (k) {
                case u'O': case u'o': case u'U': case u'u': i += 3; continue;
                case u'D': case u'd': out.push_back(u'\u00B0'); i += 3; continue;
                case u'P': case u'p': out.push_back(u'\u00B1'); i += 3; continue;
                case u'C': case u'c': out.push_back(u'\u2205'); i += 3; continue;
                case u'%': out.push_back(u'%'); i += 3; continue;
                default: break;
            }
            // Three decimal digits name a character: %%065 gives 0 + 60 + 5 = 65, the letter A.
            // 000 and 256 to 299 fail the range test and are copied as text.
            if (k >= u'0' && k <= u'2' && i + 4 < n && IsDecimal(c[i + 3]) && IsDecimal(c[i + 4])) {
                const int v = 100 * (k - u'0') + 10 * (c[i + 3] - u'0') + (c[i + 4] - u'0');
                if (v >= 1 && v <= 255) {
                    out.push_back(char16_t(v));
                    i += 5;
                    continue;
                }
            }
        }
        // Prefix and four digits make seven units, so \U+00B0 becomes the degree sign. Without a
        // hexadecimal digit right after the plus the code stays as text.
        if (i + 7 <= n && c[i] == u'\\' && c[i + 1] == u'U' && c[i + 2] == u'+') {
            uint32_t code = 0;
            if (ScanHex(c, i + 3, 4, code)) {
                out.push_back(char16_t(code));
                i += 7;
                continue;
            }
        }
        // Eight units: the prefix, a code page digit and two bytes in hexadecimal. In \M+182A0 the
        // digit 1 picks the page and the bytes are 82 and A0.
        if (i + 8 <= n && c[i] == u'\\' && c[i + 1] == u'M' && c[i + 2] == u'+' && IsDecimal(c[i + 3])) {
            uint32_t b1 = 0, b2 = 0;
            // All four digits are tested first, since ScanHex alone is content with one digit of a
            // pair.
            if (HexValue(c[i + 4]) >= 0 && HexValue(c[i + 5]) >= 0 && HexValue(c[i + 6]) >= 0 &&
                HexValue(c[i + 7]) >= 0 && ScanHex(c, i + 4, 2, b1) && ScanHex(c, i + 6, 2, b2)) {
                const char bytes[3] = {char(b1), char(b2), 0};
                char16_t wide[4] = {};
                if (MultiByteToWideCodePage(bytes, wide, 4, CodePageOfDigit(c[i + 3] - u'0')) > 0 && wide[0]) {
                    out.push_back(wide[0]);
                    i += 8;
                    continue;
                }
            }
        }
        out.push_back(c[i++]);
    }
    return out;
}

// An empty text counts as blank. Only the plain space does so among characters; a tab or a
// non-breaking space makes the text not blank.
bool TextIsBlank(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' '; });
}

// ---- Styles and fonts ----

double TextStyleFallback(double own, const DrDbTextStyle* style, double (DrDbTextStyle::*get)() const, bool raw) {
    // An own value of exactly 0 stands for "take the style's": own 0 with a style value of 2.5
    // gives 2.5, but 0 when raw is asked or there is no style.
    if (!raw && own == 0.0 && style) return (style->*get)();
    return own;
}

CWvFont* TextStyleFont(const DrDbTextStyle* style) {
    if (!style) return nullptr;
    // The handle is untyped and the cast checks nothing, so a text style's font handle must point
    // to a CWvFont.
    return static_cast<CWvFont*>(style->GetFont().GetHandle());
}

// A null style gives the default look. A style without a font still fills windowsFont, but the
// detail and outline flags need the font object. outlinesOnly builds on outline and so comes after
// it.
DrTextLook TextLookOf(const DrDbTextStyle* style) {
    DrTextLook look;
    look.font = TextStyleFont(style);
    if (!style) return look;
    look.windowsFont = style->IsWindowsFont();
    if (look.font) {
        look.detailLevels = look.font->m_winFont != 0 || look.font->m_pointFlags != 0;
        look.outline = look.font->m_winFont != 0 || look.font->m_outline != 0;
    }
    look.outlinesOnly = look.outline && !style->IsSolid();
    return look;
}

static DrDbSymbolTable* StyleTable(DrDrawing* drawing) {
    return drawing ? drawing->GetTable(kTableTextStyle) : nullptr;
}

DrDbTextStyle* TextStyleById(DrDrawing* drawing, uint64_t id) {
    DrDbSymbolTable* t = StyleTable(drawing);
    // The cast turns a record of another class into null, here and in the two lookups below.
    return t ? dynamic_cast<DrDbTextStyle*>(t->FindById(id)) : nullptr;
}

DrDbTextStyle* TextStyleBySerial(DrDrawing* drawing, int64_t serial) {
    DrDbSymbolTable* t = StyleTable(drawing);
    return t ? dynamic_cast<DrDbTextStyle*>(t->FindBySerial(serial)) : nullptr;
}

DrDbTextStyle* TextStyleByName(DrDrawing* drawing, const char16_t* name) {
    DrDbSymbolTable* t = StyleTable(drawing);
    return t && name ? dynamic_cast<DrDbTextStyle*>(t->FindByName(name)) : nullptr;
}

DrDbTextStyle* TextStyleFromHandle(void* handle) {
    return dynamic_cast<DrDbTextStyle*>(RecordFromHandle(handle, kTableTextStyle));
}

void TextStyleToValue(DrDbTextStyle* style, DrPropValue& value) {
    value.handleValue = style;
    value.SetString(style ? style->GetName() : u"");
}

DrDbTextStyle* TextStyleFromValue(DrDrawing* drawing, const DrPropValue& value) {
    if (value.kind == kPropHandle) return TextStyleFromHandle(value.handleValue);
    if (value.kind == kPropString) return TextStyleByName(drawing, value.Text());
    return nullptr;
}

void TextPropCopy(std::u16string_view text, char16_t* out, size_t capacity) {
    // One unit is kept for the terminator: with capacity 4, Arial becomes Ari. The capacity must
    // be at least 1, as the subtraction is unsigned.
    const size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.begin(), n, out);
    out[n] = 0;
}

void TextLengthOrByStyle(const DrDrawingSettings& s, bool byStyle, double v, char16_t* out, size_t capacity) {
    if (byStyle) TextPropCopy(LangTable().GetText(u"PROP_BYSTYLE"), out, capacity);
    else PropLengthText(s, v, out, capacity);
}

void TextStyleListItems(DrPropRowDef& def, DrDrawing* drawing) {
    DrDbSymbolTable* t = StyleTable(drawing);
    if (!t) return;
    // The items are serials, which TextStyleBySerial turns back into styles. Sorting comes after
    // the cut at kMaxItems, so with more styles than that the last ones in table order are left
    // out.
    for (DrDbTableRecord* r = t->GetFirstRecord(); r && def.itemCount < DrPropRowDef::kMaxItems;
         r = DrDbSymbolTable::NextRecord(r))
        def.AddItem(r->GetSerial());
    def.SortList(drawing);
}

// ---- Display ----

int TextMinimumSize() { return MinimumSize(); }

bool SetTextMinimumSize(int pixels) {
    if (pixels < 3 || pixels > 15) return false;
    MinimumSize() = pixels;
    return true;
}

double TextPickPixelSize() { return PickPixelSize(); }
void SetTextPickPixelSize(double size) { PickPixelSize() = size; }

// One flag for the whole process, read and written through the reference; whoever sets it must
// also clear it.
bool& TextGripDragActive() {
    static bool active = false;
    return active;
}

// The first rule that fits decides. Resolution mode 1 gives fixed values; a positive curve
// resolution is taken as it is; a curve resolution or view scale of 0 takes the drawing's setting.
// Otherwise the size on screen counts: 0 below the minimum size, 1 up to 20 pixels or for fonts
// without detail levels, and above that TextQualityForPixels chooses.
DrTextQuality TextQualityFor(const CDispBuffer& buffer, double h, bool detailLevels,
                             const DrDrawingSettings& settings) {
    DrTextQuality q;
    if (buffer.m_resolutionMode == 1) {
        q.pixels = 10;
        q.quality = 0;
        return q;
    }
    const double step = buffer.m_viewScale;
    if (step > 0.0) {
        const uint64_t n = GetSegmentCount(std::fabs(h), buffer.m_chain, step);
        // The cap at 2 to the power 30 keeps the cast within the range of int.
        q.pixels = int(std::min<uint64_t>(n, 1u << 30));
    }
    const int r = buffer.m_curveResolution;
    if (r > 0) {
        q.quality = r;
    } else if (r == 0 || step == 0.0) {
        q.quality = settings.textCurveResolution;
    } else if (GetPixelLength(std::fabs(h), buffer.m_chain, step) < TextMinimumSize()) {
        // Boxes by the height itself, not its rounded pixel count.
        q.quality = 0;
    } else if (!detailLevels || q.pixels <= 20) {
        q.quality = 1;
    } else {
        q.quality = TextQualityForPixels(q.pixels, TextMinimumSize());
    }
    return q;
}

// The tests go from font to style to entity, so a style that is not solid gives 17 whatever the
// entity's fill flag or width. The width counts only for a filled entity, where it raises 7 to 15.
uint32_t TextPartRequest(const DrDbEntity& e, const DrTextLook& look) {
    if (!look.outline) return 0;
    if (look.outlinesOnly) return 17;
    if (!e.HasFlag(kEntFlagFilled)) return 1;
    return e.GetWidth() != 0 ? 15 : 7;
}

void TextAddGlyph(CDispPartBuffer& item, const CWvGlyph& glyph, const CWvTextParams& params,
                  uint32_t request, int quality) {
    // The glyph is built in temporary arrays no larger than the room left in the item, then copied
    // over part by part. A full item drops the glyph without notice.
    const int64_t freePoints = item.m_pointCapacity - item.m_pointCount;
    const int64_t freeParts = item.m_partCapacity - item.m_partCount;
    if (freePoints <= 0 || freeParts <= 0) return;
    std::vector<CGePoint> points(size_t(std::min<int64_t>(freePoints, kDispMainPoints)));
    std::vector<int32_t> sizes(size_t(std::min<int64_t>(freeParts, kDispMainParts)));
    std::vector<uint8_t> kinds(sizes.size());
    CWvDispTarget target{points.data(), int32_t(points.size()), 0, sizes.data(), kinds.data(),
                         int32_t(sizes.size()), 0};
    CWvFont::AddTextToDispBuffer(glyph, params, target, request, quality);
    int64_t at = 0;
    // The points of all parts lie one after another, so the running sum of the sizes is each
    // part's start: parts of 4 and 3 points start at 0 and 4.
    for (int32_t k = 0; k < target.partCount; ++k) {
        item.AddPoints(points.data() + at, uint64_t(sizes[size_t(k)]), kinds[size_t(k)]);
        at += sizes[size_t(k)];
    }
}

// The points are changed in place, so call this once for an item, after its last glyph is added; a
// second call would transform them again. Without an insertion chain they stay as they are.
void TextMapItem(const CDispBuffer& buffer, CDispPartBuffer& item) {
    if (!buffer.m_chain || !item.m_points) return;
    for (int64_t i = 0; i < item.m_pointCount; ++i) ApplyInsXform(item.m_points[size_t(i)], buffer.m_chain);
}

// Made at first use and then shared by all callers, so only one may use it at a time. A tess
// callback running inside TextHitItems must not call TextHitItems again, since that would clear
// the buffer being filled.
CDispBuffer& TextScratchBuffer() {
    static std::unique_ptr<CDispBuffer> buffer;
    if (!buffer) {
        buffer = std::make_unique<CDispBuffer>();
        buffer->Init();
    }
    return *buffer;
}

// Extents wholly inside the rectangle hit without any tessellation, and a window selection or
// separate extents miss just as cheaply. Only the rest is tessellated, by tess with self as its
// first argument, and tested item by item.
bool TextHitItems(const CGeRect& e, const CGeRect& rect, bool crossing, bool pointPick,
                  void (*tess)(void*, CDispBuffer&), void* self) {
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    if (!crossing || !e.Overlaps(rect)) return false;
    CDispBuffer& b = TextScratchBuffer();
    b.Clear();
    int64_t selected = -1;
    // A point pick takes two passes: a rough one finds the first item that holds the centre or
    // meets the rectangle, and a finer one tests that item alone. Other crossings take one pass
    // over the items.
    if (pointPick) {
        b.m_resolutionMode = 1;
        tess(self, b);
        const CGePoint centre = rect.GetCenter();
        const int64_t n = std::min<int64_t>(b.m_itemCount, b.SubBufferCount());
        for (int64_t i = 0; i < n && selected < 0; ++i) {
            CDispPartBuffer& item = b.SubBuffer(int(i));
            if (item.m_partCount == 0) continue;
            if (item.ContainsPoint(centre, false, true) != 0 || item.IntersectsRect(rect)) selected = i;
        }
        if (selected < 0) {
            b.Clear();
            return false;
        }
        b.Clear();
        b.m_charFilter = selected;
        const double pick = TextPickPixelSize();
        if (pick > 0.0) {
            // A curve resolution of -1 with a view scale sends TextQualityFor to its choice by
            // size on screen.
            b.m_curveResolution = -1;
            b.m_viewScale = pick;
        } else {
            b.m_curveResolution = 3;
        }
    } else {
        b.m_curveResolution = 1;
    }
    tess(self, b);
    bool hit = false;
    const int64_t n = std::min<int64_t>(b.m_itemCount, b.SubBufferCount());
    // The chosen item is looked up under its index from the first pass, so tess must keep the same
    // numbering when m_charFilter is set.
    if (selected >= 0) {
        hit = selected < n && b.SubBuffer(int(selected)).IntersectsRect(rect);
    } else {
        for (int64_t i = 0; i < n && !hit; ++i) hit = b.SubBuffer(int(i)).IntersectsRect(rect);
    }
    b.Clear();
    return hit;
}

// ---- One line of text ----

double TextLineLength(const DrDbTextStyle* style, std::u16string_view display, double h, double w) {
    CWvFont* font = TextStyleFont(style);
    if (!font) return 0.0;
    double pen = 0.0, ink = 0.0;
    for (char16_t ch : display) {
        const CWvGlyph* g = font->GetGlyph(ch, true);
        if (!g) continue;
        ink = pen + h * w * g->m_inkWidth;
        pen += h * w * g->m_advance;
    }
    return ink;
}

double TextAddLine(CDispPartBuffer& out, const DrDbTextStyle* style, std::u16string_view text,
                   const CGePoint& start, double h, double w, double angle, int quality) {
    const DrTextLook look = TextLookOf(style);
    if (!look.font) return 0.0;
    const std::u16string display = TextDisplayOf(text);
    CWvTextParams params;
    params.baseX = start.x;
    params.baseY = start.y;
    params.height = h;
    params.widthFactor = w;
    params.rotation = angle;
    // There is no entity to ask for fill or width here, so an outline font gets the request that
    // TextPartRequest gives an unfilled entity.
    const uint32_t request = look.outline ? 1 : 0;
    for (char16_t ch : display) {
        const CWvGlyph* g = look.font->GetGlyph(ch, true);
        if (!g) continue;
        // A space draws nothing, yet its glyph still advances the base held in params, which keeps
        // the words apart.
        if (ch != u' ') TextAddGlyph(out, *g, params, request, quality);
        CWvFont::AdvanceBase(*g, params);
    }
    return TextLineLength(style, display, h, w);
}

// ---- Explode ----

DrDbEntity* TextMakePolyline(const DrDbEntity& source, const CGePolyline& list, int32_t fitKind,
                             bool rawFlags, bool closed) {
    DrDbBlock* block = source.GetBlock();
    if (!block || list.GetCount() == 0) return nullptr;
    auto* made = static_cast<DrDbPolyline*>(DrDbPolyline::Create(block));
    {
        // The setup lives only in this scope, so it is over before the source's properties are
        // copied and the polyline is reported.
        DrCreateSetup setup(block, made);
        if (!setup.Entity()) return nullptr;
        made->SetFitType(fitKind);
        made->SetClosed(closed);
        made->SetBuilding(true);
        for (const CGeVertex* v = list.GetFirst(); v; v = v->Next())
            made->AddVertex(v->GetPoint(), rawFlags && v->kind == 0 ? 1.0 : 0.0, 0.0, 0.0);
        made->SetBuilding(false);
        setup.Finish(false);
    }
    made->CopyBaseFrom(source, true, true);
    // A polyline is no text, whatever the source's flags say.
    made->SetFlag(kEntFlagTextKind, false);
    // Set again after CopyBaseFrom, so that the closed argument decides and not the source.
    made->SetFlag(kEntFlagClosed, closed);
    made->Regen();
    // Finish(false) left the polyline unreported; the report comes last so that it covers the
    // finished entity.
    ReportEntityAdded(*made);
    return made;
}
