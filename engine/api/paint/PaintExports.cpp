// Exported paint primitives: what a host draws into a CAD window from inside
// the engine's paint callbacks. Every window function stores its handle as
// the current window, then needs a live window in a paint pass (its paint DC
// set); otherwise it answers 0 and draws nothing. None touches the
// last-error code.
#include "DraftelCore.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/DrPaintOptions.h"
#include "api/paint/CMpgon.h"
#include "api/paint/CPtsBuffer.h"
#include "api/transforms/GridTransforms.h"
#include "base/CWvObject.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/input/DrPicking.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/raster/CWvDib.h"
#include "gdi/dc.h"
#include "geometry/CGeRect.h"
#include "tin/CTinModel.h"
#include "tin/TinDraw.h"
#include "view/CPaintObjects.h"
#include "view/DrPaintContext.h"
#include "view/DrPaintText.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowDraw.h"
#include "view/DrWindowOverlays.h"
#include "view/DrWindowPaintOptions.h"
#include "view/DrWindowPens.h"
#include "view/DrWindowPointer.h"

namespace {

// The window of a paint-pass function: current window, live, painting.
DrWindow* Painting(void* hWnd) {
    // The store comes before any test, so a refused call has still changed the current window,
    // even to a null or dead handle.
    ApiCurrentWindow() = hWnd;
    DrWindow* window = ApiWindow(hWnd);
    // A live window outside its paint pass has no paint DC and is refused like a dead one, so
    // callers of this function need only one null test.
    return window && DrCommandContext(*window).PaintDC() ? window : nullptr;
}

// The fonts drPaint_FontOpen* made; only they are deleted by drPaint_FontClose
// (the font table's own fonts are the table's).
std::unordered_set<const void*>& OpenedFonts() {
    // The set is shared by all windows and lasts as long as the process. It holds bare addresses
    // and owns nothing: OpenFont adds an entry and drPaint_FontClose must take it out before the
    // font is deleted.
    static std::unordered_set<const void*> fonts;
    return fonts;
}

// Returns the extents by value so that they can be tested inside a condition. Both callers make
// sure there is at least one point first.
CGeRect ExtentsOf(const CGePolyline& points) {
    CGeRect r;
    points.GetExtents(r);
    return r;
}

// Common frame of the int32_t window functions. The draw lambda runs only with a live window and a
// set paint DC, so the lambdas below test neither, and what the lambda returns becomes the answer
// of the export. Handles of other objects are the lambda's own business.
template <class Draw>
int32_t WithWindow(void* hWnd, Draw draw) {
    return ApiCall(0, [&]() -> int32_t {
        DrWindow* window = Painting(hWnd);
        if (!window) return 0;
        const DrCommandContext w(*window);
        return draw(w, w.PaintDC());
    });
}

void* OpenFont(const char16_t* name, bool winFont, bool bold, bool italic) {
    auto font = std::make_unique<CWvFont>();
    // The style flags are set before the open, so OpenFontByName already finds them on the font
    // object.
    font->m_bold = bold ? 1 : 0;
    font->m_italic = italic ? 1 : 0;
    // A null name is turned into an empty string, because building a u16string from a null pointer
    // is undefined.
    OpenFontByName(*font, name ? std::u16string(name) : std::u16string(), winFont);
    // The font is entered in the set while the unique_ptr still owns it. If the insertion throws,
    // the font is freed instead of leaking. After release the host holds it until
    // drPaint_FontClose.
    OpenedFonts().insert(font.get());
    return font.release();
}

int32_t DrawImageAt(const DrCommandContext& w, os::HDC dc, void* hImage, double x, double y, double pixelSize,
                    int32_t transMode, int32_t transValue, void* hPtbuf) {
    auto* image = static_cast<CPaintImage*>(ApiClassObject(hImage, CPaintImage::kTag));
    if (!image) return 0;
    CWvDib& dib = image->m_dib;
    // pixelSize is the drawn size of one image pixel. A picture of 200 by 100 pixels at 0.5 covers
    // 100 by 50 drawing units.
    const double width = dib.GetWidth() * pixelSize, height = dib.GetRowCount() * pixelSize;
    // What transValue means depends on the mode: the transparent colour for 1, the alpha level for
    // 2. The range test for mode 2 makes the cast to a byte lossless; a value such as 0 or 300
    // leaves the transparency setting alone.
    if (transMode == 1) {
        dib.m_transparency = kDibTransparentColor;
        dib.m_transparentColor = transValue;
    } else if (transMode == 2 && transValue >= 1 && transValue <= 255) {
        dib.m_transparency = kDibConstantAlpha;
        dib.m_alphaLevel = uint8_t(transValue);
    }
    // A point buffer of at least 3 points in the unit square clips the
    // picture to its polygon, mapped onto the picture's rectangle.
    const CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
    // A null or dead buffer handle, or one with fewer than 3 points, is not an error: the whole
    // picture is drawn instead.
    bool clipped = buffer && buffer->m_points.m_count >= 3;
    CGePolyline polygon;
    if (clipped) {
        for (const CGeVertex* v = buffer->m_points.GetFirst(); v && clipped; v = v->Next()) {
            // One point outside the unit square ends the loop and drops the clip altogether. With
            // an x of 1.2, for example, the picture is drawn whole, not cut to the remaining
            // points.
            clipped = v->x >= 0.0 && v->x <= 1.0 && v->y >= 0.0 && v->y <= 1.0;
            // Maps unit coordinates onto the picture. For a picture of 100 by 50 units placed at
            // (10, 20), the point (0.5, 1) becomes (60, 70).
            polygon.AddVertex({x + width * v->x, y + height * v->y}, 0, 0.0, nullptr);
        }
    }
    if (clipped) {
        polygon.m_closed = true;
        // A clipped picture is drawn only in these two render modes and only if the polygon's
        // extents meet the view. Otherwise nothing is drawn, and the function still answers 1.
        if ((w.PaintOptions().renderMode == 0 || w.PaintOptions().renderMode == 10) &&
            ExtentsOf(polygon).Overlaps(w.Space().VisibleRect()))
            w.Primitives().DrawImageByMode(w.MakePaintContext(), dc, &dib, {x, y}, width, height, &polygon, nullptr);
    } else if (CGeRect{x, y, x + width, y + height}.Overlaps(w.Space().VisibleRect())) {
        // The unclipped picture is tested by its full rectangle and, unlike the clipped one, is
        // not limited here to certain render modes.
        w.Primitives().DrawImageByMode(w.MakePaintContext(), dc, &dib, {x, y}, width, height, nullptr, nullptr);
    }
    // The settings above were written into the host's own image, which outlives this call. Without
    // this reset, a later draw with transMode 0 would inherit the transparency of this one.
    dib.m_transparency = kDibOpaque;
    return 1;
}

}  // namespace

extern "C" {

// The answer 1 says that the window could be painted, not that any part of the line was in view.
int32_t drPaint_DrawLine(void* hWnd, double x1, double y1, double x2, double y2) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        w.Space().DrawSegment(dc, x1, y1, x2, y2);
        return 1;
    });
}

int32_t drPaint_DrawRect2(void* hWnd, double x1, double y1, double x2, double y2) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        w.Space().DrawRect(dc, x1, y1, x2, y2);
        return 1;
    });
}

int32_t drPaint_DrawRect(void* hWnd, double cx, double cy, double width, double height) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        double hx = width / 2, hy = height / 2;
        // If either size is zero, negative or NaN, both are replaced, and the pick box size serves
        // as the half side. With width 4, height 0 and a pick box size of 3, the result is a
        // square of side 6 around the centre; the width of 4 is not used.
        if (!(width > 0.0) || !(height > 0.0)) hx = hy = w.Pointer().GetPickBoxSize();
        w.Space().DrawRect(dc, cx - hx, cy - hy, cx + hx, cy + hy);
        return 1;
    });
}

int32_t drPaint_DrawXline(void* hWnd, double x, double y, double angle, int32_t ray) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        return w.Space().DrawXline(dc, {x, y}, angle, ray != 0) ? 1 : 0;
    });
}

int32_t drPaint_DrawPoint(void* hWnd, double x, double y, int32_t mode, double size) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        const CGeRect& v = w.Space().VisibleRect();
        // The bounds are strict, so a point exactly on the view's edge is refused. In a view from
        // 0 to 100, x = 100 answers 0. Only the position is tested: a large mark centred just
        // outside is skipped too. The negated form also refuses NaN.
        if (!(x > v.xmin && x < v.xmax && y > v.ymin && y < v.ymax)) return 0;
        w.Primitives().DrawPointMark(w.MakePaintContext(), dc, {x, y}, mode, size);
        return 1;
    });
}

int32_t drPaint_DrawCPrompt(void* hWnd, int32_t x, int32_t y, int32_t below, const char16_t* text) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        // The position is in whole numbers handed straight to the overlay, not in the double
        // coordinates that the line and rectangle functions take.
        w.Overlays().DrawTextBox(dc, x, y, below != 0, text);
        return 1;
    });
}

int32_t drPaint_DrawGrid(void* hWnd, void* hGrid, int32_t destination, uint32_t lineColour, uint32_t labelColour) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        const DrGridTrans* grid = GridFromHandle(hGrid);
        if (!grid) return 0;
        w.Primitives().DrawMeshGrid(dc, *grid, destination != 0, lineColour, labelColour);
        return 1;
    });
}

int32_t drPaint_DrawTIN(void* hWnd, void* hTin) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        CTinModel* model = CTinModel::FromHandle(hTin);
        if (!model) return 0;
        // As the window's terrain display draws it, without fill tiles.
        DrawTin(w.MakePaintContext(), dc, w.Window(), *model, nullptr);
        return 1;
    });
}

int32_t drPaint_DrawPickBox(void* hWnd) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        DrawPickBox(w.Window(), dc);
        return 1;
    });
}

int32_t drPaint_DrawPtbuf(void* hWnd, void* hPtbuf, int32_t close) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        CPtsBuffer* buffer = PtbufFromHandle(hPtbuf);
        if (!buffer) return 0;
        // The count is tested first, so extents are never taken of an empty buffer. Empty or out
        // of view, the buffer is skipped but the call still succeeds.
        if (buffer->m_points.m_count > 0 && ExtentsOf(buffer->m_points).Overlaps(w.Space().VisibleRect()))
            w.Space().DrawPtbuf(dc, buffer->m_points, close != 0);
        // The clearing does not depend on anything having been drawn. With this option on, a host
        // that draws the same buffer in a second window must fill it again first.
        if (PaintOptions().clearPtbufAfterDraw) buffer->Clear();
        return 1;
    });
}

int32_t drPaint_DrawMpgon(void* hWnd, void* hMpgon, int32_t fill, int32_t border) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        CMpgon* mpgon = MpgonFromHandle(hMpgon);
        if (!mpgon) return 0;
        // The head test comes first so that extents are asked only of a multipolygon that has
        // polylines.
        if (mpgon->m_plines.GetHead() && mpgon->GetExtents().Overlaps(w.Space().VisibleRect()))
            w.Primitives().DrawMpgon(w.MakePaintContext(), dc, mpgon->m_plines, fill != 0, border != 0);
        // This has its own option, separate from the one for point buffers, and it too takes
        // effect when the shape was out of view.
        if (PaintOptions().clearMpgonAfterDraw) mpgon->Clear();
        return 1;
    });
}

int32_t drPaint_DrawHatch(void* hWnd, void* hMpgon) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        CMpgon* mpgon = MpgonFromHandle(hMpgon);
        if (!mpgon) return 0;
        if (mpgon->m_plines.GetHead() && mpgon->GetExtents().Overlaps(w.Space().VisibleRect()))
            w.Space().DrawPolylineSet(dc, mpgon->m_plines);
        // The multipolygon is kept whatever clearMpgonAfterDraw says, unlike in drPaint_DrawMpgon,
        // so a hatch can be drawn again in the next paint pass.
        return 1;
    });
}

int32_t drPaint_DrawImage(void* hWnd, void* hImage, double x, double y, double pixelSize, int32_t transMode,
                          int32_t transValue, void* hPtbuf) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        return DrawImageAt(w, dc, hImage, x, y, pixelSize, transMode, transValue, hPtbuf);
    });
}

// Fits the picture by one pixel size for both directions, so its proportions are kept. Width wins
// over height: 200 by 100 pixels with width 50 and height 80 gives 0.25, and the picture is drawn
// 50 by 25. With width 0 the height decides: 0.8, drawn 160 by 80.
int32_t drPaint_DrawImage2(void* hWnd, void* hImage, double x, double y, double width, double height,
                           int32_t transMode, int32_t transValue, void* hPtbuf) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        auto* image = static_cast<CPaintImage*>(ApiClassObject(hImage, CPaintImage::kTag));
        if (!image) return 0;
        double pixelSize = 0.0;
        if (width > 0.0 && image->m_dib.GetWidth() > 0)
            pixelSize = width / image->m_dib.GetWidth();
        else if (height > 0.0 && image->m_dib.GetRowCount() > 0)
            pixelSize = height / image->m_dib.GetRowCount();
        // Reached with 0 when neither size is usable or the picture has no pixels to divide by.
        if (!(pixelSize > 0.0)) return 0;
        return DrawImageAt(w, dc, hImage, x, y, pixelSize, transMode, transValue, hPtbuf);
    });
}

int32_t drPaint_DrawText(void* hWnd, double x, double y, const char16_t* text) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        PaintText(w.Window(), w.MakePaintContext(), dc, x, y, text);
        return 1;
    });
}

int32_t drPaint_DrawText2(void* hWnd, double x1, double y1, double x2, double y2, int32_t mode,
                          const char16_t* text) {
    WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        return PaintTextFitted(w.Window(), w.MakePaintContext(), dc, x1, y1, x2, y2, mode, text) ? 1 : 0;
    });
    // The painter's result is not passed on, so the host gets 0 whether or not the text was drawn.
    return 0;
}

int32_t drPaint_DrawArcText(void* hWnd, const char16_t* text, double cx, double cy, double radius, double angle,
                            int32_t outside, double height, double widthFactor, int32_t align) {
    WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        return PaintArcText(w.Window(), w.MakePaintContext(), dc, text, cx, cy, radius, angle, outside != 0, height,
                            widthFactor, align)
                   ? 1
                   : 0;
    });
    return 0;
}

// The second argument is unnamed and unused, but it holds its place in the exported signature;
// removing it would shift the arguments of hosts that call this function.
int32_t drPaint_DrawTextBC(void* hWnd, double /*ignored*/, double gap, double height, int32_t align,
                           const char16_t* text) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC dc) {
        // The caption's place comes from this shared record, not from arguments, so whatever it
        // holds at the time of the call decides where the text goes. The type and the five anchors
        // are copied for the painter.
        const PaintBarcodeCaption& caption = BarcodeCaption();
        DrCaptionAnchors anchors;
        anchors.type = caption.type;
        for (int i = 0; i < 5; ++i) anchors.points[i] = caption.anchors[i];
        return PaintBarcodeText(w.Window(), w.MakePaintContext(), dc, gap, height, align, text, anchors,
                                PaintOptions().barcodeAngle)
                   ? 1
                   : 0;
    });
}

// Takes a DC rather than a window, so it changes no current window and asks for no paint pass.
// Failure is -1 because SetPixel's own value is handed back and 0 can be a colour.
int32_t drPaint_SetPixel(void* hdc, int32_t x, int32_t y, uint32_t colour) {
    return ApiCall(-1, [&]() -> int32_t {
        auto* dc = static_cast<os::HDC>(hdc);
        return dc ? int32_t(dc->SetPixel(x, y, colour)) : -1;
    });
}

void* drPaint_PenCreate(void* hWnd, int32_t id, uint32_t colour, double width, int32_t style) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        // WithWindow can only answer int32_t, so the functions that return a handle build the
        // context themselves. HasWindow must be tested before the pens are reached, since a
        // refused window gives a context without one.
        const DrCommandContext w(Painting(hWnd));
        return w.HasWindow() ? w.Pens().CreatePaintPen(w.MakePaintContext(), id, colour, width, style) : nullptr;
    });
}

int32_t drPaint_PenSelect(void* hWnd, void* hPen) {
    // The selection is kept by the window's pens and the DC goes unused, yet a paint pass is still
    // required.
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC) { return w.Pens().SelectPaintPen(hPen) ? 1 : 0; });
}

int32_t drPaint_PenSelectID(void* hWnd, int32_t id) {
    return WithWindow(hWnd,
                      [&](const DrCommandContext& w, os::HDC) { return w.Pens().SelectPaintPenByKey(id) ? 1 : 0; });
}

void* drPaint_BrushCreate(void* hWnd, int32_t id, uint32_t colour, int32_t type, int32_t alpha) {
    return ApiCall<void*>(nullptr, [&]() -> void* {
        const DrCommandContext w(Painting(hWnd));
        return w.HasWindow() ? w.Pens().CreatePaintBrush(id, colour, type, alpha) : nullptr;
    });
}

int32_t drPaint_BrushSelect(void* hWnd, void* hBrush) {
    return WithWindow(hWnd,
                      [&](const DrCommandContext& w, os::HDC) { return w.Pens().SelectPaintBrush(hBrush) ? 1 : 0; });
}

int32_t drPaint_BrushSelectID(void* hWnd, int32_t id) {
    return WithWindow(hWnd,
                      [&](const DrCommandContext& w, os::HDC) { return w.Pens().SelectPaintBrushByKey(id) ? 1 : 0; });
}

void* drPaint_FontOpenTT(const char16_t* name, int32_t bold, int32_t italic) {
    return ApiCall<void*>(nullptr, [&]() -> void* { return OpenFont(name, true, bold != 0, italic != 0); });
}

void* drPaint_FontOpenDR(const char16_t* name) {
    return ApiCall<void*>(nullptr, [&]() -> void* { return OpenFont(name, false, false, false); });
}

int32_t drPaint_FontClose(void* hFont) {
    return ApiCall(0, [&] {
        auto* font = static_cast<CWvFont*>(ApiClassObject(hFont, CWvFont::kTag));
        // The erase is both the membership test and the removal. A font of the font table is not
        // in the set, so it answers 0 and is left alone, and a handle can be closed only once.
        if (!font || !OpenedFonts().erase(font)) return 0;
        // No window keeps painting with it.
        ForgetPaintFont(font);
        font->Clear();
        delete font;
        return 1;
    });
}

int32_t drPaint_FontSelect(void* hWnd, void* hFont) {
    return WithWindow(hWnd, [&](const DrCommandContext& w, os::HDC) {
        // Any live font is accepted here, including those that drPaint_FontClose would refuse to
        // delete. The window keeps the bare pointer, which is why closing a font first makes the
        // windows forget it.
        auto* font = static_cast<CWvFont*>(ApiClassObject(hFont, CWvFont::kTag));
        if (!font) return 0;
        w.Pens().SetFont(font);
        return 1;
    });
}

}  // extern "C"
