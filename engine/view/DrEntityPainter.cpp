// DrEntityPainter: the entity painter. DrawEntity decides per entity whether it is
// drawn, with which pen, fill and linetype pattern and in which selection
// state, and hands it to the painter of its type: most types tessellate
// into the painters' display buffer, which is then painted; references walk
// their blocks through the drawing walk of the entities layer.
#include <algorithm>
#include <cmath>

#include "base/win32/Win32Helpers.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/Color.h"
#include "database/styles/DrDbFilling.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/tables/DrDbLayer.h"
#include "entities/civil/DrDbPtArray.h"
#include "entities/curves/DrDbXline.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/raster/DrDbECW.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/refs/DrDbXref.h"
#include "entities/refs/DrRefWalk.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/DrDbText.h"
#include "entities/text/DrDbTextWin.h"
#include "entities/viewport/DrDbViewport.h"
#include "gdi/dc.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGePolyline.h"
#include "geometry/GeAngle.h"
#include "view/DrPaintContext.h"
#include "view/DrEntityPainter.h"
#include "view/DrViewOptions.h"
#include "view/DrPaintText.h"
#include "view/DrWindowParts.h"

namespace {

// ShownLinetype tests this flag first, so an entity that carries it is drawn without a pattern
// even when its layer has a linetype.
constexpr uint32_t kFlagNoLinetype = 0x100000;
constexpr os::COLORREF kExtentsColor = 0xFFC800;  // RGB(0, 200, 255)

// The walk of block and external references hands every entity back to
// the painter with its chain.
class RefPainter : public DrRefVisitor {
public:
    // Lives on the stack for one walk: it keeps the context by reference, so the context must
    // outlast the walk.
    RefPainter(DrEntityPainter& painter, const DrPaintContext& pc, os::HDC dc, bool preview)
        : m_painter(painter), m_w(painter.Window()), m_pc(pc), m_dc(dc), m_preview(preview) {}
    // Re-enters DrawEntity with the walk's context, so an entity that comes with a chain keeps the
    // highlight of the reference that holds it.
    void Draw(DrDbEntity& entity, const CGeInsXform* chain) override {
        m_painter.DrawEntity(m_pc, m_dc, &entity, m_preview, chain);
    }
    void DrawXrefMarker(DrDbXref&, const CGePoint& at) override {
        // '+' of 8 pixels and "XREF" beside it.
        m_w.Primitives().DrawPixelPointMark(m_pc, m_dc, at, 2, -8.0);
        const os::Point p = m_w.ToPixel(at.x, at.y);
        const os::HFONT old = m_dc->SelectObject(static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT)));
        const os::UINT align = m_dc->SetTextAlign(os::TA_BASELINE | os::TA_LEFT);
        const int mode = m_dc->SetBkMode(os::TRANSPARENT);
        const os::COLORREF color = m_dc->SetTextColor(m_w.PaintOptions().foregroundColor);
        m_dc->TextOut(p.x + 4, p.y - 4, u"XREF", 4);
        // The same DC goes on to the next entities, so each state changed above is put back from
        // the value its setter returned.
        m_dc->SetTextColor(color);
        m_dc->SetBkMode(mode);
        m_dc->SetTextAlign(align);
        m_dc->SelectObject(old);
    }

private:
    DrEntityPainter& m_painter;
    DrWindow& m_w;
    const DrPaintContext& m_pc;
    os::HDC m_dc;
    bool m_preview;
};

// The value texts set no font, colour or alignment of their own: DrawPointArrayEntity must have
// prepared the DC before the array calls back here.
class ArrayPainter : public DrPtArrayPainter {
public:
    ArrayPainter(DrWindow& w, const DrPaintContext& pc, os::HDC dc) : m_w(w), m_pc(pc), m_dc(dc) {}
    void BeginPoints(const DrDbPtArray&) override {}
    void DrawPointMarker(const CGePoint& p, int32_t mode, double size) override {
        m_w.Primitives().DrawPointMark(m_pc, m_dc, p, mode, size);
    }
    void DrawValueText(const CGePoint& p, const char16_t* text) override {
        const os::Point q = m_w.ToPixel(p.x, p.y);
        // Device y grows downwards, so the text sits 4 pixels above the point; -1 draws up to the
        // terminator.
        m_dc->TextOut(q.x, q.y - 4, text, -1);
    }

private:
    DrWindow& m_w;
    const DrPaintContext& m_pc;
    os::HDC m_dc;
};

// Tells whether a tessellation left anything to paint, in the buffer itself or in one level of
// sub-buffers. The count in use is limited to the sub-buffers that exist, so the index stays in
// range if the two differ.
bool BufferHasParts(CDispBuffer& b) {
    if (b.m_partCount > 0) return true;
    const int64_t subs = std::min<int64_t>(b.m_subBuffersUsed, b.SubBufferCount());
    for (int64_t i = 0; i < subs; ++i)
        if (b.SubBuffer(int(i)).m_partCount > 0) return true;
    return false;
}

// Does no rounding of its own: callers that want the nearest whole value add 0.5 first.
int32_t Trunc(double v) { return PixelFromDouble(v); }

// The caller owns the font and must delete it once it is out of the DC. GDI reads a positive
// height as the cell height and a negative one as the character height; a width of 0 leaves the
// face its natural width.
os::HFONT CreateAngledFont(int32_t height, double angle, const char16_t* face, int32_t width, bool pitchFamily) {
    os::LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    // GDI takes angles in tenths of a degree: a quarter turn of pi/2 gives 900.5, cut to 900. Both
    // fields get the same value, so the characters turn with their line.
    lf.lfEscapement = lf.lfOrientation = Trunc(angle * kGeRadToDeg * 10.0 + 0.5);
    lf.lfWeight = 400;
    lf.lfCharSet = 1;
    if (pitchFamily) lf.lfPitchAndFamily = 32;
    // Copies at most 31 units, which leaves the last of the 32 in a GDI face name for the
    // terminator.
    if (face)
        for (int i = 0; i < 31 && face[i]; ++i) lf.lfFaceName[i] = face[i];
    return os::CreateFontIndirect(&lf);
}

}  // namespace

void DrEntityPainter::SetEntityPen(os::HDC dc, os::COLORREF color, int width, int style) {
    const DrWindowPaintState& paint = m_w.Paint();
    // Relies on the keys describing the pen that is selected in the DC. Code that selects a pen of
    // its own must therefore put the old one back, or the next entity with equal keys would be
    // drawn with the wrong pen.
    if (uint32_t(color) == paint.penKeyColor && width == paint.penKeyWidth && style == paint.penKeyStyle) return;
    m_w.Pens().MakeEntityPen(dc, color, width, style);
}

CDispBuffer& DrEntityPainter::PaintBuffer() { return m_w.Pens().DisplayBuffer(); }

DrDbLinetype* DrEntityPainter::ShownLinetype(const DrDbEntity& e) const {
    if (e.HasFlag(kFlagNoLinetype)) return nullptr;
    auto* lt = static_cast<DrDbLinetype*>(e.GetLinetype());
    const auto* layer = static_cast<const DrDbLayer*>(e.GetLayer());
    // An entity with no linetype, or with ByLayer, takes its layer's. The result is tested again
    // below, because the layer may itself name a continuous or a ByLayer one.
    if ((!lt || lt->IsByLayer()) && layer) lt = static_cast<DrDbLinetype*>(layer->GetLinetype());
    if (!lt || lt->IsContinuous() || lt->IsByBlock() || lt->IsByLayer()) return nullptr;
    // The length of one pattern in pixels, ScaleX being drawing units per pixel: a total length of
    // 10 at scale 1, entity scale 2 and ScaleX 0.5 gives 40. Outside the two limits, which are
    // themselves allowed, the line is drawn without its pattern.
    const double onScreen = lt->GetTotalLength() * lt->GetScale() * e.GetLinetypeScale() / m_w.ScaleX();
    return onScreen >= m_w.PaintOptions().ltViewMin && onScreen <= m_w.PaintOptions().ltViewMax ? lt : nullptr;
}

void DrEntityPainter::DrawEntity(os::HDC dc, DrDbEntity* entity, bool preview, const CGeInsXform* chain) {
    DrawEntity(m_w.MakePaintContext(), dc, entity, preview, chain);
}

// Works on a copy of the context, so the highlight and scales set for one entity do not leak to
// its neighbours. The display buffer is shared by the copies, which is why it is filled and
// painted before another entity is drawn.
void DrEntityPainter::DrawEntity(const DrPaintContext& outer, os::HDC dc, DrDbEntity* entity, bool preview,
                          const CGeInsXform* chain) {
    if (!entity) return;
    DrDbEntity& e = *entity;
    // Comes before anything reads the entity, so that the extents and the tessellation below show
    // its present state.
    if (e.NeedsRegen()) e.Regen();
    const DrViewOptions& options = outer.options;
    const bool raster = m_w.Paint().rasterRender != 0;
    // True in a raster render unless the option rasterNotFast is set, and otherwise while the view
    // is panned.
    const bool fast = raster && !options.rasterNotFast ? true : m_w.Cursor().panning;
    // What a type's painter draws may take the panning form.
    if (m_w.Cursor().panning) m_w.Pictures().NotePanForm();
    // With raster off, fast can come only from panning, so the coarser tessellation is a matter of
    // dragging: at a ScaleX of 0.5 it works with 1.5 units, three pixels, instead of one.
    const double tessScale = fast && !raster && options.coarseWhileDragging ? 3.0 * m_w.ScaleX() : m_w.ScaleX();
    DrPaintContext pc = outer;
    pc.pixelSize = m_w.ScaleX();
    pc.linetypeScale = e.GetLinetypeScale();

    DrDbLinetype* linetype = ShownLinetype(e);
    if (e.IsHidden() && !preview) return;

    // A top-level entity answers for itself; inside a reference the value copied from the
    // container stays, so the parts of a selected reference are highlighted together.
    if (!chain) pc.highlight = e.IsSelected();
    const bool highlight = pc.highlight;
    SetImageWindowScale(m_w.ScaleX());

    // Previews and highlighted entities select nothing here and are drawn with the pen and fill
    // the DC already has.
    if (!preview && !highlight) {
        SelectEntityPen(pc, dc, e);
        SelectEntityFill(dc, e);
    }
    if (options.extentsOutlines && !chain) {
        // A pen made for this one rectangle bypasses SetEntityPen, so the entity's pen has to be
        // selected again before this one is deleted: the pen keys still describe it, and GDI does
        // not delete a selected object.
        os::HPEN pen = os::CreatePen(os::PS_DOT, 1, kExtentsColor);
        os::HPEN old = dc->SelectObject(pen);
        const CGeRect& x = e.GetExtents();
        m_w.DrawRect(dc, x.xmin, x.ymin, x.xmax, x.ymax);
        dc->SelectObject(old);
        os::DeleteObject(pen);
    }

    switch (e.GetType()) {
    case kEntBlockRef:
        // The pen and fill just selected for a top-level reference become the ByBlock colours of
        // its contents. A nested reference leaves them alone, so entities deeper down still take
        // the colours of the outermost one.
        if (!chain) {
            m_w.Pens().SetByBlockColors(os::COLORREF(m_w.Paint().penKeyColor), os::COLORREF(m_w.Paint().fillKeyColor));
        }
        DrawBlockRefEntity(pc, dc, static_cast<DrDbBlockRef&>(e), preview, chain);
        if (!chain) {
            // The reference's colours serve only what it contains: a later
            // top-level ByBlock entity takes the foreground colour again.
            m_w.Pens().SetByBlockColors(m_w.PaintOptions().foregroundColor, m_w.PaintOptions().foregroundColor);
        }
        break;
    case kEntPoint: DrawPointEntity(pc, dc, static_cast<DrDbPoint&>(e), preview, fast, chain); break;
    case kEntXLine: {
        auto& x = static_cast<DrDbXline&>(e);
        os::HPEN pen = os::CreatePen(e.IsSelected() ? os::PS_DOT : os::PS_DASHDOT, 1,
                                     os::COLORREF(m_w.Paint().penKeyColor & 0xFFFFFF));
        os::HPEN old = dc->SelectObject(pen);
        CGePoint base = x.GetBasePoint();
        double angle = x.angle;
        // An angle cannot go through the chain by itself, so the base and a point one unit along
        // the line are transformed and the direction is measured again. This also holds for
        // mirrored or unequal scales: 45 degrees under sx 2, sy 1 and no rotation becomes about
        // 26.6.
        if (chain) {
            CGePoint tip{base.x + std::cos(angle), base.y + std::sin(angle)};
            ApplyInsXform(base, chain);
            ApplyInsXform(tip, chain);
            angle = std::atan2(tip.y - base.y, tip.x - base.x);
        }
        m_w.DrawXline(dc, base, angle, x.ray);
        dc->SelectObject(old);
        os::DeleteObject(pen);
        break;
    }
    case kEntText:
        if (static_cast<DrDbText&>(e).IsPixelHeight()) DrawPixelTextEntity(dc, static_cast<DrDbText&>(e));
        else goto generic;
        break;
    // The grid marks go first, so the outline from the generic path is painted over them.
    case kEntRectangle: DrawRectGridMarks(pc, dc, static_cast<DrDbRect&>(e), chain); goto generic;
    case kEntTextWin: DrawTextWinEntity(dc, static_cast<DrDbTextWin&>(e), preview, highlight, chain); break;
    case kEntImageRef: DrawImageRefEntity(pc, dc, static_cast<DrDbImageRef&>(e), preview, chain); break;
    case kEntViewport: m_w.Viewports().DrawViewportEntity(pc, dc, static_cast<DrDbViewport&>(e), preview); break;
    case kEntEcwImage: DrawEcwEntity(pc, dc, static_cast<DrDbECW&>(e), preview, chain); break;
    case kEntMText: DrawMTextEntity(pc, dc, static_cast<DrDbMText&>(e), fast, chain); break;
    case kEntXRef: DrawXrefEntity(pc, dc, static_cast<DrDbXref&>(e), preview); break;
    case kEntCameraView: DrawCameraEntity(pc, dc, e, preview, chain); break;
    case kEntPointsArray: DrawPointArrayEntity(pc, dc, static_cast<DrDbPtArray&>(e), preview); break;
    default:
    generic: {
        CDispBuffer& buffer = pc.buffer;
        // The buffer still holds the previous entity's parts. The view values and the chain are
        // set after clearing and before Tessellate, which reads them from the buffer.
        buffer.Clear();
        buffer.m_viewScale = tessScale;
        buffer.m_viewRect = pc.viewRect;
        buffer.m_chain = chain;
        e.Tessellate(buffer);
        // A hatch marks the buffer this way when its dashes are to be drawn from its own list. The
        // test comes before the one for parts, since such a hatch may leave the buffer empty and
        // must still be painted.
        if (buffer.m_spare == DrDbHatch::kDashMarker && e.GetType() == kEntHatch) {
            DrawHatchDashes(dc, static_cast<DrDbHatch&>(e), chain);
        } else if (!BufferHasParts(buffer)) {
            break;
        } else if (fast || highlight || preview) {
            DrawBufferOutline(pc, dc, linetype);
            // The selection fill is left out in previews and in fast painting, where the outline
            // alone is enough.
            if (highlight && !preview && !fast) DrawSelectionFill(pc, dc);
        } else {
            DrawBuffer(pc, dc, linetype);
            // Filling lines belong to the full picture: fast, highlighted and preview drawing ends
            // with the outline.
            if (const auto* filling = static_cast<const DrDbFilling*>(static_cast<const DrDbTableRecord*>(e.GetFilling())))
                DrawFillingLines(pc, dc, *filling);
        }
        break;
    }
    }
}

void DrEntityPainter::DrawBlockRefEntity(const DrPaintContext& pc, os::HDC dc, DrDbBlockRef& ref, bool preview,
                                  const CGeInsXform* chain) {
    if (!ref.GetRefBlock()) return;
    // A top-level reference with no rows or no columns has no copies to draw; nested ones go to
    // the walk without this test.
    if (!chain && (ref.GetArrayRows() < 1 || ref.GetArrayCols() < 1)) return;
    DrRefWalkOptions options;
    options.showAll = m_w.PaintOptions().showHidden;
    RefPainter painter(*this, pc, dc, preview);
    WalkBlockRef(ref, chain, options, painter);
}

void DrEntityPainter::DrawXrefEntity(const DrPaintContext& pc, os::HDC dc, DrDbXref& xref, bool preview) {
    DrRefWalkOptions options;
    options.showAll = m_w.PaintOptions().showHidden;
    RefPainter painter(*this, pc, dc, preview);
    WalkXref(xref, nullptr, options, painter);
}

// Draws up to three things in order: the style's block, the style's text and the point mark. A
// style also replaces the point's own mode and size for the mark, so those of the point count only
// when it has no style.
void DrEntityPainter::DrawPointEntity(const DrPaintContext& pc, os::HDC dc, DrDbPoint& point, bool preview, bool fast,
                               const CGeInsXform* chain) {
    CGePoint at = point.GetPosition();
    ApplyInsXform(at, chain);
    int32_t mode = point.GetMode();
    double size = point.GetPointSize();
    if (DrDbPntStyle* style = point.GetStyle()) {
        const uint32_t flags = style->GetFlags();
        auto* block = static_cast<DrDbBlock*>(style->GetBlock());
        if ((flags & DrDbPntStyle::kFlagHasBlock) && block) {
            CGeInsXform level;
            level.base = block->GetBasePoint();
            // Takes the untransformed position, not the point moved above: the outer link applies
            // the chain to it, and using the moved point would apply the chain twice.
            level.insertion = point.GetPosition();
            level.sx = level.sy = style->GetBlockScale();
            level.cosA = std::cos(point.GetBlockAngle());
            level.sinA = std::sin(point.GetBlockAngle());
            level.outer = chain;
            // The level is on this stack frame and is passed down by address, so it is valid only
            // during these calls. Erased entities are still in the block's list and are skipped.
            for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next())
                if (!e->IsErased()) DrawEntity(pc, dc, e, preview, &level);
        }
        if (flags & DrDbPntStyle::kFlagHasTextStyle) {
            CDispBuffer& buffer = pc.buffer;
            // Comes after the block's entities, because each of them may have used this same
            // buffer.
            buffer.Clear();
            if (preview) buffer.m_previewMark = 1;
            else
                buffer.m_viewScale = fast && m_w.Paint().rasterRender == 0 ? 3.0 * m_w.ScaleX() : m_w.ScaleX();
            buffer.m_viewRect = pc.viewRect;
            buffer.m_chain = chain;
            point.Tessellate(buffer);
            DrawBuffer(pc, dc, nullptr);
        }
        mode = style->GetKind();
        size = style->GetSize();
    }
    m_w.Primitives().DrawPointMark(pc, dc, at, mode, size);
}

void DrEntityPainter::DrawRectGridMarks(const DrPaintContext& pc, os::HDC dc, const DrDbRect& rect, const CGeInsXform* chain) {
    if (!rect.GetGridShown()) return;
    // Dots with circles of 3 pixels at the nodes inside the view, walked
    // without a list: painting allocates nothing per entity.
    const CGeRect& v = m_w.VisibleRect();
    // The point arrives by value, so the transform changes a copy and not the grid. The lambda
    // returns true for nodes outside the view as well, to keep the walk going; nodes exactly on
    // the view's edge are not marked.
    rect.ForEachGridPoint([&](CGePoint p) {
        ApplyInsXform(p, chain);
        if (p.x > v.xmin && p.x < v.xmax && p.y > v.ymin && p.y < v.ymax) m_w.Primitives().DrawPixelPointMark(pc, dc, p, 32, -3.0);
        return true;
    });
}

void DrEntityPainter::DrawPointArrayEntity(const DrPaintContext& pc, os::HDC dc, DrDbPtArray& array, bool preview) {
    if (preview) return;
    // ArrayPainter draws its texts with this alignment, font and colour, so they are set before
    // Paint calls back and restored after it.
    const os::UINT align = dc->SetTextAlign(os::TA_BOTTOM | os::TA_CENTER);
    const int mode = dc->SetBkMode(os::TRANSPARENT);
    const os::HFONT font = dc->SelectObject(static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT)));
    const os::COLORREF color = dc->SetTextColor(m_w.Paint().penTextColor);
    ArrayPainter painter(m_w, pc, dc);
    array.Paint(painter, m_w.VisibleRect(), m_w.ScaleX(), false);
    dc->SetTextColor(color);
    dc->SelectObject(font);
    dc->SetBkMode(mode);
    dc->SetTextAlign(align);
}

// Characters may differ in colour, so each is tessellated, given its pen and painted by itself
// before the next one reuses the buffer.
void DrEntityPainter::DrawMTextEntity(const DrPaintContext& pc, os::HDC dc, DrDbMText& text, bool fast,
                               const CGeInsXform* chain) {
    // Read once before the loop changes pens. A width key outside 1 to 999999 falls back to one
    // pixel: 3 stays 3, 0 and 1000000 both become 1.
    const int width = m_w.Paint().penKeyWidth > 0 && m_w.Paint().penKeyWidth < 1000000 ? m_w.Paint().penKeyWidth : 1;
    const int style = m_w.Paint().penKeyStyle == 11 ? os::PS_SOLID : m_w.Paint().penKeyStyle;
    const bool highlight = text.IsSelected() || pc.highlight;
    const DrDrawing* drawing = text.GetDrawing();
    const bool layout = m_w.View().block && m_w.View().block->IsLayout();
    // Resolves the special colours from the drawing's settings, with the paper pair in a layout
    // and the model pair elsewhere. Every value but the background one gives the foreground; a
    // text without a drawing gets white.
    auto drawingColor = [&](int32_t c) -> os::COLORREF {
        if (!drawing) return 0xFFFFFF;
        const DrDrawingSettings& s = drawing->GetSettings();
        if (c == kColorBackground) return os::COLORREF(layout ? s.paperBackgroundColor : s.modelBackgroundColor);
        return os::COLORREF(layout ? s.paperForegroundColor : s.modelForegroundColor);
    };
    const auto* layer = static_cast<const DrDbLayer*>(text.GetLayer());
    // The order of the tests matters: values from 0 up are the colour itself, the named special
    // ones go to the drawing, and what is left is a palette index in the low byte. A missing layer
    // counts as ByLayer and ends at the drawing's foreground.
    auto layerColor = [&](bool windowForeground) -> os::COLORREF {
        const int32_t c = layer ? layer->GetColor() : kColorByLayer;
        if (c == kColorForeground && windowForeground) return m_w.PaintOptions().foregroundColor;
        if (c >= 0) return os::COLORREF(c & 0xFFFFFF);
        if (c == kColorForeground || c == kColorByColor || c == kColorBackground || c == kColorByLayer ||
            c == kColorByBlock)
            return drawingColor(c);
        return os::COLORREF(GetPaletteEntry(c & 0xFF) & 0xFFFFFF);
    };
    const double tessScale =
        fast && m_w.Paint().rasterRender == 0 && pc.options.coarseWhileDragging ? 3.0 * m_w.ScaleX() : m_w.ScaleX();
    CDispBuffer& buffer = pc.buffer;
    for (size_t i = 0;; ++i) {
        buffer.Clear();
        buffer.m_viewScale = tessScale;
        buffer.m_viewRect = pc.viewRect;
        buffer.m_chain = chain;
        // Set afresh for each character: 257 stands for the colour of the text as a whole and
        // holds unless DrawChar writes another code.
        int code = 257;
        if (!text.DrawChar(i, buffer, code)) break;
        // A character without parts, unlike the end of the text, does not stop the loop.
        if (!BufferHasParts(buffer)) continue;
        if (!highlight) {
            os::COLORREF c;
            if (code == 257) {
                const int32_t own = text.GetColor();
                if (own >= 0) c = os::COLORREF(own & 0xFFFFFF);
                else if (own == kColorByBlock)
                    c = m_w.Paint().byBlockColor;
                else if (own == kColorByLayer) c = layerColor(true);
                else if (own == kColorForeground || own == kColorByColor || own == kColorBackground) c = drawingColor(own);
                else c = os::COLORREF(GetPaletteEntry(own & 0xFF) & 0xFFFFFF);
            } else if (code == 256) {
                // Differs from the ByLayer case of the whole text: a layer in the foreground
                // colour gives the drawing's foreground here, not the window's.
                c = layerColor(false);
            } else if (code == 0) {
                // An explicit 0 takes the ByBlock fill colour, while a ByBlock text under code 257
                // takes the ByBlock pen colour.
                c = m_w.Paint().byBlockFillColor;
            } else if (code == 7) {
                // Must stay ahead of the range test below, which would otherwise look 7 up in the
                // palette.
                c = 0xFFFFFF;
            } else if (code >= 1 && code <= 255) {
                c = os::COLORREF(GetPaletteEntry(code) & 0xFFFFFF);
            } else {
                c = 0;
            }
            SetEntityPen(dc, c, width, style);
        }
        // Paints in render modes 0 and 10; in any other mode the character is not drawn.
        if (m_w.PaintOptions().renderMode == 0)
            DrawBufferGdi(pc, dc, nullptr);
        else if (m_w.PaintOptions().renderMode == 10) {
            if (m_w.PaintOptions().svgRequest)
                DrawBufferSvg(pc, dc, nullptr);
            else
                DrawBufferAA(pc, dc, nullptr);
        }
    }
}

void DrEntityPainter::DrawTextWinEntity(os::HDC dc, DrDbTextWin& text, bool preview, bool highlight,
                                 const CGeInsXform* chain) {
    // The style's face metrics: text height per font cell height and average
    // character width per cell height (both 1 until the face is measured).
    const DrDbTextStyle* style = text.GetTextStyle();
    const double heightFactor = style && style->GetCapHeightRatio() > 0.0 ? style->GetCapHeightRatio() : 1.0;
    const double widthRatio = style ? style->GetAverageWidthRatio() : 1.0;
    const double widthFactor = text.GetWidthFactor();
    const char16_t* face = style ? style->GetFontName() : nullptr;
    // 0 keeps the face's natural width, so a width is worked out only for a factor other than 1:
    // height 20, ratio 0.4 and factor 1.5 give 12.5, cut to 12.
    auto lfWidth = [&](int32_t h) { return widthFactor != 1.0 ? Trunc(h * widthRatio * widthFactor + 0.5) : 0; };
    const int mode = dc->SetBkMode(os::TRANSPARENT);
    const os::COLORREF color = dc->SetTextColor(m_w.Paint().penTextColor);
    os::UINT align = os::TA_BASELINE | os::TA_LEFT;
    CGePoint at;
    double angle = 0.0;
    int32_t height = 0;
    if (text.IsPixelHeight()) {
        // The height may be negative, hence the absolute value. Dividing by the factor turns text
        // height into cell height: 14 pixels at 0.7 give 20, whatever the zoom.
        height = Trunc(std::fabs(text.GetHeight(true)) / heightFactor + 0.5);
        angle = text.GetRotation();
        switch (text.GetAlign()) {
        case 1: case 4: align = os::TA_BASELINE | os::TA_CENTER; break;
        case 2: case 5: align = os::TA_BASELINE | os::TA_RIGHT; break;
        case 6: align = os::TA_TOP | os::TA_LEFT; break;
        case 7: align = os::TA_TOP | os::TA_CENTER; break;
        case 8: align = os::TA_TOP | os::TA_RIGHT; break;
        default: break;
        }
        at = text.GetPosition();
        ApplyInsXform(at, chain);
    } else {
        const bool simple = m_w.Cursor().panning || preview;
        const CGePoint* corners = text.GetCorners();
        // A selected text gets its frame and then its characters over it; while panning or in a
        // preview the frame stands in for the text.
        if (text.IsSelected() || highlight || simple) {
            CGePolyline frame;
            for (int k = 0; k < 4; ++k) {
                CGePoint p = corners[k];
                ApplyInsXform(p, chain);
                frame.AddVertex(p, 0, 0.0, nullptr);
            }
            m_w.DrawPtbuf(dc, frame, true);
        }
        // Nothing but the colour and the background mode has been changed at this point, so these
        // two are all that must be restored.
        if (simple) {
            dc->SetTextColor(color);
            dc->SetBkMode(mode);
            return;
        }
        double h;
        if (!chain) {
            at = text.GetBasePoint();
            h = text.GetHeight();
            angle = text.GetRotation();
        } else {
            // Inside a reference the size and direction are measured on the transformed corners: 0
            // to 1 gives the direction of the line, 0 to 3 the height. A text 2.5 high in a
            // reference of scale 2 thus comes out 5 high.
            CGePoint c0 = corners[0], c1 = corners[1], c3 = corners[3];
            ApplyInsXform(c0, chain);
            ApplyInsXform(c1, chain);
            ApplyInsXform(c3, chain);
            at = c0;
            angle = std::atan2(c1.y - c0.y, c1.x - c0.x);
            h = PointDistance(c0, c3);
        }
        // From drawing units to pixels: a height of 5 at factor 1 and ScaleX 0.1 gives 50.
        height = Trunc(h / heightFactor / m_w.ScaleX() + 0.5);
    }
    os::HFONT font = CreateAngledFont(height, angle, face, lfWidth(height), false);
    const os::HFONT oldFont = dc->SelectObject(font);
    const os::UINT oldAlign = dc->SetTextAlign(align);
    os::Point p = m_w.ToPixel(at.x, at.y);
    if (text.IsPixelHeight()) {
        p.x += text.GetPixelOffsetX();
        // The offset counts upwards and device y downwards, so it is subtracted.
        p.y -= text.GetPixelOffsetY();
    }
    dc->TextOut(p.x, p.y, text.GetText().c_str(), int(text.GetText().size()));
    dc->SetTextAlign(oldAlign);
    // The old font goes back before the made one is deleted, because GDI does not delete an object
    // that is still selected.
    dc->SelectObject(oldFont);
    os::DeleteObject(font);
    dc->SetTextColor(color);
    dc->SetBkMode(mode);
}

void DrEntityPainter::DrawPixelTextEntity(os::HDC dc, DrDbText& text) {
    const os::UINT oldAlign = dc->SetTextAlign(PlacementTextAlign(text.GetAlign()));
    const int mode = dc->SetBkMode(os::TRANSPARENT);
    const os::COLORREF color = dc->SetTextColor(m_w.Paint().penTextColor);
    double h = text.GetHeight(true);
    // A height of zero means the text has none of its own, and the style's height is used.
    if (h == 0.0 && text.GetTextStyle()) h = text.GetTextStyle()->GetHeight();
    os::HFONT made = nullptr;
    // A font is made for rotated text or for a height below -5, as with -12. Other unrotated
    // heights, -5, 0 and positive ones among them, use the stock GUI font at its own size.
    if (text.GetRotation() != 0.0 || Trunc(h) < -5) made = CreateAngledFont(Trunc(h), text.GetRotation(), nullptr, 0, true);
    const os::HFONT oldFont =
        dc->SelectObject(made ? made : static_cast<os::HFONT>(os::GetStockObject(os::DEFAULT_GUI_FONT)));
    const CGePoint at = text.GetPosition();
    const os::Point p = m_w.ToPixel(at.x, at.y);
    const std::u16string& s = text.GetDisplayText().empty() ? text.GetText() : text.GetDisplayText();
    dc->TextOut(p.x + text.GetPixelOffsetX(), p.y - text.GetPixelOffsetY(), s.c_str(), int(s.size()));
    dc->SelectObject(oldFont);
    // Only a font made here is deleted; the stock font belongs to the system.
    if (made) os::DeleteObject(made);
    dc->SetTextColor(color);
    dc->SetBkMode(mode);
    dc->SetTextAlign(oldAlign);
}

// Draws straight from the hatch's list with the pen the DC has, past the display buffer and the
// linetype.
void DrEntityPainter::DrawHatchDashes(os::HDC dc, const DrDbHatch& hatch, const CGeInsXform* chain) {
    const CGeRect& v = m_w.VisibleRect();
    for (const DrHatchDash* d = hatch.GetFirstDash(); d; d = d->Next()) {
        CGePoint a{d->sx, d->sy}, b{d->ex, d->ey};
        ApplyInsXform(a, chain);
        ApplyInsXform(b, chain);
        if (d->dot) {
            if (!(a.x > v.xmin && a.x < v.xmax && a.y > v.ymin && a.y < v.ymax)) continue;
            const os::Point p = m_w.ToPixel(a.x, a.y);
            // GDI leaves out the last pixel of a thin line, so a line from p to p would show
            // nothing; one step further lights the pixel at p.
            const os::Point dot[2] = {p, {p.x + 1, p.y + 1}};
            dc->Polyline(dot, 2);
            continue;
        }
        // Drops a dash whose bounding box lies wholly beyond one side of the view. A slanted dash
        // near a corner can pass this test and still miss the view.
        if (std::max(a.x, b.x) < v.xmin || std::min(a.x, b.x) > v.xmax || std::max(a.y, b.y) < v.ymin ||
            std::min(a.y, b.y) > v.ymax)
            continue;
        const os::Point seg[2] = {m_w.ToPixel(a.x, a.y), m_w.ToPixel(b.x, b.y)};
        dc->Polyline(seg, 2);
    }
}
