/*
 * Turns UTF-16 text into glyph contours and hands them, glyph by glyph, to the window's polygon
 * and polyline painters. A drawing function takes its font from PaintFontOf, fixes one detail
 * level for the text, lays each glyph out into a GlyphOutline and lets a GlyphPen draw it.
 * Straight text keeps its position in the CWvTextParams, which AdvanceBase moves on after a glyph;
 * arc text computes a new base for each glyph, and barcode captions are laid out at the origin and
 * moved afterwards. Alignment and fitting first measure the text through the same layout at angle
 * 0.
 */
#include "view/DrPaintText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "base/DrLiveHandleWalk.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/CWvGlyph.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "geometry/CGeRect.h"
#include "geometry/CItemPline.h"
#include "geometry/GeAngle.h"
#include "view/DrPaintContext.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowParts.h"

namespace {

// The contours of one laid-out glyph with their extents.
struct GlyphOutline {
    CWvList items;
    // Starts inverted, so the first vertex sets all four sides. An outline without contours stays
    // inverted, so callers check Empty() before they use the extents.
    CGeRect extents{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    bool Empty() const { return items.GetHead() == nullptr; }
    void Include(const CGePolyline& pline) {
        for (const CGeVertex* v = pline.GetFirst(); v; v = v->Next()) {
            extents.xmin = std::min(extents.xmin, v->x);
            extents.ymin = std::min(extents.ymin, v->y);
            extents.xmax = std::max(extents.xmax, v->x);
            extents.ymax = std::max(extents.ymax, v->y);
        }
    }
};

void Layout(const CWvGlyph& glyph, const CWvTextParams& params, int level, GlyphOutline& out) {
    LayoutPaintGlyph(glyph, params, level, out.items);
    // The cast relies on LayoutPaintGlyph adding nothing but CItemPline to the list; out has to
    // start empty, or older contours would count into the extents again.
    for (const CWvObject* o = out.items.GetHead(); o; o = o->m_next) out.Include(static_cast<const CItemPline*>(o)->m_pline);
}

// How the glyphs of one text are drawn.
struct GlyphPen {
    // Holds references to the window and the context, so a pen must not outlive the call it was
    // made in.
    DrWindow& window;
    const DrPaintContext& pc;
    os::HDC dc;
    int level;
    bool fill;
    bool border;
    // May be set only when the glyphs are laid out at their final place: the test uses the extents
    // taken during layout, which do not follow vertices moved later.
    bool cull;

    void Draw(GlyphOutline& glyph) const {
        if (glyph.Empty()) return;
        if (cull && !glyph.extents.Overlaps(window.VisibleRect())) return;
        if (fill)
            window.Primitives().DrawMpgon(pc, dc, glyph.items, true, border);
        else window.DrawPolylineSet(dc, glyph.items);
    }
};

GlyphPen PenFor(DrWindow& window, const DrPaintContext& pc, os::HDC dc, const CWvFont& font,
                const DrPaintTextSettings& t, double height, bool cull) {
    const int level = PaintTextLevel(window, pc, height);
    // Filling needs the setting, a font with a nonzero m_outline and a level above 0; at level 0
    // the glyphs are boxes and are drawn as plain lines.
    return GlyphPen{window, pc, dc, level, t.filled && font.m_outline != 0 && level != 0, t.border, cull};
}

// The ink width of a glyph in heights (0.01 for a glyph without ink).
double BoxWidth(const CWvGlyph& glyph) { return glyph.m_inkWidth == 0.0 ? 0.01 : glyph.m_inkWidth; }

}  // namespace

void LayoutPaintGlyph(const CWvGlyph& glyph, const CWvTextParams& params, int level, CWvList& items) {
    for (uint32_t contour = 0;; ++contour) {
        auto* item = new CItemPline();
        // Contours are asked for by rising number until the font has no more, which is how the
        // loop ends; the item made for that last, failed request is deleted here. A glyph without
        // contours therefore leaves items unchanged.
        if (!CWvFont::TextToPolylines(glyph, params, contour, item->m_pline, level)) {
            delete item;
            break;
        }
        if (level == 0) {
            // The box comes back with its first corner repeated.
            CGePolyline& box = item->m_pline;
            // A box of five vertices loses the repeated corner, because the closed flag already
            // draws the last side; one that comes with four is left alone.
            if (box.m_count > 4) box.DeleteLastVertex();
            box.m_closed = true;
        }
        items.Add(item);
        if (level == 0) break;
    }
}

CWvTextParams PaintTextParams(const DrPaintTextSettings& t, double x, double y) {
    CWvTextParams p;
    p.baseX = x;
    p.baseY = y;
    p.height = t.height;
    p.widthFactor = t.widthFactor;
    // The layout advances by height x width factor x (advance + spacing),
    // the unit the setting is kept in.
    p.charSpacing = t.spacing;
    p.rotation = t.angle;
    p.obliquing = t.oblique;
    p.upsideDown = t.upsideDown ? 1 : 0;
    p.backward = t.backward ? 1 : 0;
    return p;
}

int PaintTextLevel(const DrWindow& window, const DrPaintContext& pc, double height) {
    // A larger pixel size gives fewer pixels and so a coarser level. Height 10 at 0.5 units a
    // pixel is 20 pixels; while panning with coarse texts the pixel counts as 1.5 units and the
    // same text as 7 pixels, which is below the limit of 9 for boxes.
    double pixel = window.ScaleX();
    if (window.Cursor().panning && pc.options.panCoarseTexts) pixel *= 3.0;
    // Written as a negation so that a NaN pixel size also ends here, before the division.
    if (!(pixel > 0.0)) return 0;
    const double n = height / pixel + 0.5;
    // Limited before the cast, since converting a double beyond the range of int is undefined;
    // negative and NaN heights give 0 pixels.
    const int pixels = n >= 2e9 ? 2000000000 : n > 0.0 ? int(n) : 0;
    return TextQualityForPixels(pixels, 9);
}

uint32_t PlacementTextAlign(int32_t placement) {
    // The remainder by 3 is the column (left, centre, right) and the quotient the row (bottom,
    // baseline, top). Placement 5 has remainder 2 and quotient 1: baseline right. This row order
    // belongs to DC text and differs from the alignment rows in DrawTextWith, where row 1 is half
    // the text height.
    switch (placement) {
    case 1: return os::TA_BOTTOM | os::TA_CENTER;
    case 2: return os::TA_BOTTOM | os::TA_RIGHT;
    case 3: return os::TA_BASELINE | os::TA_LEFT;
    case 4: return os::TA_BASELINE | os::TA_CENTER;
    case 5: return os::TA_BASELINE | os::TA_RIGHT;
    case 6: return os::TA_TOP | os::TA_LEFT;
    case 7: return os::TA_TOP | os::TA_CENTER;
    case 8: return os::TA_TOP | os::TA_RIGHT;
    default: return os::TA_BOTTOM | os::TA_LEFT;
    }
}

CWvFont* PaintFontOf(const DrWindow& window) { return window.Paint().font ? window.Paint().font : GetLoadedFont(0); }

void ForgetPaintFont(const CWvFont* font) {
    if (!font) return;
    for (const void* handle : CollectLiveHandles(DrLiveKind::Window)) {
        auto* window = static_cast<DrWindow*>(const_cast<void*>(handle));
        // Fonts are compared by address, so this has to run while the font still exists. A window
        // that loses its font falls back to the first loaded one in PaintFontOf.
        if (window->Paint().font == font) window->Pens().SetFont(nullptr);
    }
}

void MeasurePaintText(CWvFont& font, const DrPaintTextSettings& settings, const char16_t* text, double& width,
                      double& height) {
    width = height = 0.0;
    if (!text) return;
    DrPaintTextSettings flat = settings;
    // Measured unrotated, so that xmax and ymax lie along the text's own directions; DrawTextWith
    // turns the resulting offset by the angle itself.
    flat.angle = 0.0;
    CWvTextParams params = PaintTextParams(flat, 0.0, 0.0);
    bool any = false;
    // Starts at the lowest double, not at 0, so that a text lying wholly at negative coordinates
    // is still measured by its own points.
    double w = -std::numeric_limits<double>::max(), h = w;
    for (; *text; ++text) {
        const CWvGlyph* glyph = font.GetGlyph(uint16_t(*text), true);
        if (!glyph) continue;
        if (*text != u' ') {
            GlyphOutline outline;
            // The fixed level 2 keeps the measure independent of the zoom: a text does not shift
            // or change its fitted size when its drawing level changes.
            Layout(*glyph, params, 2, outline);
            if (!outline.Empty()) {
                any = true;
                w = std::max(w, outline.extents.xmax);
                h = std::max(h, outline.extents.ymax);
            }
        }
        // Runs after the layout, which needs the glyph's own base, and for spaces too. Spaces thus
        // widen a text only when a visible glyph follows them; trailing ones add nothing.
        CWvFont::AdvanceBase(*glyph, params);
    }
    if (any) {
        width = w;
        height = h;
    }
}

namespace {

// A text with the settings t at (x, y), moved by the alignment code.
void DrawTextWith(DrWindow& window, const DrPaintContext& pc, os::HDC dc, const DrPaintTextSettings& t, double x,
                  double y, const char16_t* text) {
    CWvFont* font = PaintFontOf(window);
    if (!font || !text) return;
    double px = x, py = y;
    if (t.alignment >= 1 && t.alignment <= 8) {
        double w = 0.0, h = 0.0;
        MeasurePaintText(*font, t, text, w, h);
        // The remainder gives the horizontal step (left, middle, right) and the quotient the
        // vertical one (base line, half height, top). Code 4 is column 1, row 1: a text 10 wide
        // and 4 high starts 5 to the left of the point and 2 below it at angle 0. Code 0 and codes
        // outside 1 to 8 start at the point itself.
        const int column = t.alignment % 3, row = t.alignment / 3;
        const double dx = column == 0 ? 0.0 : column == 1 ? w / 2 : w;
        const double dy = row == 0 ? 0.0 : row == 1 ? h / 2 : h;
        const double c = std::cos(t.angle), s = std::sin(t.angle);
        // Subtracts the offset (dx, dy) after turning it by the text angle. With offset (5, 2) and
        // a quarter turn, c is 0 and s is 1, so the text starts at (x + 2, y - 5).
        px = x - dx * c + dy * s;
        py = y - dx * s - dy * c;
    }
    CWvTextParams params = PaintTextParams(t, px, py);
    const GlyphPen pen = PenFor(window, pc, dc, *font, t, t.height, true);
    for (; *text; ++text) {
        const CWvGlyph* glyph = font->GetGlyph(uint16_t(*text), true);
        if (!glyph) continue;
        if (*text != u' ') {
            GlyphOutline outline;
            Layout(*glyph, params, pen.level, outline);
            pen.Draw(outline);
        }
        CWvFont::AdvanceBase(*glyph, params);
    }
}

}  // namespace

void PaintText(DrWindow& window, const DrPaintContext& pc, os::HDC dc, double x, double y, const char16_t* text) {
    DrawTextWith(window, pc, dc, pc.options.paintText, x, y, text);
}

bool PaintTextFitted(DrWindow& window, const DrPaintContext& pc, os::HDC dc, double x1, double y1, double x2, double y2,
                     int32_t mode, const char16_t* text) {
    if ((mode != 11 && mode != 12) || !text) return false;
    const double d = std::hypot(x2 - x1, y2 - y1);
    CWvFont* font = PaintFontOf(window);
    if (!(d > 0.0) || !font) return false;
    DrPaintTextSettings t = pc.options.paintText;
    double w = 0.0, h = 0.0;
    MeasurePaintText(*font, t, text, w, h);
    if (!(w > 0.0) || !(h > 0.0)) return false;
    // Fitted for this one drawing: the settings themselves stay as they are.
    t.alignment = 0;
    t.angle = NormalizeAngle(std::atan2(y2 - y1, x2 - x1));
    // Width grows in proportion to either factor. A text 20 wide between points 50 apart is scaled
    // by 2.5: mode 11 turns height 2 into 5, mode 12 keeps the height and turns width factor 1
    // into 2.5.
    if (mode == 11) t.height *= d / w;
    else t.widthFactor *= d / w;
    DrawTextWith(window, pc, dc, t, x1, y1, text);
    return true;
}

bool PaintArcText(DrWindow& window, const DrPaintContext& pc, os::HDC dc, const char16_t* text, double cx, double cy,
                  double radius, double angle, bool outside, double height, double widthFactor, int32_t align) {
    CWvFont* font = PaintFontOf(window);
    if (!font || !text) return false;
    if (!(widthFactor >= 0.1 && widthFactor <= 10.0)) widthFactor = 1.0;
    const DrPaintTextSettings& t = pc.options.paintText;
    const double spacing = t.spacing;
    // Inside the circle the glyph tops point to the centre, so the base line lies one height
    // further out and the tops reach the given radius.
    const double r = outside ? radius : radius + height;
    // Inside the circle the advances grow by R / radius: that needs a radius too.
    if (!(r > 0.0) || (!outside && !(radius > 0.0))) return false;
    // With radius 10 and height 2 the inner text runs on r = 12 and k is 1.2. Advances grow by k,
    // so dividing by r later gives the angle the unscaled advance would have on the given radius.
    const double k = outside ? 1.0 : r / radius;
    const double unit = height * widthFactor;
    // Spacing counts here as a share of the advance: 0.1 turns an advance of 2 into 2.2. Zero and
    // negative spacing leave it unchanged.
    auto spaced = [spacing](double a) { return spacing > 0.0 ? a + a * spacing : a; };

    double offset = 0.0;
    if (align != 0) {
        double length = 0.0;
        for (const char16_t* p = text; *p; ++p) {
            const CWvGlyph* glyph = font->GetGlyph(uint16_t(*p), true);
            if (!glyph) continue;
            // The last character counts with its ink width instead of its advance, so that the gap
            // after it does not push a centred or right-aligned text aside. Advances 1 and 1, last
            // ink 0.8 and unit 2 give 2 + 1.6 = 3.6 without spacing, and a centred text outside
            // starts 1.8 before the angle.
            length += spaced(unit * (p[1] ? glyph->m_advance : BoxWidth(*glyph)));
        }
        offset = align == 1 ? length * k / 2 : length * k;
    }
    const double sign = outside ? -1.0 : 1.0;  // clockwise outside
    const GlyphPen pen = PenFor(window, pc, dc, *font, t, t.height, true);
    double advanced = 0.0;
    for (; *text; ++text) {
        const CWvGlyph* glyph = font->GetGlyph(uint16_t(*text), true);
        if (!glyph) continue;
        if (*text != u' ') {
            // Arc length from the given angle to the glyph's start; negative for glyphs that
            // alignment puts before it.
            const double s = advanced - offset;
            const double w = unit * BoxWidth(*glyph);
            const double start = angle + sign * s / r;
            const double middle = angle + sign * (s + w / 2) / r;
            // A glyph's base line is straight and would cut below the circle in its middle. This
            // is the height of the arc over it: for r = 10 and w = 4 the half angle is 0.2 and the
            // push about 0.2, applied along the middle direction so that the centre of the base
            // line comes to distance r.
            const double push = r * (1.0 - std::cos(w / (2 * r)));
            CWvTextParams params;
            params.baseX = cx + r * std::cos(start) + push * std::cos(middle);
            params.baseY = cy + r * std::sin(start) + push * std::sin(middle);
            params.height = height;
            params.widthFactor = widthFactor;
            // Clockwise text stands on the circle (tops outwards), the
            // counter-clockwise text hangs from it (tops to the centre).
            params.rotation = middle + sign * kGePi / 2;
            GlyphOutline outline;
            Layout(*glyph, params, pen.level, outline);
            pen.Draw(outline);
        }
        // Uses the same k and spacing as the alignment offset, so both stay in step; spaces
        // advance too, though nothing is drawn for them.
        advanced += spaced(unit * glyph->m_advance * k);
    }
    return true;
}

bool PaintBarcodeText(DrWindow& window, const DrPaintContext& pc, os::HDC dc, double gap, double height, int32_t align,
                      const char16_t* text, const DrCaptionAnchors& anchors, double angle) {
    if (!(height > 0.0) || align < 0 || align > 2) return false;
    CWvFont* font = PaintFontOf(window);
    // A missing font or text counts as done, not as an error: false is kept for a bad height or
    // align.
    if (!font || !text) return true;
    const DrPaintTextSettings& t = pc.options.paintText;
    const bool ean13 = anchors.type == kCaptionEan13, ean8 = anchors.type == kCaptionEan8;
    // EAN digits are stretched to their cells below, so the width factor of the settings would
    // have no place in them.
    const double widthFactor = ean13 || ean8 ? 1.0 : t.widthFactor;
    const int level = PaintTextLevel(window, pc, height);
    // Culling is off because the extents are those at the origin, not where place() puts the
    // glyph.
    const GlyphPen pen{window, pc, dc, level, t.filled && font->m_outline != 0 && level != 0, t.border, false};

    // Every character laid out at the origin, with its advance and ink width.
    struct Laid {
        GlyphOutline outline;
        double advance = 0.0;
        double ink = 0.0;
    };
    std::vector<std::unique_ptr<Laid>> glyphs;
    CWvTextParams params;
    params.height = height;
    params.widthFactor = widthFactor;
    const size_t limit = ean13 ? 13 : ean8 ? 8 : SIZE_MAX;
    // The limit counts laid-out glyphs, so a character the font lacks takes up no digit position;
    // further characters are ignored.
    for (const char16_t* p = text; *p && glyphs.size() < limit; ++p) {
        const CWvGlyph* glyph = font->GetGlyph(uint16_t(*p), true);
        if (!glyph) continue;
        Laid& laid = *glyphs.emplace_back(std::make_unique<Laid>());
        if (*p != u' ') Layout(*glyph, params, level, laid.outline);
        laid.advance = height * widthFactor * (glyph->m_advance + t.spacing);
        laid.ink = laid.outline.Empty() ? 0.0 : std::max(0.0, laid.outline.extents.xmax);
    }
    if (glyphs.empty()) return true;
    // Natural length: the advances up to the last glyph plus the ink of the last. Three glyphs
    // with advance 2 and ink 1.5 give 5.5.
    double natural = glyphs.back()->ink;
    for (size_t i = 0; i + 1 < glyphs.size(); ++i) natural += glyphs[i]->advance;

    const double c = std::cos(angle), s = std::sin(angle);
    // The caption's base line: on the right-hand side of the barcode's.
    const double below = (gap + 1.0) * height;
    // Points away from the base line at a right angle. At angle 0 with gap 0.2 and height 5 this
    // is (0, -6): the glyph tops then lie 1 unit below the line.
    const CGePoint shift{below * s, -below * c};
    // Puts glyph i with its local x stretched by sx and its origin at
    // distance along the base line from point a.
    auto place = [&](Laid& laid, const CGePoint& a, double along, double sx) {
        for (CWvObject* o = laid.outline.items.GetHead(); o; o = o->m_next) {
            for (CGeVertex* v = static_cast<CItemPline*>(o)->m_pline.GetFirst(); v; v = v->Next()) {
                // Both coordinates are read before either is written, as each result needs both.
                // The vertices are changed in place, so a glyph can be placed only once.
                const double x = along + v->x * sx, y = v->y;
                v->x = a.x + shift.x + x * c - y * s;
                v->y = a.y + shift.y + x * s + y * c;
            }
        }
        pen.Draw(laid.outline);
    };
    if (ean13 || ean8) {
        const CGePoint* a = anchors.points;
        const double groupCells = ean13 ? 6.0 : 4.0;
        // One digit cell, taken from the first group's span and used for both groups. For EAN 13 a
        // span of 42 gives a cell of 7; a natural length of 65 is then stretched by 7 x 13 / 65 =
        // 1.4.
        const double cell = std::hypot(a[2].x - a[1].x, a[2].y - a[1].y) / groupCells;
        const double sx = natural > 0.0 ? cell * (ean13 ? 13.0 : 8.0) / natural : 1.0;
        const size_t group = ean13 ? 6 : 4;
        size_t i = 0;
        if (ean13) {
            // The leading digit ends at A0.
            place(*glyphs[0], a[0], -glyphs[0]->ink * sx, sx);
            i = 1;
        }
        for (size_t g = 0; g < 2; ++g) {
            // The groups start at points 1 and 3. Each digit is centred in its cell: cell 7, ink 4
            // and stretch 1.4 put the first digit at 3.5 - 2.8 = 0.7. A short text leaves the
            // remaining cells empty.
            const CGePoint& from = a[1 + 2 * g];
            for (size_t k = 0; k < group && i < glyphs.size(); ++k, ++i)
                place(*glyphs[i], from, cell * (double(k) + 0.5) - glyphs[i]->ink * sx / 2, sx);
        }
        return true;
    }
    const CGePoint& a0 = anchors.points[0];
    const CGePoint& a1 = anchors.points[1];
    double along = 0.0;
    CGePoint from = a0;
    // Centred text starts half its natural length before the midpoint of the line and
    // right-aligned text its whole length before the end; a length of 40 gives -20 or -40.
    if (align == 1) {
        from = {(a0.x + a1.x) / 2, (a0.y + a1.y) / 2};
        along = -natural / 2;
    } else if (align == 2) {
        from = a1;
        along = -natural;
    }
    for (const auto& laid : glyphs) {
        place(*laid, from, along, 1.0);
        along += laid->advance;
    }
    return true;
}

void PaintWatermarkText(DrWindow& window, const DrPaintContext& pc, os::HDC dc, double x, double y, double height,
                        const char16_t* text) {
    DrPaintTextSettings t;
    t.alignment = 4;
    t.height = height;
    // Changes the shared view options, while the drawing below gets t directly and does not depend
    // on pc.options.
    ViewOptions().paintText = t;
    const CWvFont* source = FindLoadedFont(u"complex");
    if (!source) source = GetLoadedFont(0);
    if (!source) return;
    CWvFont temporary;
    if (!temporary.CopyFrom(*source)) return;
    // DrawTextWith finds its font through the window, so the copy has to be set first.
    window.Pens().SetFont(&temporary);
    DrawTextWith(window, pc, dc, t, x, y, text);
    // The copy ends with this function; the window must let go of it before that, or it would keep
    // a pointer to a dead font.
    window.Pens().SetFont(nullptr);
}
