// DrWindowDraw: the display patterns of the drawing's linetypes, built once per
// block paint, and drawing polylines with them.
#include <algorithm>

#include "database/drawing/DrDrawing.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "gdi/dc.h"
#include "view/DrWindowParts.h"

namespace {

// The element's strokes (already placed with its size, rotation and
// offsets) as shape elements in units of the linetype's own scale.
void AddStrokes(DrLtPattern& pattern, const DrLinetypeElement& e, double g) {
    // Counts the points of the parts already taken, because the parts lie one after another in
    // e.points. With part sizes 3 and 2 the first shape takes points 0 to 2 and the second takes 3
    // and 4.
    int first = 0;
    for (uint32_t part = 0; part < e.partCount && part < uint32_t(DrLinetypeElement::kMaxParts); ++part) {
        const int n = e.partSizes[part];
        // A negative size, or one that would read past kMaxPoints, ends the element here. The
        // parts added before it stay in the pattern.
        if (n < 0 || first + n > DrLinetypeElement::kMaxPoints) break;
        if (!pattern.AddShape(n)) return;
        for (int k = 0; k < n; ++k) pattern.SetShapePoint(k, e.points[first + k].x * g, e.points[first + k].y * g);
        first += n;
    }
}

bool HasFontedStyle(DrDrawing* drawing, const char16_t* name) {
    DrDbTextStyleTable* styles = drawing->GetTextStyleTable();
    if (!styles) return false;
    auto* style = static_cast<DrDbTextStyle*>(styles->FindByName(name));
    return style && style->IsFontLoaded();
}

}  // namespace

void DrWindowDraw::BuildLinetypePatterns(DrDrawing* drawing, bool build) {
    // The records point into the old patterns, so once these are dropped both paths below
    // overwrite m_rendererPattern, with null or with a new address.
    m_w.Pens().ResetPatterns(0);
    DrDbLinetypeTable* table = drawing ? drawing->GetLinetypeTable() : nullptr;
    if (!table) return;
    if (!build) {
        for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
            static_cast<DrDbLinetype*>(r)->m_rendererPattern = nullptr;
        return;
    }
    // Counted first so that the array gets its final size once. The records keep addresses of its
    // elements, and growing it later would leave them dangling.
    size_t count = 0;
    for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) ++count;
    DrLtPattern* patterns = m_w.Pens().ResetPatterns(count);
    size_t k = 0;
    for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r), ++k) {
        auto* lt = static_cast<DrDbLinetype*>(r);
        DrLtPattern& pattern = patterns[k];
        lt->m_rendererPattern = &pattern;
        const double g = lt->GetScale();
        for (int i = 0; i < lt->GetCount(); ++i) {
            const DrLinetypeElement& e = lt->GetElement(i);
            // The sign picks the piece: zero is a dot, negative a gap, positive a dash. At scale 2
            // a length of -2.5 gives a gap of 5.
            if (e.length == 0.0) pattern.AddDot();
            else if (e.length < 0.0) pattern.AddGap(-e.length * g);
            else pattern.AddDash(e.length * g);
            if (!e.HasShapeOrText()) continue;
            // A text whose style is missing or has no font, or a shape whose
            // font could not be loaded, shows as a dot.
            const bool usable = e.partCount > 0 && (!e.isText || HasFontedStyle(drawing, e.styleName));
            if (usable) AddStrokes(pattern, e, g);
            else pattern.AddDot();
        }
        pattern.UpdateTotal();
    }
}

void DrWindowDraw::DrawPatternPolyline(os::HDC dc, DrLtPattern& pattern, double scale, const CGePoint* points,
                                       int64_t count, bool closed) const {
    if (!points || count <= 0) return;
    double length = 0.0;
    for (int64_t i = 1; i < count; ++i) length += PointDistance(points[i], points[i - 1]);
    if (closed && count > 1) length += PointDistance(points[count - 1], points[0]);
    // A single point, or a length the pattern cannot walk at this scale, is drawn as a plain
    // polyline instead, cut to kPointBufferSize points.
    if (count < 2 || !pattern.CanWalk(scale, length)) {
        m_w.DrawPolyline(dc, points, int(std::min<int64_t>(count, DrWindow::kPointBufferSize)), closed);
        return;
    }
    // Begin runs once for the whole polyline, so the pattern is not restarted at each vertex. Only
    // the closing segment back to the first point passes true.
    pattern.Begin(points[0], scale);
    for (int64_t i = 1; i < count; ++i) pattern.DrawTo(dc, m_w, points[i], false);
    if (closed) pattern.DrawTo(dc, m_w, points[0], true);
}

int64_t DrWindowDraw::GetLinetypePatternCount() const { return int64_t(m_w.Paint().ltPatterns.size()); }
