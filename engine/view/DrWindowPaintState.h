// What a CAD window holds while it paints and between paints: the paint DC
// and its default pen and brush, the pens and brushes the host makes during
// a paint, the painters' display buffer, the host's fill and paint font, the
// printed pen-width settings of a layout page, the entity pen and fill
// caches (empty while the keys hold their marks), the viewport being painted
// and its clip, the selection fill brush, the SVG text of the last block
// paint, the anti-aliased path state, the linetype patterns of the shown
// drawing and the paint timing. A value held by the window
// (DrWindow::Paint()).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/types.h"
#include "view/DrLtPattern.h"

class CDispBuffer;
class CPaintBrush;
class CPaintPen;
class CWvFont;
class DrDbViewport;

struct DrWindowPaintState {
    os::HDC dc = nullptr;
    os::HPEN defaultPen = nullptr;
    os::HBRUSH defaultBrush = nullptr;
    std::vector<std::unique_ptr<CPaintPen>> pens;
    std::vector<std::unique_ptr<CPaintBrush>> brushes;
    std::unique_ptr<CDispBuffer> buffer;
    os::COLORREF fillColor = 0;
    int32_t fillHatch = 0;
    int32_t fillAlpha = 255;
    // The font of the host's paint texts (null: the first engine font); kept
    // between paints, cleared when the font is closed.
    CWvFont* font = nullptr;
    bool paperDrawn = false;
    // Layout page settings the printed pen widths use.
    bool scaleLineweights = false;
    bool printNoColor = false;
    double printScale = 1.0;
    // The entity pen and fill caches.
    os::HPEN cachePen = nullptr;
    os::HPEN cachePenPrev = nullptr;
    os::HBRUSH cachePenBrush = nullptr;
    os::COLORREF byBlockColor = 0;
    uint32_t penKeyColor = 0xAABBCCDD;
    int32_t penKeyWidth = 1000000;
    int32_t penKeyStyle = 11;
    // The pen of the last line painted through the batch of thin segments,
    // made current (pending) before anything else draws.
    struct BatchPen {
        os::COLORREF color = 0;
        int width = 1;
        int style = 0;
        bool pending = false;
    } batchPen;
    os::HBRUSH fillBrush = nullptr;
    os::HBRUSH cachePrevBrush = nullptr;
    os::COLORREF byBlockFillColor = 0;
    uint32_t fillKeyColor = 0xAABBCCDD;
    int32_t fillKeyStyle = -1;
    int32_t fillKeyAlpha = 255;
    // The viewport being painted and its clip region, the text colour of the
    // last entity pen, the selection fill brush of the selected pass.
    DrDbViewport* viewport = nullptr;
    os::HRGN viewportClip = nullptr;
    os::COLORREF penTextColor = 0;
    os::HBRUSH selectionFillBrush = nullptr;
    std::string svgText;
    bool svgFileFailed = false;  // the last SVG file could not be written
    // The anti-aliased path state: closed, fill and stroke, fill only,
    // stroke only, path starts, path continues.
    uint8_t aaPathState[6] = {};
    bool painting = false;
    // The entity passes may end early for navigation input: only while the
    // window paints a picture it shows once whole.
    bool mayGiveWay = false;
    bool printing = false;
    int32_t rasterRender = 0;  // the off-screen render kind
    int32_t duration = 0;      // milliseconds of the last paint
    uint32_t lastTick = 0;
    std::vector<DrLtPattern> ltPatterns;

    // The DC the host's paint functions draw on; the one before it returned.
    os::HDC SetPaintDC(os::HDC to) {
        const os::HDC before = dc;
        dc = to;
        return before;
    }
    void SetFont(CWvFont* to) { font = to; }
};
