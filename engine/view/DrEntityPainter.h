// DrEntityPainter: the CAD window's entity painter. It decides per entity
// whether it is drawn, with which pen, fill and linetype pattern and in which
// selection state, and hands it to the painter of its type: most types
// tessellate into the painters' display buffer of the paint context, which is
// then painted in the output form of the window's render mode (GDI, the
// anti-aliased renderer, SVG); references walk their blocks through the
// drawing walk of the entities layer. One painter belongs to each window
// (DrWindow::EntityPainter()) and paints in its coordinate space with its
// paint state.
#pragma once

#include <cstdint>
#include <memory>

#include "core/types.h"

class CDispBuffer;
class DrBlockPaintIndex;
class DrDbBlock;
class CWvList;
class DrDbBlockRef;
class DrDbECW;
class DrDbEntity;
class DrDbFilling;
class DrDbHatch;
class DrDbImageRef;
class DrDbLinetype;
class DrDbMText;
class DrDbPoint;
class DrDbPtArray;
class DrDbRect;
class DrDbText;
class DrDbTextWin;
class DrDbXref;
class DrLineBatch;
class DrWindow;
struct CGeInsXform;
struct DrPaintContext;

class DrEntityPainter {
public:
    explicit DrEntityPainter(DrWindow& window);
    ~DrEntityPainter();
    DrEntityPainter(const DrEntityPainter&) = delete;
    DrEntityPainter& operator=(const DrEntityPainter&) = delete;

    DrWindow& Window() const { return m_w; }

    // The segment a plain line paints (no width, arrows, linetype or fill,
    // a thin solid pen) into the batch of thin segments, as DrawEntity would
    // paint it; false, with nothing added, for any other entity.
    bool BatchPlainLine(const DrPaintContext& pc, DrDbEntity& entity, bool outline, DrLineBatch& batch);
    // The index of the block for a pass, brought up to the block as it is
    // now (made at the first pass of a block, updated after edits), or null
    // for a walk over its list.
    DrBlockPaintIndex* PaintIndexFor(DrDbBlock* block);
    // Off: every pass walks the list (the index is dropped).
    void SetPaintIndexOn(bool on);
    // Passes painted through an index, and the times it was made afresh.
    uint64_t IndexedPasses() const { return m_indexedPasses; }
    uint64_t IndexBuilds() const { return m_indexBuilds; }
    // The numbers beside the vertices of the one selected entity.
    void DrawSelectedVertexNumbers(os::HDC dc, DrDbEntity& entity);
    // The painters' display buffer of the window, made at its first use.
    CDispBuffer& PaintBuffer();
    // One entity outside a pass (previews, commands' pictures), in a
    // context of its own.
    void DrawEntity(os::HDC dc, DrDbEntity* entity, bool preview, const CGeInsXform* chain);
    // One entity of a pass: a top-level one (no chain) takes its own
    // highlight, one inside a reference its container's.
    void DrawEntity(const DrPaintContext& pc, os::HDC dc, DrDbEntity* entity, bool preview, const CGeInsXform* chain);
    void DrawBlockRefEntity(const DrPaintContext& pc, os::HDC dc, DrDbBlockRef& ref, bool preview,
                            const CGeInsXform* chain);
    void DrawXrefEntity(const DrPaintContext& pc, os::HDC dc, DrDbXref& xref, bool preview);
    void DrawPointEntity(const DrPaintContext& pc, os::HDC dc, DrDbPoint& point, bool preview, bool fast,
                         const CGeInsXform* chain);
    void DrawPointArrayEntity(const DrPaintContext& pc, os::HDC dc, DrDbPtArray& array, bool preview);
    void DrawMTextEntity(const DrPaintContext& pc, os::HDC dc, DrDbMText& text, bool fast, const CGeInsXform* chain);
    // Marks at the cell-grid nodes of a rectangle whose grid is shown.
    void DrawRectGridMarks(const DrPaintContext& pc, os::HDC dc, const DrDbRect& rect, const CGeInsXform* chain);
    void DrawTextWinEntity(os::HDC dc, DrDbTextWin& text, bool preview, bool highlight, const CGeInsXform* chain);
    void DrawPixelTextEntity(os::HDC dc, DrDbText& text);
    void DrawHatchDashes(os::HDC dc, const DrDbHatch& hatch, const CGeInsXform* chain);

    // ---- Display buffer painting (the context's display buffer) ----
    void DrawBuffer(const DrPaintContext& pc, os::HDC dc, DrDbLinetype* linetype);
    void DrawBufferGdi(const DrPaintContext& pc, os::HDC dc, DrDbLinetype* linetype);
    void DrawBufferAA(const DrPaintContext& pc, os::HDC dc, DrDbLinetype* linetype);
    void DrawBufferSvg(const DrPaintContext& pc, os::HDC dc, DrDbLinetype* linetype);
    void DrawBufferOutline(const DrPaintContext& pc, os::HDC dc, DrDbLinetype* linetype);
    void DrawSelectionFill(const DrPaintContext& pc, os::HDC dc);
    void DrawFillingLines(const DrPaintContext& pc, os::HDC dc, const DrDbFilling& filling);
    // Polyline items (CItemPline with their kind in the item's value).
    void DrawPolylineList(const DrPaintContext& pc, os::HDC dc, const CWvList& list, bool force);
    // The cross mark of a selected outline that shrank to one pixel: in the
    // DC's pen (GDI), pure blue (anti-aliased and SVG), none in host mode.
    void DrawOutlineCrossMark(os::HDC dc, os::Point pixel);
    static constexpr os::COLORREF kOutlineCrossColor = 0xFF0000;
    // The window's polyline output: GDI in render mode 0, the anti-aliased
    // renderer in mode 10 (pen colour and width of the paint), an SVG
    // polyline while SVG output is on.
    void AaPolyline(os::HDC dc, const os::Point* points, int count);
    // A filled path of contours in the fill colour through the output of the
    // render mode (in mode 0 a GDI path filled with the selected brush).
    void AaFillContours(os::HDC dc, const os::Point* points, const int* contours, int contourCount, os::COLORREF fill);

    // ---- Entity painting helpers ----
    // The window colour rule for a pen (fill false) or a fill.
    os::COLORREF ResolveEntityColor(int32_t color, const DrDbEntity& entity, bool fill) const;
    void SelectEntityPen(const DrPaintContext& pc, os::HDC dc, DrDbEntity& entity);
    // The entity's pen by the window's rules; gap: a dotted highlight whose
    // gaps take the paper or background colour.
    struct EntityPen {
        os::COLORREF color = 0;
        int width = 1;
        int style = 0;
        bool gap = false;
    };
    EntityPen ComputeEntityPen(const DrPaintContext& pc, const DrDbEntity& entity) const;
    // The pen DrawEntity would take for a plain line (no width, arrows or
    // filling), and whether it is a thin solid one with no linetype shown:
    // then the line goes to the batch of thin segments.
    bool ThinPlainPen(const DrPaintContext& pc, const DrDbEntity& entity, EntityPen& pen) const;
    // The linetype the entity is drawn with, null for a plain line (none,
    // continuous, or its pattern too small or too large on the screen).
    DrDbLinetype* ShownLinetype(const DrDbEntity& entity) const;
    // Makes the pen of these keys current (the cached one when they match)
    // with its brush of the same colour.
    void SetEntityPen(os::HDC dc, os::COLORREF color, int width, int style);
    void SelectEntityFill(os::HDC dc, DrDbEntity& entity);
    void DrawCameraEntity(const DrPaintContext& pc, os::HDC dc, DrDbEntity& entity, bool preview,
                          const CGeInsXform* chain);
    void DrawEcwEntity(const DrPaintContext& pc, os::HDC dc, DrDbECW& entity, bool preview, const CGeInsXform* chain);
    void DrawImageRefEntity(const DrPaintContext& pc, os::HDC dc, DrDbImageRef& entity, bool preview,
                            const CGeInsXform* chain);
    // The entity's outline from its tessellation as polyline items.
    void DrawEntityOutline(const DrPaintContext& pc, os::HDC dc, DrDbEntity& entity, bool preview,
                           const CGeInsXform* chain);
    void DrawPolylineVertexNumbers(os::HDC dc, DrDbEntity& entity);
    void DrawMlineVertexNumbers(os::HDC dc, DrDbEntity& entity);
    void DrawRPlanVertexNumbers(os::HDC dc, DrDbEntity& entity);
    void DrawBezierVertexNumbers(os::HDC dc, DrDbEntity& entity);

private:
    DrWindow& m_w;
    std::unique_ptr<DrBlockPaintIndex> m_index;
    bool m_indexOn = true;
    uint64_t m_indexedPasses = 0;
    uint64_t m_indexBuilds = 0;
};
