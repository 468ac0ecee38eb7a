// DrWindowPens: the pens and brushes of a CAD window's paint. The entity
// pen and fill caches are emptied at the start and end of a paint; a host
// makes pens and brushes during a paint (by key) and selects them into the
// paint DC; they are deleted when the paint ends. One belongs to each window
// (DrWindow::Pens()); it holds the window's paint state (DrWindow::Paint()
// hands it out const), which the painters and the paint cycle change through
// its named operations.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "view/DrWindowPaintState.h"

class CDispBuffer;
class CPaintBrush;
class CPaintPen;
class CWvFont;
class DrDbViewport;
class DrWindow;
struct DrPaintContext;

class DrWindowPens {
public:
    explicit DrWindowPens(DrWindow& window);
    ~DrWindowPens();
    DrWindowPens(const DrWindowPens&) = delete;
    DrWindowPens& operator=(const DrWindowPens&) = delete;

    void ResetPenCache();
    void ResetFillCache();
    // Null outside a paint.
    CPaintPen* CreatePaintPen(const DrPaintContext& pc, int64_t key, os::COLORREF color, double width, int32_t type);
    CPaintBrush* CreatePaintBrush(int64_t key, os::COLORREF color, int32_t type, int32_t alpha);
    bool SelectPaintPen(const void* pen);
    bool SelectPaintPenByKey(int64_t key);
    bool SelectPaintBrush(const void* brush);
    bool SelectPaintBrushByKey(int64_t key);
    // Deletes the pens and brushes made during this paint.
    void ClearPaintObjects();
    // The end of a paint: the previous pen and brush back, the default ones
    // and the host's paint objects deleted, the foreground restored, the
    // paint DC cleared and the caches emptied.
    void EndPaintObjects(os::HDC dc, os::HPEN oldPen, os::HBRUSH oldBrush, os::COLORREF foreground);
    // The start of a paint's objects: ByBlock entities take the foreground,
    // the default pen and brush of that colour are selected into dc; the pen
    // and brush they replaced are returned.
    struct Selected {
        os::HPEN pen = nullptr;
        os::HBRUSH brush = nullptr;
    };
    Selected BeginPaintObjects(os::HDC dc, os::COLORREF foreground);

    // ---- The entity pen and fill caches ----
    // The entity pen of these keys made, selected with its brush of the same
    // colour and kept (the caller found the cached one did not match).
    void MakeEntityPen(os::HDC dc, os::COLORREF color, int width, int style);
    // The same for the entity fill.
    void MakeEntityFill(os::HDC dc, os::COLORREF color, int32_t alpha);
    // The colours ByBlock entities take.
    void SetByBlockColors(os::COLORREF pen, os::COLORREF fill) {
        m_paint.byBlockColor = pen;
        m_paint.byBlockFillColor = fill;
    }
    // The selected pass: the highlight's pen and fill keys, text colour and
    // fill brush; its end puts the fill key back and deletes the brush.
    void BeginSelectionPass(os::COLORREF pen, os::COLORREF fill, os::HBRUSH brush);
    void EndSelectionPass(uint32_t fillKey);
    // The pen of the last line of the batch of thin segments, pending until
    // it is made current.
    void SetBatchPen(os::COLORREF color, int width, int style) { m_paint.batchPen = {color, width, style, true}; }
    void ClearBatchPen() { m_paint.batchPen.pending = false; }
    void SetAaPathState(int index, uint8_t value) { m_paint.aaPathState[index] = value; }
    void ClearAaPathState() {
        for (uint8_t& v : m_paint.aaPathState) v = 0;
    }

    // ---- The paint ----
    const DrWindowPaintState& State() const { return m_paint; }
    // The DC the host's paint functions draw on; the one before it returned.
    os::HDC SetPaintDC(os::HDC dc) { return m_paint.SetPaintDC(dc); }
    void SetFont(CWvFont* font) { m_paint.SetFont(font); }
    // The painters' display buffer, made at its first use.
    CDispBuffer& DisplayBuffer();
    void SetPainting(bool on) { m_paint.painting = on; }
    void SetPrinting(bool on) { m_paint.printing = on; }
    void SetMayGiveWay(bool on) { m_paint.mayGiveWay = on; }
    void SetRasterRender(int32_t kind) { m_paint.rasterRender = kind; }
    void SetPaperDrawn(bool on) { m_paint.paperDrawn = on; }
    // The printed pen widths: scaled with the print, all colours black.
    void SetPrintPens(bool scaleLineweights, bool noColor) {
        m_paint.scaleLineweights = scaleLineweights;
        m_paint.printNoColor = noColor;
    }
    // The viewport being painted and its clip region.
    void SetViewport(DrDbViewport* viewport, os::HRGN clip) {
        m_paint.viewport = viewport;
        m_paint.viewportClip = clip;
    }
    void SetViewportClip(os::HRGN clip) { m_paint.viewportClip = clip; }
    void SetSvgText(std::string text) { m_paint.svgText = std::move(text); }
    void SetSvgFileFailed(bool failed) { m_paint.svgFileFailed = failed; }
    // The milliseconds of the last paint; the tick its end came at.
    void SetDuration(int32_t milliseconds) { m_paint.duration = milliseconds; }
    void SetLastTick(uint32_t tick) { m_paint.lastTick = tick; }
    // The linetype patterns emptied, then count empty ones to fill.
    DrLtPattern* ResetPatterns(size_t count) {
        m_paint.ltPatterns.clear();
        m_paint.ltPatterns.resize(count);
        return m_paint.ltPatterns.data();
    }

private:
    friend struct DrWindowTestAccess;

    DrWindow& m_w;
    DrWindowPaintState m_paint;
};
